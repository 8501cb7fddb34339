#pragma once

#include <QObject>

class QTableView;

namespace velmora {

class RowModel;

// The name and path columns take the width the list gains when the window grows, and give it
// back when it shrinks; the other columns keep theirs.
class ColumnStretch : public QObject {
public:
    // Watches `view`'s viewport; a child of the view.
    ColumnStretch(QTableView& view, const RowModel& model);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableView& m_view;
    const RowModel& m_model;
};

}  // namespace velmora
