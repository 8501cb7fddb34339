#include "agent/treescan.h"

#include <cerrno>
#include <utility>
#include <vector>

#include "agent/scanwalk.h"
#include "platform/copytemporary.h"
#include "platform/dirlisting.h"
#include "platform/remote/treepath.h"

namespace velmora::agent {

namespace {

using remote::FailureKind;
using remote::WireKind;

// A batch stays well below the frame limit and reaches the client while the walk goes on.
constexpr size_t kBatchEntries = 4096;
constexpr size_t kBatchBytes = 256 * 1024;
// Folders listed at the same time, as a scan of a local side reads them.
constexpr unsigned kScanThreads = 16;
// How often the walk looks for a Cancel while it waits for folders to be listed.
constexpr std::chrono::milliseconds kInputCheck{20};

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

// What the client learns of a listed item.
remote::Entry WireEntry(const DirEntry& entry) {
    return {std::string(entry.name), WireKindOf(entry.kind), entry.size, entry.mtime, entry.mode,
            entry.ctime};
}

template <typename M>
void Append(std::string& frames, const M& message) {
    frames.append(remote::EncodeMessage(message));
}

class EntryBatch {
public:
    explicit EntryBatch(std::string& frames) : m_frames(frames) {}

    void Add(const DirEntry& entry) {
        m_batch.entries.push_back(WireEntry(entry));
        m_bytes += remote::kEntryFixedBytes + entry.name.size();
        if (m_batch.entries.size() >= kBatchEntries || m_bytes >= kBatchBytes) {
            Send();
        }
    }

    void Send() {
        if (!m_batch.entries.empty()) {
            Append(m_frames, m_batch);
            m_batch.entries.clear();
            m_bytes = 0;
        }
    }

private:
    std::string& m_frames;
    remote::Entries m_batch;
    size_t m_bytes = 0;
};

// A folder that vanished or was replaced by a file or a link after it was listed simply has no
// entries any more.
bool IsGone(int error) {
    return error == ENOENT || error == ENOTDIR || error == ELOOP;
}

// Lists the folder `path` into `frames`; its subfolders go to `below` when the walk descends.
void ListFolder(const ServedTree& tree, uint8_t flags, const std::string& path, std::string& frames,
                std::vector<std::string>& below, const std::atomic<bool>& stop) {
    const TreeFolder folder = tree.OpenFolder(path);
    if (!folder.IsOpen()) {
        if (!IsGone(folder.error)) {
            Append(frames, remote::Unreadable{path, static_cast<uint32_t>(folder.error)});
        }
        return;
    }
    DirectoryReader reader(folder.handle.Get(), ".");
    if (reader.OpenError() != 0) {
        if (!IsGone(reader.OpenError())) {
            Append(frames, remote::Unreadable{path, static_cast<uint32_t>(reader.OpenError())});
        }
        return;
    }
    Append(frames, remote::Folder{path});
    EntryBatch batch(frames);
    DirEntry entry;
    size_t listed = 0;
    while (reader.Next(entry)) {
        // A stopped walk's frames are never sent: the rest of a big folder is not worth reading.
        if (++listed % kBatchEntries == 0 && stop) {
            return;
        }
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
        Append(frames, remote::Unreadable{path, static_cast<uint32_t>(reader.Error())});
    }
}

}  // namespace

Outcome ServeScan(FrameChannel& channel, const ServedTree& tree, const remote::Scan& request) {
    if (!remote::IsTreePath(request.path)) {
        SendFailure(channel, FailureKind::PathRefused, 0, request.path);
        return Outcome::Served;
    }
    if (const TreeFolder start = tree.OpenFolder(request.path); !start.IsOpen()) {
        SendFolderFailure(channel, start);
        return Outcome::Served;
    }
    const uint8_t flags = request.flags;
    ScanWalk walk(
        [&tree, flags](const std::string& path, std::string& frames,
                       std::vector<std::string>& below, const std::atomic<bool>& stop) {
            ListFolder(tree, flags, path, frames, below, stop);
        },
        request.path, (flags & remote::kScanSubfolders) != 0 ? kScanThreads : 1);
    std::string frames;
    for (;;) {
        frames.clear();
        const bool more = walk.Take(frames, kInputCheck);
        channel.SendFrames(frames);
        switch (CheckStreamInput(channel)) {
            case StreamInput::None:
                break;
            case StreamInput::Cancelled:
                walk.Stop();
                SendFailure(channel, FailureKind::System, ECANCELED, request.path);
                return Outcome::Served;
            case StreamInput::Ended:
                return Outcome::InputEnded;
            case StreamInput::Broken:
                return Outcome::Broken;
        }
        if (!more) {
            break;
        }
    }
    channel.Send(remote::ScanEnd{});
    return Outcome::Served;
}

}  // namespace velmora::agent
