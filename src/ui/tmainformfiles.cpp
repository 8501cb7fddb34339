// The main window's File menu: settings files (new, open, save, recent files) and the export
// of the list.

#include <QFileDialog>

#include "output/exportlist.h"
#include "settings/settingsfiles.h"
#include "ui/savefilename.h"
#include "ui/tmainform.h"

namespace velmora {

// A NotFound result leaves the window as it was. Any other result applies the loaded settings
// through TakeSettings, and ScanNow also starts a scan right away.
void TMainForm::LoadSettings(const QString& path) {
    SettingsFileContext files{m_settings, m_model, m_interaction};
    const SettingsFileLoad loaded = LoadSettingsFile(files, path);
    if (loaded == SettingsFileLoad::NotFound) {
        return;
    }
    TakeSettings();
    if (loaded == SettingsFileLoad::ScanNow) {
        Scan();
    }
}

// Does nothing while Busy, for a slot at or past the end of RecentFiles, or when
// MayLeaveSettingsFile declines. JobFromWidgets runs first, as in the other handlers here, before
// the check reads m_model.
void TMainForm::OpenRecentFile(qsizetype slot) {
    JobFromWidgets();
    SettingsFileContext files{m_settings, m_model, m_interaction};
    if (!Busy() && slot < m_model.RecentFiles.size() && MayLeaveSettingsFile(files)) {
        LoadSettings(m_model.RecentFiles[slot]);
    }
}

void TMainForm::MenuNewClick() {
    JobFromWidgets();
    SettingsFileContext files{m_settings, m_model, m_interaction};
    if (MayLeaveSettingsFile(files)) {
        m_model.CurrentSettingsFile.clear();
        // A negative BaseTitleLength keeps the title whole; otherwise the title is cut to that
        // many characters, so a length of 7 turns "Velmora - a.vmp" into "Velmora".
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
    // A cancelled dialog returns an empty path, which loads nothing.
    if (!path.isEmpty()) {
        LoadSettings(path);
    }
}

void TMainForm::FileSave() {
    // With no current file, Save behaves as Save As and asks for a name.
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
    const QString path =
        AskSaveFileName(this, QStringLiteral("Velmora (*.vmp)"), QStringLiteral("vmp"));
    // Cancelling the name dialog returns before the job is read from the widgets, so nothing is
    // saved.
    if (path.isEmpty()) {
        return;
    }
    JobFromWidgets();
    SettingsFileContext files{m_settings, m_model, m_interaction};
    SaveSettingsFile(files, path, true);
    setWindowTitle(m_model.Title);
}

void TMainForm::FileExportClick() {
    // An empty list returns before the dialog opens.
    if (m_commands.Driver.Results.RowCount == 0) {
        return;
    }
    const QString path = AskSaveFileName(
        this, QStringLiteral("Text files (*.txt);;CSV files (*.csv);;All files (*)"),
        QStringLiteral("txt"));
    if (!path.isEmpty()) {
        ExportList(m_commands.Driver.Results, m_commands.Driver.Options, path, m_interaction);
    }
}

}  // namespace velmora
