/*
 * Starts a program through a double fork so that it is not left as a child of this process. A
 * close-on-exec pipe reports whether the exec itself worked. The QString overload converts the
 * program and each argument with EncodeName, then calls the byte version.
 */
#include "platform/detachedprocess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/namecodec.h"

namespace velmora {

int StartDetached(const std::string& program, const std::vector<std::string>& arguments) {
    // Built before the fork: the child of a threaded process may only make async-signal-safe
    // calls.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    // The grandchild writes exec's errno here; a successful exec closes it empty.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        return errno;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        ::close(report[0]);
        ::close(report[1]);
        return error;
    }
    // The child starts a new session and forks again, then exits at once, so the waitpid below
    // returns quickly and the grandchild is reparented instead of waiting to be reaped here.
    if (child == 0) {
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::execvp(argv[0], argv.data());
        }
        if (grandchild > 0) {
            ::_exit(0);
        }
        // Reached by the grandchild when execvp returned, or by the child when the second fork
        // failed.
        const int error = errno;  // of the failed fork or exec
        [[maybe_unused]] const ssize_t written = ::write(report[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(report[1]);
    int status = 0;
    // Reaps the short-lived child, retrying when a signal interrupts the wait.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The read ends once every write end is gone: the parent's was closed above, the child's at
    // its exit, and the grandchild's by a successful exec; only a full int means an errno was
    // sent.
    int error = 0;
    ssize_t got = 0;
    do {
        got = ::read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    return got == static_cast<ssize_t>(sizeof error) ? error : 0;
}

int StartDetached(const QString& program, const QStringList& arguments) {
    std::vector<std::string> bytes;
    bytes.reserve(arguments.size());
    for (const QString& argument : arguments) {
        bytes.push_back(EncodeName(argument));
    }
    return StartDetached(EncodeName(program), bytes);
}

}  // namespace velmora
