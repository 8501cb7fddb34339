#pragma once

#include <QDialog>

#include "engine/comparejob.h"
#include "settings/programsettings.h"
#include "unattended/scheduleunits.h"
#include "unattended/shortcutline.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace velmora {

// TLinkForm, "Create shortcut": builds a velmo command line from a job and an unattended action
// and writes it into a desktop launcher, optionally started by a systemd user timer as well.
// Lives for the whole run; each opening takes the window's job, UseAPI and settings file, and
// every other field keeps what it held. UI thread only.
class TLinkForm : public QDialog {
public:
    TLinkForm(const ProgramSettings& settings, QWidget* parent);

    // Takes the window's source, target, filter, subfolders box, UseAPI and settings file (empty:
    // none) and empties the line.
    void Fill(const CompareJob& job, bool useApi, const QString& settingsFile);
    // Fill, then shows the dialog modally.
    void Open(const CompareJob& job, bool useApi, const QString& settingsFile);

    // The fields as the line reads them; the Execute box gives an item's command or the typed
    // text.
    ShortcutFields Fields() const;
    Schedule ChosenSchedule() const;

    // "&Command line": the arguments as a command line (QProcess::splitCommand gives them back)
    // into LinkLine.
    void LinkShowLineClick();
    // OK: the line again, the launcher written (and the timer set or removed), the dialog closed.
    void LinkOKClick();

    // The program the launcher starts (this program by default) and where timers go.
    void SetProgram(const QString& program) { m_program = program; }
    void SetUnitPlace(const UnitPlace& place) { m_unitPlace = place; }

private:
    // The line into LinkLine; the reason when an argument cannot stand in a launcher.
    QString BuildLine();
    void ShowError(const QString& text);
    void LinkFileChange();
    void LinkVmpChange();
    void BrowseFile(QLineEdit* field, const QString& title, const QString& filter,
                    const QString& suffix, bool mustExist);
    void BrowseFolder(QLineEdit* field, const QString& title, const QString& start);
    QMenu* TokenMenu(QLineEdit* field, const char* serial, const char* date, const char* dateTime);

    const ProgramSettings& m_settings;
    QString m_program;
    UnitPlace m_unitPlace;
    QLineEdit* m_linkFile = nullptr;
    QLineEdit* m_linkVmp = nullptr;
    QLineEdit* m_linkSource = nullptr;
    QLineEdit* m_linkFilter = nullptr;
    QLineEdit* m_linkTarget = nullptr;
    QLineEdit* m_linkLog = nullptr;
    QLineEdit* m_linkArchive = nullptr;
    QLineEdit* m_linkBackup = nullptr;
    QPushButton* m_linkSourceBrowse = nullptr;
    QPushButton* m_linkTargetBrowse = nullptr;
    QPushButton* m_linkLogBrowse = nullptr;
    QRadioButton* m_linkUpdate = nullptr;
    QRadioButton* m_linkSynchronize = nullptr;
    QRadioButton* m_linkMirror = nullptr;
    QRadioButton* m_linkNone = nullptr;
    QCheckBox* m_recurseSub = nullptr;
    QCheckBox* m_linkAPI = nullptr;
    QCheckBox* m_linkHidden = nullptr;
    QCheckBox* m_linkForget = nullptr;
    QCheckBox* m_linkQuit = nullptr;
    QComboBox* m_linkExecute = nullptr;
    QComboBox* m_linkSchedule = nullptr;
    QLineEdit* m_linkLine = nullptr;
    QPushButton* m_linkOK = nullptr;
};

}  // namespace velmora
