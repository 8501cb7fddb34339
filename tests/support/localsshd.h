#pragma once

#include <sys/types.h>

#include <QString>
#include <string>

namespace velmora::test {

// A throwaway OpenSSH server on 127.0.0.1 and a free port, for the current user, with a host
// key and a user key made for it in a temporary folder (removed with the object, which also
// stops the server). Logins go by that key only.
class LocalSshd {
public:
    LocalSshd() = default;
    ~LocalSshd();
    LocalSshd(const LocalSshd&) = delete;
    LocalSshd& operator=(const LocalSshd&) = delete;

    // Starts the server and waits until it takes connections; false (with Reason()) when it
    // cannot run here.
    bool Start();
    const std::string& Reason() const { return m_reason; }

    int Port() const { return m_port; }
    // The user name to log in as.
    const std::string& User() const { return m_user; }
    // An ssh command line that logs in with the throwaway key and trusts the throwaway host key.
    QString RemoteShell() const;

private:
    bool Fail(const std::string& reason);
    std::string LogTail() const;

    std::string m_folder;
    std::string m_reason;
    std::string m_user;
    int m_port = 0;
    pid_t m_pid = 0;
};

}  // namespace velmora::test
