// The main window's filter and multiple-pairs dialogs: they edit the texts of the job boxes.

#include "ui/jobpanel.h"
#include "ui/tfilterselect.h"
#include "ui/tmainform.h"
#include "ui/tmultiple.h"

namespace velmora {

// Creates both dialogs and connects the job panel's buttons. It must run before either Browse
// handler, since they use the dialogs without a null check.
void TMainForm::BuildPairDialogs() {
    m_filterSelect = new TFilterSelect(this);
    m_multiple = new TMultiple(m_settings, this);
    connect(m_jobPanel, &JobPanel::FilterClicked, this, &TMainForm::BrowseFilterClick);
    connect(m_jobPanel, &JobPanel::MultipleClicked, this, &TMainForm::BrowseSourceAClick);
}

void TMainForm::BrowseFilterClick() {
    QString filter = m_jobPanel->FilterText();
    // The dialog edits a copy, and the box changes only when Edit returns true.
    if (m_filterSelect->Edit(filter)) {
        m_jobPanel->SetFilterText(filter);
    }
}

void TMainForm::BrowseSourceAClick(Side openedFrom) {
    QString source = m_jobPanel->SourceText();
    QString target = m_jobPanel->TargetText();
    // Both root texts are written back together, and only when Edit returns true; the side the
    // dialog was opened from is passed on to it.
    if (m_multiple->Edit(source, target, openedFrom)) {
        m_jobPanel->SetRootTexts(source, target);
    }
}

}  // namespace velmora
