/*
 * Paints the result list's rows in colours taken from the program settings, chosen for each row by
 * its symbol and its selection state. The free functions turn a symbol into a slot and a stored
 * integer into a QColor.
 */
#include "ui/rowdelegate.h"

#include <QAbstractItemView>
#include <QIcon>
#include <QPainter>

#include "engine/rows.h"
#include "ui/rowmodel.h"

namespace velmora {

int ColorSlot(ResultSymbol symbol, bool selected, bool listHasFocus) {
    const int slot = static_cast<int>(symbol);
    if (!selected) {
        return slot;
    }
    // For example, a symbol of value 2 gives slot 2 when unselected, 9 when selected in the
    // focused list and 16 when selected in a list without focus.
    return slot + (listHasFocus ? 7 : 14);
}

QColor ColorOf(int value) {
    // Example: 0xFF8040 gives red 0x40, green 0x80 and blue 0xFF.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

RowDelegate::RowDelegate(const ProgramSettings& settings, QObject* parent)
    : QStyledItemDelegate(parent), m_settings(settings) {}

void RowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const {
    const auto symbol = static_cast<ResultSymbol>(index.data(RowModel::SymbolRole).toInt());
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    // A missing widget counts as unfocused, so a selected row then takes the +14 slot.
    const bool focused = option.widget != nullptr && option.widget->hasFocus();
    const int slot = ColorSlot(symbol, selected, focused);
    // Saved and restored around the pen and fill changes so that later painting with the same
    // painter keeps its state.
    painter->save();
    painter->fillRect(option.rect, ColorOf(m_settings.BackColor[slot]));
    painter->setPen(ColorOf(m_settings.TextColor[slot]));
    QRect text = option.rect.adjusted(4, 0, -6, 0);
    // With icons, names are indented by the icon's width, icon or not, like their neighbours.
    const QVariant decoration = index.data(Qt::DecorationRole);
    if (decoration.isValid()) {
        const int side = option.decorationSize.height();
        const QIcon icon = decoration.value<QIcon>();
        if (!icon.isNull()) {
            icon.paint(painter, QRect(text.left(), option.rect.top(), side, option.rect.height()));
        }
        text.setLeft(text.left() + side + 4);
    }
    const QString shown =
        option.fontMetrics.elidedText(index.data().toString(), option.textElideMode, text.width());
    const auto alignment = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    painter->drawText(text, static_cast<int>(alignment), shown);
    painter->restore();
}

}  // namespace velmora
