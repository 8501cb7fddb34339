/*
 * The main window's behaviour: the constructor builds the command surfaces, the result list, the
 * status bar and the dialogs, then wires the job panel, the runner and the interaction signals to
 * the window's slots. Every command comes through Invoke, which picks one of four ways by the
 * command's run kind. RunCommand takes the job, the selection and a scan counter from the widgets,
 * and CommandFinished compares against them after the worker ends. m_model, m_commands and
 * m_rowModel are shared by all of these, and no method that touches rows goes on while Busy() is
 * true.
 */
#include "ui/tmainform.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QShowEvent>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>
#include <iterator>
#include <utility>

#include "engine/pathtext.h"
#include "engine/selection.h"
#include "settings/recentfiles.h"
#include "settings/refusedwrites.h"
#include "settings/settingsfiles.h"
#include "settings/settingsstore.h"
#include "settings/tini.h"
#include "ui/browsing.h"
#include "ui/chooseroptions.h"
#include "ui/columnfit.h"
#include "ui/columnstretch.h"
#include "ui/commandsurfaces.h"
#include "ui/jobpanel.h"
#include "ui/menukeysfirst.h"
#include "ui/rowdelegate.h"
#include "ui/selectedrows.h"
#include "ui/tdropdirs.h"

namespace velmora {

namespace {

// The floor for the window; on its first showing the width floor becomes 75 % of the width then,
// if larger. A first width of 760 gives 570 and keeps 590; a first width of 900 gives 675.
constexpr int kMinimumWidth = 590;
constexpr int kMinimumHeight = 300;

// The menu bar's menus, each an object name with the title shown for it, where & marks the access
// key.
const std::vector<WindowMenu> kMenus = {
    {QStringLiteral("FileMenu"), QStringLiteral("&File")},
    {QStringLiteral("EditMenu"), QStringLiteral("&Edit")},
    {QStringLiteral("Options"), QStringLiteral("&Options")},
    {QStringLiteral("HelpMenu"), QStringLiteral("&Help")},
};

// The tool buttons from left to right, "" between groups.
const QStringList kToolBar = {
    QStringLiteral("FileExitI"),
    QString(),
    QStringLiteral("MenuNew"),
    QStringLiteral("FileOpenItem"),
    QStringLiteral("FileSaveItem"),
    QStringLiteral("FileSaveAsItem"),
    QString(),
    QStringLiteral("Configure"),
    QString(),
    QStringLiteral("Swap1"),
    QStringLiteral("Update"),
    QStringLiteral("Synchronize"),
    QStringLiteral("CompareSel"),
    QStringLiteral("Mirror"),
    QStringLiteral("ExternalCompare"),
    QString(),
    QStringLiteral("HelpContentsItem"),
    QStringLiteral("HelpAboutItem"),
};

}  // namespace

// The members are built in their declaration order, which this list follows: m_commands takes
// m_interaction, and m_rowModel takes m_commands' driver and list commands, so each must already
// exist.
TMainForm::TMainForm(ProgramSettings& settings, MainWindowModel& model, bool saveAtClose)
    : m_settings(settings),
      m_model(model),
      m_saveAtClose(saveAtClose),
      m_interaction(this),
      m_commands(settings, m_interaction),
      m_rowModel(m_commands.Driver, m_commands.ListCommands, model, this) {
    setObjectName(QStringLiteral("TMainForm"));
    setWindowTitle(model.Title);
    m_commands.Configure(model);
    m_surfaces = new CommandSurfaces(*this, kMenus, CommandTable(), kToolBar,
                                     [this](const WindowCommand& command) { Invoke(command); });
    connect(m_surfaces, &CommandSurfaces::MenuOpening, this, &TMainForm::MenuOpening);
    // BuildList creates m_jobPanel and m_mainList, which the loop below, WidgetsFromJob and
    // ChangeCombo all use; it must come before them.
    BuildList();
    BuildPairDialogs();
    ConnectDetails();
    // The keys reach the box first and its line edit from there: both are watched.
    for (QComboBox* box : m_jobPanel->findChildren<QComboBox*>()) {
        new MenuKeysFirst(*m_surfaces, *box);
        new MenuKeysFirst(*m_surfaces, *box->lineEdit());
    }
    connect(&m_runner, &CommandRunner::Finished, this, &TMainForm::CommandFinished);
    connect(&m_interaction, &QtInteraction::StatusShown, this, &TMainForm::ShowStatus);
    connect(&m_interaction, &QtInteraction::DropsAccepted, this, &QWidget::setAcceptDrops);
    // The list stops reading the rows while a scan on the worker rebuilds them.
    connect(&m_interaction, &QtInteraction::ListRepaintSuspended, this, [this](bool suspend) {
        if (suspend) {
            // CommandFinished reads this flag to tell a scan that rebuilt the rows from one that
            // left them alone.
            m_rowsRebuilt = true;
            m_rowModel.BeginRebuild();
        } else {
            m_rowModel.EndRebuild();
        }
    });
    WidgetsFromJob();
    // Runs after the boxes are filled, because whether Scan is enabled depends on their texts.
    ChangeCombo();
    // A width or height of 0 in the model means nothing was saved, so 760 by 520 is used.
    resize(model.Width > 0 ? model.Width : 760, model.Height > 0 ? model.Height : 520);
    m_dropDirs = new TDropDirs(this);
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    setAcceptDrops(true);
}

TMainForm::~TMainForm() = default;

void TMainForm::Reload() {
    TakeSettings();
    // Placement and columns come from the program's settings only: a settings file opened later
    // does not move or resize what the user arranged.
    for (int section = 0; section < static_cast<int>(m_model.Columns.size()); ++section) {
        m_mainList->setColumnWidth(section, m_model.Columns[section].Width);
    }
    // The flag that makes the first rows shown size the window and the columns, taken afresh from
    // the model.
    m_fitColumns = ColumnsAsDesigned(m_model);
    // A zero width means no placement was saved, so the window keeps its present geometry.
    if (m_model.Width > 0) {
        setGeometry(m_model.Left, m_model.Top, m_model.Width, m_model.Height);
    }
}

void TMainForm::TakeSettings() {
    // The recent-file items: as many as there are slots at start-up, made once.
    QMenu* file = m_surfaces->Menu(QStringLiteral("FileMenu"));
    QAction* exit = m_surfaces->Action(QStringLiteral("FileExitI"));
    // Starts at the number of items already made, so a second call only adds slots for a longer
    // list: with 0 items and 4 files it makes 4, and a later call with 4 files makes none. Each
    // item sits above Exit and passes its slot by value.
    for (qsizetype slot = m_recentItems.size(); slot < m_model.RecentFiles.size(); ++slot) {
        auto* item = new QAction(file);
        file->insertAction(exit, item);
        connect(item, &QAction::triggered, this, [this, slot] { OpenRecentFile(slot); });
        m_recentItems.append(item);
    }
    m_commands.Configure(m_model);
    m_mainList->setShowGrid(m_settings.ShowGrid);
    m_rowModel.SetUseIcons(m_settings.UseIcons);
    m_interaction.SetAnimations(m_settings.UseAVI);
    // Coloured rows are decided at start, as the options dialog says.
    if (m_settings.Owner && m_mainList->itemDelegate() == m_plainDelegate) {
        m_mainList->setItemDelegate(new RowDelegate(m_settings, m_mainList));
    }
    m_mainList->horizontalHeader()->setSortIndicator(m_rowModel.SortSection(),
                                                     m_rowModel.SortOrder());
    WidgetsFromJob();
}

void TMainForm::BuildList() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    m_jobPanel = new JobPanel(m_settings, central);
    layout->addWidget(m_jobPanel);

    m_mainList = new QTableView(central);
    m_mainList->setObjectName(QStringLiteral("MainList"));
    m_mainList->setModel(&m_rowModel);
    // Kept right after setModel as the default delegate, so TakeSettings can tell whether the
    // coloured one was already installed.
    m_plainDelegate = m_mainList->itemDelegate();
    m_mainList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_mainList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_mainList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_mainList->setTextElideMode(Qt::ElideMiddle);
    new ColumnStretch(*m_mainList, m_rowModel);
    m_mainList->setShowGrid(m_settings.ShowGrid);
    m_mainList->verticalHeader()->hide();
    // Rows are 4 pixels taller than a line of the list's font.
    m_mainList->verticalHeader()->setDefaultSectionSize(m_mainList->fontMetrics().height() + 4);
    m_mainList->horizontalHeader()->setSortIndicatorShown(true);
    m_mainList->horizontalHeader()->setSectionsClickable(true);
    // Only as many sections as the model has columns get a width; any others keep the view's
    // default.
    for (int section = 0; section < static_cast<int>(m_model.Columns.size()); ++section) {
        m_mainList->setColumnWidth(section, m_model.Columns[section].Width);
    }
    m_mainList->horizontalHeader()->setSortIndicator(m_rowModel.SortSection(),
                                                     m_rowModel.SortOrder());
    m_mainList->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_mainList, 1);
    setCentralWidget(central);

    m_hintPanel = new QLabel(this);
    m_selectionPanel = new QLabel(this);
    m_hintPanel->setMinimumWidth(350);
    m_selectionPanel->setMinimumWidth(200);
    // Hints of menu items and tool buttons take the place of the first panel while the pointer
    // is on them; the selection panel stays.
    statusBar()->addWidget(m_hintPanel, 1);
    statusBar()->addPermanentWidget(m_selectionPanel);
    statusBar()->setSizeGripEnabled(false);
    m_hintPanel->setText(QStringLiteral("Select Source, Filter and Target and press Scan"));

    connect(m_jobPanel, &JobPanel::ScanRequested, this, &TMainForm::Scan);
    connect(m_jobPanel, &JobPanel::JobTextChanged, this, &TMainForm::ChangeCombo);
    connect(m_jobPanel, &JobPanel::IncludeClicked, this, &TMainForm::IncSourceClick);
    connect(m_mainList->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TMainForm::SortBySection);
    connect(m_mainList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TMainForm::SelectionChanged);
    connect(m_mainList, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The view gives the point in its viewport's coordinates, so it is mapped from the
        // viewport, not from the table.
        m_surfaces->Popup()->exec(m_mainList->viewport()->mapToGlobal(at));
    });
    connect(m_mainList, &QAbstractItemView::doubleClicked, this, &TMainForm::MainListDblClick);
}

void TMainForm::Invoke(const WindowCommand& command) {
    // Worker and List commands are refused while busy by the methods they call. Window commands
    // are refused here and skipped when they have no handler. Anytime commands run even during a
    // command and are called without a check, so they need a handler.
    switch (command.run) {
        case CommandRun::Worker:
            RunCommand(command.handler);
            break;
        case CommandRun::List:
            RunListCommand(command.handler);
            break;
        case CommandRun::Window:
            if (!Busy() && command.handler) {
                command.handler();
            }
            break;
        case CommandRun::Anytime:
            command.handler();
            break;
        default:
            break;
    }
}

void TMainForm::MenuOpening(QMenu* menu) {
    // While a command runs its results are being changed on the worker: only the commands
    // that need no rows are offered.
    const bool busy = Busy();
    // No selection is read while busy, so every rule that needs rows is off.
    const int selected = busy ? 0 : SelectedRowCount(*m_mainList->selectionModel());
    const ScanResults& results = m_commands.Driver.Results;
    m_surfaces->ApplyEnabling(*menu, [&](CommandEnabling rule) {
        return rule == CommandEnabling::Always ||
               (!busy && CommandEnabled(rule, results, selected));
    });
    // Only the File menu carries the recent-file items.
    if (menu != m_surfaces->Menu(QStringLiteral("FileMenu"))) {
        return;
    }
    bool any = false;
    // Slots past the end of the list are hidden: with 4 items and 2 files, slots 2 and 3 hide.
    // StartMRU shows only when at least one path is set.
    for (qsizetype slot = 0; slot < m_recentItems.size(); ++slot) {
        const QString path =
            slot < m_model.RecentFiles.size() ? m_model.RecentFiles[slot] : QString();
        m_recentItems[slot]->setText(FileName(path).toString());
        m_recentItems[slot]->setVisible(!path.isEmpty());
        any = any || !path.isEmpty();
    }
    m_surfaces->Action(QStringLiteral("StartMRU"))->setVisible(any);
}

void TMainForm::RunCommand(const std::function<void()>& work,
                           const std::function<void()>& afterwards) {
    if (Busy()) {
        return;
    }
    // The order matters: the boxes go into the model's job before it is copied as the starting
    // job. The selection goes into the rows before the worker may change them. Configure hands the
    // job to the commands. The scan counter is kept so CommandFinished can tell whether a scan
    // completed.
    JobFromWidgets();
    m_jobAtStart = m_model.Job;
    m_rowModel.RowsFromSelection(*m_mainList->selectionModel());
    m_commands.Configure(m_model);
    m_completedScansAtStart = m_commands.Driver.CompletedScans;
    m_afterwards = afterwards;
    // Cleared for every command; Scan sets it again only after this call.
    m_scanRunning = false;
    m_rowsRebuilt = false;
    m_runner.Start(work);
}

void TMainForm::Scan() {
    if (Busy()) {
        return;
    }
    RunCommand([this] { m_commands.Driver.CompareClick(m_commands.Job); });
    // True only when RunCommand really started the worker rather than returning at once.
    m_scanRunning = Busy();
}

void TMainForm::CommandFinished() {
    // The driver's counter moves only when a scan completes, so a cancelled or refused scan leaves
    // it equal.
    const bool scanned = m_commands.Driver.CompletedScans != m_completedScansAtStart;
    m_commands.TakeResults(m_model, m_settings.MaxHis);
    if (std::exchange(m_swapPending, false)) {
        // Swap was pressed while the command ran: the boxes show it already; the job and the
        // results follow now.
        std::swap(m_model.Job.Source, m_model.Job.Target);
        std::swap(m_jobAtStart.Source, m_jobAtStart.Target);
        m_commands.Driver.SwapSides();
    }
    // Rows left as they were keep the selection and the columns they have: going through a
    // million of them again would only hold up the window after a Cancel.
    const bool rowsKept = std::exchange(m_scanRunning, false) && !m_rowsRebuilt;
    if (!rowsKept) {
        m_rowModel.SelectionFromRows(*m_mainList->selectionModel());
    }
    if (!rowsKept && m_rowModel.rowCount() > 0) {
        // The flag is used once: the first rows fit the window and every column, and later rows
        // only widen the value columns.
        if (std::exchange(m_fitColumns, false)) {
            FitWindowAndColumns(*this, *m_mainList, m_rowModel);
        } else {
            WidenValueColumns(*m_mainList, m_rowModel);
        }
    }
    m_mainList->horizontalHeader()->setSortIndicator(m_rowModel.SortSection(),
                                                     m_rowModel.SortOrder());
    m_jobPanel->WidgetsFromChangedJob(m_model, m_jobAtStart);
    setWindowTitle(m_model.Title);
    ChangeCombo();
    SelectionChanged();
    if (scanned) {
        // The keys now act on the rows, not on the text of the box that started the scan.
        m_mainList->setFocus();
    }
    // The callback is taken out before it runs, so it runs once, and a command it starts can set a
    // new one.
    if (const std::function<void()> afterwards = std::exchange(m_afterwards, nullptr)) {
        afterwards();
    }
    if (std::exchange(m_closeAfterCommand, false)) {
        // Goes through closeEvent again, which can still refuse to leave an unsaved settings file.
        close();
    }
}

void TMainForm::FitToolBar() {
    // Every button stays visible at the window's width: with less text if it must.
    QToolBar* bar = m_surfaces->ToolBar();
    // Each style is tried only after checking that the current one is too wide. The bar stops at
    // the first that fits; icons only is the last step, and no check follows it.
    for (const Qt::ToolButtonStyle style : {Qt::ToolButtonTextUnderIcon, Qt::ToolButtonIconOnly}) {
        if (bar->sizeHint().width() <= width()) {
            return;
        }
        bar->setToolButtonStyle(style);
    }
}

bool TMainForm::AskStopAndQuit() {
    Message question;
    question.caption = QStringLiteral("Velmora");
    question.text = QStringLiteral("A command is running. Stop it and quit?");
    question.icon = MessageIcon::Question;
    question.buttons = ButtonYes | ButtonNo;
    question.defaultButton = ButtonNo;
    return m_interaction.ShowMessage(question) == ButtonYes;
}

void TMainForm::StopCommand() {
    // Cancels the scan's progress and marks file operations cancelled. It also lifts a pause, so a
    // paused operation is not left waiting.
    m_commands.Driver.Progress.Cancel();
    m_commands.Operations.OperationCancelled = true;
    m_commands.Operations.Progress.Unpause();
}

void TMainForm::RunListCommand(const std::function<void()>& work) {
    if (Busy()) {
        return;
    }
    JobFromWidgets();
    // Runs on this thread, not the worker, with the settings applied to the commands first.
    m_commands.ApplySettings();
    m_rowModel.RowsFromSelection(*m_mainList->selectionModel());
    work();
    // Symbols may have changed: the view reads the rows anew.
    m_rowModel.BeginRebuild();
    m_rowModel.EndRebuild();
    m_rowModel.SelectionFromRows(*m_mainList->selectionModel());
    WidgetsFromJob();
    ChangeCombo();
    SelectionChanged();
}

void TMainForm::SortBySection(int section) {
    // The rows belong to the worker while it runs, so sorting waits.
    if (Busy()) {
        return;
    }
    m_rowModel.SortBySection(section, *m_mainList->selectionModel());
    m_mainList->horizontalHeader()->setSortIndicator(m_rowModel.SortSection(),
                                                     m_rowModel.SortOrder());
    // The order the user chose is the setting from now on.
    m_settings.Sort = m_commands.Driver.SortOrder.Sort;
    m_settings.UpDown = m_commands.Driver.SortOrder.UpDown;
}

void TMainForm::SendToClick(Side side) {
    // Index 0 for the source side, 1 for the target; each starts empty.
    QString& last = m_lastSendFolder[side == Side::Source ? 0 : 1];
    const QFileDialog::Options options =
        QFileDialog::ShowDirsOnly | ChooserOptions(m_settings.ExpView);
    const QString folder = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Select destination directory"), last, options);
    // An empty name means the chooser was cancelled.
    if (folder.isEmpty()) {
        return;
    }
    last = folder;
    RunCommand([this, side, folder] {
        // Reset on the worker before sending, so a Cancel from an earlier operation does not stop
        // this one.
        m_commands.Operations.OperationCancelled = false;
        m_commands.Update.SendTo(side, folder);
    });
}

void TMainForm::MainListDblClick() {
    static const QString kCommands[] = {
        QStringLiteral("Update"),         QStringLiteral("Synchronize"),
        QStringLiteral("CompareSel"),     QStringLiteral("OpenLeft"),
        QStringLiteral("OpenRight"),      QStringLiteral("OpenBoth"),
        QStringLiteral("ExternalCompare")};
    // The setting indexes this array: 0 is Update and 6 is ExternalCompare. Values outside 0 to 6
    // do nothing.
    if (m_settings.DblClick >= 0 && m_settings.DblClick < int(std::size(kCommands))) {
        Invoke(*m_surfaces->Command(kCommands[m_settings.DblClick]));
    }
}

void TMainForm::ChangeCombo() {
    const bool scan = m_jobPanel->ScanEnabled();
    m_jobPanel->SetScanEnabled(scan);
    m_surfaces->SetEnabled(QStringLiteral("CompareMenu"), scan);
    // Refresh needs what Scan needs and at least one row.
    m_surfaces->SetEnabled(QStringLiteral("RefreshMenu"),
                           RefreshEnabled(scan, m_rowModel.rowCount()));
}

void TMainForm::SwapClick() {
    if (Busy()) {
        // The running command owns the results; they are swapped when it has finished.
        m_jobPanel->SwapRoots();
        // Toggled rather than set, so a second Swap during the same command cancels the first.
        m_swapPending = !m_swapPending;
        return;
    }
    // The selection is stored in the rows and read back after the sides swap, so the same items
    // stay selected.
    m_rowModel.RowsFromSelection(*m_mainList->selectionModel());
    m_jobPanel->SwapRoots();
    m_commands.Driver.SwapSides();
    m_rowModel.SelectionFromRows(*m_mainList->selectionModel());
}

void TMainForm::IncSourceClick() {
    // Refresh runs only when it is enabled; RunCommand itself refuses while busy.
    if (m_settings.AutoRefresh && m_surfaces->Action(QStringLiteral("RefreshMenu"))->isEnabled()) {
        RunCommand([this] { m_commands.Driver.CompareAgain(m_commands.Job); });
    }
}

void TMainForm::JobFromWidgets() {
    m_jobPanel->JobFromWidgets(m_model.Job);
}

void TMainForm::WidgetsFromJob() {
    m_jobPanel->WidgetsFromJob(m_model);
    setWindowTitle(m_model.Title);
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    // Only drags carrying URLs, and none while a command runs.
    if (!Busy() && event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void TMainForm::dropEvent(QDropEvent* event) {
    QStringList names;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            names.append(url.toLocalFile());
        }
    }
    event->acceptProposedAction();
    // A drop right of the middle goes toward the target: at a width of 800, x = 500 is past 400.
    DropNames(names, event->position().x() > width() / 2.0);
}

void TMainForm::DropNames(const QStringList& names, bool towardsTarget) {
    if (Busy()) {
        return;
    }
    const DroppedItems dropped = CollectDropped(names);
    // A dropped settings file wins over folders. If the user keeps the current settings file, the
    // drop falls through to its folders.
    if (!dropped.settingsFile.isEmpty()) {
        JobFromWidgets();
        SettingsFileContext files{m_settings, m_model, m_interaction};
        if (MayLeaveSettingsFile(files)) {
            LoadSettings(dropped.settingsFile);
            return;
        }
    }
    activateWindow();
    if (dropped.directories.isEmpty()) {
        return;
    }
    JobFromWidgets();
    // The job is read from the boxes first, so the dialog changes the current texts; the boxes are
    // then filled from the job.
    m_dropDirs->Ask(dropped.directories, towardsTarget, m_model.Job);
    WidgetsFromJob();
    ChangeCombo();
}

void TMainForm::showEvent(QShowEvent* event) {
    // A settings file loaded while the window shows is scanned at once, before that at idle.
    m_model.WindowVisible = true;
    // The job panel's layout scales with the window down to 75 % of its first width.
    if (!m_referenceWidthSet) {
        m_referenceWidthSet = true;
        if (m_fitColumns) {
            FitWindowAndColumns(*this, *m_mainList, m_rowModel);
        }
        FitToolBar();
        setMinimumWidth(std::max(kMinimumWidth, static_cast<int>(std::lround(width() * 0.75))));
        // The automatic update check, once the window is on the screen.
        QTimer::singleShot(0, this, [this] { StartUpdateCheck(m_settings.Update); });
    }
    QMainWindow::showEvent(event);
}

void TMainForm::hideEvent(QHideEvent* event) {
    m_model.WindowVisible = false;
    QMainWindow::hideEvent(event);
}

void TMainForm::ShowStatus(const StatusTexts& status) {
    // The list's hint: what the list holds, or what the scan is doing.
    const QString hint = status.listHint;
    // Only the text after the first '|' is shown: "a|b" shows "b". Without a '|', indexOf gives -1
    // and the whole text is shown.
    m_hintPanel->setText(hint.mid(hint.indexOf(u'|') + 1));
    m_selectionPanel->setText(status.selectionText);
}

void TMainForm::SelectionChanged() {
    // While busy, the panel shows the texts ShowStatus receives instead.
    if (Busy()) {
        return;
    }
    m_selectionPanel->setText(SelectionText(SelectedRowCount(*m_mainList->selectionModel())));
}

QString TMainForm::StatusText(int panel) const {
    // Panel 0 is the hint; any other number gives the selection panel.
    return panel == 0 ? m_hintPanel->text() : m_selectionPanel->text();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (Busy()) {
        event->ignore();
        // The question is asked once: after a yes, further close attempts are only ignored.
        // CommandFinished closes the window when the stopped command ends.
        if (!m_closeAfterCommand && AskStopAndQuit()) {
            m_closeAfterCommand = true;
            StopCommand();
        }
        return;
    }
    JobFromWidgets();
    SettingsFileContext files{m_settings, m_model, m_interaction};
    // The user may decline to leave an unsaved settings file; the window then stays open.
    if (!MayLeaveSettingsFile(files)) {
        event->ignore();
        return;
    }
    m_model.ForgetPosition = m_surfaces->Action(QStringLiteral("ForgetPlacement"))->isChecked();
    for (int section = 0; section < static_cast<int>(m_model.Columns.size()); ++section) {
        // Column widths and placement go into the model, which SaveProgramSettings writes below.
        m_model.Columns[section].Width = m_mainList->columnWidth(section);
    }
    // The same rectangle that setGeometry restores: the client area, without the frame.
    const QRect placement = geometry();
    m_model.Left = placement.x();
    m_model.Top = placement.y();
    m_model.Width = placement.width();
    m_model.Height = placement.height();
    // Without m_saveAtClose nothing is written. Otherwise writes the INI file refused are reported
    // to the user.
    if (m_saveAtClose) {
        TINI ini;
        SaveProgramSettings(ini, m_settings, m_model);
        ReportRefusedWrites(ini, m_interaction);
    }
    event->accept();
}

}  // namespace velmora
