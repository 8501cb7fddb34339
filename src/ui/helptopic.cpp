/*
 * Finds and opens the installed help pages. The index page is looked up again on each call, not
 * stored. A topic number becomes the page's URL fragment, so topic 1400 opens index.html#1400
 * through the desktop's handler for local files. ConnectHelpButton decides whether a button is
 * usable once, when it connects the button.
 */
#include "ui/helptopic.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

#include "platform/datafolders.h"

namespace velmora {

QString HelpIndexPage() {
    return FindDataFile(QStringLiteral("help"), QStringLiteral("index.html"));
}

bool HelpInstalled() {
    return !HelpIndexPage().isEmpty();
}

QStringList HelpLocations() {
    QStringList locations;
    for (const QString& folder : DataFolders(QStringLiteral("help"))) {
        // Appends the file name to each data folder in DataFolders' order, whether or not the file
        // exists there.
        locations.append(folder + QStringLiteral("/index.html"));
    }
    return locations;
}

bool ShowHelpSection(const QString& section) {
    const QString index = HelpIndexPage();
    if (index.isEmpty()) {
        return false;
    }
    QUrl page = QUrl::fromLocalFile(index);
    // An empty section leaves the URL without a fragment, so the page opens at its top.
    if (!section.isEmpty()) {
        page.setFragment(section);
    }
    return QDesktopServices::openUrl(page);
}

QString HelpNotOpenedText() {
    return QStringLiteral("The desktop could not open the help pages in a browser:\n") +
           HelpIndexPage();
}

bool ShowHelpTopic(int topic) {
    return ShowHelpSection(QString::number(topic));
}

void ConnectHelpButton(QAbstractButton& button, int topic) {
    // Checked only at connection time: pages installed later leave this button disabled.
    if (!HelpInstalled()) {
        button.setEnabled(false);
        button.setToolTip(QStringLiteral("Help is not installed"));
        return;
    }
    // The button is the context object, so the connection ends with the button and the captured
    // reference is not used after it is gone.
    QObject::connect(&button, &QAbstractButton::clicked, &button, [&button, topic] {
        if (!ShowHelpTopic(topic)) {
            // No browser answered (xdg-open missing, say): the user hears why nothing opened.
            QMessageBox::critical(button.window(), QStringLiteral("Velmora error"),
                                  HelpNotOpenedText());
        }
    });
}

}  // namespace velmora
