#include "ui/tmainform.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QTableView>
#include <QThread>
#include <QToolBar>
#include <cmath>

#include "engine/selection.h"
#include "engine/swap.h"
#include "output/exportlist.h"
#include "settings/histories.h"
#include "settings/recentfiles.h"
#include "settings/refusedwrites.h"
#include "settings/settingsfiles.h"
#include "settings/settingsstore.h"
#include "settings/tini.h"
#include "ui/browsing.h"
#include "ui/commandenabling.h"
#include "ui/rowdelegate.h"
#include "ui/tdropdirs.h"

namespace velmora {

namespace {

constexpr int kMinimumWidth = 590;
constexpr int kMinimumHeight = 300;

QComboBox* HistoryBox(QWidget* parent, const QString& name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return box;
}

void Fill(QComboBox* box, const QStringList& history, const QString& text) {
    box->clear();
    box->addItems(history);
    box->setEditText(text);
}

}  // namespace

TMainForm::TMainForm(ProgramSettings& settings, MainWindowModel& model, bool saveAtClose)
    : m_settings(settings),
      m_model(model),
      m_saveAtClose(saveAtClose),
      m_interaction(this),
      m_driver(m_interaction),
      m_listCommands(m_driver, m_interaction),
      m_operations(m_driver, model.Job, settings, m_interaction),
      m_primitives(m_operations),
      m_deletion(m_operations, m_primitives),
      m_update(m_operations, m_primitives, m_deletion),
      m_comparison(m_operations, m_primitives),
      m_rowModel(m_driver, m_listCommands, model, this) {
    setObjectName(QStringLiteral("TMainForm"));
    setWindowTitle(model.Title);
    m_driver.SortOrder = {settings.Sort, settings.UpDown};
    m_driver.SymbolOrder = settings.ListOrder;
    m_driver.ScanCompleted = [this] { AddJobToHistories(m_model, m_settings.MaxHis); };
    m_operations.Quit = model.Quit;

    BuildJobPanel();
    BuildMenus();
    m_interaction.OnStatus = [this](const StatusTexts& status) { ShowStatus(status); };
    m_interaction.OnAcceptDrops = [this](bool accept) { setAcceptDrops(accept); };
    // The list stops reading the rows while a scan on the worker rebuilds them.
    m_interaction.OnListRepaint = [this](bool suspend) {
        if (suspend) {
            m_rowModel.BeginRebuild();
        } else {
            m_rowModel.EndRebuild();
        }
    };
    WidgetsFromJob();
    ChangeCombo();
    resize(model.Width > 0 ? model.Width : 760, model.Height > 0 ? model.Height : 520);
    m_dropDirs = new TDropDirs(this);
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    setAcceptDrops(true);
}

TMainForm::~TMainForm() = default;

void TMainForm::Reload() {
    // The recent-file items: as many as there are slots at start-up, made once.
    for (qsizetype slot = m_recentItems.size(); slot < m_model.RecentFiles.size(); ++slot) {
        QAction* item = m_fileMenu->addAction(QString());
        connect(item, &QAction::triggered, this, [this, slot] {
            JobFromWidgets();
            SettingsFileContext files{m_settings, m_model, m_interaction};
            if (!m_busy && slot < m_model.RecentFiles.size() && MayLeaveSettingsFile(files)) {
                LoadSettings(m_model.RecentFiles[slot]);
            }
        });
        m_recentItems.append(item);
    }
    m_driver.SortOrder = {m_settings.Sort, m_settings.UpDown};
    m_driver.SymbolOrder = m_settings.ListOrder;
    m_operations.Quit = m_model.Quit;
    m_mainList->setShowGrid(m_settings.ShowGrid);
    m_rowModel.SetUseIcons(m_settings.UseIcons);
    m_interaction.SetAnimations(m_settings.UseAVI);
    // Coloured rows are decided at start, as the options dialog says.
    if (m_settings.Owner && m_mainList->itemDelegate() == m_plainDelegate) {
        m_mainList->setItemDelegate(new RowDelegate(m_settings, m_mainList));
    }
    for (int section = 0; section < static_cast<int>(m_model.Columns.size()); ++section) {
        m_mainList->setColumnWidth(section, m_model.Columns[section].Width);
    }
    m_mainList->horizontalHeader()->setSortIndicator(m_rowModel.SortSection(),
                                                     m_rowModel.SortOrder());
    if (m_model.Width > 0) {
        setGeometry(m_model.Left, m_model.Top, m_model.Width, m_model.Height);
    }
    WidgetsFromJob();
}

void TMainForm::BuildJobPanel() {
    auto* central = new QWidget(this);
    auto* layout = new QGridLayout(central);
    auto* browseSource = new QPushButton(QStringLiteral("So&urce..."), central);
    auto* browseTarget = new QPushButton(QStringLiteral("&Target..."), central);
    browseSource->setObjectName(QStringLiteral("BrowseSource"));
    browseTarget->setObjectName(QStringLiteral("BrowseTarget"));
    m_comboSource = HistoryBox(central, QStringLiteral("ComboSource"));
    m_filter = HistoryBox(central, QStringLiteral("Filter"));
    m_comboTarget = HistoryBox(central, QStringLiteral("ComboTarget"));
    m_incSubDir = new QCheckBox(QStringLiteral("Su&bdirectories"), central);
    m_incSource = new QCheckBox(QStringLiteral("&Newer source files"), central);
    m_incTarget = new QCheckBox(QStringLiteral("Ne&wer target files"), central);
    m_incEqual = new QCheckBox(QStringLiteral("Equ&al files"), central);
    m_incSubDir->setObjectName(QStringLiteral("IncSubDir"));
    m_incSource->setObjectName(QStringLiteral("IncSource"));
    m_incTarget->setObjectName(QStringLiteral("IncTarget"));
    m_incEqual->setObjectName(QStringLiteral("IncEqual"));
    m_compare = new QPushButton(QStringLiteral("&Scan"), central);
    m_compare->setObjectName(QStringLiteral("Compare"));
    // The multiple-pairs and filter dialogs come later: their buttons are there, disabled.
    const auto laterButton = [central](const QString& caption, const QString& name) {
        auto* button = new QPushButton(caption, central);
        button->setObjectName(name);
        button->setEnabled(false);
        return button;
    };
    layout->addWidget(browseSource, 0, 0);
    layout->addWidget(m_comboSource, 0, 1, 1, 5);
    layout->addWidget(laterButton(QStringLiteral("&Multiple..."), QStringLiteral("BrowseSourceA")),
                      0, 6);
    layout->addWidget(laterButton(QStringLiteral("Fi&lter"), QStringLiteral("BrowseFilter")), 1, 0);
    layout->addWidget(m_filter, 1, 1, 1, 5);
    layout->addWidget(browseTarget, 2, 0);
    layout->addWidget(m_comboTarget, 2, 1, 1, 5);
    layout->addWidget(laterButton(QStringLiteral("Multiple..."), QStringLiteral("BrowseTargetA")),
                      2, 6);
    layout->addWidget(new QLabel(QStringLiteral("Include:"), central), 3, 0);
    layout->addWidget(m_incSubDir, 3, 1);
    layout->addWidget(m_incSource, 3, 2);
    layout->addWidget(m_incTarget, 3, 3);
    layout->addWidget(m_incEqual, 3, 4);
    layout->addWidget(m_compare, 3, 5, 1, 2);

    m_mainList = new QTableView(central);
    m_mainList->setObjectName(QStringLiteral("MainList"));
    m_mainList->setModel(&m_rowModel);
    m_plainDelegate = m_mainList->itemDelegate();
    m_mainList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_mainList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_mainList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_mainList->setShowGrid(m_settings.ShowGrid);
    m_mainList->verticalHeader()->hide();
    m_mainList->verticalHeader()->setDefaultSectionSize(m_mainList->fontMetrics().height() + 4);
    m_mainList->horizontalHeader()->setSortIndicatorShown(true);
    m_mainList->horizontalHeader()->setSectionsClickable(true);
    for (int section = 0; section < static_cast<int>(m_model.Columns.size()); ++section) {
        m_mainList->setColumnWidth(section, m_model.Columns[section].Width);
    }
    m_mainList->horizontalHeader()->setSortIndicator(m_rowModel.SortSection(),
                                                     m_rowModel.SortOrder());
    layout->addWidget(m_mainList, 4, 0, 1, 7);
    setCentralWidget(central);

    m_hintPanel = new QLabel(this);
    m_selectionPanel = new QLabel(this);
    m_hintPanel->setMinimumWidth(350);
    m_selectionPanel->setMinimumWidth(200);
    statusBar()->addWidget(m_hintPanel, 1);
    statusBar()->addWidget(m_selectionPanel);
    statusBar()->setSizeGripEnabled(false);
    m_hintPanel->setText(QStringLiteral("Select Source, Filter and Target and press Scan"));

    const auto scan = [this] { RunCommand([this] { m_driver.CompareClick(m_model.Job); }); };
    connect(m_compare, &QPushButton::clicked, this, scan);
    connect(m_comboSource->lineEdit(), &QLineEdit::returnPressed, this, scan);
    connect(m_comboTarget->lineEdit(), &QLineEdit::returnPressed, this, scan);
    connect(browseSource, &QPushButton::clicked, this, [this] { Browse(m_comboSource); });
    connect(browseTarget, &QPushButton::clicked, this, [this] { Browse(m_comboTarget); });
    connect(m_mainList->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) {
                if (m_busy) {
                    return;
                }
                m_rowModel.SortBySection(section, *m_mainList->selectionModel());
                m_mainList->horizontalHeader()->setSortIndicator(m_rowModel.SortSection(),
                                                                 m_rowModel.SortOrder());
            });
    connect(m_mainList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { SelectionChanged(); });
    for (QComboBox* box : {m_comboSource, m_filter, m_comboTarget}) {
        connect(box, &QComboBox::editTextChanged, this, [this] {
            if (m_scanAction != nullptr) {
                ChangeCombo();
            }
        });
    }
    for (QCheckBox* box : {m_incSource, m_incTarget, m_incEqual}) {
        connect(box, &QCheckBox::clicked, this, [this] { IncSourceClick(); });
    }
}

void TMainForm::BuildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("FileMenu"));
    const auto fileAction = [this, file](const QString& caption, const QString& name,
                                         std::function<void()> handler) {
        QAction* action = file->addAction(caption);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, [this, handler] {
            if (!m_busy) {
                handler();
            }
        });
        return action;
    };
    fileAction(QStringLiteral("&New"), QStringLiteral("MenuNew"), [this] { MenuNewClick(); });
    fileAction(QStringLiteral("&Open..."), QStringLiteral("FileOpenItem"), [this] { FileOpen(); });
    fileAction(QStringLiteral("&Save"), QStringLiteral("FileSaveItem"), [this] { FileSave(); });
    fileAction(QStringLiteral("Save &As..."), QStringLiteral("FileSaveAsItem"),
               [this] { FileSaveAs(); });
    m_export = fileAction(QStringLiteral("&Export..."), QStringLiteral("FileExport"),
                          [this] { FileExportClick(); });
    fileAction(QStringLiteral("E&xit"), QStringLiteral("FileExitI"), [this] { close(); });
    m_startMru = file->addSeparator();
    m_startMru->setObjectName(QStringLiteral("StartMRU"));
    m_fileMenu = file;
    connect(file, &QMenu::aboutToShow, this, [this] {
        m_export->setEnabled(!m_busy && FileOutputEnabled(m_driver.Results));
        bool any = false;
        for (qsizetype slot = 0; slot < m_recentItems.size(); ++slot) {
            const QString path =
                slot < m_model.RecentFiles.size() ? m_model.RecentFiles[slot] : QString();
            m_recentItems[slot]->setText(FileNamePart(path));
            m_recentItems[slot]->setVisible(!path.isEmpty());
            any = any || !path.isEmpty();
        }
        m_startMru->setVisible(any);
    });

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("EditMenu"));
    const auto add = [this](QMenu* menu, const QString& caption, const QString& name,
                            std::function<void()> work, const QKeySequence& key = {}) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        action->setShortcut(key);
        connect(action, &QAction::triggered, this, [this, work] { RunCommand(work); });
        m_workCommands[name] = work;
        return action;
    };
    // Commands on the list alone run here, on the UI thread: they change rows the view shows.
    const auto addListCommand = [this](QMenu* menu, const QString& caption, const QString& name,
                                       std::function<void()> work, const QKeySequence& key = {}) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        action->setShortcut(key);
        connect(action, &QAction::triggered, this, [this, work] { RunListCommand(work); });
        return action;
    };
    m_scanAction = add(
        edit, QStringLiteral("&Scan"), QStringLiteral("CompareMenu"),
        [this] { m_driver.CompareClick(m_model.Job); }, QKeySequence(QStringLiteral("Ctrl+S")));
    m_refresh = add(
        edit, QStringLiteral("Refresh"), QStringLiteral("RefreshMenu"),
        [this] { m_driver.CompareAgain(m_model.Job); },
        QKeySequence(QStringLiteral("Ctrl+Shift+R")));
    QAction* swap = edit->addAction(QStringLiteral("S&wap"));
    swap->setObjectName(QStringLiteral("Swap1"));
    swap->setShortcut(QKeySequence(QStringLiteral("Ctrl+W")));
    connect(swap, &QAction::triggered, this, [this] { SwapClick(); });
    edit->addSeparator();
    add(
        edit, QStringLiteral("&Update selected"), QStringLiteral("Update"),
        [this] { m_update.UpdateClick(); }, QKeySequence(QStringLiteral("Ctrl+U")));
    add(
        edit, QStringLiteral("S&ynchronize selected"), QStringLiteral("Synchronize"),
        [this] { m_update.SynchronizeClick(); }, QKeySequence(QStringLiteral("Ctrl+Y")));
    add(
        edit, QStringLiteral("C&ompare selected"), QStringLiteral("CompareSel"),
        [this] { m_comparison.CompareSelClick(); }, QKeySequence(QStringLiteral("Ctrl+O")));
    add(edit, QStringLiteral("Upda&te all"), QStringLiteral("UpdateAll"),
        [this] { m_update.UpdateAllClick(); });
    add(edit, QStringLiteral("Sy&nchronize all"), QStringLiteral("SynchronizeAll"),
        [this] { m_update.SynchronizeAllClick(); });
    add(edit, QStringLiteral("&Compare all"), QStringLiteral("CompareAll"),
        [this] { m_comparison.CompareAllClick(); });
    add(
        edit, QStringLiteral("M&irror"), QStringLiteral("Mirror"),
        [this] { m_update.MirrorClick(); }, QKeySequence(QStringLiteral("Ctrl+I")));
    add(
        edit, QStringLiteral("Mirror selected "), QStringLiteral("MirrorSel"),
        [this] { m_update.Mirrorselected1Click(); }, QKeySequence(QStringLiteral("Ctrl+Shift+I")));
    QMenu* change = edit->addMenu(QStringLiteral("Chan&ge in selected"));
    change->setObjectName(QStringLiteral("ChangeInSel"));
    addListCommand(change, QStringLiteral("< to >"), QStringLiteral("ChangeInSelLess"),
                   [this] { m_listCommands.ChangeInSelLessClick(); });
    addListCommand(change, QStringLiteral("? to >"), QStringLiteral("ChangeInSelInt"),
                   [this] { m_listCommands.ChangeInSelIntClick(); });
    addListCommand(change, QStringLiteral("- to >"), QStringLiteral("ChangeInSelDash"),
                   [this] { m_listCommands.ChangeInSelDashClick(); });
    addListCommand(change, QStringLiteral("! to >"), QStringLiteral("ChangeInSelExcl"),
                   [this] { m_listCommands.ChangeInSelExclClick(); });
    addListCommand(change, QStringLiteral("# to >"), QStringLiteral("ChangeInSelSharp"),
                   [this] { m_listCommands.ChangeInSelSharpClick(); });
    addListCommand(
        edit, QStringLiteral("Select di&fferent"), QStringLiteral("SelectDif"),
        [this] { m_listCommands.SelectDifClick(); }, QKeySequence(QStringLiteral("Ctrl+F")));
    addListCommand(
        edit, QStringLiteral("Select &all"), QStringLiteral("SelectAll"),
        [this] { m_listCommands.SelectAllClick(); }, QKeySequence(QStringLiteral("Ctrl+A")));
    addListCommand(edit, QStringLiteral("Exclude directories"), QStringLiteral("ExcDirs"),
                   [this] { m_listCommands.ExcDirsClick(m_model.Job); });
    addListCommand(edit, QStringLiteral("Exclude file type"), QStringLiteral("ExcTypes"),
                   [this] { m_listCommands.ExcTypesClick(m_model.Job); });
    addListCommand(edit, QStringLiteral("Exclude name"), QStringLiteral("ExcName"),
                   [this] { m_listCommands.ExcNameClick(m_model.Job); });
    QMenu* deleteBin = edit->addMenu(QStringLiteral("&Delete"));
    deleteBin->setObjectName(QStringLiteral("DeleteBin"));
    add(
        deleteBin, QStringLiteral("&from source and target"), QStringLiteral("DeleteBoth"),
        [this] { m_deletion.DeleteBinClick(); }, QKeySequence(QStringLiteral("Ctrl+D")));
    add(deleteBin, QStringLiteral("from &source"), QStringLiteral("DeleteSource"),
        [this] { m_deletion.DeleteSourceClick(); });
    add(deleteBin, QStringLiteral("from &target"), QStringLiteral("DeleteTarget"),
        [this] { m_deletion.DeleteTargetClick(); });
    QMenu* erase = edit->addMenu(QStringLiteral("&Eliminate"));
    erase->setObjectName(QStringLiteral("Erase"));
    add(erase, QStringLiteral("&from source and target"), QStringLiteral("EraseBoth"),
        [this] { m_deletion.EraseClick(); });
    add(erase, QStringLiteral("from &source"), QStringLiteral("EraseSource"),
        [this] { m_deletion.EraseSourceClick(); });
    add(erase, QStringLiteral("from &target"), QStringLiteral("EraseTarget"),
        [this] { m_deletion.EraseTargetClick(); });
    QMenu* sendTo = edit->addMenu(QStringLiteral("Send to anot&her folder"));
    sendTo->setObjectName(QStringLiteral("SendtoEdit"));
    for (const Side side : {Side::Source, Side::Target}) {
        QAction* action =
            sendTo->addAction(side == Side::Source ? QStringLiteral("&source file(s)")
                                                   : QStringLiteral("&target file(s)"));
        action->setObjectName(side == Side::Source ? QStringLiteral("SendtoLeft")
                                                   : QStringLiteral("SendtoRight"));
        connect(action, &QAction::triggered, this, [this, side] { SendToClick(side); });
    }
    connect(edit, &QMenu::aboutToShow, this, [this, edit] { UpdateEditMenu(edit); });
    // The list's pop-up menu offers the same commands.
    m_mainList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_mainList, &QWidget::customContextMenuRequested, this, [this, edit](const QPoint& at) {
        edit->exec(m_mainList->viewport()->mapToGlobal(at));
    });
    connect(m_mainList, &QAbstractItemView::doubleClicked, this, [this] { MainListDblClick(); });

    QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
    // Commands whose dialogs come later are there, and disabled until then.
    const auto later = [](QMenu* menu, const QString& caption, const QString& name,
                          const QKeySequence& key = {}) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        action->setShortcut(key);
        action->setEnabled(false);
        return action;
    };
    later(options, QStringLiteral("&Configure..."), QStringLiteral("Configure"),
          QKeySequence(QStringLiteral("Ctrl+K")));
    m_forgetPlacement = options->addAction(QStringLiteral("&Forget position and size"));
    m_forgetPlacement->setObjectName(QStringLiteral("ForgetPlacement"));
    m_forgetPlacement->setCheckable(true);
    later(options, QStringLiteral("&History lists..."), QStringLiteral("ClearMenu"));
    later(file, QStringLiteral("Create shortcut..."), QStringLiteral("FileCreateShortcut"));
    later(file, QStringLiteral("&Print..."), QStringLiteral("FilePrint"),
          QKeySequence(QStringLiteral("Ctrl+P")));
    QMenu* open = edit->addMenu(QStringLiteral("O&pen"));
    open->setObjectName(QStringLiteral("OpenEdit"));
    open->menuAction()->setEnabled(false);
    later(edit, QStringLiteral("E&xternal compare..."), QStringLiteral("ExternalCompare"),
          QKeySequence(QStringLiteral("Ctrl+X")));
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    later(help, QStringLiteral("&Contents"), QStringLiteral("HelpContentsItem"),
          QKeySequence(QStringLiteral("F1")));
    later(help, QStringLiteral("&Search for Help On..."), QStringLiteral("HelpSearchItem"));
    later(help, QStringLiteral("Check for &updates"), QStringLiteral("UpdateMenu"));
    later(help, QStringLiteral("&About Velmora"), QStringLiteral("HelpAboutItem"));

    // The tool bar: its buttons are never disabled by the menus' rules.
    QToolBar* bar = addToolBar(QStringLiteral("SpeedBar"));
    bar->setObjectName(QStringLiteral("SpeedBar"));
    bar->setMovable(false);
    const auto button = [this, bar](const QString& hint, const char* actionName) {
        const QString name = QLatin1String(actionName);
        QAction* target = findChild<QAction*>(name);
        QAction* tool = bar->addAction(hint.section(u'|', 0, 0));
        tool->setStatusTip(hint.section(u'|', 1));
        // Commands of later dialogs are disabled like their menu items; the others stay
        // clickable whatever the menu's enabling says, and keep their own guards.
        tool->setEnabled(target != nullptr && target->isEnabled());
        connect(tool, &QAction::triggered, this, [this, name, target] {
            const auto command = m_workCommands.find(name);
            if (command != m_workCommands.end()) {
                RunCommand(command->second);
            } else if (target != nullptr) {
                target->trigger();
            }
        });
    };
    button(QStringLiteral("Exit|Exit this application"), "FileExitI");
    button(QStringLiteral("New|New settings file"), "MenuNew");
    button(QStringLiteral("Load|Load settings from disk"), "FileOpenItem");
    button(QStringLiteral("Save|Save settings"), "FileSaveItem");
    button(QStringLiteral("Save As|Save settings under a new name"), "FileSaveAsItem");
    button(QStringLiteral("Preferences|Options and preferences"), "Configure");
    button(QStringLiteral("Swap source/target|Swap source and target directories"), "Swap1");
    button(QStringLiteral("Update selected|Update selected entries in target"), "Update");
    button(QStringLiteral("Synchronize selected|Update selected items in both directories"),
           "Synchronize");
    button(QStringLiteral("Compare selected|Compare contents of selected items"), "CompareSel");
    button(QStringLiteral("Mirror|Make target an exact copy of source"), "Mirror");
    button(QStringLiteral("External compare|Use external compare program on selected items"),
           "ExternalCompare");
    button(QStringLiteral("Help Contents|Open Help Contents"), "HelpContentsItem");
    button(QStringLiteral("About|Display information on this program"), "HelpAboutItem");
}

void TMainForm::UpdateEditMenu(QMenu* menu) {
    // While a command runs its results are being changed on the worker: nothing is offered.
    const int selected = m_busy ? 0 : m_mainList->selectionModel()->selectedRows().size();
    const EditMenuEnabling enabling =
        m_busy ? EditMenuEnabling{} : EnablingFor(m_driver.Results, selected);
    const auto enable = [menu](const char* name, bool on) {
        for (QAction* action : menu->findChildren<QAction*>(QLatin1String(name))) {
            action->setEnabled(on);
        }
        for (QMenu* sub : menu->findChildren<QMenu*>(QLatin1String(name))) {
            sub->menuAction()->setEnabled(on);
        }
    };
    for (const char* name : {"Update", "UpdateAll"}) {
        enable(name, enabling.update);
    }
    for (const char* name : {"Synchronize", "SynchronizeAll", "Mirror", "MirrorSel", "SelectDif"}) {
        enable(name, enabling.synchronize);
    }
    for (const char* name :
         {"SelectAll", "ExcDirs", "ExcTypes", "ExcName", "CompareSel", "CompareAll"}) {
        enable(name, enabling.listCommands);
    }
    for (const char* name : {"DeleteBin", "Erase", "ChangeInSel", "SendtoEdit"}) {
        enable(name, enabling.selection);
    }
}

void TMainForm::Browse(QComboBox* box) {
    const bool target = box == m_comboTarget;
    const QString start =
        BrowseStartFolder(target, m_comboSource->currentText(), m_comboTarget->currentText(),
                          m_settings.FromCurr, m_settings.FromSour);
    const QString title = target ? QStringLiteral("Select target directory")
                                 : QStringLiteral("Select source directory");
    const QFileDialog::Options options =
        QFileDialog::ShowDirsOnly |
        (m_settings.ExpView ? QFileDialog::DontUseNativeDialog : QFileDialog::Options());
    const QString chosen = QFileDialog::getExistingDirectory(this, title, start, options);
    if (!chosen.isEmpty()) {
        box->setEditText(chosen);
        ChangeCombo();
    }
}

void TMainForm::LoadSettings(const QString& path) {
    SettingsFileContext files{m_settings, m_model, m_interaction};
    const SettingsFileLoad loaded = LoadSettingsFile(files, path);
    if (loaded == SettingsFileLoad::NotFound) {
        return;
    }
    Reload();
    if (loaded == SettingsFileLoad::ScanNow) {
        RunCommand([this] { m_driver.CompareClick(m_model.Job); });
    }
}

void TMainForm::MenuNewClick() {
    JobFromWidgets();
    SettingsFileContext files{m_settings, m_model, m_interaction};
    if (MayLeaveSettingsFile(files)) {
        m_model.CurrentSettingsFile.clear();
        if (m_model.BaseTitleLength >= 0) {
            m_model.Title = m_model.Title.left(m_model.BaseTitleLength);
        }
        setWindowTitle(m_model.Title);
    }
}

void TMainForm::FileOpen() {
    JobFromWidgets();
    SettingsFileContext files{m_settings, m_model, m_interaction};
    if (!MayLeaveSettingsFile(files)) {
        return;
    }
    const QString path = QFileDialog::getOpenFileName(this, QString(), QStringLiteral("."),
                                                      QStringLiteral("Velmora (*.vmp)"));
    if (!path.isEmpty()) {
        LoadSettings(path);
    }
}

void TMainForm::FileSave() {
    if (m_model.CurrentSettingsFile.isEmpty()) {
        FileSaveAs();
        return;
    }
    JobFromWidgets();
    SettingsFileContext files{m_settings, m_model, m_interaction};
    SaveSettingsFile(files, m_model.CurrentSettingsFile, true);
    setWindowTitle(m_model.Title);
}

void TMainForm::FileSaveAs() {
    QString path =
        QFileDialog::getSaveFileName(this, QString(), QString(), QStringLiteral("Velmora (*.vmp)"));
    if (path.isEmpty()) {
        return;
    }
    if (path.indexOf(u'.', path.lastIndexOf(u'/') + 1) < 0) {
        path += QStringLiteral(".vmp");
    }
    JobFromWidgets();
    SettingsFileContext files{m_settings, m_model, m_interaction};
    SaveSettingsFile(files, path, true);
    setWindowTitle(m_model.Title);
}

void TMainForm::FileExportClick() {
    if (m_driver.Results.RowCount == 0) {
        return;
    }
    QString path = QFileDialog::getSaveFileName(
        this, QString(), QString(),
        QStringLiteral("Text files (*.txt);;CSV files (*.csv);;All files (*)"));
    if (path.isEmpty()) {
        return;
    }
    if (path.indexOf(u'.', path.lastIndexOf(u'/') + 1) < 0) {
        path += QStringLiteral(".txt");
    }
    ExportList(m_driver.Results, m_driver.Options, path, m_interaction);
}

void TMainForm::SendToClick(Side side) {
    QString& last = side == Side::Source ? m_lastSendFolder[0] : m_lastSendFolder[1];
    const QFileDialog::Options options =
        QFileDialog::ShowDirsOnly |
        (m_settings.ExpView ? QFileDialog::DontUseNativeDialog : QFileDialog::Options());
    const QString folder = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Select destination directory"), last, options);
    if (folder.isEmpty()) {
        return;
    }
    last = folder;
    RunCommand([this, side, folder] {
        m_operations.OperationCancelled = false;
        m_update.SendTo(side, folder);
    });
}

void TMainForm::MainListDblClick() {
    switch (m_settings.DblClick) {
        case 0:
            RunCommand([this] { m_update.UpdateClick(); });
            break;
        case 1:
            RunCommand([this] { m_update.SynchronizeClick(); });
            break;
        case 2:
            RunCommand([this] { m_comparison.CompareSelClick(); });
            break;
        default:  // opening items comes with the shell integration
            break;
    }
}

void TMainForm::ChangeCombo() {
    const bool scan = ScanEnabled(m_comboSource->currentText(), m_filter->currentText(),
                                  m_comboTarget->currentText());
    m_compare->setEnabled(scan);
    m_scanAction->setEnabled(scan);
    m_refresh->setEnabled(RefreshEnabled(scan, m_rowModel.rowCount()));
}

void TMainForm::SwapClick() {
    // Runs even while a scan runs, but not while its rows are being rebuilt.
    if (m_busy) {
        return;
    }
    m_rowModel.RowsFromSelection(*m_mainList->selectionModel());
    const QString source = m_comboSource->currentText();
    m_comboSource->setEditText(m_comboTarget->currentText());
    m_comboTarget->setEditText(source);
    std::swap(m_driver.DirSourceLabel, m_driver.DirTargetLabel);
    m_rowModel.BeginRebuild();
    SwapResults(m_driver.Results);
    m_rowModel.EndRebuild();
    m_rowModel.SelectionFromRows(*m_mainList->selectionModel());
    ScanResults& results = m_driver.Results;
    m_driver.Status.selectionText =
        SelectionText(results.NewerSourceCount + results.NewerTargetCount);
    m_driver.Status.mainHint = u'|' + StatusSummary(results);
    m_driver.Status.listHint = m_driver.Status.mainHint;
    ShowStatus(m_driver.Status);
}

void TMainForm::IncSourceClick() {
    if (m_settings.AutoRefresh && m_refresh->isEnabled()) {
        RunCommand([this] { m_driver.CompareAgain(m_model.Job); });
    }
}

void TMainForm::JobFromWidgets() {
    CompareJob& job = m_model.Job;
    job.Source = m_comboSource->currentText();
    job.Target = m_comboTarget->currentText();
    job.Filter = m_filter->currentText();
    job.IncSubDir = m_incSubDir->isChecked();
    job.IncSource = m_incSource->isChecked();
    job.IncTarget = m_incTarget->isChecked();
    job.IncEqual = m_incEqual->isChecked();
}

void TMainForm::WidgetsFromJob() {
    const CompareJob& job = m_model.Job;
    Fill(m_comboSource, m_model.SourceHistory, job.Source);
    Fill(m_filter, m_model.FilterHistory, job.Filter);
    Fill(m_comboTarget, m_model.TargetHistory, job.Target);
    m_incSubDir->setChecked(job.IncSubDir);
    m_incSource->setChecked(job.IncSource);
    m_incTarget->setChecked(job.IncTarget);
    m_incEqual->setChecked(job.IncEqual);
    setWindowTitle(m_model.Title);
}

void TMainForm::WidgetsFromChangedJob(const CompareJob& before) {
    const CompareJob& job = m_model.Job;
    const auto text = [](QComboBox* box, const QStringList& history, const QString& now,
                         const QString& was) {
        Fill(box, history, now != was ? now : box->currentText());
    };
    text(m_comboSource, m_model.SourceHistory, job.Source, before.Source);
    text(m_filter, m_model.FilterHistory, job.Filter, before.Filter);
    text(m_comboTarget, m_model.TargetHistory, job.Target, before.Target);
    const auto box = [](QCheckBox* check, bool now, bool was) {
        if (now != was) {
            check->setChecked(now);
        }
    };
    box(m_incSubDir, job.IncSubDir, before.IncSubDir);
    box(m_incSource, job.IncSource, before.IncSource);
    box(m_incTarget, job.IncTarget, before.IncTarget);
    box(m_incEqual, job.IncEqual, before.IncEqual);
    setWindowTitle(m_model.Title);
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    if (!m_busy && event->mimeData()->hasUrls()) {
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
    DropNames(names, event->position().x() > width() / 2.0);
}

void TMainForm::DropNames(const QStringList& names, bool towardsTarget) {
    if (m_busy) {
        return;
    }
    const DroppedItems dropped = CollectDropped(names);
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
        setMinimumWidth(std::max(kMinimumWidth, static_cast<int>(std::lround(width() * 0.75))));
    }
    QMainWindow::showEvent(event);
}

void TMainForm::hideEvent(QHideEvent* event) {
    m_model.WindowVisible = false;
    QMainWindow::hideEvent(event);
}

void TMainForm::RunCommand(const std::function<void()>& work,
                           const std::function<void()>& afterwards) {
    if (m_busy) {
        return;
    }
    m_busy = true;
    JobFromWidgets();
    m_jobAtStart = m_model.Job;
    m_rowModel.RowsFromSelection(*m_mainList->selectionModel());
    m_driver.Options = m_settings.Comparison;
    m_operations.Quit = m_model.Quit;
    QThread* worker = QThread::create(work);
    connect(worker, &QThread::finished, this, [this, worker, afterwards] {
        worker->deleteLater();
        CommandFinished(afterwards);
    });
    worker->start();
}

void TMainForm::RunListCommand(const std::function<void()>& work) {
    if (m_busy) {
        return;
    }
    JobFromWidgets();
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

void TMainForm::CommandFinished(const std::function<void()>& afterwards) {
    m_rowModel.SelectionFromRows(*m_mainList->selectionModel());
    m_mainList->horizontalHeader()->setSortIndicator(m_rowModel.SortSection(),
                                                     m_rowModel.SortOrder());
    WidgetsFromChangedJob(m_jobAtStart);
    m_busy = false;
    ChangeCombo();
    SelectionChanged();
    if (afterwards) {
        afterwards();
    }
}

void TMainForm::ShowStatus(const StatusTexts& status) {
    const QString hint = status.mainHint;
    m_hintPanel->setText(hint.mid(hint.indexOf(u'|') + 1));
    m_selectionPanel->setText(status.selectionText);
}

void TMainForm::SelectionChanged() {
    if (m_busy) {
        return;
    }
    int selected = 0;
    for (const QItemSelectionRange& range : m_mainList->selectionModel()->selection()) {
        selected += range.height();
    }
    m_selectionPanel->setText(SelectionText(selected));
}

QString TMainForm::StatusText(int panel) const {
    return panel == 0 ? m_hintPanel->text() : m_selectionPanel->text();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (m_busy) {
        event->ignore();
        return;
    }
    JobFromWidgets();
    SettingsFileContext files{m_settings, m_model, m_interaction};
    if (!MayLeaveSettingsFile(files)) {
        event->ignore();
        return;
    }
    m_model.ForgetPosition = m_forgetPlacement->isChecked();
    for (int section = 0; section < static_cast<int>(m_model.Columns.size()); ++section) {
        m_model.Columns[section].Width = m_mainList->columnWidth(section);
    }
    m_model.Width = width();
    m_model.Height = height();
    m_model.Left = x();
    m_model.Top = y();
    m_settings.Sort = m_driver.SortOrder.Sort;
    m_settings.UpDown = m_driver.SortOrder.UpDown;
    if (m_saveAtClose) {
        TINI ini;
        SaveProgramSettings(ini, m_settings, m_model);
        ReportRefusedWrites(ini, m_interaction);
    }
    event->accept();
}

}  // namespace velmora
