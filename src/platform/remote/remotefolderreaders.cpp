#include "platform/remote/remotefolderreaders.h"

#include <chrono>
#include <utility>

#include "platform/fileitems.h"
#include "platform/remote/treepath.h"
#include "platform/remote/wirekinds.h"

namespace velmora::remote {

namespace {

// Entries received but not yet read; beyond it the connection waits for the visitors, so that a
// fast connection does not make this side hold the whole tree.
constexpr size_t kQueuedEntries = 256 * 1024;
// How often a connection waiting for the visitors looks whether the scan was cancelled.
constexpr std::chrono::milliseconds kCancelCheck{20};

class BufferedEntries : public FolderEntries {
public:
    BufferedEntries(const std::vector<Entry>& entries, int error)
        : m_entries(entries), m_error(error) {}

    bool Next(DirEntry& entry) override {
        if (m_next == m_entries.size()) {
            return false;
        }
        const Entry& e = m_entries[m_next++];
        entry.name = e.name;
        entry.kind = EntryKindOf(e.kind);
        entry.mtime = e.mtime;
        entry.ctime = e.ctime;
        entry.size = e.size;
        entry.mode = e.mode;
        entry.identity = {};
        return true;
    }
    int Error() const override { return m_error; }

private:
    const std::vector<Entry>& m_entries;
    int m_error;
    size_t m_next = 0;
};

}  // namespace

RemoteFolderReaders::RemoteFolderReaders(const WalkRoot& root, WalkClient& client, unsigned threads)
    : m_root(root), m_client(client) {
    m_wanted.emplace(std::string(), QString());
    m_threads.reserve(threads);
    for (unsigned t = 0; t < threads; ++t) {
        m_threads.emplace_back([this] { Run(); });
    }
}

RemoteFolderReaders::~RemoteFolderReaders() {
    Finish();
}

bool RemoteFolderReaders::Folder(const std::string& path) {
    Complete();
    m_open = true;
    m_current.path = path;
    return Go();
}

bool RemoteFolderReaders::Entries(const std::vector<Entry>& entries) {
    if (m_open) {
        m_current.entries.insert(m_current.entries.end(), entries.begin(), entries.end());
    }
    return Go();
}

bool RemoteFolderReaders::Unreadable(const std::string& path, int error) {
    if (m_open && path == m_current.path) {
        // The listing broke off: what was read of it still counts.
        m_current.error = error;
        Complete();
        return Go();
    }
    // A folder that could not be opened: its parent is complete, and says whether it is walked.
    Complete();
    m_open = true;
    m_current.path = path;
    m_current.error = error;
    m_current.opened = false;
    Complete();
    return Go();
}

void RemoteFolderReaders::Complete() {
    if (!m_open) {
        return;
    }
    m_open = false;
    const size_t entries = m_current.entries.size();
    std::unique_lock lock(m_mutex);
    // Waits while the visitors are behind, as a connection that is read slower is.
    while (m_queuedEntries > kQueuedEntries && Go()) {
        m_room.wait_for(lock, kCancelCheck);
    }
    m_queuedEntries += entries;
    Place(std::exchange(m_current, Received()));
}

void RemoteFolderReaders::Place(Received folder) {
    if (const auto wanted = m_wanted.find(folder.path); wanted != m_wanted.end()) {
        folder.relativePath = std::move(wanted->second);
        m_wanted.erase(wanted);
        m_reading.insert(folder.path);
        m_queue.push_back(std::move(folder));
        m_work.notify_one();
        return;
    }
    const std::string parent(ParentOfTreePath(folder.path));
    if (!folder.path.empty() && (m_reading.contains(parent) || m_parkedPaths.contains(parent))) {
        m_parkedPaths.insert(folder.path);
        m_parked[parent].push_back(std::move(folder));
        return;
    }
    // Its parent's visitor left it out, or it came without one.
    m_queuedEntries -= folder.entries.size();
    DropParkedBelow(folder.path);
}

void RemoteFolderReaders::DropParkedBelow(const std::string& path) {
    const auto parked = m_parked.find(path);
    if (parked == m_parked.end()) {
        return;
    }
    std::vector<Received> dropped = std::move(parked->second);
    m_parked.erase(parked);
    for (const Received& folder : dropped) {
        m_queuedEntries -= folder.entries.size();
        m_parkedPaths.erase(folder.path);
        DropParkedBelow(folder.path);
    }
}

void RemoteFolderReaders::Finish() {
    Complete();
    {
        const std::lock_guard lock(m_mutex);
        m_ended = true;
    }
    m_work.notify_all();
    // Each thread ends once nothing is queued or being read; its visitor finishes there.
    m_threads.clear();
}

void RemoteFolderReaders::Run() {
    const std::unique_ptr<FolderVisitor> visitor = m_client.NewVisitor();
    std::vector<SubFolder> walkInto;
    for (;;) {
        Received folder;
        {
            std::unique_lock lock(m_mutex);
            m_work.wait(lock, [&] { return !m_queue.empty() || (m_ended && m_busy == 0); });
            if (m_queue.empty()) {
                break;
            }
            folder = std::move(m_queue.front());
            m_queue.pop_front();
            ++m_busy;
        }
        walkInto.clear();
        if (Go()) {
            Read(*visitor, folder, walkInto);
        }
        {
            const std::lock_guard lock(m_mutex);
            --m_busy;
            m_queuedEntries -= folder.entries.size();
            m_reading.erase(folder.path);
            for (SubFolder& sub : walkInto) {
                m_wanted.emplace(JoinTreePath(folder.path, sub.name), std::move(sub.relativePath));
            }
            // Its subfolders that came meanwhile are read or dropped now.
            if (const auto parked = m_parked.find(folder.path); parked != m_parked.end()) {
                std::vector<Received> waiting = std::move(parked->second);
                m_parked.erase(parked);
                for (Received& child : waiting) {
                    m_parkedPaths.erase(child.path);
                    Place(std::move(child));
                }
            }
        }
        m_room.notify_one();
        // The folder just read may have been the last thing others waited for.
        m_work.notify_all();
    }
    visitor->Finish();
}

void RemoteFolderReaders::Read(FolderVisitor& visitor, Received& folder,
                               std::vector<SubFolder>& walkInto) {
    if (!folder.opened) {
        Report(folder.relativePath, folder.error);
        return;
    }
    BufferedEntries entries(folder.entries, folder.error);
    visitor.Read(m_root.index, folder.relativePath, entries, walkInto);
    if (folder.error != 0) {
        Report(folder.relativePath, folder.error);
    }
}

void RemoteFolderReaders::Report(const QString& relativePath, int error) {
    m_client.Unreadable(
        m_root.index, relativePath,
        m_root.side->Location(relativePath) + QStringLiteral(": ") + ErrorMessage(error));
}

}  // namespace velmora::remote
