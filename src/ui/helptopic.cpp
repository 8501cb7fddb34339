#include "ui/helptopic.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QUrl>

#include "platform/datafolders.h"

namespace velmora {

namespace {

QString HelpIndex() {
    return FindDataFile(QStringLiteral("help"), QStringLiteral("index.html"));
}

}  // namespace

bool HelpInstalled() {
    return !HelpIndex().isEmpty();
}

bool ShowHelpTopic(int topic) {
    const QString index = HelpIndex();
    if (index.isEmpty()) {
        return false;
    }
    QUrl page = QUrl::fromLocalFile(index);
    page.setFragment(QString::number(topic));
    return QDesktopServices::openUrl(page);
}

void ConnectHelpButton(QAbstractButton& button, int topic) {
    if (!HelpInstalled()) {
        button.setEnabled(false);
        button.setToolTip(QStringLiteral("Help is not installed"));
        return;
    }
    QObject::connect(&button, &QAbstractButton::clicked, &button,
                     [topic] { ShowHelpTopic(topic); });
}

}  // namespace velmora
