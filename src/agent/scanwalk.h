#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/descriptor.h"

namespace velmora::agent {

// A folder the walk is to list.
struct WalkFolder {
    std::string path;  // its tree path
    // Its parent, still open, from which it is opened by name (no walk down from the root for
    // every folder); none for the folder the walk starts with.
    std::shared_ptr<const FileDescriptor> parent;
};

// Lists one folder: appends its frames to `frames` and the folders to walk next to `below`;
// gives up early once `stop` is set.
using FolderLister =
    std::function<void(const WalkFolder& folder, std::string& frames,
                       std::vector<WalkFolder>& below, const std::atomic<bool>& stop)>;

// The walk of a Scan on a pool of threads: a disk answers several folders at once far faster
// than one after the other. Each thread lists whole folders, each one's frames in one piece; the
// pieces are handed out in the order they are complete, and a folder's subfolders are queued only
// once its own piece is, so a folder's frames always come before those of the folders below it.
class ScanWalk {
public:
    // Starts with the folder `path`.
    ScanWalk(FolderLister lister, const std::string& path, unsigned threads);
    // Stops the walk and waits for its threads.
    ~ScanWalk();
    ScanWalk(const ScanWalk&) = delete;
    ScanWalk& operator=(const ScanWalk&) = delete;

    // Waits up to `timeout` for frames and appends all that are ready to `frames`; false once
    // the walk is over and everything was taken.
    bool Take(std::string& frames, std::chrono::milliseconds timeout);
    void Stop();

private:
    void Run();
    bool Over() const { return m_stop || (m_pending.empty() && m_busy == 0); }

    const FolderLister m_lister;
    std::mutex m_mutex;
    std::condition_variable m_work;    // folders to list, or the walk is over
    std::condition_variable m_output;  // frames to take, or the walk is over
    std::condition_variable m_room;    // the frames waiting to be taken fell below the limit
    std::deque<WalkFolder> m_pending;  // the next one at the back
    int m_busy = 0;                    // folders being listed right now
    std::atomic<bool> m_stop{false};
    std::string m_frames;  // complete pieces not yet taken
    std::vector<std::jthread> m_threads;
};

}  // namespace velmora::agent
