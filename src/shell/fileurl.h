#pragma once

#include <QString>
#include <QUrl>

namespace velmora {

// The file URL of a local path, made from the path's bytes, so that a name that is not valid
// UTF-8 keeps its exact bytes (percent-encoded).
QUrl FileUrl(const QString& path);

}  // namespace velmora
