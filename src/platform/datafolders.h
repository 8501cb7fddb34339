#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// Where the program's data (help pages, style sheets) is found: beside the program first, for
// a build tree or a portable copy, then in the installed data folder ("../share/velmora"
// relative to the program), for an install under a prefix or a package.
QStringList DataFolders(const QString& name);

// The first of `DataFolders(name)` that holds `file`; empty when none does.
QString FindDataFile(const QString& name, const QString& file);

}  // namespace velmora
