#include "agent/treescan.h"

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include "platform/copytemporary.h"
#include "platform/dirlisting.h"
#include "platform/remote/treepath.h"

namespace velmora::agent {

namespace {

using remote::FailureKind;
using remote::WireKind;

// A batch stays well below the frame limit and reaches the client while the walk goes on.
constexpr size_t kBatchEntries = 1024;
constexpr size_t kBatchBytes = 64 * 1024;

WireKind WireKindOf(EntryKind kind) {
    switch (kind) {
        case EntryKind::Symlink:
            return WireKind::Symlink;
        case EntryKind::Directory:
            return WireKind::Directory;
        default:
            return WireKind::File;
    }
}

class EntryBatch {
public:
    explicit EntryBatch(FrameChannel& channel) : m_channel(channel) {}

    void Add(const DirEntry& entry) {
        m_batch.entries.push_back({std::string(entry.name), WireKindOf(entry.kind), entry.size,
                                   entry.mtime, entry.mode, entry.ctime});
        m_bytes += remote::kEntryFixedBytes + entry.name.size();
        if (m_batch.entries.size() >= kBatchEntries || m_bytes >= kBatchBytes) {
            Send();
        }
    }

    void Send() {
        if (!m_batch.entries.empty()) {
            m_channel.Send(m_batch);
            m_batch.entries.clear();
            m_bytes = 0;
        }
    }

private:
    FrameChannel& m_channel;
    remote::Entries m_batch;
    size_t m_bytes = 0;
};

// A folder that vanished or was replaced by a file or a link after it was listed simply has no
// entries any more.
bool IsGone(int error) {
    return error == ENOENT || error == ENOTDIR || error == ELOOP;
}

// Lists one folder; its subfolders go to `below` when the walk descends.
void ListFolder(FrameChannel& channel, const TreeFolder& folder, const std::string& path,
                uint8_t flags, std::vector<std::string>& below) {
    DirectoryReader reader(folder.handle.Get(), ".");
    if (reader.OpenError() != 0) {
        if (!IsGone(reader.OpenError())) {
            channel.Send(remote::Unreadable{path, static_cast<uint32_t>(reader.OpenError())});
        }
        return;
    }
    channel.Send(remote::Folder{path});
    EntryBatch batch(channel);
    const size_t firstChild = below.size();
    DirEntry entry;
    while (reader.Next(entry)) {
        if (entry.kind == EntryKind::Other) {
            continue;
        }
        if (entry.kind == EntryKind::Directory) {
            if ((flags & remote::kScanSubfolders) != 0) {
                below.push_back(remote::JoinTreePath(path, entry.name));
            }
            if ((flags & remote::kScanListFolders) == 0) {
                continue;
            }
        } else if ((flags & remote::kScanTemporaries) == 0 && IsCopyTemporaryName(entry.name)) {
            continue;
        }
        batch.Add(entry);
    }
    batch.Send();
    if (reader.Error() != 0) {
        channel.Send(remote::Unreadable{path, static_cast<uint32_t>(reader.Error())});
    }
    // Taken from the back: the first listed subfolder is walked first.
    std::reverse(below.begin() + static_cast<std::ptrdiff_t>(firstChild), below.end());
}

}  // namespace

Outcome ServeScan(FrameChannel& channel, const ServedTree& tree, const remote::Scan& request) {
    if (!remote::IsTreePath(request.path)) {
        SendFailure(channel, FailureKind::PathRefused, 0, request.path);
        return Outcome::Served;
    }
    TreeFolder start = tree.OpenFolder(request.path);
    if (!start.IsOpen()) {
        SendFolderFailure(channel, start);
        return Outcome::Served;
    }
    std::vector<std::string> pending;
    ListFolder(channel, start, request.path, request.flags, pending);
    while (!pending.empty()) {
        switch (CheckStreamInput(channel)) {
            case StreamInput::None:
                break;
            case StreamInput::Cancelled:
                SendFailure(channel, FailureKind::System, ECANCELED, request.path);
                return Outcome::Served;
            case StreamInput::Ended:
                return Outcome::InputEnded;
            case StreamInput::Broken:
                return Outcome::Broken;
        }
        const std::string path = std::move(pending.back());
        pending.pop_back();
        const TreeFolder folder = tree.OpenFolder(path);
        if (!folder.IsOpen()) {
            if (!IsGone(folder.error)) {
                channel.Send(remote::Unreadable{path, static_cast<uint32_t>(folder.error)});
            }
            continue;
        }
        ListFolder(channel, folder, path, request.flags, pending);
    }
    channel.Send(remote::ScanEnd{});
    return Outcome::Served;
}

}  // namespace velmora::agent
