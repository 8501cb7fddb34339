#pragma once

#include <QString>

class QLabel;

namespace velmora {

// `path` shortened with "..." to fit the label, measured in the label's own font.
QString PathForLabel(const QLabel* label, const QString& path);

}  // namespace velmora
