/*
 * Small builders for the options dialog's pages. Each one creates a control, parents it and names
 * it with setObjectName so that it can be looked up by name. NumberRow and Indented arrange
 * controls in layouts. NewPage returns a parentless page and hands back its column layout through
 * the reference argument.
 */
#include "ui/optionscontrols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velmora {

QLabel* Text(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    // Captions hold "<" and ">": never read as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLineEdit* Edit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

QHBoxLayout* NumberRow(QLabel* caption, QLineEdit* number, QLabel* unit) {
    // Leaves room for about eight digits plus 16 pixels. With a '0' that is 7 pixels wide, the
    // maximum is 72 pixels.
    number->setMaximumWidth(number->fontMetrics().horizontalAdvance(u'0') * 8 + 16);
    // The buddy lets a mnemonic in the caption move the focus to the number field.
    caption->setBuddy(number);
    auto* row = new QHBoxLayout;
    row->addWidget(caption);
    row->addWidget(number);
    if (unit != nullptr) {
        row->addWidget(unit);
    }
    // The stretch keeps the row packed to the left instead of spreading its controls across the
    // width.
    row->addStretch(1);
    return row;
}

QVBoxLayout* Indented(QVBoxLayout* outer) {
    auto* inner = new QVBoxLayout;
    // A 20-pixel left margin sets the inner column in from the line above it.
    inner->setContentsMargins(20, 0, 0, 0);
    outer->addLayout(inner);
    return inner;
}

QRadioButton* Radio(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
    // The caption is decoded as UTF-8, so non-ASCII characters survive.
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

QWidget* NewPage(QVBoxLayout*& layout) {
    auto* page = new QWidget;
    layout = new QVBoxLayout(page);
    // Six pixels between the controls of a page.
    layout->setSpacing(6);
    return page;
}

}  // namespace velmora
