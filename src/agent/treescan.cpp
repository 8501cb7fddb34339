#include "agent/treescan.h"

#include <fcntl.h>

#include <cerrno>
#include <memory>
#include <utility>
#include <vector>

#include "agent/scanwalk.h"
#include "platform/copytemporary.h"
#include "platform/dirlisting.h"
#include "platform/remote/treepath.h"
#include "platform/remote/wirekinds.h"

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

// What the client learns of a listed item.
remote::Entry WireEntry(const DirEntry& entry) {
    return {std::string(entry.name),
            remote::WireKindOf(entry.kind),
            entry.size,
            entry.mtime,
            entry.mode,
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

// The folder `folder` as an O_PATH handle: by its name in its open parent, never following a
// link, so that a folder swapped for a link meanwhile is not entered; the start from the root.
// 0 or the errno.
int OpenWalkFolder(const ServedTree& tree, const WalkFolder& folder, FileDescriptor& handle) {
    if (folder.parent) {
        const std::string name(remote::NameOfTreePath(folder.path));
        const int fd = ::openat(folder.parent->Get(), name.c_str(),
                                O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            handle = FileDescriptor(fd);
            return 0;
        }
        // Out of descriptors with many folders waiting: the walk from the root needs fewer.
        if (errno != EMFILE && errno != ENFILE) {
            return errno;
        }
    }
    TreeFolder opened = tree.OpenFolder(folder.path);
    handle = std::move(opened.handle);
    return opened.error;
}

// Lists `folder` into `frames`; its subfolders go to `below` when the walk descends.
void ListFolder(const ServedTree& tree, uint8_t flags, const WalkFolder& folder,
                std::string& frames, std::vector<WalkFolder>& below,
                const std::atomic<bool>& stop) {
    const std::string& path = folder.path;
    auto handle = std::make_shared<FileDescriptor>();
    if (const int error = OpenWalkFolder(tree, folder, *handle)) {
        if (!IsGone(error)) {
            Append(frames, remote::Unreadable{path, static_cast<uint32_t>(error)});
        }
        return;
    }
    DirectoryReader reader(handle->Get(), ".");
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
                below.push_back({remote::JoinTreePath(path, entry.name), handle});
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
        [&tree, flags](const WalkFolder& folder, std::string& frames,
                       std::vector<WalkFolder>& below, const std::atomic<bool>& stop) {
            ListFolder(tree, flags, folder, frames, below, stop);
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
