/*
 * Decides, before the toolkit starts, whether a window can open and on which platform. It reads
 * DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM. An X display is tried through libxcb in a forked
 * child, falling back to a plain socket connect. Wayland counts only when its plugin is installed
 * and its socket accepts a connection.
 */
#include "app/display.h"

#include <dlfcn.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include <QDir>
#include <QLibraryInfo>

namespace velmora {

namespace {

// An unset variable and one set to empty both come back empty, and callers treat both as not
// named.
std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// Connects to a local socket; `abstract`: in the abstract namespace (a leading zero byte).
bool ConnectsLocally(const std::string& path, bool abstract) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // An abstract name starts with a zero byte; the address was zeroed when declared, so the name
    // is copied one byte further in.
    const size_t offset = abstract ? 1 : 0;
    // A name too long for sun_path counts as not answering rather than being cut short.
    if (path.size() + offset >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    // The length counts exactly the name's bytes, since for an abstract address any extra byte
    // would be part of the name.
    const socklen_t length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
    // Only whether the connection is accepted matters; the socket is closed at once.
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    ::close(fd);
    return connected;
}

// Connects over TCP, giving up after two seconds.
bool ConnectsOverNetwork(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
        return false;
    }
    bool connected = false;
    // Each resolved address is tried in turn until one accepts.
    for (const addrinfo* a = found; a != nullptr && !connected; a = a->ai_next) {
        // Non-blocking, so that the wait is bounded by poll's 2000 ms instead of the system's TCP
        // timeout.
        const int fd =
            ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0) {
            continue;
        }
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
            connected = true;
        } else if (errno == EINPROGRESS) {
            pollfd wait{fd, POLLOUT, 0};
            int error = 0;
            socklen_t size = sizeof error;
            // Becoming writable only means the attempt ended; SO_ERROR tells whether it succeeded.
            connected = ::poll(&wait, 1, 2000) == 1 &&
                        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
        }
        ::close(fd);
    }
    ::freeaddrinfo(found);
    return connected;
}

// An X display: "[host]:number[.screen]"; no host or "unix" is the local socket.
bool XSocketAnswers(const std::string& display) {
    // For example, "h:1.0" gives host "h" and number "1".
    const size_t colon = display.rfind(':');
    if (colon == std::string::npos) {
        return false;
    }
    const std::string host = display.substr(0, colon);
    const std::string rest = display.substr(colon + 1);
    const std::string number = rest.substr(0, rest.find('.'));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    if (host.empty() || host == "unix") {
        const std::string socket = "/tmp/.X11-unix/X" + number;
        return ConnectsLocally(socket, true) || ConnectsLocally(socket, false);
    }
    // X servers listen on TCP port 6000 plus the display number, e.g. "h:2" is tried at port 6002.
    return ConnectsOverNetwork(host, 6000 + std::atoi(number.c_str()));
}

// Whether an X server at `display` accepts us, asked the way the toolkit will ask: through the
// system's X client library, with its authorization. In a child process, so that a server that
// never answers costs three seconds, not the program.
bool XServerAccepts(const std::string& display) {
    const pid_t child = ::fork();
    if (child < 0) {
        // Without a child, the socket check runs here; it tests only that something listens, not
        // authorization.
        return XSocketAnswers(display);
    }
    // The alarm ends a child whose connect hangs, and _exit leaves without running the parent's
    // exit handlers or flushing its buffers.
    if (child == 0) {
        ::alarm(3);
        // Loaded at run time, so a system without libxcb still gets the plain socket check.
        void* library = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            ::_exit(XSocketAnswers(display) ? 0 : 1);
        }
        using Connect = void* (*)(const char*, int*);
        using HasError = int (*)(void*);
        const auto connect = reinterpret_cast<Connect>(::dlsym(library, "xcb_connect"));
        const auto hasError =
            reinterpret_cast<HasError>(::dlsym(library, "xcb_connection_has_error"));
        if (connect == nullptr || hasError == nullptr) {
            ::_exit(XSocketAnswers(display) ? 0 : 1);
        }
        // A failed connection shows up through xcb_connection_has_error, so that flag decides the
        // exit status.
        void* connection = connect(display.c_str(), nullptr);
        ::_exit(connection != nullptr && hasError(connection) == 0 ? 0 : 1);
    }
    int status = 0;
    // A child killed by the alarm is not WIFEXITED, so it counts as refusing.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The toolkit's Wayland platform is a plugin of its own, not always installed.
bool WaylandPlatformInstalled() {
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                         QStringLiteral("/platforms"));
    return !platforms.entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty();
}

bool WaylandAnswers(const std::string& display) {
    // An absolute WAYLAND_DISPLAY is the socket itself; otherwise it names one inside
    // XDG_RUNTIME_DIR, and without that folder nothing can answer.
    if (!display.empty() && display.front() == '/') {
        return ConnectsLocally(display, false);
    }
    const std::string runtime = Variable("XDG_RUNTIME_DIR");
    return !runtime.empty() && ConnectsLocally(runtime + "/" + display, false);
}

}  // namespace

DisplayChoice FindDisplay() {
    DisplayChoice choice;
    const std::string x = Variable("DISPLAY");
    const std::string wayland = Variable("WAYLAND_DISPLAY");
    choice.name = !x.empty() ? x : wayland;
    // Nothing is tried and platform stays empty, so the toolkit follows that variable.
    if (!Variable("QT_QPA_PLATFORM").empty()) {
        // The platform was chosen by hand: that choice holds.
        choice.usable = true;
        return choice;
    }
    // Wayland is tried only when X is unnamed or refuses; when neither answers, usable stays false
    // and name keeps what was named.
    if (!x.empty() && XServerAccepts(x)) {
        choice.usable = true;
        choice.platform = "xcb";
    } else if (!wayland.empty() && WaylandPlatformInstalled() && WaylandAnswers(wayland)) {
        choice.name = wayland;
        choice.usable = true;
        choice.platform = "wayland";
    }
    return choice;
}

}  // namespace velmora
