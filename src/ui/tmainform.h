#pragma once

#include <QMainWindow>
#include <QPrinter>
#include <functional>
#include <memory>
#include <vector>

#include "fileops/commandset.h"
#include "settings/mainwindowmodel.h"
#include "settings/programsettings.h"
#include "shell/filemanager.h"
#include "ui/commandrunner.h"
#include "ui/qtinteraction.h"
#include "ui/rowmodel.h"
#include "ui/windowcommand.h"

class QAbstractItemDelegate;
class QLabel;
class QPrintDialog;
class QTableView;

namespace velmora {

class BusyCursor;
class CommandSurfaces;
class JobPanel;
class TDropDirs;
class TLinkForm;
class TClearForm;
class TMyAboutBox;
class TFilterSelect;
class TMultiple;
class TOptionsDlg;
class TUpdateForm;
class UpdateCheck;
struct UpdateCheckResult;
class TShowExe;
struct ProgramCall;

// The main window: the job panel, the result list and the status line, with the commands of
// the menus, the list's pop-up menu and the tool bar (one table). Every command that reads the
// disks runs on a worker thread with its own copy of the job; the window stays responsive and
// refuses further commands until it has finished, then takes the job back.
class TMainForm : public QMainWindow {
public:
    TMainForm(ProgramSettings& settings, MainWindowModel& model, bool saveAtClose = true);
    ~TMainForm() override;

    // Takes the settings and the model into the widgets, placement and columns included (after
    // the program's settings were loaded).
    void Reload();

    // Runs `work` on a worker thread with the job and the selection taken from the widgets, and
    // shows the rows again when it is done; then `afterwards`, here. Does nothing while another
    // command runs.
    void RunCommand(const std::function<void()>& work,
                    const std::function<void()>& afterwards = nullptr);
    // The Scan command, as RunCommand runs it.
    void Scan();
    bool Busy() const { return m_runner.Busy(); }

    // Dropped files and folders (names in drop order); `towardsTarget` when they were dropped
    // on the right half of the window. Refused while a command runs.
    void DropNames(const QStringList& names, bool towardsTarget);

    // The window's way of talking to the user, for the start-up steps that need it.
    Interaction& User() { return m_interaction; }
    CommandSet& Commands() { return m_commands; }
    void SetSaveAtClose(bool save) { m_saveAtClose = save; }
    QTableView* MainList() const { return m_mainList; }
    QString StatusText(int panel) const;

    // Where Open directories shows a folder with the given items selected; false when it could
    // not, and the folder then opens with the default application. The desktop's file manager
    // unless replaced.
    using FolderShower = std::function<bool(const QString& folder, const QStringList& items)>;
    void SetFolderShower(FolderShower shower) { m_folderShower = std::move(shower); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The command table: every menu item, pop-up item and tool button with its handler.
    std::vector<WindowCommand> CommandTable();
    // The settings and the job into the widgets, without placement and columns (after a
    // settings file was loaded).
    void TakeSettings();
    void BuildList();
    void Invoke(const WindowCommand& command);
    void CommandFinished();
    // Closing while a command runs: "Stop it and quit?"
    bool AskStopAndQuit();
    void FitToolBar();
    void StopCommand();
    // A command on the list alone, run here with the selection taken into the rows and back.
    void RunListCommand(const std::function<void()>& work);
    void MenuOpening(QMenu* menu);
    void ShowStatus(const StatusTexts& status);
    void SelectionChanged();
    // Scan needs the three texts, Refresh also rows.
    void ChangeCombo();
    void JobFromWidgets();
    void WidgetsFromJob();
    void SwapClick();
    void SortBySection(int section);
    // The File menu (settings files, export).
    void LoadSettings(const QString& path);
    void OpenRecentFile(qsizetype slot);
    void MenuNewClick();
    void FileOpen();
    void FileSave();
    void FileSaveAs();
    void FileExportClick();
    // Send the selected items of a side to a folder the user chooses.
    void SendToClick(Side side);
    // A double click does what the DblClick setting says.
    void MainListDblClick();
    // A click on an include box refreshes the list when AutoRefresh is on.
    void IncSourceClick();
    // The dialogs, each in a file of its own; a dialog is made at its first opening and then
    // kept for the run, so its fields keep their text between openings unless the opening refills
    // them. The filter and multiple-pairs dialogs edit the boxes' texts.
    void BuildPairDialogs();
    void BrowseFilterClick();
    void BrowseSourceAClick(Side openedFrom);
    void FileCreateShortcutClick();
    // The settings in, and back on OK with their immediate effects.
    void ConfigureClick();
    void ClearMenuClick();
    void HelpAbout();
    // The file context menu of a side's selected items (F11, F12), also while a command runs.
    void OpenContextClick(Side side);

    // The help pages: the table of contents, the index of terms; a box when they are missing.
    void HelpContents();
    void HelpSearch();
    void OpenHelpPages(const QString& section);
    // Handing items to other programs: Open, Open directories, external compare
    // (tmainformopen.cpp).
    void OpenItems(bool source, bool target);
    void OpenPath(const QString& path);
    void OpenDirectories(bool source, bool target);
    void ExternalCompareSelected();
    void RunExternalCompare(const QString& source, const QString& target);
    // Starts the program; when it cannot start, a box names it and the reason.
    void RunProgram(const ProgramCall& call);
    // The difference dialog's Details button runs the external compare.
    void ConnectDetails();
    // The selected rows in list order.
    std::vector<const TMyListItem*> SelectedRows();
    bool AskYesNo(const QString& question);

    ProgramSettings& m_settings;
    MainWindowModel& m_model;
    bool m_saveAtClose;
    QtInteraction m_interaction;
    CommandSet m_commands;
    RowModel m_rowModel;
    CommandRunner m_runner;

    JobPanel* m_jobPanel = nullptr;
    QTableView* m_mainList = nullptr;
    QLabel* m_hintPanel = nullptr;
    QLabel* m_selectionPanel = nullptr;
    CommandSurfaces* m_surfaces = nullptr;
    TDropDirs* m_dropDirs = nullptr;
    QAbstractItemDelegate* m_plainDelegate = nullptr;
    QString m_lastSendFolder[2];  // per side, for this run only
    QList<QAction*> m_recentItems;
    CompareJob m_jobAtStart;  // the job as the running command began with it
    std::function<void()> m_afterwards;
    bool m_referenceWidthSet = false;
    int m_completedScansAtStart = 0;
    // The running command is a scan, which changes the rows only by rebuilding them: one refused
    // or cancelled in its walk leaves the rows, their selection and the columns as they were.
    bool m_scanRunning = false;
    bool m_rowsRebuilt = false;        // the rows were rebuilt since the command began
    bool m_swapPending = false;        // Swap pressed while a command ran
    bool m_closeAfterCommand = false;  // the user asked to stop the command and quit
    // No column widths were saved: the first rows a command shows size the columns and window.
    bool m_fitColumns = false;
    TFilterSelect* m_filterSelect = nullptr;
    TMultiple* m_multiple = nullptr;
    TLinkForm* m_linkForm = nullptr;
    TOptionsDlg* m_optionsDlg = nullptr;
    TClearForm* m_clearForm = nullptr;
    TMyAboutBox* m_aboutBox = nullptr;

    // Printing the list: the printer and its dialog keep the user's choices for the run.
    void FilePrintClick();
    std::unique_ptr<QPrinter> m_printer;
    QPrintDialog* m_printDialog = nullptr;
    // The update check (Help menu, and at start-up as often as Update asks) and its dialog.
    void UpdateMenuClick();
    void StartUpdateCheck(int mode);
    void UpdateEvaluated(const UpdateCheckResult& result);
    UpdateCheck* m_updateCheck = nullptr;
    TUpdateForm* m_updateForm = nullptr;
    std::shared_ptr<BusyCursor> m_updateBusy;  // while a manual check fetches
    // Handing items to other programs.
    TShowExe* m_showExe = nullptr;
    FolderShower m_folderShower = ShowInFileManager;
};

}  // namespace velmora
