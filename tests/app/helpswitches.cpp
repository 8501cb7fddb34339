#include "helpswitches.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

namespace velmora::test {

QStringList HelpSwitches() {
    QProcess velmo;
    velmo.start(QStringLiteral(VELMO_PATH), {QStringLiteral("--help")});
    EXPECT_TRUE(velmo.waitForFinished(60000));
    EXPECT_EQ(velmo.exitCode(), 0);
    static const QRegularExpression switchLine(QStringLiteral("^  ([/-]\\S+)"),
                                               QRegularExpression::MultilineOption);
    QStringList switches;
    const QString usage = QString::fromLocal8Bit(velmo.readAllStandardOutput());
    for (const QRegularExpressionMatch& match : switchLine.globalMatch(usage)) {
        switches.append(match.captured(1));
    }
    return switches;
}

}  // namespace velmora::test
