#include "platform/remote/sideroot.h"

namespace velmora::remote {

namespace {

constexpr int kHighestPort = 65535;

// Rejects any space, any control character and DEL.
bool HasBlankOrControl(const QString& word) {
    for (const QChar c : word) {
        if (c.isSpace() || c.category() == QChar::Other_Control || c == QChar(0x7F)) {
            return true;
        }
    }
    return false;
}

// Fills host and user from "[user@]host"; the error names what is wrong.
QString TakeUserAndHost(const QString& text, RemoteHost& host) {
    // The first "@" splits user from host; a second "@" then makes the host invalid.
    const qsizetype at = text.indexOf(u'@');
    if (at >= 0) {
        host.user = text.left(at);
        if (host.user.isEmpty()) {
            return QStringLiteral("the user name before \"@\" is empty");
        }
        if (host.user.startsWith(u'-') || HasBlankOrControl(host.user)) {
            return QStringLiteral("\"%1\" is not a valid user name").arg(host.user);
        }
    }
    // Without "@", `at` is -1, so the whole text is the host.
    host.host = text.mid(at + 1);
    if (host.host.isEmpty()) {
        return QStringLiteral("the host name is empty");
    }
    if (host.host.startsWith(u'-') || host.host.contains(u'@') || HasBlankOrControl(host.host)) {
        return QStringLiteral("\"%1\" is not a valid host name").arg(host.host);
    }
    return {};
}

// "ssh://[user@]host[:port]/path"; a host in brackets ("[::1]") may hold colons.
QString ParseSshAddress(const QString& rest, SideRoot& root) {
    const qsizetype slash = rest.indexOf(u'/');
    if (slash < 0) {
        return QStringLiteral("the address names no folder (\"ssh://host/folder\")");
    }
    QString authority = rest.left(slash);
    root.path = rest.mid(slash);
    const qsizetype at = authority.indexOf(u'@');
    const qsizetype hostStart = at + 1;
    qsizetype colon = -1;
    // Only a ":" and a port may follow the closing "]", as in "[::1]:2222".
    if (authority.mid(hostStart).startsWith(u'[')) {
        const qsizetype close = authority.indexOf(u']', hostStart);
        if (close < 0) {
            return QStringLiteral("the host name lacks its closing \"]\"");
        }
        if (close + 1 < authority.size()) {
            if (authority.at(close + 1) != u':') {
                return QStringLiteral("\"%1\" is not a valid host name")
                    .arg(authority.mid(hostStart));
            }
            colon = close + 1;
        }
    } else {
        // Without brackets the first ":" after the user part starts the port.
        colon = authority.indexOf(u':', hostStart);
    }
    if (colon >= 0) {
        bool ok = false;
        const QString port = authority.mid(colon + 1);
        root.host.port = port.toInt(&ok);
        // toInt accepts a sign; a port is digits only.
        if (!ok || port.startsWith(u'+') || port.startsWith(u'-') || root.host.port < 1 ||
            root.host.port > kHighestPort) {
            root.host.port = 0;
            return QStringLiteral("\"%1\" is not a port (1 to 65535)").arg(port);
        }
        authority.truncate(colon);
    }
    QString error = TakeUserAndHost(authority, root.host);
    if (error.isEmpty() && root.host.host.startsWith(u'[')) {
        // The brackets are stripped only after the host was checked: "[::1]" becomes "::1", and
        // "[]" becomes empty, which is an error.
        root.host.host = root.host.host.mid(1, root.host.host.size() - 2);
        if (root.host.host.isEmpty()) {
            error = QStringLiteral("the host name is empty");
        }
    }
    return error;
}

}  // namespace

SideRoot ParseSideRoot(const QString& text) {
    SideRoot root;
    static const QString scheme = QStringLiteral("ssh://");
    QString error;
    // The scheme is matched without regard to case.
    if (text.startsWith(scheme, Qt::CaseInsensitive)) {
        root.isRemote = true;
        error = ParseSshAddress(text.mid(scheme.size()), root);
    } else {
        const qsizetype colon = text.indexOf(u':');
        // A host part holds no "/": "/mnt/a:b", "./a:b" and "dir/a:b" are local paths.
        if (colon < 0 || text.left(colon).contains(u'/')) {
            root.path = text;
            return root;
        }
        root.isRemote = true;
        root.path = text.mid(colon + 1);
        error = TakeUserAndHost(text.left(colon), root.host);
        if (error.isEmpty() && root.path.isEmpty()) {
            error = QStringLiteral("no folder follows \":\" (\"host:/folder\")");
        }
    }
    if (!error.isEmpty()) {
        // The message starts with the whole text as the user typed it.
        root.error = text + QStringLiteral(": ") + error;
    }
    return root;
}

}  // namespace velmora::remote
