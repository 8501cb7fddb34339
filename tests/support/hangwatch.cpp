#include "hangwatch.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <future>

namespace velmora::test {

namespace {

// Opening with O_RDWR never waits and counts as both a reader and a writer: an open blocked
// on either end returns. Closing at once lets a reader see the end of the data.
void ReleaseOpeners(const std::vector<std::string>& fifos) {
    for (const std::string& fifo : fifos) {
        const int fd = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

}  // namespace

bool FinishesWithoutBlocking(const std::function<void()>& work,
                             const std::vector<std::string>& fifos,
                             std::chrono::milliseconds limit) {
    // A released writer writes to a FIFO without a reader: that must fail, not kill the test.
    std::signal(SIGPIPE, SIG_IGN);
    std::future<void> done = std::async(std::launch::async, work);
    if (done.wait_for(limit) == std::future_status::ready) {
        return true;
    }
    const auto giveUp = std::chrono::steady_clock::now() + limit;
    while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        if (std::chrono::steady_clock::now() > giveUp) {
            std::fputs("blocked for good; aborting the test program\n", stderr);
            std::abort();
        }
        ReleaseOpeners(fifos);
    }
    return false;
}

}  // namespace velmora::test
