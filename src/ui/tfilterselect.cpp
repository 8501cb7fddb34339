/*
 * Edits a filter string as two plain-text lists, include masks on the left and exclude masks on
 * the right. Edit loads the filter through SplitFilterLines and runs the dialog modally. Only on
 * Ok does it rebuild the filter from both lists with JoinFilterLines; a cancel leaves the caller's
 * string untouched.
 */
#include "ui/tfilterselect.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "engine/filterlines.h"
#include "ui/designedcolour.h"
#include "ui/editcontextmenu.h"
#include "ui/helptopic.h"
#include "ui/helptopics.h"
#include "ui/listedit.h"

namespace velmora {

TFilterSelect::TFilterSelect(QWidget* parent)
    : QDialog(parent),
      m_filterInclude(NewListEdit(this, QStringLiteral("FilterInclude"))),
      m_filterExclude(NewListEdit(this, QStringLiteral("FilterExclude"))) {
    setObjectName(QStringLiteral("TFilterSelect"));
    setWindowTitle(QStringLiteral("File filters"));
    auto* label1 = new QLabel(
        QStringLiteral("Put in separate lines the filters of files to be &included:"), this);
    auto* label2 = new QLabel(
        QStringLiteral("Put in separate lines the filters of files to be &excluded:"), this);
    // Word wrap lets the long captions break when the columns are narrow; bottom alignment keeps
    // each caption against its list when the other wraps to more lines.
    for (QLabel* label : {label1, label2}) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    }
    label1->setBuddy(m_filterInclude);
    label2->setBuddy(m_filterExclude);
    auto* symbols = new QLabel(QStringLiteral("?  matches any single character\n"
                                              "*  matches any sequence of characters"),
                               this);
    symbols->setObjectName(QStringLiteral("Symbols"));
    KeepDesignedColour(symbols, Qt::red);
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* help = new QPushButton(QStringLiteral("Help"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    cancel->setObjectName(QStringLiteral("Button2"));
    help->setObjectName(QStringLiteral("Button3"));
    ok->setDefault(true);
    ConnectHelpButton(*help, FilterHelpTopic);

    // Two equal halves, the include masks on the left.
    auto* layout = new QGridLayout(this);
    layout->addWidget(label1, 0, 0);
    layout->addWidget(label2, 0, 1);
    layout->addWidget(m_filterInclude, 1, 0);
    layout->addWidget(m_filterExclude, 1, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(symbols);
    bottom->addStretch();
    for (QPushButton* button : {ok, cancel, help}) {
        bottom->addWidget(button);
    }
    // The bottom row spans both columns: the symbol hint on the left, the buttons pushed to the
    // right by the stretch.
    layout->addLayout(bottom, 2, 0, 1, 2);
    const QList<QWidget*> order = {m_filterInclude, m_filterExclude, ok, cancel, help};
    for (qsizetype i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
    // The later resize asks for 540 by 360, but a layout that needs more keeps the larger minimum.
    setMinimumSize(layout->sizeHint());
    resize(540, 360);

    // One menu object is attached to both edits.
    auto* menu = new EditContextMenu(*this, EditContextMenu::Kind::Filter);
    menu->Attach(*m_filterInclude);
    menu->Attach(*m_filterExclude);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFilterSelect::Load(const QString& filter) {
    const FilterLines lines = SplitFilterLines(filter);
    // Each mask becomes one line; an empty list leaves its edit empty.
    m_filterInclude->setPlainText(lines.include.join(u'\n'));
    m_filterExclude->setPlainText(lines.exclude.join(u'\n'));
}

QString TFilterSelect::Filter() const {
    // ListLines reads each edit's lines as they are when Filter is called.
    return JoinFilterLines(ListLines(*m_filterInclude), ListLines(*m_filterExclude));
}

bool TFilterSelect::Edit(QString& filter) {
    Load(filter);
    m_filterInclude->setFocus();
    // Any result other than Accepted, including closing the window, returns false before `filter`
    // is written.
    if (exec() != QDialog::Accepted) {
        return false;
    }
    filter = Filter();
    return true;
}

}  // namespace velmora
