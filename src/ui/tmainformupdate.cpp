// The main window's update check: Help > Check for updates, and the automatic check at start-up.

#include "ui/aboutbuild.h"
#include "ui/busycursor.h"
#include "ui/tmainform.h"
#include "ui/tupdateform.h"
#include "updater/checkperiod.h"
#include "updater/updatecheck.h"

namespace velmora {

namespace {

// Builds a message with a single OK button. The notice flag is set for every icon except Error.
Message Box(const QString& caption, const QString& text, MessageIcon icon) {
    Message box;
    box.caption = caption;
    box.text = text;
    box.icon = icon;
    box.buttons = ButtonOk;
    box.notice = icon != MessageIcon::Error;
    return box;
}

}  // namespace

// The checker is created on first use and kept. Its Evaluated signal is connected only here, at
// creation, so later calls just start another check in the given mode and the answer comes back
// through UpdateEvaluated.
void TMainForm::StartUpdateCheck(int mode) {
    if (m_updateCheck == nullptr) {
        m_updateCheck = new UpdateCheck(m_settings, BuiltVersion(), this);
        connect(m_updateCheck, &UpdateCheck::Evaluated, this,
                [this](const UpdateCheckResult& result) { UpdateEvaluated(result); });
    }
    m_updateCheck->CheckForUpdate(mode);
}

// The busy cursor lives in m_updateBusy until UpdateEvaluated resets it for a manual result. A
// second click replaces the pointer and drops the earlier cursor object.
void TMainForm::UpdateMenuClick() {
    // The window stays responsive while the server answers; the cursor says it is waiting.
    m_updateBusy = std::make_shared<BusyCursor>();
    StartUpdateCheck(kManualCheck);
}

// A newer version always opens the update form, and a missing address always reports itself. The
// up-to-date and failed outcomes show a message only for a manual check.
void TMainForm::UpdateEvaluated(const UpdateCheckResult& result) {
    if (result.manual) {
        m_updateBusy.reset();
    }
    switch (result.outcome) {
        case UpdateOutcome::Newer:
            if (m_updateForm == nullptr) {
                m_updateForm = new TUpdateForm(this, BuiltContacts().Homepage);
            }
            // The form gets the server's description and a line comparing this build's version
            // with the last version the server lists.
            m_updateForm->Fill(result.description,
                               VersionsLine(m_updateCheck->OwnVersion(), result.description.Last));
            m_updateForm->exec();
            return;
        case UpdateOutcome::UpToDate:
            if (result.manual) {
                m_interaction.ShowMessage(
                    Box(QStringLiteral("Velmora"),
                        QStringLiteral("Currently there is no available update"),
                        MessageIcon::Information));
            }
            return;
        case UpdateOutcome::NoAddress:
            m_interaction.ShowMessage(Box(
                QStringLiteral("Velmora"),
                QStringLiteral(
                    "No update address is set, so Velmora does not look for updates.\nTo turn the "
                    "check on, close Velmora and set the address of VelmoUpdates.txt as "
                    "UpdateURL=https://... in the [Config] section of velmo.ini (beside the "
                    "program, or in ~/.config/Tessaline)."),
                MessageIcon::Information));
            return;
        case UpdateOutcome::Failed:
            // An automatic check that fails says nothing; it tries again at its next time.
            if (result.manual) {
                m_interaction.ShowMessage(
                    Box(QStringLiteral("Velmora error"),
                        QStringLiteral("Could not check for updates at %1:\n%2")
                            .arg(result.address, result.reason),
                        MessageIcon::Error));
            }
            return;
    }
}

}  // namespace velmora
