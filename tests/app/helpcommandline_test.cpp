// The help pages beside the built program explain every switch that the program itself lists.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include "helppage.h"

namespace velmora {
namespace {

// The switches of `velmo --help`: each line that starts with blanks and a switch names one.
QStringList SwitchesVelmoPrints() {
    QProcess velmo;
    velmo.start(QStringLiteral(VELMO_PATH), {QStringLiteral("--help")});
    EXPECT_TRUE(velmo.waitForFinished(60000));
    EXPECT_EQ(velmo.exitCode(), 0);
    const QString usage = QString::fromLocal8Bit(velmo.readAllStandardOutput());
    const QRegularExpression line(QStringLiteral("^\\s+(/[a-z]|--[a-z-]+)\\b"),
                                  QRegularExpression::MultilineOption);
    QStringList switches;
    for (const QRegularExpressionMatch& match : line.globalMatch(usage)) {
        switches.append(match.captured(1));
    }
    return switches;
}

TEST(HelpPages, TheCommandLineSectionBesideTheProgramExplainsEverySwitchItPrints) {
    const QStringList switches = SwitchesVelmoPrints();
    ASSERT_FALSE(switches.isEmpty());
    const test::HelpPage page = test::HelpPage::Read(
        QFileInfo(QStringLiteral(VELMO_PATH)).absolutePath() + QStringLiteral("/help/index.html"));
    const QString section = page.SectionHtml(QStringLiteral("command-line"));
    ASSERT_FALSE(section.isEmpty()) << "no command-line section in the pages beside velmo";
    for (const QString& name : switches) {
        EXPECT_TRUE(section.contains(QStringLiteral("<code>%1</code>").arg(name)))
            << name.toStdString();
    }
}

}  // namespace
}  // namespace velmora
