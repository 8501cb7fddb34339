#include "platform/localside.h"

#include <sys/stat.h>

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/fileitems.h"
#include "platform/namecodec.h"

namespace velmora {

namespace {

// A folder still to read.
struct PendingFolder {
    size_t root = 0;  // index into the walk's roots
    std::string fullPath;
    QString relativePath;
};

// The folders still to read on one device, shared by its pool's threads.
struct DeviceQueue {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<PendingFolder> folders;
    int busy = 0;     // folders being read right now
    int waiting = 0;  // threads asleep in `wake`
};

class ReaderEntries : public FolderEntries {
public:
    explicit ReaderEntries(DirectoryReader& reader) : m_reader(reader) {}
    bool Next(DirEntry& entry) override { return m_reader.Next(entry); }
    int Error() const override { return m_reader.Error(); }

private:
    DirectoryReader& m_reader;
};

class DeviceWalk {
public:
    DeviceWalk(const std::vector<WalkRoot>& roots, WalkClient& client)
        : m_roots(roots), m_client(client) {}

    void Add(size_t root, std::string fullPath) {
        m_queue.folders.push_back({root, std::move(fullPath), QString()});
    }

    // One thread of the pool: takes folders from the queue until none is left.
    void Run() {
        const std::unique_ptr<FolderVisitor> visitor = m_client.NewVisitor();
        std::vector<SubFolder> walkInto;
        std::vector<PendingFolder> found;
        for (;;) {
            PendingFolder folder;
            {
                std::unique_lock lock(m_queue.mutex);
                ++m_queue.waiting;
                m_queue.wake.wait(lock, [&] {
                    return !m_queue.folders.empty() || m_queue.busy == 0 ||
                           m_client.CancelRequested();
                });
                --m_queue.waiting;
                if (m_queue.folders.empty() || m_client.CancelRequested()) {
                    m_queue.wake.notify_all();
                    break;
                }
                // Depth first: the newest folder next keeps the queue short.
                folder = std::move(m_queue.folders.back());
                m_queue.folders.pop_back();
                ++m_queue.busy;
            }
            found.clear();
            ReadFolder(folder, *visitor, walkInto, found);
            bool wakeOthers = false;
            {
                const std::lock_guard lock(m_queue.mutex);
                --m_queue.busy;
                for (auto it = found.rbegin(); it != found.rend(); ++it) {
                    m_queue.folders.push_back(std::move(*it));
                }
                // Sleepers need to know about new folders, or that the walk is over.
                wakeOthers = m_queue.waiting > 0 && (!found.empty() || m_queue.busy == 0);
            }
            if (wakeOthers) {
                m_queue.wake.notify_all();
            }
        }
        visitor->Finish();
    }

private:
    void ReadFolder(const PendingFolder& folder, FolderVisitor& visitor,
                    std::vector<SubFolder>& walkInto, std::vector<PendingFolder>& found) {
        const WalkRoot& root = m_roots[folder.root];
        // The root the user named may be a link; folders found in the walk are opened without
        // following one, so that a folder swapped for a link cannot lead the walk out of the tree.
        DirectoryReader reader(folder.fullPath, folder.relativePath.isEmpty());
        if (reader.OpenError() != 0) {
            // A missing root simply has no entries. A folder that cannot be read, or that
            // vanished or was replaced by a file or a link since its parent was listed (renamed
            // during the scan), must not make the other side look new: what is at its place
            // there would be deleted by a mirror.
            const int error = reader.OpenError();
            const bool missingRoot =
                folder.relativePath.isEmpty() && (error == ENOENT || error == ENOTDIR);
            if (!missingRoot) {
                Unreadable(folder, error);
            }
            return;
        }
        ReaderEntries entries(reader);
        walkInto.clear();
        visitor.Read(root.index, folder.relativePath, entries, walkInto);
        if (reader.Error() != 0) {
            Unreadable(folder, reader.Error());
        }
        for (SubFolder& sub : walkInto) {
            std::string childFull = folder.fullPath;
            if (childFull.empty() || childFull.back() != '/') {
                childFull.push_back('/');
            }
            childFull.append(sub.name);
            found.push_back({folder.root, std::move(childFull), std::move(sub.relativePath)});
        }
    }

    void Unreadable(const PendingFolder& folder, int error) {
        const WalkRoot& root = m_roots[folder.root];
        m_client.Unreadable(
            root.index, folder.relativePath,
            root.side->Location(folder.relativePath) + QStringLiteral(": ") + ErrorMessage(error));
    }

    const std::vector<WalkRoot>& m_roots;
    WalkClient& m_client;
    DeviceQueue m_queue;
};

}  // namespace

LocalSide::LocalSide(QString root) : m_root(std::move(root)), m_rootBytes(EncodeName(m_root)) {}

int LocalSide::ProbeRoot() const {
    return ProbeDirectory(m_rootBytes);
}

QString LocalSide::Location(const QString& relativePath) const {
    if (relativePath.isEmpty()) {
        return m_root;
    }
    if (m_root.isEmpty() || m_root.endsWith(u'/')) {
        return m_root + relativePath;
    }
    return m_root + u'/' + relativePath;
}

std::string LocalSide::WalkGroup() const {
    // Roots that cannot be examined go with each other; their walks find nothing anyway.
    struct stat status;
    const uint64_t device =
        ::stat(m_rootBytes.c_str(), &status) == 0 ? static_cast<uint64_t>(status.st_dev) : 0;
    return "local device " + std::to_string(device);
}

void LocalSide::Walk(const std::vector<WalkRoot>& roots, WalkClient& client,
                     unsigned threads) const {
    DeviceWalk walk(roots, client);
    // The roots go in their order: the first folders read are those of the first side.
    for (size_t i = 0; i < roots.size(); ++i) {
        walk.Add(i, static_cast<const LocalSide*>(roots[i].side)->m_rootBytes);
    }
    std::vector<std::jthread> pool;
    pool.reserve(threads);
    for (unsigned t = 0; t < threads; ++t) {
        pool.emplace_back([&walk] { walk.Run(); });
    }
}

}  // namespace velmora
