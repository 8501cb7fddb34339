/*
 * Checks the settings of a RemoteHost and turns them into the byte strings of the command that
 * starts the agent. Nothing is run here.
 */
#include "platform/remote/remotehost.h"

#include <QFile>
#include <QProcess>

namespace velmora::remote {

namespace {

constexpr int kHighestPort = 65535;

// Nothing that ssh could read as an option, or that a remote shell or ssh's own parsing could
// split: no leading "-", no blanks, no control characters.
bool IsPlainWord(const QString& word) {
    if (word.isEmpty() || word.startsWith(u'-')) {
        return false;
    }
    for (const QChar c : word) {
        if (c.isSpace() || c.category() == QChar::Other_Control || c == QChar(0x7F)) {
            return false;
        }
    }
    return true;
}

// Process arguments are bytes, so text goes through the local file-name encoding.
std::string Bytes(const QString& text) {
    return QFile::encodeName(text).toStdString();
}

}  // namespace

QString RemoteHost::Display() const {
    return user.isEmpty() ? host : user + u'@' + host;
}

bool TransportArguments(const RemoteHost& host, std::vector<std::string>& arguments,
                        QString& error) {
    arguments.clear();
    // An "@" in the host would make Display() ambiguous, as in "a@b@c".
    if (!IsPlainWord(host.host) || host.host.contains(u'@')) {
        error = QStringLiteral("\"%1\": not a valid host name").arg(host.host);
        return false;
    }
    if (!host.user.isEmpty() && !IsPlainWord(host.user)) {
        error = QStringLiteral("\"%1\": not a valid user name").arg(host.user);
        return false;
    }
    // A port of 0 is valid and adds no "-p".
    if (host.port < 0 || host.port > kHighestPort) {
        error = QStringLiteral("%1: not a valid port").arg(host.port);
        return false;
    }
    // Quoted words stay together: ssh -o "A B" gives three words. A blank setting gives none.
    const QStringList shell = QProcess::splitCommand(host.remoteShell);
    if (shell.isEmpty()) {
        error = QStringLiteral("No remote shell is set");
        return false;
    }
    // The agent is only checked for being blank, not for being a plain word.
    if (host.remoteAgent.trimmed().isEmpty()) {
        error = QStringLiteral("No remote agent is set");
        return false;
    }
    for (const QString& word : shell) {
        arguments.push_back(Bytes(word));
    }
    // Port 2222 adds "-p" and "2222", placed before the destination, as ssh expects its options.
    if (host.port != 0) {
        arguments.push_back("-p");
        arguments.push_back(std::to_string(host.port));
    }
    // User and host go as a single "user@host" argument.
    arguments.push_back(Bytes(host.Display()));
    arguments.push_back(Bytes(host.remoteAgent));
    arguments.push_back("--serve");
    return true;
}

}  // namespace velmora::remote
