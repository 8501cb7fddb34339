/*
 * Creates and tracks the one pending temporary of a write. Create makes a file with mkostemp, and
 * CreateLink tries random names with symlinkat. Each records the folder and the name both in the
 * object and in global storage that the signal handler reads. Commit renames the temporary through
 * PlaceItem, while Discard and the destructor unlink it, and each then unregisters the name.
 * InstallTemporaryCleanup makes SIGTERM, SIGHUP and SIGINT unlink the registered name and exit.
 */
#include "agent/pendingtemporary.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/copytemporary.h"
#include "platform/treefolder.h"

namespace velmora::agent {

namespace {

// What the signal handler needs, in storage it can read without locks or allocation: the
// folder's descriptor and the temporary's name ("" when none is pending).
volatile sig_atomic_t g_folder = -1;
// A name of 512 bytes or more does not fit with its terminator; Register then leaves g_folder at
// -1, so the handler removes nothing.
char g_name[512];

void Register(int folder, const std::string& name) {
    // The folder is reset before g_name is overwritten, so a signal in between never pairs a valid
    // folder with a half-copied name.
    g_folder = -1;
    if (name.size() < sizeof g_name) {
        std::memcpy(g_name, name.c_str(), name.size() + 1);
        g_folder = folder;
    }
}

void Unregister() {
    g_folder = -1;
}

void RemoveOnSignal(int signal) {
    if (g_folder >= 0) {
        ::unlinkat(g_folder, g_name, 0);
    }
    ::_exit(128 + signal);
}

}  // namespace

int PendingTemporary::Create(int folder, const std::string& target) {
    // mkostemp fills the template's six "X"; the folder is reached through its handle.
    const std::string pattern = HandlePath(folder) + '/' + CopyTemporaryTemplate(target);
    std::string path = pattern;
    m_writable = std::make_unique<WritableFolder>(folder);
    int fd = ::mkostemp(path.data(), O_CLOEXEC);
    // On EACCES the folder is opened for writing and mkostemp is tried again on a fresh copy of
    // the pattern, because the first call rewrote the "X" characters.
    if (fd < 0 && errno == EACCES && m_writable->Open()) {
        path = pattern;
        fd = ::mkostemp(path.data(), O_CLOEXEC);
    }
    if (fd < 0) {
        return errno;
    }
    m_folder = folder;
    // Only the part after the last slash is kept: the name within the folder, which the *at calls
    // use with m_folder.
    m_name = path.substr(path.rfind('/') + 1);
    m_target = target;
    m_file = FileDescriptor(fd);
    Register(m_folder, m_name);
    return 0;
}

int PendingTemporary::CreateLink(int folder, const std::string& target,
                                 const std::string& linkTarget) {
    // Like mkstemp: fresh names until one is free.
    m_writable = std::make_unique<WritableFolder>(folder);
    // EEXIST moves on to a new name and EACCES retries after Open; if all 100 names are taken, the
    // result is EEXIST.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = RandomCopyTemporaryName(target);
        if (name.empty()) {
            // An empty name means none could be made; its errno is passed on, or EIO when errno is
            // 0.
            return errno != 0 ? errno : EIO;
        }
        if (::symlinkat(linkTarget.c_str(), folder, name.c_str()) == 0) {
            m_folder = folder;
            m_name = name;
            m_target = target;
            // A link has no open descriptor, so File() returns -1.
            m_file = FileDescriptor();
            Register(m_folder, m_name);
            return 0;
        }
        if (errno == EACCES && m_writable->Open()) {
            continue;
        }
        if (errno != EEXIST) {
            return errno;
        }
    }
    return EEXIST;
}

PendingTemporary::~PendingTemporary() {
    Discard();
}

int PendingTemporary::Close() {
    return m_file.Close() ? 0 : errno;
}

Placement PendingTemporary::Commit(const remote::Expectation& expect) {
    const Placement placed = PlaceItem(m_folder, m_name, m_target, expect);
    if (!placed.Succeeded()) {
        // When the temporary is not placed, it is removed before the failure is returned.
        Discard();
        return placed;
    }
    Unregister();
    // After the rename the name is gone from the folder; clearing it keeps the destructor's
    // Discard from unlinking anything.
    m_name.clear();
    return placed;
}

void PendingTemporary::Discard() {
    // The file is closed first, whether or not a name is pending.
    m_file = FileDescriptor();
    if (!m_name.empty()) {
        ::unlinkat(m_folder, m_name.c_str(), 0);
        Unregister();
        m_name.clear();
    }
}

void InstallTemporaryCleanup() {
    struct sigaction action {};
    action.sa_handler = RemoveOnSignal;
    ::sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        ::sigaction(signal, &action, nullptr);
    }
}

}  // namespace velmora::agent
