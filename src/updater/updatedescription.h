#pragma once

#include <QString>

namespace velmora {

// What the update server says about the latest version: section [Version] of
// VelmoUpdates.txt. Missing keys are empty texts.
struct UpdateDescription {
    QString Installer;  // address of the version with a setup program
    QString Portable;   // address of the version without one
    QString Last;       // its version number, e.g. 3.51
};

// Reads the description file with the program's INI store; a missing or unreadable file gives
// three empty texts.
UpdateDescription ReadUpdateDescription(const QString& fileName);

// Whether the description offers a newer version than `ownVersion`: all three entries present
// and its number above ours (VersionNumber).
bool OffersNewer(const UpdateDescription& description, const QString& ownVersion);

// The update dialog's versions line.
QString VersionsLine(const QString& ownVersion, const QString& last);

}  // namespace velmora
