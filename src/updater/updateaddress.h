#pragma once

#include <QString>
#include <QUrl>

namespace velmora {

// The description file's name on the update server.
inline const QString kUpdateFileName = QStringLiteral("VelmoUpdates.txt");

// Whether an address may be fetched: https to any host, or http to this computer only
// (127.0.0.0/8, ::1, localhost), where nobody between can change what arrives.
bool FetchAllowed(const QUrl& address);

// The description file's address from the [Config] key UpdateURL: the address itself, or
// VelmoUpdates.txt in it when it names a folder (ends in "/" or has no path). Not valid when the
// text is empty or no address.
QUrl DescriptionAddress(const QString& updateUrl);

// The file name a download proposes: the address's last part. As long as the text has a "/"
// before its last character, everything up to and including the first "/" goes; so
// ".../setup.exe" gives "setup.exe" and ".../dir/" gives "dir/".
QString DefaultFileName(const QString& address);

}  // namespace velmora
