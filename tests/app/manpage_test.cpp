// The generated man page, rendered by man as a reader would see it.

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

#include "helpswitches.h"

namespace velmora {
namespace {

struct Rendering {
    int status;
    QString text;
    QString warnings;
};

Rendering RenderManPage() {
    QProcess man;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    // A locale that every system has: the page's warnings are wanted, not the locale's.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    man.setProcessEnvironment(environment);
    man.start(QStringLiteral("man"),
              {QStringLiteral("--warnings"), QStringLiteral("-l"), QStringLiteral(VELMO_MANPAGE)});
    EXPECT_TRUE(man.waitForFinished(60000)) << "man could not be run";
    return {man.exitCode(), QString::fromLocal8Bit(man.readAllStandardOutput()),
            QString::fromLocal8Bit(man.readAllStandardError())};
}

TEST(ManPage, RendersWithoutWarnings) {
    const Rendering page = RenderManPage();
    EXPECT_EQ(page.status, 0);
    EXPECT_EQ(page.warnings.toStdString(), "");
    for (const char* section :
         {"NAME", "SYNOPSIS", "OPTIONS", "EXIT STATUS", "ENVIRONMENT", "FILES", "EXAMPLES"}) {
        EXPECT_TRUE(page.text.contains(QStringLiteral("\n%1\n").arg(QLatin1String(section))))
            << section;
    }
}

TEST(ManPage, DescribesEverySwitchOfTheUsageText) {
    const QStringList switches = test::HelpSwitches();
    ASSERT_TRUE(switches.contains("/s") && switches.contains("--version")) << "no usage text";
    const QString text = RenderManPage().text;
    for (const QString& name : switches) {
        // Each switch heads its own entry: on a line of its own or before its value or text.
        const QRegularExpression entry(
            QStringLiteral("\n {7}%1( |\n)").arg(QRegularExpression::escape(name)));
        EXPECT_TRUE(entry.match(text).hasMatch()) << name.toStdString();
    }
}

}  // namespace
}  // namespace velmora
