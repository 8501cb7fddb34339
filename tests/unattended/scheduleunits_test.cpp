#include "unattended/scheduleunits.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#include "temptree.h"

namespace velmora {
namespace {

TEST(ScheduleUnits, NamesAreEscapedAsSystemdEscapes) {
    struct Case {
        QString name;
        QString escaped;
    };
    const Case cases[] = {
        {"Night backup", "Night\\x20backup"},
        {"a/b", "a-b"},
        {"-x", "\\x2dx"},
        {".hidden.v2", "\\x2ehidden.v2"},
        {"ä;$(rm)", "\\xc3\\xa4\\x3b\\x24\\x28rm\\x29"},
        {"back\\slash", "back\\x5cslash"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UnitNameEscape(c.name), c.escaped) << c.name.toStdString();
    }
    EXPECT_EQ(TimerName("Night backup"), "velmora-Night\\x20backup.timer");
    EXPECT_EQ(ServiceName("a/b"), "velmora-a-b.service");
    EXPECT_EQ(TimerName(QString(300, u'a')), "");
}

TEST(ScheduleUnits, ExecStartQuotesEveryWordBySystemdsRules) {
    EXPECT_EQ(SystemdExecLine("/usr/bin/velmo", {"/s", "/a b", "100%", "$HOME", "q\"\\", "x\ty"}),
              R"("/usr/bin/velmo" "/s" "/a b" "100%%" "$$HOME" "q\"\\" "x\ty")");
}

// A temporary XDG_CONFIG_HOME and a systemctl that only writes down what it was asked.
class Units : public ::testing::Test {
protected:
    void SetUp() override {
        tree.Dir("config");
        tree.File("bin/systemctl", "#!/bin/sh\necho \"$@\" >> \"$(dirname \"$0\")/calls\"\n")
            .Chmod("bin/systemctl", 0755);
        tree.File("bin/failing", "#!/bin/sh\necho 'Failed to connect to bus' >&2\nexit 1\n")
            .Chmod("bin/failing", 0755);
        place = {Q("config/systemd/user"), Q("bin/systemctl")};
    }
    QString Q(const std::string& relative) { return QString::fromStdString(tree.Path(relative)); }
    std::string Unit(const std::string& name) {
        return test::ReadFile(tree.Path("config/systemd/user/" + name));
    }
    test::TempTree tree;
    UnitPlace place;
    const QString program = "/usr/bin/env";
    const QStringList arguments = {"/s", "/data/My Files", "/t", "/mnt/100%", "/u", "/q", "/h"};
};

TEST_F(Units, AScheduleWritesServiceAndTimerAndEnablesTheTimer) {
    ASSERT_EQ(ApplySchedule(place, "Night backup", Schedule::Weekly, program, arguments), "");
    const std::string service = Unit("velmora-Night\\x20backup.service");
    const std::string timer = Unit("velmora-Night\\x20backup.timer");
    EXPECT_NE(service.find("\nExecStart=\"/usr/bin/env\" \"/s\" \"/data/My Files\" \"/t\" "
                           "\"/mnt/100%%\" \"/u\" \"/q\" \"/h\"\n"),
              std::string::npos)
        << service;
    EXPECT_NE(timer.find("\nOnCalendar=weekly\nPersistent=true\n"), std::string::npos) << timer;
    EXPECT_NE(timer.find("\nWantedBy=timers.target\n"), std::string::npos);
    EXPECT_EQ(test::ReadFile(tree.Path("bin/calls")),
              "--user daemon-reload\n--user enable --now velmora-Night\\x20backup.timer\n");

    const QString analyze = QStandardPaths::findExecutable("systemd-analyze");
    if (analyze.isEmpty()) {
        GTEST_SKIP() << "systemd-analyze is not installed: the units were not verified";
    }
    QProcess verify;
    verify.setProcessChannelMode(QProcess::MergedChannels);
    verify.start(analyze, {"verify", Q("config/systemd/user/velmora-Night\\x20backup.service"),
                           Q("config/systemd/user/velmora-Night\\x20backup.timer")});
    ASSERT_TRUE(verify.waitForFinished(60000));
    const QString said = QString::fromLocal8Bit(verify.readAll());
    EXPECT_EQ(verify.exitCode(), 0) << said.toStdString();
}

TEST_F(Units, NoScheduleStopsAndRemovesTheUnitsOfThatName) {
    ASSERT_EQ(ApplySchedule(place, "job", Schedule::Daily, program, arguments), "");
    tree.File("config/systemd/user/velmora-other.timer", "kept");
    tree.File("bin/calls", "");
    ASSERT_EQ(ApplySchedule(place, "job", Schedule::None, program, arguments), "");
    EXPECT_EQ(test::CountEntries(tree.Path("config/systemd/user")), 1);
    EXPECT_EQ(test::ReadFile(tree.Path("bin/calls")),
              "--user disable --now velmora-job.timer\n--user daemon-reload\n");
    // Nothing of that name: systemctl is not asked at all.
    tree.File("bin/calls", "");
    ASSERT_EQ(ApplySchedule(place, "job", Schedule::None, program, arguments), "");
    EXPECT_EQ(test::ReadFile(tree.Path("bin/calls")), "");
    // A name too long for a unit: nothing to remove, and no timer to make.
    const QString longName(300, u'a');
    EXPECT_EQ(ApplySchedule(place, longName, Schedule::None, program, arguments), "");
    EXPECT_EQ(ApplySchedule(place, longName, Schedule::Daily, program, arguments),
              "The name \"" + longName + "\" is too long for a timer");
}

TEST_F(Units, AMissingOrFailingSystemctlIsReportedAndTheFilesStay) {
    struct Case {
        QString systemctl;
        QString reason;
    };
    const Case cases[] = {
        {"", "systemctl was not found"},
        {Q("bin/failing"), "systemctl daemon-reload: Failed to connect to bus"},
    };
    for (const Case& c : cases) {
        place.systemctl = c.systemctl;
        EXPECT_EQ(ApplySchedule(place, "job", Schedule::Hourly, program, arguments),
                  "Couldn't start the timer " + Q("config/systemd/user/velmora-job.timer") + "\n" +
                      c.reason);
        EXPECT_NE(Unit("velmora-job.timer").find("OnCalendar=hourly"), std::string::npos);
        EXPECT_NE(Unit("velmora-job.service").find("ExecStart="), std::string::npos);
    }
}

}  // namespace
}  // namespace velmora
