#pragma once

#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>

#include "engine/resultlistcommands.h"
#include "engine/scandriver.h"
#include "fileops/contentcomparison.h"
#include "fileops/deletecommands.h"
#include "fileops/fileoperationcontext.h"
#include "fileops/fileprimitives.h"
#include "fileops/updatecommands.h"
#include "settings/mainwindowmodel.h"
#include "settings/programsettings.h"
#include "ui/qtinteraction.h"
#include "ui/rowmodel.h"

class QAbstractItemDelegate;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;

namespace velmora {
class TDropDirs;
}

namespace velmora {

// The main window: the job panel (source, filter and target boxes with their histories, the
// include boxes, Scan), the result list and the status line, with the commands of the menus.
// Every command that reads the disks runs on a worker thread; the window stays responsive and
// refuses further commands until it has finished.
class TMainForm : public QMainWindow {
public:
    TMainForm(ProgramSettings& settings, MainWindowModel& model, bool saveAtClose = true);
    ~TMainForm() override;

    // Takes the settings and the model into the widgets again (after they were loaded).
    void Reload();

    // Runs `work` on a worker thread with the job and the selection taken from the widgets, and
    // shows the rows again when it is done. Does nothing while another command runs.
    void RunCommand(const std::function<void()>& work,
                    const std::function<void()>& afterwards = nullptr);
    bool Busy() const { return m_busy; }

    // Dropped files and folders (names in drop order); `towardsTarget` when they were dropped
    // on the right half of the window. Refused while a command runs.
    void DropNames(const QStringList& names, bool towardsTarget);

    ScanDriver& Driver() { return m_driver; }
    // The window's way of talking to the user, for the start-up steps that need it.
    Interaction& User() { return m_interaction; }
    FileOperationContext& Operations() { return m_operations; }
    void SetSaveAtClose(bool save) { m_saveAtClose = save; }
    UpdateCommands& Update() { return m_update; }
    DeleteCommands& Deletion() { return m_deletion; }
    ContentComparison& Comparison() { return m_comparison; }
    QTableView* MainList() const { return m_mainList; }
    QString StatusText(int panel) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void BuildJobPanel();
    void BuildMenus();
    void JobFromWidgets();
    void WidgetsFromJob();
    // After a command: the boxes take what the command changed in the job; what was typed into
    // them meanwhile stays.
    void WidgetsFromChangedJob(const CompareJob& before);
    void CommandFinished(const std::function<void()>& afterwards);
    // A command on the list alone, run here with the selection taken into the rows and back.
    void RunListCommand(const std::function<void()>& work);
    void ShowStatus(const StatusTexts& status);
    void SelectionChanged();
    void Browse(QComboBox* box);
    // Scan needs the three texts, Refresh also rows.
    void ChangeCombo();
    void SwapClick();
    // The File menu (settings files, export).
    void LoadSettings(const QString& path);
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
    void UpdateEditMenu(QMenu* menu);

    ProgramSettings& m_settings;
    MainWindowModel& m_model;
    bool m_saveAtClose;
    QtInteraction m_interaction;
    ScanDriver m_driver;
    ResultListCommands m_listCommands;
    FileOperationContext m_operations;
    FilePrimitives m_primitives;
    DeleteCommands m_deletion;
    UpdateCommands m_update;
    ContentComparison m_comparison;
    RowModel m_rowModel;

    QComboBox* m_comboSource = nullptr;
    QComboBox* m_filter = nullptr;
    QComboBox* m_comboTarget = nullptr;
    QCheckBox* m_incSubDir = nullptr;
    QCheckBox* m_incSource = nullptr;
    QCheckBox* m_incTarget = nullptr;
    QCheckBox* m_incEqual = nullptr;
    QPushButton* m_compare = nullptr;
    QTableView* m_mainList = nullptr;
    QLabel* m_hintPanel = nullptr;
    QLabel* m_selectionPanel = nullptr;
    QAction* m_scanAction = nullptr;
    QAction* m_export = nullptr;
    QAction* m_startMru = nullptr;
    QMenu* m_fileMenu = nullptr;
    QString m_lastSendFolder[2];  // per side, for this run only
    QList<QAction*> m_recentItems;
    TDropDirs* m_dropDirs = nullptr;
    QAbstractItemDelegate* m_plainDelegate = nullptr;
    // The commands that run on a worker, by action name (the tool bar reaches them directly).
    std::map<QString, std::function<void()>> m_workCommands;
    QAction* m_refresh = nullptr;
    QAction* m_forgetPlacement = nullptr;
    bool m_busy = false;
    CompareJob m_jobAtStart;  // the job as the running command began with it
    bool m_referenceWidthSet = false;
};

}  // namespace velmora
