// The Help menu's pages: the table of contents (F1 and the tool button) and the index of terms.

#include "ui/helptopic.h"
#include "ui/helptopics.h"
#include "ui/tmainform.h"

namespace velmora {

void TMainForm::HelpContents() {
    OpenHelpPages({});
}

void TMainForm::HelpSearch() {
    OpenHelpPages(QString::fromLatin1(HelpIndexSection));
}

void TMainForm::OpenHelpPages(const QString& section) {
    if (!HelpInstalled()) {
        // Naming the places searched tells the user where to put the pages.
        m_interaction.ShowMessage(
            ErrorBox(QStringLiteral("Velmora error"),
                     QStringLiteral("Help is not installed.\nVelmora looked for\n") +
                         HelpLocations().join(u'\n')));
        return;
    }
    if (!ShowHelpSection(section)) {
        m_interaction.ShowMessage(ErrorBox(QStringLiteral("Velmora error"), HelpNotOpenedText()));
    }
}

}  // namespace velmora
