#pragma once

#include <QColor>
#include <QStyledItemDelegate>

#include "engine/resultsymbol.h"
#include "settings/programsettings.h"

namespace velmora {

// The colour slot of a row: the symbol's place in "><?-!#=" (not the sort order), plus 7 when
// the row is selected in the focused list, plus 14 when it is selected in a list without focus.
int ColorSlot(ResultSymbol symbol, bool selected, bool listHasFocus);

// A colour as the settings keep it (blue in the high byte, red in the low one).
QColor ColorOf(int value);

// Draws the rows in the colours of their symbols when "Use colors in main list" was on at start:
// the whole row in the slot's background, the cell text in its text colour, shortened the way
// the list says when it does not fit. UI thread only.
class RowDelegate : public QStyledItemDelegate {
public:
    RowDelegate(const ProgramSettings& settings, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    const ProgramSettings& m_settings;
};

}  // namespace velmora
