// The help pages beside the built program explain every switch that the program itself lists.

#include <gtest/gtest.h>

#include <QFileInfo>

#include "helppage.h"
#include "helpswitches.h"

namespace velmora {
namespace {

TEST(HelpPages, TheCommandLineSectionBesideTheProgramExplainsEverySwitchItPrints) {
    const QStringList switches = test::HelpSwitches();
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
