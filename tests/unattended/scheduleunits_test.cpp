/*
 * Checks the systemd user units that schedule a launcher. Unit names are escaped as systemd
 * escapes them and made unique with a hash of the launcher's path. ExecStart words are quoted by
 * systemd's rules. ApplySchedule writes a service and a timer into the given unit folder and then
 * calls systemctl. A fake systemctl script records each call, so the tests check both the unit
 * files and the exact order of the commands; a failing script checks how errors are reported. When
 * systemd-analyze is installed, it also verifies the written units.
 */
#include "unattended/scheduleunits.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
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
    // Bytes outside plain letters and digits become \xNN of their UTF-8 encoding, '/' becomes '-',
    // and a leading '-' or '.' is escaped; ä, for example, gives two bytes, c3 and a4.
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
}

// The first 8 hex digits of the SHA-1 of the path's bytes.
QString HashOf(const QString& path) {
    // Builds the same hash the unit names carry, so the expected names can be written out.
    return QString::fromLatin1(
        QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
}

TEST(ScheduleUnits, UnitsAreNamedAfterTheLauncherAndItsPath) {
    const QString path = "/home/me/Desktop/Night backup.desktop";
    EXPECT_EQ(TimerName(path), "velmora-Night\\x20backup-" + HashOf(path) + ".timer");
    EXPECT_EQ(ServiceName(path), "velmora-Night\\x20backup-" + HashOf(path) + ".service");
    // The same file name in two folders gives two timer names, because the hash covers the whole
    // path.
    EXPECT_NE(TimerName("/home/me/Desktop/job.desktop"), TimerName("/home/me/jobs/job.desktop"));
    // A 300-letter name makes the unit name too long, which is signalled by an empty string.
    EXPECT_EQ(TimerName("/d/" + QString(300, u'a') + ".desktop"), "");
}

TEST(ScheduleUnits, ExecStartQuotesEveryWordBySystemdsRules) {
    // Every word is double-quoted; % and $ are doubled so that systemd does not expand them,
    // quotes and backslashes get a backslash, and a tab is written as \t.
    EXPECT_EQ(SystemdExecLine("/usr/bin/velmo", {"/s", "/a b", "100%", "$HOME", "q\"\\", "x\ty"}),
              R"("/usr/bin/velmo" "/s" "/a b" "100%%" "$$HOME" "q\"\\" "x\ty")");
}

// A temporary XDG_CONFIG_HOME and a systemctl that only writes down what it was asked.
class Units : public ::testing::Test {
protected:
    void SetUp() override {
        tree.Dir("config");
        // The fake systemctl appends its arguments, one line per call, to "calls" in its own
        // folder.
        tree.File("bin/systemctl", "#!/bin/sh\necho \"$@\" >> \"$(dirname \"$0\")/calls\"\n")
            .Chmod("bin/systemctl", 0755);
        // Exits 1 with a bus error on stderr, to check that the stderr text becomes the reason.
        tree.File("bin/failing", "#!/bin/sh\necho 'Failed to connect to bus' >&2\nexit 1\n")
            .Chmod("bin/failing", 0755);
        // The unit folder under the temporary config folder, and the fake systemctl.
        place = {Q("config/systemd/user"), Q("bin/systemctl")};
    }
    QString Q(const std::string& relative) { return QString::fromStdString(tree.Path(relative)); }
    std::string Unit(const std::string& name) {
        return test::ReadFile(tree.Path("config/systemd/user/" + name));
    }
    test::TempTree tree;
    UnitPlace place;
    std::string UnitOf(const QString& launcher, const QString& suffix) {
        return Unit(
            (suffix == ".timer" ? TimerName(launcher) : ServiceName(launcher)).toStdString());
    }
    const QString program = "/usr/bin/env";
    // "/mnt/100%" exercises % doubling; /q and /h are already present, so the service adds
    // neither.
    const QStringList arguments = {"/s", "/data/My Files", "/t", "/mnt/100%", "/u", "/q", "/h"};
    const QString launcher = "/home/me/Desktop/Night backup.desktop";
    const QString job = "/home/me/Desktop/job.desktop";
};

TEST_F(Units, AScheduleWritesServiceAndTimerAndEnablesTheTimer) {
    ASSERT_EQ(ApplySchedule(place, launcher, Schedule::Weekly, program, arguments), "");
    const std::string service = UnitOf(launcher, ".service");
    const std::string timer = UnitOf(launcher, ".timer");
    EXPECT_NE(service.find("\nExecStart=\"/usr/bin/env\" \"/s\" \"/data/My Files\" \"/t\" "
                           "\"/mnt/100%%\" \"/u\" \"/q\" \"/h\"\n"),
              std::string::npos)
        << service;
    EXPECT_NE(timer.find("\nOnCalendar=weekly\nPersistent=true\n"), std::string::npos) << timer;
    EXPECT_NE(timer.find("\nWantedBy=timers.target\n"), std::string::npos);
    EXPECT_NE(timer.find("\nUnit=" + ServiceName(launcher).toStdString() + "\n"),
              std::string::npos);
    EXPECT_NE(timer.find("\nDescription=Velmora shortcut \"Night backup\"\n"), std::string::npos);
    // daemon-reload comes before enable --now, so systemd reads the new units before the timer is
    // started.
    EXPECT_EQ(test::ReadFile(tree.Path("bin/calls")), "--user daemon-reload\n--user enable --now " +
                                                          TimerName(launcher).toStdString() + "\n");

    const QString analyze = QStandardPaths::findExecutable("systemd-analyze");
    if (analyze.isEmpty()) {
        GTEST_SKIP() << "systemd-analyze is not installed: the units were not verified";
    }
    QProcess verify;
    verify.setProcessChannelMode(QProcess::MergedChannels);
    verify.start(analyze, {"verify", Q("config/systemd/user/") + ServiceName(launcher),
                           Q("config/systemd/user/") + TimerName(launcher)});
    // Waits up to 60 seconds for the verification before failing.
    ASSERT_TRUE(verify.waitForFinished(60000));
    const QString said = QString::fromLocal8Bit(verify.readAll());
    EXPECT_EQ(verify.exitCode(), 0) << said.toStdString();
}

TEST_F(Units, NoScheduleStopsAndRemovesTheUnitsOfThatLauncher) {
    ASSERT_EQ(ApplySchedule(place, job, Schedule::Daily, program, arguments), "");
    // Another velmora timer has to survive removal, which shows that removal matches by launcher,
    // not by prefix.
    tree.File("config/systemd/user/velmora-other.timer", "kept");
    // Empties the call log so that only the removal's calls are checked.
    tree.File("bin/calls", "");
    ASSERT_EQ(ApplySchedule(place, job, Schedule::None, program, arguments), "");
    EXPECT_EQ(test::CountEntries(tree.Path("config/systemd/user")), 1);
    // Removal runs in the reverse order: the timer is disabled and stopped, then systemd reloads.
    EXPECT_EQ(test::ReadFile(tree.Path("bin/calls")),
              "--user disable --now " + TimerName(job).toStdString() + "\n--user daemon-reload\n");
    // Nothing of that launcher: systemctl is not asked at all.
    tree.File("bin/calls", "");
    ASSERT_EQ(ApplySchedule(place, job, Schedule::None, program, arguments), "");
    EXPECT_EQ(test::ReadFile(tree.Path("bin/calls")), "");
    // A name too long for a unit: nothing to remove, and no timer to make.
    const QString longName(300, u'a');
    const QString longLauncher = "/d/" + longName + ".desktop";
    // Removing succeeds because nothing can exist under a name that long, but creating a timer
    // under it fails with a message.
    EXPECT_EQ(ApplySchedule(place, longLauncher, Schedule::None, program, arguments), "");
    EXPECT_EQ(ApplySchedule(place, longLauncher, Schedule::Daily, program, arguments),
              "The name \"" + longName + "\" is too long for a timer");
}

TEST_F(Units, LaunchersOfOneNameInTwoFoldersKeepTheirOwnTimers) {
    const QString other = "/home/me/jobs/job.desktop";
    ASSERT_EQ(ApplySchedule(place, job, Schedule::Daily, program, arguments), "");
    ASSERT_EQ(ApplySchedule(place, other, Schedule::Weekly, program, arguments), "");
    EXPECT_NE(UnitOf(job, ".timer").find("OnCalendar=daily"), std::string::npos);
    EXPECT_NE(UnitOf(other, ".timer").find("OnCalendar=weekly"), std::string::npos);
    ASSERT_EQ(ApplySchedule(place, job, Schedule::None, program, arguments), "");
    // Only the other launcher's service and timer remain.
    EXPECT_EQ(test::CountEntries(tree.Path("config/systemd/user")), 2);
    EXPECT_NE(UnitOf(other, ".timer").find("OnCalendar=weekly"), std::string::npos);
    EXPECT_NE(UnitOf(other, ".service").find("ExecStart="), std::string::npos);
}

// A timer's run has no one to close the window: the service ends it by itself.
TEST(ScheduleUnits, TheServiceRunsQuitAndHiddenWhereTheArgumentsLackThem) {
    struct Case {
        QStringList arguments;
        QString execStart;
    };
    const Case cases[] = {
        {{"/s", "/a", "/t", "/b", "/u"}, R"("/v" "/s" "/a" "/t" "/b" "/u" "/q" "/h")"},
        {{"/s", "/a", "/t", "/b", "/q", "/h"}, R"("/v" "/s" "/a" "/t" "/b" "/q" "/h")"},
        {{"/s", "/a", "/H", "/t", "/b"}, R"("/v" "/s" "/a" "/H" "/t" "/b" "/q")"},
        // A value that looks like a switch is still a value.
        {{"/x", "/q", "/e", "/h"}, R"("/v" "/x" "/q" "/e" "/h" "/q" "/h")"},
    };
    for (const Case& c : cases) {
        // ServiceContent builds the unit text without writing any file.
        const QString service = ServiceContent("/d/job.desktop", "/v", c.arguments);
        EXPECT_TRUE(service.contains("\nExecStart=" + c.execStart + "\n")) << service.toStdString();
    }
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
        // The message names the timer file's path, then gives the reason on the next line.
        EXPECT_EQ(ApplySchedule(place, job, Schedule::Hourly, program, arguments),
                  "Couldn't start the timer " + Q("config/systemd/user/") + TimerName(job) + "\n" +
                      c.reason);
        // The unit files stay in place even though systemctl failed.
        EXPECT_NE(UnitOf(job, ".timer").find("OnCalendar=hourly"), std::string::npos);
        EXPECT_NE(UnitOf(job, ".service").find("ExecStart="), std::string::npos);
    }
}

}  // namespace
}  // namespace velmora
