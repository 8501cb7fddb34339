// The main window's Options/Configure command: the options dialog, made at its first opening
// and kept for the run.

#include <QCoreApplication>
#include <QTableView>

#include "ui/tmainform.h"
#include "ui/toptionsdlg.h"
#include "ui/visualstyles.h"

namespace velmora {

void TMainForm::ConfigureClick() {
    if (Busy()) {
        return;
    }
    if (m_optionsDlg == nullptr) {
        m_optionsDlg = new TOptionsDlg(this);
        m_optionsDlg->SetStyles(StyleNames());
        // The style and the animations change at once, whatever button closes the dialog.
        connect(m_optionsDlg, &TOptionsDlg::StyleChosen, this, [this](const QString& name) {
            if (ApplyStyleSetting(name)) {
                m_settings.Style = name;
            }
        });
        connect(m_optionsDlg, &TOptionsDlg::AnimationsChanged, this, [this](bool on) {
            m_settings.UseAVI = on;
            m_interaction.SetAnimations(on);
        });
    }
    m_optionsDlg->Load(m_settings, ActiveStyleName());
    if (m_optionsDlg->exec() != QDialog::Accepted) {
        return;
    }
    m_optionsDlg->Store(m_settings);
    for (const QString& failure :
         m_optionsDlg->StoreContextMenuEntries(QCoreApplication::applicationFilePath())) {
        m_interaction.ShowMessage(ErrorBox(QStringLiteral("Velmora"), failure));
    }
    // Coloured rows were decided at start: when they are on, the new colours show at once.
    if (m_mainList->itemDelegate() != m_plainDelegate) {
        m_mainList->viewport()->update();
    }
    m_mainList->setShowGrid(m_settings.ShowGrid);
}

}  // namespace velmora
