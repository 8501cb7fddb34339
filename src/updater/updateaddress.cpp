/*
 * Decides which addresses the updater may fetch, and derives the description file's address and a
 * download's proposed file name from plain text. The three functions share no state.
 */
#include "updater/updateaddress.h"

#include <QHostAddress>

namespace velmora {

bool FetchAllowed(const QUrl& address) {
    if (!address.isValid() || address.host().isEmpty()) {
        return false;
    }
    const QString scheme = address.scheme().toLower();
    if (scheme == QStringLiteral("https")) {
        return true;
    }
    if (scheme != QStringLiteral("http")) {
        return false;
    }
    const QString host = address.host().toLower();
    // A host that is neither the text "localhost" nor a loopback address literal is refused; the
    // name is not looked up.
    return host == QStringLiteral("localhost") || QHostAddress(host).isLoopback();
}

QUrl DescriptionAddress(const QString& updateUrl) {
    QUrl address(updateUrl.trimmed(), QUrl::StrictMode);
    if (updateUrl.trimmed().isEmpty() || !address.isValid()) {
        return {};
    }
    if (address.path().isEmpty()) {
        address.setPath(QStringLiteral("/"));
    }
    if (address.path().endsWith(u'/')) {
        address.setPath(address.path() + kUpdateFileName);
    }
    return address;
}

QString DefaultFileName(const QString& address) {
    QString name = address;
    for (;;) {
        // Leaving out the last character keeps a trailing slash, so "a/dir/" drops "a/" and stops
        // at "dir/".
        const qsizetype slash = name.left(name.size() - 1).indexOf(u'/');
        if (slash < 0) {
            return name;
        }
        name = name.mid(slash + 1);
    }
}

}  // namespace velmora
