#include "ui/labelpath.h"

#include <QLabel>

#include "fileops/pathlabel.h"

namespace velmora {

QString PathForLabel(const QLabel* label, const QString& path) {
    const QFontMetrics metrics(label->font());
    const int width = std::max(label->width(), label->minimumWidth());
    return SetPathLabel(
        path, width, [&metrics](const QString& text) { return metrics.horizontalAdvance(text); });
}

}  // namespace velmora
