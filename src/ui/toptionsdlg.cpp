/*
 * Edits the program settings in a tabbed dialog of seven pages. Load copies a ProgramSettings into
 * the controls and Store writes them back. The plain check boxes are handled generically through
 * m_boxes, each entry pairing a box with a bool member of either ProgramSettings or its Comparison
 * part. The shell context-menu entries are read by ShowContextMenuEntries and written by
 * StoreContextMenuEntries, which relies on the states read at load time. Choosing a style emits
 * StyleChosen at once, and changeEvent regrows the dialog when the new style widens the tabs.
 */
#include "ui/toptionsdlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

#include "engine/sorting.h"
#include "settings/optiontexts.h"
#include "shell/contextentries.h"
#include "ui/executablefilter.h"
#include "ui/helptopic.h"
#include "ui/helptopics.h"

namespace velmora {

namespace {

// Resolves a field pointer to the bool it names: a ProgramSettings member directly, a
// ComparisonOptions member through settings.Comparison. Templating on the settings type gives a
// const reference for Load and a writable one for Store.
template <typename Settings>
auto& FieldOf(Settings& settings,
              const std::variant<bool ProgramSettings::*, bool ComparisonOptions::*>& field) {
    if (const auto* own = std::get_if<bool ProgramSettings::*>(&field)) {
        return settings.*(*own);
    }
    return settings.Comparison.*std::get<bool ComparisonOptions::*>(field);
}

// Radio buttons of one group that may all be unchecked: the toolkit refuses to uncheck the
// checked button of an exclusive group, so exclusiveness is lifted while the states are set.
template <typename Buttons>
void CheckOnly(const Buttons& buttons, int checked) {
    // An index of -1, or any index past the end, leaves every button unchecked. With three buttons
    // and checked 2, only the third is checked.
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
        buttons[i]->setAutoExclusive(false);
        buttons[i]->setChecked(i == checked);
        buttons[i]->setAutoExclusive(true);
    }
}

// Folder names complete as they are typed, as in the job boxes' shell.
void CompleteFolders(QLineEdit* edit) {
    // The completer owns the model and the edit owns the completer, so both are destroyed with the
    // edit. The empty root path lets the model list folders from the top of the file system.
    auto* completer = new QCompleter(edit);
    auto* folders = new QFileSystemModel(completer);
    folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    folders->setRootPath(QString());
    completer->setModel(folders);
    edit->setCompleter(completer);
}

}  // namespace

// The page builders create the controls (m_useAPI, m_logFile, m_diffProg and the rest), so they
// must run before UseAPIClick and CompleteFolders at the end.
TOptionsDlg::TOptionsDlg(QWidget* parent) : QDialog(parent), m_pages(new QTabWidget(this)) {
    setObjectName(QStringLiteral("TOptionsDlg"));
    setWindowTitle(QStringLiteral("Options"));
    // A dialog frame with only a close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    m_pages->setObjectName(QStringLiteral("Pages"));
    // Every page's tab in sight: the dialog is as wide as the seven of them.
    m_pages->setUsesScrollButtons(false);
    m_pages->addTab(DifferentFilesPage(), QStringLiteral("Different files"));
    m_pages->addTab(UnattendedPage(), QStringLiteral("Unattended mode"));
    m_pages->addTab(MainListPage(), QStringLiteral("Main list"));
    m_pages->addTab(ColorsPage(), QStringLiteral("Colors"));
    m_pages->addTab(DoubleClickPage(), QStringLiteral("Double click"));
    m_pages->addTab(ExternalComparePage(), QStringLiteral("External compare"));
    m_pages->addTab(MiscellaneousPage(), QStringLiteral("Miscellaneous"));
    // Object names for the pages, in tab order. The loop indexes this list by page, so it needs as
    // many names as there are addTab calls.
    const QStringList pageNames = {"DifSises", "LogSheet", "ListOrder", "Colors",
                                   "DblClick", "DiffPage", "Misc"};
    for (int page = 0; page < m_pages->count(); ++page) {
        m_pages->widget(page)->setObjectName(pageNames[page]);
    }

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    ok->setObjectName(QStringLiteral("OKBtn"));
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    help->setObjectName(QStringLiteral("HelpBtn"));
    ok->setDefault(true);
    ConnectHelpButton(*help, OptionsHelpTopic);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);
    m_pages->setCurrentIndex(0);
    UseAPIClick();
    CompleteFolders(m_logFile);
    CompleteFolders(m_diffProg);
    // The minimum, taken at construction, is the size with all seven tabs showing, so the tab bar,
    // which does not scroll, is not cut off.
    setMinimumSize(sizeHint());
}

// Styles are listed sorted without regard to case, after a first entry whose data is empty.
// Signals are blocked so that refilling does not emit StyleChosen.
void TOptionsDlg::SetStyles(const QStringList& names) {
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    const QSignalBlocker quiet(m_styles);
    m_styles->clear();
    // No style of its own: the desktop's colour preference decides.
    m_styles->addItem(QStringLiteral("(follow the desktop)"), QString());
    for (const QString& name : sorted) {
        m_styles->addItem(name, name);
    }
}

// activeStyle is matched without regard to case against the entries after the first. An empty
// settings.Style, or no match, selects the first entry; if several entries match, the last one
// wins.
void TOptionsDlg::Load(const ProgramSettings& settings, const QString& activeStyle) {
    for (const BoxField& entry : m_boxes) {
        entry.box->setChecked(FieldOf(settings, entry.field));
    }
    ShowContextMenuEntries();
    const ComparisonOptions& c = settings.Comparison;
    m_seconds->setText(QString::number(c.Seconds));
    m_daylight->setText(QString::number(c.DaylightHours));
    // The programmatic change runs the enabling rule as a click would.
    UseAPIClick();
    m_logFile->setText(settings.LogFile);
    (settings.LogAll ? m_logAll : m_logError)->setChecked(true);
    m_listOrd->setText(settings.ListOrder);
    m_formatDT->setText(c.DTFormat);
    // Indexes from the settings are clamped to the combo's items: 5 with three items shows the
    // last one.
    m_sizeFormat->setCurrentIndex(std::clamp(c.SizeFormat, 0, m_sizeFormat->count() - 1));
    m_sizeSep->setText(c.SizeSep);
    m_textColors = settings.TextColor;
    m_backColors = settings.BackColor;
    for (int slot = 0; slot < static_cast<int>(m_lineTypes.size()); ++slot) {
        PaintLineType(slot);
    }
    {
        const QSignalBlocker quiet(m_styles);
        int shown = 0;
        if (!settings.Style.isEmpty()) {
            for (int i = 1; i < m_styles->count(); ++i) {
                if (m_styles->itemText(i).compare(activeStyle, Qt::CaseInsensitive) == 0) {
                    shown = i;
                }
            }
        }
        m_styles->setCurrentIndex(shown);
    }
    {
        const QSignalBlocker quiet(m_useAVI);
        m_useAVI->setChecked(settings.UseAVI);
    }
    // DblClick indexes the double-click radio buttons; a value outside their range leaves none
    // checked.
    CheckOnly(m_dblClick, settings.DblClick);
    (settings.OpenView ? m_openView : m_openExe)->setChecked(true);
    m_diffProg->setText(settings.DiffProg);
    m_minDele->setText(QString::number(settings.MinDele));
    m_maxMRU->setText(QString::number(settings.MaxMRU));
    m_maxHis->setText(QString::number(settings.MaxHis));
    m_updateFrequency->setCurrentIndex(
        std::clamp(settings.Update, 0, m_updateFrequency->count() - 1));
    // Kept for the two file choosers: when set, they use the built-in dialog instead of the native
    // one.
    m_expView = settings.ExpView;
}

void TOptionsDlg::Store(ProgramSettings& settings) const {
    for (const BoxField& entry : m_boxes) {
        FieldOf(settings, entry.field) = entry.box->isChecked();
    }
    ComparisonOptions& c = settings.Comparison;
    // The second argument of IntegerOr is each field's fallback: 0 for seconds, the loaded value
    // for daylight hours, 1 for MinDele, 4 for MaxMRU and 10 for MaxHis.
    c.Seconds = IntegerOr(m_seconds->text(), 0);
    c.DaylightHours = IntegerOr(m_daylight->text(), c.DaylightHours);
    settings.LogFile = m_logFile->text();
    settings.LogAll = m_logAll->isChecked();
    // The list order is passed through SetSymbolOrder before it is stored, rather than kept as
    // typed.
    settings.ListOrder = SetSymbolOrder(m_listOrd->text());
    c.DTFormat = m_formatDT->text();
    c.SizeFormat = m_sizeFormat->currentIndex();
    c.SizeSep = m_sizeSep->text();
    settings.TextColor = m_textColors;
    settings.BackColor = m_backColors;
    // Stores the index of the first checked double-click button, or 0 when none is checked.
    const auto checked = std::find_if(m_dblClick.begin(), m_dblClick.end(),
                                      [](const QRadioButton* b) { return b->isChecked(); });
    settings.DblClick =
        checked == m_dblClick.end() ? 0 : static_cast<int>(checked - m_dblClick.begin());
    settings.OpenView = m_openView->isChecked();
    settings.DiffProg = m_diffProg->text();
    settings.MinDele = IntegerOr(m_minDele->text(), 1);
    settings.MaxMRU = IntegerOr(m_maxMRU->text(), 4);
    settings.MaxHis = IntegerOr(m_maxHis->text(), 10);
    settings.Update = m_updateFrequency->currentIndex();
}

void TOptionsDlg::ShowContextMenuEntries() {
    // The states found here are remembered so that StoreContextMenuEntries can tell
    // SetContextEntry whether each entry existed before.
    m_contextExisted[0] = ContextEntryExists(Side::Source);
    m_contextExisted[1] = ContextEntryExists(Side::Target);
    m_contextSource->setChecked(m_contextExisted[0]);
    m_contextTarget->setChecked(m_contextExisted[1]);
}

// Applies both sides' boxes through SetContextEntry, using the states from load time and the
// program to register, and collects each nonempty failure text. An empty result means neither side
// reported a failure.
QStringList TOptionsDlg::StoreContextMenuEntries(const QString& program) const {
    QStringList failures;
    for (const auto& [side, box, existed] :
         {std::tuple{Side::Source, m_contextSource, m_contextExisted[0]},
          std::tuple{Side::Target, m_contextTarget, m_contextExisted[1]}}) {
        const QString failure = SetContextEntry(side, box->isChecked(), existed, program);
        if (!failure.isEmpty()) {
            failures.append(failure);
        }
    }
    return failures;
}

void TOptionsDlg::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // A style chosen on the Colors page may widen the tabs, which do not scroll: once every
    // widget has the new style, the dialog grows to show them all.
    if ((event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) &&
        isVisible()) {
        // Queued so it runs after the style change has reached every widget. It refreshes the tab
        // bar's and pages' geometry, reactivates the layout and grows the window to the new size
        // hint without ever shrinking it.
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_pages->tabBar()->updateGeometry();
                m_pages->updateGeometry();
                layout()->activate();
                resize(size().expandedTo(sizeHint()));
            },
            Qt::QueuedConnection);
    }
    // Only when a window of the program took it, not another program and not a chooser of
    // our own.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow() &&
        QApplication::activeWindow() != nullptr && QApplication::activeModalWidget() == this) {
        activateWindow();
    }
}

// Enables every control in m_apiControls exactly when the API box is checked. The constructor and
// Load call it so the state matches the box without a click.
void TOptionsDlg::UseAPIClick() {
    const bool direct = m_useAPI->isChecked();
    for (QWidget* control : m_apiControls) {
        control->setEnabled(direct);
    }
}

void TOptionsDlg::LogFileBrowseClick() {
    // The chooser starts at the current log file text. AnyFile accepts a name that does not exist
    // yet, and .txt is appended when no suffix is typed.
    QFileDialog chooser(this, QStringLiteral("Log file"), m_logFile->text());
    chooser.setObjectName(QStringLiteral("LogFileChooser"));
    chooser.setNameFilters({QStringLiteral("Text files (*.txt)"), QStringLiteral("All files (*)")});
    chooser.setDefaultSuffix(QStringLiteral("txt"));
    chooser.setFileMode(QFileDialog::AnyFile);
    chooser.setOption(QFileDialog::DontUseNativeDialog, m_expView);
    if (!m_logFile->text().isEmpty()) {
        chooser.selectFile(m_logFile->text());
    }
    if (chooser.exec() == QDialog::Accepted && !chooser.selectedFiles().isEmpty()) {
        m_logFile->setText(chooser.selectedFiles().constFirst());
    }
}

void TOptionsDlg::SelectAppClick() {
    QFileDialog chooser(this, QStringLiteral("Select application"));
    chooser.setObjectName(QStringLiteral("SelectAppChooser"));
    chooser.setFileMode(QFileDialog::ExistingFile);
    chooser.setOption(QFileDialog::DontUseNativeDialog, m_expView);
    chooser.setOption(QFileDialog::ReadOnly, false);
    // Programs on Linux carry no extension: the first filter shows the files one may run.
    const QString executables = QStringLiteral("Executable files (*)");
    chooser.setNameFilters({executables, QStringLiteral("All files (*)")});
    // The proxy belongs to the chooser and is told, on each change of filter, whether the
    // executables filter is now the one chosen.
    auto* programs = new ExecutableFilter(&chooser);
    chooser.setProxyModel(programs);
    connect(&chooser, &QFileDialog::filterSelected, programs,
            [programs, executables](const QString& filter) {
                programs->SetProgramsOnly(filter == executables);
            });
    if (chooser.exec() == QDialog::Accepted && !chooser.selectedFiles().isEmpty()) {
        // The chosen file is turned into a compare command by CompareCommandFor instead of being
        // stored as a bare path.
        m_diffProg->setText(CompareCommandFor(chooser.selectedFiles().constFirst()));
    }
}

void TOptionsDlg::StylesChange(int index) {
    // An index of -1 (no current item) emits nothing; the first entry emits an empty name, which
    // means following the desktop.
    if (index >= 0) {
        emit StyleChosen(m_styles->itemData(index).toString());
    }
}

}  // namespace velmora
