#include "agent/scanwalk.h"

#include <utility>

namespace velmora::agent {

namespace {

// Frames wait for the connection up to this much; then the listing threads wait for it, so that
// a slow connection does not make the agent hold the whole tree.
constexpr size_t kWaitingFrameBytes = 8u << 20;

}  // namespace

ScanWalk::ScanWalk(FolderLister lister, const std::string& path, unsigned threads)
    : m_lister(std::move(lister)) {
    m_pending.push_back({path, nullptr});
    m_threads.reserve(threads);
    for (unsigned t = 0; t < threads; ++t) {
        m_threads.emplace_back([this] { Run(); });
    }
}

ScanWalk::~ScanWalk() {
    Stop();
}

void ScanWalk::Stop() {
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_work.notify_all();
    m_room.notify_all();
    m_output.notify_all();
}

bool ScanWalk::Take(std::string& frames, std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    m_output.wait_for(lock, timeout, [&] { return !m_frames.empty() || Over(); });
    const bool over = Over() && m_frames.empty();
    if (!m_frames.empty()) {
        if (frames.empty()) {
            frames.swap(m_frames);
        } else {
            frames.append(m_frames);
            m_frames.clear();
        }
        lock.unlock();
        m_room.notify_all();
    }
    return !over;
}

void ScanWalk::Run() {
    std::string frames;
    std::vector<WalkFolder> below;
    for (;;) {
        WalkFolder folder;
        {
            std::unique_lock lock(m_mutex);
            m_work.wait(lock, [&] { return !m_pending.empty() || Over(); });
            if (m_pending.empty() || m_stop) {
                break;
            }
            // Depth first: the newest folder next keeps the queue short.
            folder = std::move(m_pending.back());
            m_pending.pop_back();
            ++m_busy;
        }
        frames.clear();
        below.clear();
        m_lister(folder, frames, below, m_stop);
        // The parent's handle closes once its last subfolder is listed.
        folder.parent.reset();
        bool wakeOthers = false;
        {
            std::unique_lock lock(m_mutex);
            m_room.wait(lock, [&] {
                return m_stop || m_frames.empty() || m_frames.size() < kWaitingFrameBytes;
            });
            m_frames.append(frames);
            // Taken from the back: the first listed subfolder is walked first.
            for (auto it = below.rbegin(); it != below.rend(); ++it) {
                m_pending.push_back(std::move(*it));
            }
            --m_busy;
            wakeOthers = !below.empty() || Over();
        }
        m_output.notify_one();
        if (wakeOthers) {
            m_work.notify_all();
        }
    }
    // The last thread out tells the taker and the others that the walk is over.
    m_output.notify_all();
    m_work.notify_all();
}

}  // namespace velmora::agent
