#pragma once

#include <QString>

class QWidget;

namespace velmora {

// The file chooser for saving: a name typed without an extension gets `suffix` (no dot);
// empty when the user cancelled.
QString AskSaveFileName(QWidget* parent, const QString& nameFilters, const QString& suffix);

}  // namespace velmora
