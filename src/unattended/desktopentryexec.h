#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// Why `text` cannot be carried by a launcher or a unit file, or empty when it can: line breaks
// and other control characters (a tab excepted) would end the line that holds it, and a name
// that is not valid UTF-8 cannot be written in a file that must be UTF-8.
QString UnwritableTextReason(const QString& text);
// The reason for the first of `texts` that cannot be written, or empty.
QString UnwritableTextReason(const QStringList& texts);

// One argument of a desktop entry's Exec key as it stands in the file: quoted when it holds a
// reserved character (with \ " ` $ escaped inside the quotes), "%" written "%%", and then the
// file's own escaping of backslashes and tabs. Arguments are assumed writable.
QString DesktopEntryArgument(const QString& argument);

// The Exec value for `program` with `arguments`, each quoted so that a desktop reads back
// exactly these arguments. `program` may be empty: then the text is the arguments alone, each
// preceded by a blank.
QString DesktopEntryExec(const QString& program, const QStringList& arguments);

}  // namespace velmora
