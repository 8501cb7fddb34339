/*
 * Starts a throwaway OpenSSH server on the loopback address for tests and stops it again. Start
 * makes a private temporary folder, generates a host key and a user key, authorizes the user key,
 * writes a config for a free port, launches sshd in the background and polls until the port
 * accepts connections. Each failure stores a reason through Fail, adding the tail of the shared
 * log where that helps. RemoteShell gives the ssh command that logs in with the user key, and the
 * destructor stops the server and removes the folder.
 */
#include "localsshd.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

extern char** environ;

namespace velmora::test {

namespace {

constexpr char kSshd[] = "/usr/sbin/sshd";

// Runs a program to its end with its output in `log`; its exit status, or -1.
int Run(std::vector<std::string> arguments, const std::string& log, pid_t* background = nullptr) {
    // Standard input comes from /dev/null, output is appended to the log, and stderr is duplicated
    // onto stdout, so every program started here writes to the same file.
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                       0600);
    ::posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp searches PATH, so "ssh-keygen" needs no full path. The strings in argv point
    // into the local arguments, which outlive the call.
    const int error = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        return -1;
    }
    // With `background`, the pid is handed back and 0 returned without waiting; reaping the
    // process is then up to the caller.
    if (background != nullptr) {
        *background = pid;
        return 0;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A process ended by a signal counts as -1, the same as a failed spawn.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Binding to port 0 lets the kernel pick an unused port, which getsockname reads back before the
// socket is closed. If bind or getsockname fails, the result is 0.
int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(fd);
    return port;
}

// A successful connect to the loopback port is taken to mean sshd is listening.
bool Accepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool connected =
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

}  // namespace

// Waiting after SIGTERM reaps the server. m_pid is 0 when sshd never started or was already reaped
// in Start.
LocalSshd::~LocalSshd() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
    if (!m_folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
}

bool LocalSshd::Fail(const std::string& reason) {
    m_reason = reason;
    return false;
}

std::string LocalSshd::LogTail() const {
    std::ifstream in(m_folder + "/sshd.log");
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    // Only the last 600 characters are kept, so failure reasons stay short.
    return text.size() > 600 ? text.substr(text.size() - 600) : text;
}

QString LocalSshd::RemoteShell() const {
    return QStringLiteral(
               "ssh -o BatchMode=yes -o StrictHostKeyChecking=no -o UserKnownHostsFile=/dev/null "
               "-i \"%1\"")
        .arg(QString::fromStdString(m_folder + "/user_key"));
}

bool LocalSshd::Start() {
    if (::access(kSshd, X_OK) != 0) {
        return Fail("sshd is not installed (scripts/setup.sh installs openssh-server)");
    }
    const passwd* account = ::getpwuid(::getuid());
    if (account == nullptr) {
        return Fail("the current user has no account entry");
    }
    m_user = account->pw_name;
    // mkdtemp replaces the six X's in place, so afterwards `pattern` holds the name of the folder
    // it created.
    std::string pattern = "/tmp/velmora-sshd-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        return Fail("no temporary folder");
    }
    m_folder = pattern;
    const std::string log = m_folder + "/sshd.log";
    for (const char* key : {"host_key", "user_key"}) {
        // An empty -N gives keys without a passphrase, so a BatchMode login needs no prompt. Each
        // run writes both the key and key.pub.
        if (Run({"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", m_folder + "/" + key}, log) !=
            0) {
            return Fail("ssh-keygen failed: " + LogTail());
        }
    }
    std::filesystem::copy_file(m_folder + "/user_key.pub", m_folder + "/authorized_keys");
    // As root, sshd wants its privilege separation folder, which a container may not have.
    if (::geteuid() == 0) {
        ::mkdir("/run/sshd", 0755);
    }
    m_port = FreePort();
    {
        std::ofstream config(m_folder + "/sshd_config");
        // StrictModes no lets sshd accept key files in a /tmp folder whatever their permissions.
        // prohibit-password still allows a key login when the tests run as root.
        config << "Port " << m_port << "\nListenAddress 127.0.0.1\n"
               << "HostKey " << m_folder << "/host_key\n"
               << "PidFile " << m_folder << "/sshd.pid\n"
               << "AuthorizedKeysFile " << m_folder << "/authorized_keys\n"
               << "StrictModes no\nUsePAM no\nPasswordAuthentication no\n"
               << "KbdInteractiveAuthentication no\nPubkeyAuthentication yes\n"
               << "PermitRootLogin prohibit-password\n";
    }
    // -D keeps sshd in the foreground, so m_pid is sshd itself and the destructor can stop it. -e
    // sends its log to stderr, which Run appends to sshd.log.
    if (Run({kSshd, "-D", "-e", "-f", m_folder + "/sshd_config"}, log, &m_pid) != 0) {
        return Fail("sshd could not be started");
    }
    // Waiting for the server to listen, not timing anything: it gives up after ten seconds.
    for (int attempt = 0; attempt < 200; ++attempt) {
        // An sshd that has already exited is reaped here, and m_pid is cleared so the destructor
        // does not signal a process that is gone.
        if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            m_pid = 0;
            return Fail("sshd ended: " + LogTail());
        }
        if (Accepts(m_port)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return Fail("sshd does not listen: " + LogTail());
}

}  // namespace velmora::test
