#pragma once

#include <QString>
#include <QStringView>

namespace velmora {

// Path texts cut at their last "/". One rule for every caller:
//   path      ParentFolder  FileName  Extension
//   "/a/b.c"  "/a"          "b.c"     ".c"
//   "/a"      "/"           "a"       ""
//   "/"       ""            ""        ""
//   "a"       ""            "a"       ""
//   "a/"      "a"           ""        ""
//   ""        ""            ""        ""
// A name right below the root has the root as its folder; the root itself and a bare name have
// no folder.

// The text before the last "/"; "/" when that is the leading one of a longer path.
QString ParentFolder(const QString& path);

// The text after the last "/", or all of it when there is none.
QStringView FileName(QStringView path);

// The file name from its last "." on ("*" + it is a file-type mask), or "" when it has none.
QStringView Extension(QStringView path);

}  // namespace velmora
