/*
 * Shows four history lists in a two-by-two grid, each with its own label and "Delete selected"
 * button, and lets the user only remove rows from them. Load fills every list and disables every
 * delete button and OK. Selecting rows in a list enables that list's button, and a click on it
 * deletes the selected rows and enables OK. Rows reads the surviving rows back in the same
 * four-list shape that Load took. MakeQuarter builds each quarter's widgets during member
 * initialisation, so the constructor only lays them out and wires them.
 */
#include "ui/tclearform.h"
#include "ui/helptopic.h"
#include "ui/helptopics.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

// Clearing first makes a repeated Load replace the rows instead of appending to them. The hinted
// width is the text's pixel width plus 8, so a row whose text measures 300 pixels asks for 308,
// and a narrower list shows its horizontal scroll bar.
void Fill(QListWidget* list, const QStringList& rows) {
    list->clear();
    for (const QString& row : rows) {
        auto* item = new QListWidgetItem(row, list);
        // Long paths scroll sideways; the tooltip shows them whole.
        item->setToolTip(row);
        // An empty recent-file slot is a row of its own, as high as the others.
        item->setSizeHint(QSize(list->fontMetrics().horizontalAdvance(row) + 8,
                                list->fontMetrics().height() + 4));
    }
}

// Reads the texts top to bottom in their current order, so deleted rows are simply absent from the
// result.
QStringList RowsOf(const QListWidget* list) {
    QStringList rows;
    for (int row = 0; row < list->count(); ++row) {
        rows.append(list->item(row)->text());
    }
    return rows;
}

// The selection stays as visible when the focus is on a button as in the list itself.
void KeepSelectionVisible(QListWidget* list, const QPalette& style) {
    // Starts from the whole given palette and overwrites only the inactive highlight colours with
    // the active ones; every other role stays as given.
    QPalette palette = style;
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
        palette.setColor(QPalette::Inactive, role, style.color(QPalette::Active, role));
    }
    list->setPalette(palette);
}

}  // namespace

// Members are initialised in declaration order, m_vmp through m_tar and then m_ok, and every
// widget is parented to this dialog, which owns them.
TClearForm::TClearForm(QWidget* parent)
    : QDialog(parent),
      m_vmp(MakeQuarter(QStringLiteral(".&vmp files:"), QStringLiteral("DelVMP"),
                        QStringLiteral("vmpList"))),
      m_fil(MakeQuarter(QStringLiteral("&Filters:"), QStringLiteral("DelFil"),
                        QStringLiteral("FilList"))),
      m_sou(MakeQuarter(QStringLiteral("&Sources:"), QStringLiteral("DelSou"),
                        QStringLiteral("SouList"))),
      m_tar(MakeQuarter(QStringLiteral("&Targets:"), QStringLiteral("DelTar"),
                        QStringLiteral("TarList"))),
      m_ok(new QPushButton(QStringLiteral("OK"), this)) {
    setObjectName(QStringLiteral("TClearForm"));
    setWindowTitle(QStringLiteral("Clean up history lists"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    m_ok->setObjectName(QStringLiteral("OkClear"));
    cancel->setObjectName(QStringLiteral("CancelClear"));
    help->setObjectName(QStringLiteral("HelpClear"));
    m_ok->setDefault(true);
    ConnectHelpButton(*help, HistoryListsHelpTopic);

    auto* quarters = new QGridLayout;
    quarters->setHorizontalSpacing(16);
    // Pointers into the four members as they appear on screen: recent files top left, filters top
    // right, sources bottom left, targets bottom right.
    const Quarter* grid[2][2] = {{&m_vmp, &m_fil}, {&m_sou, &m_tar}};
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            const Quarter& quarter = *grid[row][column];
            auto* heading = new QHBoxLayout;
            heading->addWidget(quarter.label);
            heading->addStretch();
            heading->addWidget(quarter.remove);
            auto* cell = new QVBoxLayout;
            cell->addLayout(heading);
            cell->addWidget(quarter.list, 1);
            quarters->addLayout(cell, row, column);
        }
        quarters->setRowStretch(row, 1);
    }
    quarters->setColumnStretch(0, 1);
    quarters->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(quarters, 1);
    layout->addLayout(buttons);

    // Tab follows the layout row by row: the top buttons, the top lists, the bottom buttons,
    // the bottom lists, then OK, Cancel and Help.
    const QList<QWidget*> order = {m_vmp.remove, m_fil.remove, m_vmp.list, m_fil.list,
                                   m_sou.remove, m_tar.remove, m_sou.list, m_tar.list,
                                   m_ok,         cancel,       help};
    for (qsizetype i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
    // Each dimension is the larger of the design size and the layout's minimum: a layout minimum
    // of 600 by 400 gives 600 by 467.
    setMinimumSize(QSize(560, 467).expandedTo(layout->minimumSize()));
    resize(minimumSize());

    // Each lambda keeps a pointer to one of the four members, which live as long as the dialog and
    // its connections, so every list and button reports to its own quarter.
    for (const Quarter* quarter : {&m_vmp, &m_fil, &m_sou, &m_tar}) {
        connect(quarter->list, &QListWidget::itemSelectionChanged, this,
                [this, quarter] { vmpListSelectItem(*quarter); });
        connect(quarter->remove, &QPushButton::clicked, this,
                [this, quarter] { DelVMPClick(*quarter); });
    }
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TClearForm::Quarter TClearForm::MakeQuarter(const QString& caption, const QString& buttonName,
                                            const QString& listName) {
    Quarter quarter{new QLabel(caption, this),
                    new QPushButton(QStringLiteral("Delete selected"), this),
                    new QListWidget(this)};
    quarter.label->setBuddy(quarter.list);
    quarter.remove->setObjectName(buttonName);
    quarter.remove->setEnabled(false);
    quarter.list->setObjectName(listName);
    quarter.list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    quarter.list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    quarter.list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The palette is read now; changeEvent applies it again whenever the dialog's palette changes.
    KeepSelectionVisible(quarter.list, palette());
    return quarter;
}

// Buttons and OK are disabled here as well as at creation, so each Load starts from no removal
// whatever an earlier use had enabled.
void TClearForm::Load(const HistoryLists& lists) {
    Fill(m_vmp.list, lists.RecentFiles);
    Fill(m_fil.list, lists.Filters);
    Fill(m_sou.list, lists.Sources);
    Fill(m_tar.list, lists.Targets);
    for (const Quarter* quarter : {&m_vmp, &m_fil, &m_sou, &m_tar}) {
        quarter->remove->setEnabled(false);
    }
    m_ok->setEnabled(false);
    m_vmp.list->setFocus();
}

// The base handler runs first; on a palette change each list, whose palette was set explicitly,
// gets a fresh copy with the inactive highlight again taken from the active one.
void TClearForm::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        for (const Quarter* quarter : {&m_vmp, &m_fil, &m_sou, &m_tar}) {
            KeepSelectionVisible(quarter->list, palette());
        }
    }
}

// Brace initialisation fills HistoryLists' members in their declaration order.
HistoryLists TClearForm::Rows() const {
    return {RowsOf(m_vmp.list), RowsOf(m_fil.list), RowsOf(m_sou.list), RowsOf(m_tar.list)};
}

void TClearForm::vmpListSelectItem(const Quarter& quarter) {
    quarter.remove->setEnabled(!quarter.list->selectedItems().isEmpty());
}

// An empty selection does nothing, so OK keeps its state. qDeleteAll deletes the items, and a
// deleted QListWidgetItem leaves its list.
void TClearForm::DelVMPClick(const Quarter& quarter) {
    const QList<QListWidgetItem*> selected = quarter.list->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    qDeleteAll(selected);
    // Removed rows leave no selection behind, but the list does not always say so.
    vmpListSelectItem(quarter);
    // Focus goes back to the list because the button just clicked has usually been disabled by the
    // re-check above.
    m_ok->setEnabled(true);
    quarter.list->setFocus();
}

}  // namespace velmora
