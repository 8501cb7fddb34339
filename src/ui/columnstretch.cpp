#include "ui/columnstretch.h"

#include <QResizeEvent>
#include <QTableView>

#include "ui/columnfit.h"

namespace velmora {

ColumnStretch::ColumnStretch(QTableView& view, const RowModel& model)
    : QObject(&view), m_view(view), m_model(model) {
    view.viewport()->installEventFilter(this);
}

bool ColumnStretch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        const auto* resize = static_cast<QResizeEvent*>(event);
        // The first size a shown list gets is where the columns start, not a change.
        if (resize->oldSize().isValid() && resize->oldSize().width() > 0) {
            ResizeTextColumns(m_view, m_model, resize->size().width() - resize->oldSize().width());
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace velmora
