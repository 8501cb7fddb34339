/*
 * Lists dropped folders in a checkable, sortable tree and lets the user send the checked ones to a
 * job's sources, targets or either excluded list. Ask copies the caller's job into m_job, fills
 * the list with every folder checked and runs the dialog modally. Each add button hands the
 * checked rows to AddDroppedDirectories with m_job and removes them from the list, and the dialog
 * accepts itself when none remain. After the dialog closes, Ask runs one more pass over m_job and
 * copies its Source and Target texts back to the caller's job.
 */
#include "ui/tdropdirs.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "engine/unicodestringi.h"
#include "ui/helptopic.h"
#include "ui/helptopics.h"

namespace velmora {

TDropDirs::TDropDirs(QWidget* parent)
    : QDialog(parent),
      m_dropList(new QTreeWidget(this)),
      m_addSource(new QPushButton(QStringLiteral("&Source"), this)),
      m_addTarget(new QPushButton(QStringLiteral("&Target"), this)),
      m_replace(new QCheckBox(QStringLiteral("&Replace current value(s)"), this)) {
    setObjectName(QStringLiteral("TDropDirs"));
    m_dropList->setObjectName(QStringLiteral("DropList"));
    m_dropList->setHeaderLabels({QStringLiteral("Directory")});
    m_dropList->setRootIsDecorated(false);
    m_dropList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_dropList->header()->setSectionsClickable(true);
    m_replace->setChecked(true);
    auto* exSource = new QPushButton(QStringLiteral("&Excluded from Source"), this);
    auto* exTarget = new QPushButton(QStringLiteral("E&xcluded from Target"), this);
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    ConnectHelpButton(*help, DroppedFoldersHelpTopic);
    help->setObjectName(QStringLiteral("HelpDrop"));
    close->setObjectName(QStringLiteral("Button1"));
    exSource->setObjectName(QStringLiteral("ExSource"));
    exTarget->setObjectName(QStringLiteral("ExTarget"));
    m_replace->setObjectName(QStringLiteral("ReplaceDropped"));
    m_addSource->setObjectName(QStringLiteral("AddSource"));
    m_addTarget->setObjectName(QStringLiteral("AddTarget"));
    auto* group = new QGroupBox(QStringLiteral("&Add checked directories to"), this);
    auto* buttons = new QHBoxLayout(group);
    for (QPushButton* button : {m_addSource, m_addTarget, exSource, exTarget}) {
        buttons->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_dropList);
    layout->addWidget(group);
    layout->addWidget(m_replace);
    auto* closing = new QHBoxLayout;
    closing->addStretch();
    closing->addWidget(close);
    closing->addWidget(help);
    layout->addLayout(closing);
    // Tab follows the layout: the list, the add buttons left to right, the check box, Close, Help.
    const QList<QWidget*> order = {m_dropList, m_addSource, m_addTarget, exSource,
                                   exTarget,   m_replace,   close,       help};
    for (qsizetype i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
    // Never smaller than the layout wants: the check box's caption is never cut.
    setMinimumSize(layout->sizeHint());
    connect(m_addSource, &QPushButton::clicked, this, [this] { Add(DropTarget::Sources); });
    connect(m_addTarget, &QPushButton::clicked, this, [this] { Add(DropTarget::Targets); });
    connect(exSource, &QPushButton::clicked, this, [this] { Add(DropTarget::ExcludedFromSource); });
    connect(exTarget, &QPushButton::clicked, this, [this] { Add(DropTarget::ExcludedFromTarget); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    m_dropList->setContextMenuPolicy(Qt::CustomContextMenu);
    // The request's position is in viewport coordinates, as the tree is a scroll area, hence the
    // mapping from the viewport. The menu lives on the stack and exec blocks until an action is
    // chosen or the menu is dismissed.
    connect(m_dropList, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu;
        menu.addAction(QStringLiteral("Check selected"), this, [this] { SetChecks(true, true); });
        menu.addAction(QStringLiteral("Check all"), this, [this] { SetChecks(false, true); });
        menu.addAction(QStringLiteral("Uncheck selected"), this,
                       [this] { SetChecks(true, false); });
        menu.addAction(QStringLiteral("Uncheck all"), this, [this] { SetChecks(false, false); });
        menu.exec(m_dropList->viewport()->mapToGlobal(at));
    });
    // The rows are taken out, sorted with UnicodeStringI's comparison and put back. Multiplying
    // the comparison by -1 reverses the order, and stable_sort keeps rows that compare equal in
    // their previous order.
    connect(m_dropList->header(), &QHeaderView::sectionClicked, this, [this] {
        // 0 becomes 1, then 1 and -1 alternate: the first header click after Ask sorts ascending,
        // the next descending, and so on.
        m_sortDirection = m_sortDirection == 0 ? 1 : -m_sortDirection;
        QList<QTreeWidgetItem*> items;
        while (m_dropList->topLevelItemCount() > 0) {
            items.append(m_dropList->takeTopLevelItem(0));
        }
        const UnicodeStringI& collation = UnicodeStringI::Instance();
        std::stable_sort(items.begin(), items.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
            return collation.Compare(a->text(0), b->text(0)) * m_sortDirection < 0;
        });
        m_dropList->addTopLevelItems(items);
    });
}

void TDropDirs::Ask(const QStringList& directories, bool towardsTarget, CompareJob& job) {
    // clear() deletes the rows of any earlier call, so each opening shows only the folders given
    // now.
    m_dropList->clear();
    for (const QString& directory : directories) {
        auto* item = new QTreeWidgetItem(m_dropList, {directory});
        item->setCheckState(0, Qt::Checked);
    }
    // A single folder gets its own wording; otherwise the count is put into the title.
    setWindowTitle(
        directories.size() == 1
            ? QStringLiteral("One directory dropped over Velmora")
            : QStringLiteral("%1 directories dropped over Velmora").arg(directories.size()));
    QPushButton* preferred = towardsTarget ? m_addTarget : m_addSource;
    // Exactly one of the two add buttons is the default, so Enter sends the checked folders the
    // way `towardsTarget` asks.
    m_addSource->setDefault(!towardsTarget);
    m_addTarget->setDefault(towardsTarget);
    preferred->setFocus();
    // The dialog works on a copy; the caller's job changes only after exec returns.
    m_job = job;
    exec();
    // Reset so that the first header click of the next opening sorts ascending again.
    m_sortDirection = 0;
    // However the dialog closed, the job's texts come back normalised.
    AddDroppedDirectories(m_job, DropTarget::Sources, {}, false);
    // Only the Source and Target texts of the working copy are copied back.
    job.Source = m_job.Source;
    job.Target = m_job.Target;
}

void TDropDirs::Add(DropTarget target) {
    // With no rows left, nothing is added and the dialog stays open.
    if (m_dropList->topLevelItemCount() == 0) {
        return;
    }
    QStringList checked;
    // The index advances only past unchecked rows, because taking a row moves the next one into
    // its place. With A checked, B unchecked and C checked: A is taken at 0, B moves to 0 and is
    // kept, C is taken at 1, and `checked` holds A and C in list order.
    for (int i = 0; i < m_dropList->topLevelItemCount();) {
        QTreeWidgetItem* item = m_dropList->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked) {
            checked.append(item->text(0));
            delete m_dropList->takeTopLevelItem(i);
        } else {
            ++i;
        }
    }
    // The replace box is read at each click, so each batch can be added with its own choice.
    AddDroppedDirectories(m_job, target, checked, m_replace->isChecked());
    // Once every folder has been placed, the dialog closes as accepted.
    if (m_dropList->topLevelItemCount() == 0) {
        accept();
    }
}

// With `onlySelected` false every row is set, as the two "all" menu entries ask.
void TDropDirs::SetChecks(bool onlySelected, bool checked) {
    for (int i = 0; i < m_dropList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_dropList->topLevelItem(i);
        if (!onlySelected || item->isSelected()) {
            item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
        }
    }
}

}  // namespace velmora
