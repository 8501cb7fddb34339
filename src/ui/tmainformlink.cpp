// The main window's File > Create shortcut...: the shortcut builder on the window's job.

#include "ui/tlinkform.h"
#include "ui/tmainform.h"

namespace velmora {

void TMainForm::FileCreateShortcutClick() {
    JobFromWidgets();
    if (m_linkForm == nullptr) {
        m_linkForm = new TLinkForm(m_settings, this);
    }
    m_linkForm->Open(m_model.Job, m_settings.UseAPI, m_model.CurrentSettingsFile);
}

}  // namespace velmora
