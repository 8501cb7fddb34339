#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// The launcher's file name: ".desktop" is appended unless the name ends in it (case ignored).
QString LauncherPath(const QString& typedName);

// The name a launcher shows: its file name without the folder and without ".desktop".
QString LauncherName(const QString& launcherPath);

// The desktop entry that starts `program` with `arguments`.
QString LauncherContent(const QString& name, const QString& program, const QStringList& arguments);

// Writes the launcher (replacing an existing file of that name: the new content goes to a
// temporary file in the same folder first, so a failure leaves the old one whole) and makes it
// executable. Returns the system's reason when it could not (or why the path or an argument
// cannot stand in a launcher), else an empty text.
QString WriteLauncher(const QString& launcherPath, const QString& program,
                      const QStringList& arguments);

}  // namespace velmora
