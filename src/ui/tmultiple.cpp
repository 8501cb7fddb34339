/*
 * Edits the job's source/target pairs as four plain-text lists, one entry per line. Load splits
 * each job text into root and excluded lines, and SourceText and TargetText join them back. Every
 * change to the source or target list reruns SourceListChange, which asks CheckPairs for a message
 * and whether OK may be enabled. The browse buttons append a chosen folder as a new line, and
 * Guess replaces the target list with GuessTargets' result. Edit loads the lists, sets the focus,
 * runs the dialog modally and writes the texts back only on OK.
 */
#include "ui/tmultiple.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include "engine/guesstargets.h"
#include "engine/pairrule.h"
#include "engine/pathlists.h"
#include "ui/chooseroptions.h"
#include "ui/designedcolour.h"
#include "ui/editcontextmenu.h"
#include "ui/helptopic.h"
#include "ui/helptopics.h"
#include "ui/listedit.h"

namespace velmora {

namespace {

// The dialog cannot shrink below these sizes; the constructor's starting size of 700 by 540 is
// larger.
constexpr int kMinimumWidth = 580;
constexpr int kMinimumHeight = 460;

QPushButton* HintedButton(QWidget* parent, const QString& caption, const QString& name,
                          const QString& hint) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // A dialog has no status line: the long hint is the tooltip too.
    button->setToolTip(hint);
    button->setStatusTip(hint);
    return button;
}

// Does the same as HintedButton for a list made by NewListEdit: the hint becomes both tooltip and
// status tip.
QPlainTextEdit* HintedList(QWidget* parent, const QString& name, const QString& hint) {
    QPlainTextEdit* list = NewListEdit(parent, name);
    list->setToolTip(hint);
    list->setStatusTip(hint);
    return list;
}

// The browse buttons sit at the left of their quarter, at their own width.
QHBoxLayout* LeftAligned(QWidget* widget) {
    auto* row = new QHBoxLayout;
    row->addWidget(widget);
    row->addStretch();
    return row;
}

}  // namespace

// Builds the widgets, lays them out in a two-column grid, sets the tab order and wires the
// signals. The final SourceListChange sets the message and OK's state for the still-empty lists,
// before any Load.
TMultiple::TMultiple(const ProgramSettings& settings, QWidget* parent)
    : QDialog(parent),
      m_settings(settings),
      m_sourceList(HintedList(this, QStringLiteral("SourceList"),
                              QStringLiteral("List of source directories"))),
      m_targetList(HintedList(this, QStringLiteral("TargetList"),
                              QStringLiteral("List of target directories"))),
      m_excludeList(HintedList(this, QStringLiteral("ExcludeList"),
                               QStringLiteral("List of directories excluded from source"))),
      m_excludeListT(HintedList(this, QStringLiteral("ExcludeListT"),
                                QStringLiteral("List of directories excluded from target"))),
      m_sourceBrowse(HintedButton(this, QStringLiteral("&Source..."),
                                  QStringLiteral("SourceBrowse"),
                                  QStringLiteral("Select a new source directory"))),
      m_targetBrowse(HintedButton(this, QStringLiteral("&Target..."),
                                  QStringLiteral("TargetBrowse"),
                                  QStringLiteral("Select a new target directory"))),
      m_okBut(new QPushButton(QStringLiteral("OK"), this)),
      m_msg(new QLabel(this)) {
    setObjectName(QStringLiteral("TMultiple"));
    setWindowTitle(QStringLiteral("Multiple Source/Target pairs"));
    auto* excludeBrowse = HintedButton(
        this, QStringLiteral("&Exclude from source..."), QStringLiteral("ExcludeBrowse"),
        QStringLiteral("Select a new directory to be excluded from source"));
    auto* excludeBrowseT = HintedButton(
        this, QStringLiteral("E&xclude from target..."), QStringLiteral("ExcludeBrowseT"),
        QStringLiteral("Select a new directory to be excluded from target"));
    auto* autoComplete =
        HintedButton(this, QStringLiteral("&Guess"), QStringLiteral("AutoComplete"),
                     QStringLiteral("Guess target directories from the source directories"));
    auto* label1 =
        new QLabel(QStringLiteral("Select below any number of Source/Target pairs:"), this);
    auto* label2 =
        new QLabel(QStringLiteral("Select below directories to be excluded from the scan:"), this);
    for (QLabel* label : {label1, label2}) {
        label->setWordWrap(true);
    }
    m_msg->setObjectName(QStringLiteral("Msg"));
    // The message is bold and drawn in red through KeepDesignedColour.
    KeepDesignedColour(m_msg, Qt::red);
    QFont bold = m_msg->font();
    bold.setBold(true);
    m_msg->setFont(bold);
    m_okBut->setObjectName(QStringLiteral("OkBut"));
    m_okBut->setDefault(true);
    auto* cancelBut = new QPushButton(QStringLiteral("Cancel"), this);
    cancelBut->setObjectName(QStringLiteral("CancelBut"));
    auto* helpBut = new QPushButton(QStringLiteral("Help"), this);
    helpBut->setObjectName(QStringLiteral("HelpBut"));
    ConnectHelpButton(*helpBut, PairsHelpTopic);

    // Four equal quarters: the pairs above, the excluded folders below; sources on the left.
    auto* layout = new QGridLayout(this);
    layout->addWidget(label1, 0, 0);
    layout->addLayout(LeftAligned(autoComplete), 0, 1);
    layout->addLayout(LeftAligned(m_sourceBrowse), 1, 0);
    layout->addLayout(LeftAligned(m_targetBrowse), 1, 1);
    layout->addWidget(m_sourceList, 2, 0);
    layout->addWidget(m_targetList, 2, 1);
    layout->addWidget(label2, 3, 0);
    layout->addWidget(m_msg, 3, 1);
    layout->addLayout(LeftAligned(excludeBrowse), 4, 0);
    layout->addLayout(LeftAligned(excludeBrowseT), 4, 1);
    layout->addWidget(m_excludeList, 5, 0);
    layout->addWidget(m_excludeListT, 5, 1);
    // Both columns share the width equally, and only the two list rows (2 and 5) take extra
    // height, so labels and browse rows keep their natural size.
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(2, 1);
    layout->setRowStretch(5, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {m_okBut, cancelBut, helpBut}) {
        buttons->addWidget(button);
    }
    // The button row spans both columns at the bottom and is pushed right by the stretch.
    layout->addLayout(buttons, 6, 0, 1, 2);
    const QList<QWidget*> order = {autoComplete,   m_sourceBrowse, m_targetBrowse, m_sourceList,
                                   m_targetList,   excludeBrowse,  excludeBrowseT, m_excludeList,
                                   m_excludeListT, m_okBut,        cancelBut,      helpBut};
    // Chains each widget to the next one: 12 widgets give 11 setTabOrder calls, from autoComplete
    // through helpBut.
    for (qsizetype i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    // Wide enough for the captions on one line.
    resize(700, 540);

    // A single context menu of the Pairs kind is attached to all four lists.
    auto* menu = new EditContextMenu(*this, EditContextMenu::Kind::Pairs);
    for (QPlainTextEdit* list : {m_sourceList, m_targetList, m_excludeList, m_excludeListT}) {
        menu->Attach(*list);
    }
    // Only the two root lists feed the pair rule, because CheckPairs is given sources and targets
    // alone; edits to the excluded lists do not rerun it.
    connect(m_sourceList, &QPlainTextEdit::textChanged, this, &TMultiple::SourceListChange);
    connect(m_targetList, &QPlainTextEdit::textChanged, this, &TMultiple::SourceListChange);
    connect(m_sourceBrowse, &QPushButton::clicked, this, [this] {
        SourceBrowseClick(m_sourceList, QStringLiteral("Select Source directory"), nullptr);
    });
    connect(m_targetBrowse, &QPushButton::clicked, this, [this] {
        SourceBrowseClick(m_targetList, QStringLiteral("Select Target directory"), nullptr);
    });
    // Each exclude chooser opens at the first line of its matching root list, so the user browses
    // inside the tree being excluded from.
    connect(excludeBrowse, &QPushButton::clicked, this, [this] {
        SourceBrowseClick(m_excludeList,
                          QStringLiteral("Select source directory to exclude from scan"),
                          m_sourceList);
    });
    connect(excludeBrowseT, &QPushButton::clicked, this, [this] {
        SourceBrowseClick(m_excludeListT,
                          QStringLiteral("Select target directory to exclude from scan"),
                          m_targetList);
    });
    connect(autoComplete, &QPushButton::clicked, this, &TMultiple::AutoCompleteClick);
    connect(m_okBut, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelBut, &QPushButton::clicked, this, &QDialog::reject);
    SourceListChange();
}

// While the lists fill, textChanged runs the rule on half-updated lists (new sources against old
// targets). The closing SourceListChange judges all four lists as finally loaded.
void TMultiple::Load(const QString& sourceText, const QString& targetText) {
    const JobTextLists source = SplitJobText(sourceText);
    const JobTextLists target = SplitJobText(targetText);
    m_sourceList->setPlainText(source.roots.join(u'\n'));
    m_excludeList->setPlainText(source.excluded.join(u'\n'));
    m_targetList->setPlainText(target.roots.join(u'\n'));
    m_excludeListT->setPlainText(target.excluded.join(u'\n'));
    SourceListChange();
}

// Each side's roots are joined with that side's own excluded list: sources with m_excludeList,
// targets with m_excludeListT.
QString TMultiple::SourceText() const {
    return JoinJobText(ListLines(*m_sourceList), ListLines(*m_excludeList));
}

QString TMultiple::TargetText() const {
    return JoinJobText(ListLines(*m_targetList), ListLines(*m_excludeListT));
}

// Both arguments are overwritten only after an accepted exec, so a cancelled or closed dialog
// leaves the caller's texts as they were.
bool TMultiple::Edit(QString& sourceText, QString& targetText, Side openedFrom) {
    Load(sourceText, targetText);
    (openedFrom == Side::Source ? m_sourceBrowse : m_targetBrowse)->setFocus();
    if (exec() != QDialog::Accepted) {
        return false;
    }
    sourceText = SourceText();
    targetText = TargetText();
    return true;
}

// Reruns the pair rule each time the dialog is shown, so the message and OK's state are fresh on
// every opening.
void TMultiple::showEvent(QShowEvent* event) {
    SourceListChange();
    QDialog::showEvent(event);
}

void TMultiple::SourceListChange() {
    // OK is enabled exactly when CheckPairs reports the pairs complete; the label is rewritten
    // only when the message actually changed.
    const PairRule rule = CheckPairs(ListLines(*m_sourceList), ListLines(*m_targetList));
    if (m_msg->text() != rule.message) {
        m_msg->setText(rule.message);
    }
    m_okBut->setEnabled(rule.complete);
}

void TMultiple::SourceBrowseClick(QPlainTextEdit* list, const QString& title,
                                  const QPlainTextEdit* start) {
    // With no start list, or an empty one, the chooser gets an empty starting directory; otherwise
    // it opens at the start list's first line.
    const QStringList startLines = start != nullptr ? ListLines(*start) : QStringList();
    // Shows directories only, combined with whatever ChooserOptions gives for ExpView.
    const QFileDialog::Options options =
        QFileDialog::ShowDirsOnly | ChooserOptions(m_settings.ExpView);
    const QString chosen = QFileDialog::getExistingDirectory(
        this, title, startLines.isEmpty() ? QString() : startLines.front(), options);
    // A cancelled chooser returns an empty string and adds nothing, but the pair rule still runs
    // afterwards.
    if (!chosen.isEmpty()) {
        // A new last line; the edit's own undo can take it back.
        const QString text = list->toPlainText();
        QTextCursor end(list->document());
        end.movePosition(QTextCursor::End);
        // A newline goes before the folder only when the list has text that does not end in one:
        // an empty list gets "a", "x" becomes "x\na", and "x\n" also becomes "x\na".
        end.insertText(text.isEmpty() || text.endsWith(u'\n') ? chosen : u'\n' + chosen);
    }
    SourceListChange();
}

void TMultiple::AutoCompleteClick() {
    const QStringList targets = ListLines(*m_targetList);
    // The guess is built from the source lines and the current target lines, and it replaces the
    // whole target list.
    const QStringList guessed = GuessTargets(ListLines(*m_sourceList), targets);
    // When the guess equals the present targets nothing is replaced, so no empty undo step is
    // added.
    if (guessed == targets) {
        return;
    }
    // One step for Undo; the pair rule follows through the list's change.
    QTextCursor all(m_targetList->document());
    all.select(QTextCursor::Document);
    all.insertText(guessed.join(u'\n'));
}

}  // namespace velmora
