#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/remote/remoteconnection.h"
#include "platform/sidefilesystem.h"

namespace velmora::remote {

// Receives a scan of one remote root on the connection's thread and hands each complete folder
// to the visitors of a pool of threads, one visitor per thread as a walk expects. Which folders
// are read is still the visitors' choice: a folder arrives before the folders below it, and one
// whose parent is being read waits until that visitor has said whether it walks into it; the
// folders it leaves out are dropped with everything below them.
class RemoteFolderReaders : public ScanSink {
public:
    RemoteFolderReaders(const WalkRoot& root, WalkClient& client, unsigned threads);
    // Finish()es.
    ~RemoteFolderReaders() override;
    RemoteFolderReaders(const RemoteFolderReaders&) = delete;
    RemoteFolderReaders& operator=(const RemoteFolderReaders&) = delete;

    bool Folder(const std::string& path) override;
    bool Entries(const std::vector<Entry>& entries) override;
    bool Unreadable(const std::string& path, int error) override;

    // Hands over the folder being received and waits until every folder handed over is read.
    void Finish();

private:
    struct Received {
        std::string path;  // tree path
        std::vector<Entry> entries;
        int error = 0;         // errno of a listing that broke off or a folder that did not open
        bool opened = true;    // false: nothing of it could be read
        QString relativePath;  // given by the visitor of its parent
    };

    // Hands over the folder being received, if any.
    void Complete();
    // Reads, parks or drops a complete folder; with the lock held.
    void Place(Received folder);
    // Drops the folders parked below `path`, all the way down; with the lock held.
    void DropParkedBelow(const std::string& path);
    void Run();
    void Read(FolderVisitor& visitor, Received& folder, std::vector<SubFolder>& walkInto);
    void Report(const QString& relativePath, int error);
    bool Go() const { return !m_client.CancelRequested(); }

    const WalkRoot& m_root;
    WalkClient& m_client;

    // The folder being received, on the connection's thread.
    bool m_open = false;
    Received m_current;

    std::mutex m_mutex;
    std::condition_variable m_work;  // folders to read, or no more will come
    std::condition_variable m_room;  // the folders waiting to be read got fewer, or all are read
    std::deque<Received> m_queue;
    size_t m_queuedEntries = 0;
    int m_busy = 0;
    bool m_ended = false;
    // Folders a visitor walks into that have not arrived yet: tree path -> relative path.
    std::unordered_map<std::string, QString> m_wanted;
    // Folders being read, whose subfolders wait for their visitor.
    std::unordered_set<std::string> m_reading;
    // Folders waiting for the visitor of their parent, by the parent's tree path.
    std::unordered_map<std::string, std::vector<Received>> m_parked;
    std::unordered_set<std::string> m_parkedPaths;
    std::vector<std::jthread> m_threads;
};

}  // namespace velmora::remote
