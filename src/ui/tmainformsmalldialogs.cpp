// The main window's history clean-up (Options menu) and about box (Help menu).

#include "settings/historylists.h"
#include "ui/commandsurfaces.h"
#include "ui/tclearform.h"
#include "ui/tmainform.h"
#include "ui/tmyaboutbox.h"

namespace velmora {

void TMainForm::ClearMenuClick() {
    // What was typed into the boxes stays unless its history is cleaned up.
    JobFromWidgets();
    if (m_clearForm == nullptr) {
        m_clearForm = new TClearForm(this);
    }
    const HistoryLists before = HistoryListsOf(m_model);
    m_clearForm->Load(before);
    if (m_clearForm->exec() != QDialog::Accepted) {
        return;
    }
    ApplyHistoryLists(m_model, before, m_clearForm->Rows());
    WidgetsFromJob();
    ChangeCombo();
    // The File menu shows the recent files as they are now.
    MenuOpening(m_surfaces->Menu(QStringLiteral("FileMenu")));
}

void TMainForm::HelpAbout() {
    if (m_aboutBox == nullptr) {
        m_aboutBox = new TMyAboutBox(this);
    }
    m_aboutBox->exec();
}

}  // namespace velmora
