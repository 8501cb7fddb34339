/*
 * Lays out the main window's job controls in a grid: the source, filter and target history boxes
 * with their buttons, the four Include check boxes and Scan. The panel holds no job of its own.
 * JobFromWidgets copies the widgets into a CompareJob, WidgetsFromJob fills the widgets from the
 * model, and WidgetsFromChangedJob refills them but keeps the typed text of any box whose job
 * value did not change. The panel reports user actions through its signals (scan, job text
 * changed, include, filter, multiple) and leaves the work to their receivers.
 */
#include "ui/jobpanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/browsing.h"
#include "ui/chooseroptions.h"

namespace velmora {

namespace {

// Minimum width of the history boxes, in characters. The size policy set below sizes each box from
// this value, not from its longest item.
constexpr int kMinimumCharacters = 20;

QComboBox* HistoryBox(QWidget* parent, const QString& name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    // With NoInsert, Enter does not add the typed text to the list; the list holds only what Fill
    // puts there.
    box->setInsertPolicy(QComboBox::NoInsert);
    // The history is offered in a list below the box; what the user typed is what runs.
    box->completer()->setCompletionMode(QCompleter::PopupCompletion);
    // Completion is case-sensitive, so a history item is offered only when its case matches what
    // is typed.
    box->completer()->setCaseSensitivity(Qt::CaseSensitive);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A long history item must not widen the window and squeeze the Include row: the box is
    // sized for a typical path and the layout gives it whatever room is left.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(kMinimumCharacters);
    return box;
}

QCheckBox* IncludeBox(QWidget* parent, const QString& caption, const QString& name) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

void Fill(QComboBox* box, const QStringList& history, const QString& text) {
    // The text must be set last: clear empties the edit text, and addItems on an empty box makes
    // the first history item current. The connected editTextChanged, and with it JobTextChanged,
    // can fire during these steps.
    box->clear();
    box->addItems(history);
    box->setEditText(text);
}

}  // namespace

JobPanel::JobPanel(const ProgramSettings& settings, QWidget* parent)
    : QWidget(parent),
      m_settings(settings),
      m_comboSource(HistoryBox(this, QStringLiteral("ComboSource"))),
      m_filter(HistoryBox(this, QStringLiteral("Filter"))),
      m_comboTarget(HistoryBox(this, QStringLiteral("ComboTarget"))),
      m_incSubDir(IncludeBox(this, QStringLiteral("Su&bdirectories"), QStringLiteral("IncSubDir"))),
      m_incSource(
          IncludeBox(this, QStringLiteral("&Newer source files"), QStringLiteral("IncSource"))),
      m_incTarget(
          IncludeBox(this, QStringLiteral("Ne&wer target files"), QStringLiteral("IncTarget"))),
      m_incEqual(IncludeBox(this, QStringLiteral("Equ&al files"), QStringLiteral("IncEqual"))),
      m_compare(new QPushButton(QStringLiteral("&Scan"), this)) {
    m_compare->setObjectName(QStringLiteral("Compare"));
    auto* browseSource = new QPushButton(QStringLiteral("So&urce..."), this);
    auto* browseTarget = new QPushButton(QStringLiteral("&Target..."), this);
    browseSource->setObjectName(QStringLiteral("BrowseSource"));
    browseTarget->setObjectName(QStringLiteral("BrowseTarget"));
    // The target's Multiple button has no access key, so Alt+M always reaches the source's button.
    auto* browseSourceA = new QPushButton(QStringLiteral("&Multiple..."), this);
    auto* browseFilter = new QPushButton(QStringLiteral("Fi&lter"), this);
    auto* browseTargetA = new QPushButton(QStringLiteral("Multiple..."), this);
    browseSourceA->setObjectName(QStringLiteral("BrowseSourceA"));
    browseFilter->setObjectName(QStringLiteral("BrowseFilter"));
    browseTargetA->setObjectName(QStringLiteral("BrowseTargetA"));

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browseSource, 0, 0);
    // Grid columns: buttons in column 0, boxes across columns 1 to 5, Multiple in column 6. In row
    // 3 the Include boxes take columns 1 to 4 and Scan spans columns 5 and 6.
    layout->addWidget(m_comboSource, 0, 1, 1, 5);
    layout->addWidget(browseSourceA, 0, 6);
    layout->addWidget(browseFilter, 1, 0);
    layout->addWidget(m_filter, 1, 1, 1, 5);
    layout->addWidget(browseTarget, 2, 0);
    layout->addWidget(m_comboTarget, 2, 1, 1, 5);
    layout->addWidget(browseTargetA, 2, 6);
    layout->addWidget(new QLabel(QStringLiteral("Include:"), this), 3, 0);
    layout->addWidget(m_incSubDir, 3, 1);
    layout->addWidget(m_incSource, 3, 2);
    layout->addWidget(m_incTarget, 3, 3);
    layout->addWidget(m_incEqual, 3, 4);
    layout->addWidget(m_compare, 3, 5, 1, 2);

    connect(m_compare, &QPushButton::clicked, this, &JobPanel::ScanRequested);
    // Enter in the source or target box starts a scan just as the Scan button does; Enter in the
    // filter box does not.
    connect(m_comboSource->lineEdit(), &QLineEdit::returnPressed, this, &JobPanel::ScanRequested);
    connect(m_comboTarget->lineEdit(), &QLineEdit::returnPressed, this, &JobPanel::ScanRequested);
    connect(browseSource, &QPushButton::clicked, this, [this] { Browse(m_comboSource); });
    connect(browseTarget, &QPushButton::clicked, this, [this] { Browse(m_comboTarget); });
    connect(browseFilter, &QPushButton::clicked, this, &JobPanel::FilterClicked);
    connect(browseSourceA, &QPushButton::clicked, this,
            [this] { emit MultipleClicked(Side::Source); });
    connect(browseTargetA, &QPushButton::clicked, this,
            [this] { emit MultipleClicked(Side::Target); });
    // Any change to the three texts, whether typed, picked from the history or set by code, emits
    // JobTextChanged.
    for (QComboBox* box : {m_comboSource, m_filter, m_comboTarget}) {
        connect(box, &QComboBox::editTextChanged, this, &JobPanel::JobTextChanged);
    }
    // Subdirectories is not connected here. The clicked signal fires only on a user's click, so
    // setChecked in WidgetsFromJob and WidgetsFromChangedJob emits no IncludeClicked.
    for (QCheckBox* box : {m_incSource, m_incTarget, m_incEqual}) {
        connect(box, &QCheckBox::clicked, this, &JobPanel::IncludeClicked);
    }
}

// An editable box's currentText is its edit text, so the job gets what is typed, not the selected
// history item.
void JobPanel::JobFromWidgets(CompareJob& job) const {
    job.Source = m_comboSource->currentText();
    job.Target = m_comboTarget->currentText();
    job.Filter = m_filter->currentText();
    job.IncSubDir = m_incSubDir->isChecked();
    job.IncSource = m_incSource->isChecked();
    job.IncTarget = m_incTarget->isChecked();
    job.IncEqual = m_incEqual->isChecked();
}

void JobPanel::WidgetsFromJob(const MainWindowModel& model) {
    const CompareJob& job = model.Job;
    Fill(m_comboSource, model.SourceHistory, job.Source);
    Fill(m_filter, model.FilterHistory, job.Filter);
    Fill(m_comboTarget, model.TargetHistory, job.Target);
    m_incSubDir->setChecked(job.IncSubDir);
    m_incSource->setChecked(job.IncSource);
    m_incTarget->setChecked(job.IncTarget);
    m_incEqual->setChecked(job.IncEqual);
}

// A box's text is replaced only when the job's value differs from before; otherwise the box keeps
// its current, perhaps typed, text but still gets the new history. For example, when only Filter
// changed, Source and Target keep what the user typed. Check boxes are touched only when their
// value changed.
void JobPanel::WidgetsFromChangedJob(const MainWindowModel& model, const CompareJob& before) {
    const CompareJob& job = model.Job;
    const auto text = [](QComboBox* box, const QStringList& history, const QString& now,
                         const QString& was) {
        Fill(box, history, now != was ? now : box->currentText());
    };
    text(m_comboSource, model.SourceHistory, job.Source, before.Source);
    text(m_filter, model.FilterHistory, job.Filter, before.Filter);
    text(m_comboTarget, model.TargetHistory, job.Target, before.Target);
    const auto box = [](QCheckBox* check, bool now, bool was) {
        if (now != was) {
            check->setChecked(now);
        }
    };
    box(m_incSubDir, job.IncSubDir, before.IncSubDir);
    box(m_incSource, job.IncSource, before.IncSource);
    box(m_incTarget, job.IncTarget, before.IncTarget);
    box(m_incEqual, job.IncEqual, before.IncEqual);
}

// The namespace-qualified name calls the free function. Unqualified, the name would find this
// member itself. It judges the three texts as they stand in the boxes.
bool JobPanel::ScanEnabled() const {
    return velmora::ScanEnabled(m_comboSource->currentText(), m_filter->currentText(),
                                m_comboTarget->currentText());
}

void JobPanel::SetScanEnabled(bool enabled) {
    m_compare->setEnabled(enabled);
}

// Only the edit texts swap; each box keeps its own history. Each setEditText emits JobTextChanged
// through editTextChanged.
void JobPanel::SwapRoots() {
    const QString source = m_comboSource->currentText();
    m_comboSource->setEditText(m_comboTarget->currentText());
    m_comboTarget->setEditText(source);
}

QString JobPanel::FilterText() const {
    return m_filter->currentText();
}

void JobPanel::SetFilterText(const QString& text) {
    m_filter->setEditText(text);
}

QString JobPanel::SourceText() const {
    return m_comboSource->currentText();
}

QString JobPanel::TargetText() const {
    return m_comboTarget->currentText();
}

void JobPanel::SetRootTexts(const QString& source, const QString& target) {
    m_comboSource->setEditText(source);
    m_comboTarget->setEditText(target);
}

void JobPanel::Browse(QComboBox* box) {
    // Whether the target is being browsed is known by comparing the box pointer with the target
    // box.
    const bool target = box == m_comboTarget;
    // BrowseStartFolder picks the start folder from both current texts and the FromCurr and
    // FromSour settings, read at each click.
    const QString start =
        BrowseStartFolder(target, m_comboSource->currentText(), m_comboTarget->currentText(),
                          m_settings.FromCurr, m_settings.FromSour);
    const QString title = target ? QStringLiteral("Select target directory")
                                 : QStringLiteral("Select source directory");
    const QFileDialog::Options options =
        QFileDialog::ShowDirsOnly | ChooserOptions(m_settings.ExpView);
    const QString chosen = QFileDialog::getExistingDirectory(this, title, start, options);
    // A cancelled dialog returns an empty string and leaves the box unchanged. The explicit
    // JobTextChanged makes sure receivers hear of the choice even when it equals the text already
    // there, a case in which setEditText emits nothing.
    if (!chosen.isEmpty()) {
        box->setEditText(chosen);
        emit JobTextChanged();
    }
}

}  // namespace velmora
