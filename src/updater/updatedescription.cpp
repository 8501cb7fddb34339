/*
 * Reads the [Version] section of an update description through TINI, decides whether it offers a
 * newer version than the running one, and builds the update dialog's line naming both versions.
 */
#include "updater/updatedescription.h"

#include "settings/tini.h"
#include "updater/versionnumber.h"

namespace velmora {

UpdateDescription ReadUpdateDescription(const QString& fileName) {
    const TINI ini(fileName);
    const QString section = QStringLiteral("Version");
    return {ini.ReadText(section, QStringLiteral("installer"), QString()),
            ini.ReadText(section, QStringLiteral("portable"), QString()),
            ini.ReadText(section, QStringLiteral("last"), QString())};
}

bool OffersNewer(const UpdateDescription& description, const QString& ownVersion) {
    // An empty entry means no offer, even when Last is higher, so a description that lacks one of
    // the addresses counts as up to date.
    return !description.Installer.isEmpty() && !description.Portable.isEmpty() &&
           !description.Last.isEmpty() && IsNewerVersion(ownVersion, description.Last);
}

QString VersionsLine(const QString& ownVersion, const QString& last) {
    return QStringLiteral("You have version ") + ownVersion + QStringLiteral(". Last version is ") +
           last + u'.';
}

}  // namespace velmora
