// The shortcut builder: opened from the window, its enabling rules, token items, the line it
// shows and the launcher it writes.

#include "ui/tlinkform.h"
#include "modaldialog.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include "desktopentryparser.h"
#include "temptree.h"
#include "unattended/pathsafeformat.h"
#include "unattended/scheduleunits.h"
#include "windowfixture.h"

namespace velmora {
namespace {

// Finds a child of type T by name and records a failure naming it when it is missing, but still
// returns null, so a caller that goes on dereferencing it crashes after the failure has been
// reported.
template <typename T = QLineEdit>
T* Field(QWidget& form, const char* name) {
    T* found = form.findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// A builder whose timers would go to a folder of the test, never to the user's own.
struct Builder {
    // Fixes the program path so that the expected Exec lines are predictable, and points the unit
    // place at "units" inside the temporary tree.
    Builder() : form(settings, nullptr) {
        form.SetProgram("/usr/bin/velmo");
        form.SetUnitPlace({QString::fromStdString(tree.Path("units")), QString()});
    }
    // Turns a path relative to the temporary tree into a QString for the form's fields.
    QString Q(const std::string& relative) { return QString::fromStdString(tree.Path(relative)); }
    test::TempTree tree;
    ProgramSettings settings;
    // Declared after settings because members are built in the order they are declared, and form's
    // constructor takes settings, which must already exist.
    TLinkForm form;
};

// Reads the next message box that opens and closes it.
void ReadNextBox(QString* title, QString* text, int attempts = 100) {
    // Polls every 50 ms for a modal message box, up to attempts times (100 by default, so about
    // five seconds). It must be set up before the call that opens the box, because that call
    // blocks in the box's own event loop, which is where the timer then fires. The pointers are
    // captured by value, so the caller's strings must outlive the polling.
    QTimer::singleShot(50, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            if (attempts > 1) {
                ReadNextBox(title, text, attempts - 1);
            }
            return;
        }
        *title = box->windowTitle();
        *text = box->text();
        // Accepting closes the box, so the blocked call returns and the test continues.
        box->accept();
    });
}

// Opens the builder twice from the window's menu and cancels each time. The first opening sees
// UseAPI on and types into the archive, quit and line fields. The second opening sees UseAPI off
// and finds the archive and quit values kept, while the hand-edited line is empty again. openings
// equal to 2 proves that both callbacks ran.
TEST(TLinkForm, OpeningTakesTheWindowsJobAndKeepsTheOtherFields) {
    Window window;
    window.TypeJob();
    window.form.findChild<QComboBox*>("Filter")->setEditText("*.txt");
    window.settings.UseAPI = true;
    window.model.CurrentSettingsFile = "/jobs/night.vmp";
    int openings = 0;
    const auto inspect = [&](bool again) {
        // again is captured by value because the callback runs later, during Trigger, after
        // inspect has returned and its parameter is gone.
        WhenModal("TLinkForm", [&, again](QDialog& opened) {
            QDialog* dialog = &opened;
            ++openings;
            EXPECT_EQ(dialog->objectName(), "TLinkForm");
            EXPECT_EQ(dialog->windowTitle(), "Create shortcut");
            EXPECT_EQ(Field(*dialog, "LinkSource")->text(),
                      QString::fromStdString(window.tree.Path("src")));
            EXPECT_EQ(Field(*dialog, "LinkTarget")->text(),
                      QString::fromStdString(window.tree.Path("tgt")));
            EXPECT_EQ(Field(*dialog, "LinkFilter")->text(), "*.txt");
            EXPECT_EQ(Field(*dialog, "LinkVmp")->text(), "/jobs/night.vmp");
            EXPECT_EQ(Field<QCheckBox>(*dialog, "LinkAPI")->isChecked(), !again);
            EXPECT_TRUE(Field<QCheckBox>(*dialog, "RecurseSub")->isChecked());
            EXPECT_EQ(Field(*dialog, "LinkLine")->text(), "");
            auto* help = Field<QPushButton>(*dialog, "LinkHelp");
            EXPECT_FALSE(help->isEnabled());
            EXPECT_EQ(help->toolTip(), "Help is not installed");
            if (again) {
                EXPECT_EQ(Field(*dialog, "LinkArchive")->text(), "/arc");
                EXPECT_TRUE(Field<QCheckBox>(*dialog, "LinkQuit")->isChecked());
            } else {
                Field(*dialog, "LinkArchive")->setText("/arc");
                Field<QCheckBox>(*dialog, "LinkQuit")->setChecked(true);
                Field(*dialog, "LinkLine")->setText("edited by hand");
            }
            Field<QPushButton>(*dialog, "LinkCancel")->click();
        });
    };
    inspect(false);
    window.Trigger("FileCreateShortcut");
    window.settings.UseAPI = false;
    window.model.CurrentSettingsFile = "/jobs/night.vmp";
    inspect(true);
    window.Trigger("FileCreateShortcut");
    EXPECT_EQ(openings, 2);
}

// OK is enabled only while LinkFile holds text. While a settings file is named, the fields it
// supplies are disabled and the others stay enabled. The loop then empties vmp to check that every
// field is enabled again.
TEST(TLinkForm, OkNeedsANameAndASettingsFileLocksTheFieldsItSupplies) {
    Builder b;
    auto* ok = Field<QPushButton>(b.form, "LinkOK");
    EXPECT_FALSE(ok->isEnabled());
    Field(b.form, "LinkFile")->setText("x");
    EXPECT_TRUE(ok->isEnabled());
    Field(b.form, "LinkFile")->clear();
    EXPECT_FALSE(ok->isEnabled());

    const char* locked[] = {"LinkSource",       "LinkTarget",       "LinkLog",
                            "LinkSourceBrowse", "LinkTargetBrowse", "LinkLogBrowse",
                            "LinkFilter",       "LinkAPI",          "RecurseSub"};
    const char* open[] = {"LinkArchive", "LinkBackup", "LinkExecute", "LinkFile"};
    for (const QString vmp : {"/jobs/a.vmp", ""}) {
        Field(b.form, "LinkVmp")->setText(vmp);
        for (const char* name : locked) {
            EXPECT_EQ(Field<QWidget>(b.form, name)->isEnabled(), vmp.isEmpty()) << name;
        }
        for (const char* name : open) {
            EXPECT_TRUE(Field<QWidget>(b.form, name)->isEnabled()) << name;
        }
    }
}

// The menu offers three items, and each trigger appends a token wrapped in bars to the field's
// current text. For example, "/arc/" plus two serial items gives "/arc/|1||1|". The backup field's
// actions have other object names but append the same tokens.
TEST(TLinkForm, TokenItemsAppendSerialNumbersAndDates) {
    Builder b;
    QStringList captions;
    for (QAction* action : Field<QToolButton>(b.form, "LinkArchiveTokens")->menu()->actions()) {
        captions << action->text();
    }
    EXPECT_EQ(captions, QStringList({"(Serial number)", "(Date)", "(Date and time)"}));
    const QString date = PathSafeDateFormat();
    const QString dateTime = date + " " + PathSafeTimeFormat();
    struct Case {
        const char* field;
        QStringList items;
        QString text;
    };
    const Case cases[] = {
        {"LinkArchive", {"FormatSerial", "FormatSerial"}, "/arc/|1||1|"},
        {"LinkArchive", {"FormatDate", "FormatDateTime"}, "/arc/|" + date + "||" + dateTime + "|"},
        {"LinkBackup", {"MenuItem1", "Date1"}, "/arc/|1||" + date + "|"},
        {"LinkBackup", {"Dateandtime1"}, "/arc/|" + dateTime + "|"},
    };
    for (const Case& c : cases) {
        // Reset for each case, because the tokens accumulate rather than replace.
        Field(b.form, c.field)->setText("/arc/");
        for (const QString& item : c.items) {
            QAction* action = b.form.findChild<QAction*>(item);
            ASSERT_NE(action, nullptr) << item.toStdString();
            action->trigger();
        }
        EXPECT_EQ(Field(b.form, c.field)->text(), c.text) << c.items.join(' ').toStdString();
    }
}

// Fill loads the job, and the Show line button rebuilds LinkLine. The source, which holds a space,
// is quoted, while "*" is left bare. The execute choice "(None)" adds nothing, "(Shutdown)" and
// "(Reboot)" become systemctl commands after /x, and any other text follows /x quoted as typed.
TEST(TLinkForm, TheCommandLineButtonShowsTheLauncherArguments) {
    Builder b;
    CompareJob job;
    job.Source = "/home/me/My Files";
    job.Filter = "*";
    job.Target = "/mnt/copy";
    job.IncSubDir = true;
    b.form.Fill(job, false, QString());
    Field<QCheckBox>(b.form, "LinkQuit")->setChecked(true);
    auto* execute = Field<QComboBox>(b.form, "LinkExecute");
    struct Case {
        QString execute;
        QString line;
    };
    const QString start = R"( /s "/home/me/My Files" /f * /t /mnt/copy /r /u /q)";
    const Case cases[] = {
        {"(Shutdown)", start + R"( /x "systemctl poweroff")"},
        {"(None)", start},
        {"my-tool --now 100%", start + R"( /x "my-tool --now 100%")"},
        {"(Reboot)", start + R"( /x "systemctl reboot")"},
    };
    for (const Case& c : cases) {
        execute->setEditText(c.execute);
        Field<QPushButton>(b.form, "LinkShowLine")->click();
        EXPECT_EQ(Field(b.form, "LinkLine")->text(), c.line);
    }
}

// For each name OK writes a launcher. ".desktop" is added when missing, an extension already there
// in upper case is kept and not doubled, and an existing file is overwritten. The launcher's Exec
// value quotes "*", while the shown line leaves it bare. Three entries in the tree at the end
// prove that nothing extra was written.
TEST(TLinkForm, OkWritesTheLauncherUnderTheNameGivenAndReplacesAnOldOne) {
    struct Case {
        std::string typed;
        std::string written;
    };
    const Case cases[] = {
        {"Backup", "Backup.desktop"},
        {"Upper.DESKTOP", "Upper.DESKTOP"},
        {"old.desktop", "old.desktop"},
    };
    Builder b;
    b.tree.File("old.desktop", "stale");
    CompareJob job;
    job.Source = "/data/a";
    job.Target = "/data/b";
    b.form.Fill(job, false, QString());
    for (const Case& c : cases) {
        Field(b.form, "LinkFile")->setText(b.Q(c.typed));
        // Called directly rather than through the button, so the form need not be shown; the
        // result of Accepted shows that the dialog was closed by accepting.
        b.form.LinkOKClick();
        EXPECT_EQ(b.form.result(), QDialog::Accepted);
        const std::string content = test::ReadFile(b.tree.Path(c.written));
        EXPECT_NE(content.find("\nExec=/usr/bin/velmo /s /data/a /f \"*\" /t /data/b /r /u\n"),
                  std::string::npos)
            << c.written << ": " << content;
        EXPECT_EQ(Field(b.form, "LinkLine")->text(), R"( /s /data/a /f * /t /data/b /r /u)");
    }
    EXPECT_EQ(test::CountEntries(b.tree.Root()), 3);
}

// The line splits back into the arguments, and the launcher's Exec key into the program and the
// same arguments, whatever the names hold.
TEST(TLinkForm, HostileNamesComeBackWholeFromTheLineAndFromTheLauncher) {
    // The names carry quotes, percent signs, a dollar sign, backticks, a backslash, a semicolon
    // and a tab, and the log path carries runs of quotes. The check passes only if the quoting of
    // the line and of the Exec value both round-trip to the exact arguments.
    Builder b;
    CompareJob job;
    job.Source = R"(/data/say "hi" 100% $HOME `id`)";
    job.Target = R"(/mnt/back\slash;'x'	tab)";
    job.Filter = "*.txt;%%";
    b.form.Fill(job, false, QString());
    Field(b.form, "LinkLog")->setText(R"(/logs/"""three""".txt)");
    Field(b.form, "LinkFile")->setText(b.Q("Hostile"));
    b.form.LinkOKClick();
    const QStringList arguments = {
        "/s",       job.Source, "/f", job.Filter, "/t",
        job.Target, "/r",       "/u", "/e",       R"(/logs/"""three""".txt)"};
    // QProcess::splitCommand undoes the line's quoting, so equality means every argument survived
    // whole.
    EXPECT_EQ(QProcess::splitCommand(Field(b.form, "LinkLine")->text()), arguments)
        << Field(b.form, "LinkLine")->text().toStdString();
    const QString content = QString::fromStdString(test::ReadFile(b.tree.Path("Hostile.desktop")));
    const std::optional<QString> exec = test::DesktopEntryValue(content, "Exec");
    ASSERT_TRUE(exec.has_value()) << content.toStdString();
    EXPECT_EQ(test::ParseDesktopEntryExec(*exec), QStringList{"/usr/bin/velmo"} + arguments);
}

// A bare name lands in HOME's Desktop folder. HOME and XDG_CONFIG_HOME point into the temporary
// tree while OK runs and are restored before any check, so a failing check cannot leave them
// changed. isNull separates an unset XDG_CONFIG_HOME, which is unset again, from one that was set.
TEST(TLinkForm, ANameWithoutAFolderGoesOnTheDesktop) {
    Builder b;
    b.tree.Dir("home/Desktop");
    const QByteArray home = qgetenv("HOME");
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", b.tree.Path("home").c_str());
    qputenv("XDG_CONFIG_HOME", b.tree.Path("home/.config").c_str());
    Field(b.form, "LinkFile")->setText("Nightly");
    b.form.LinkOKClick();
    qputenv("HOME", home);
    // Restores XDG_CONFIG_HOME, unsetting it if it was unset before.
    config.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", config);
    EXPECT_NE(test::ReadFile(b.tree.Path("home/Desktop/Nightly.desktop")).find("Name=Nightly\n"),
              std::string::npos);
}

// Tab goes along each row and then down, and no caption is cut at the smallest size.
TEST(TLinkForm, TabFollowsTheLayoutAndNothingIsCutAtTheMinimumSize) {
    // At the minimum size, walks the focus chain and keeps the widgets that take Tab and are
    // visible. Requiring more than 30 guards against a walk so short that it passes by default.
    // Each step must go to a lower row (the next centre below the previous bottom) or to the right
    // on the same row (centres within half a height). Each button must be at least as wide as its
    // size hint.
    Builder b;
    b.form.show();
    b.form.resize(b.form.minimumSize());
    QApplication::processEvents();
    QList<QWidget*> chain;
    for (QWidget* at = b.form.nextInFocusChain(); at != &b.form; at = at->nextInFocusChain()) {
        if ((at->focusPolicy() & Qt::TabFocus) && at->isVisibleTo(&b.form)) {
            chain.append(at);
        }
    }
    ASSERT_GT(chain.size(), 30);
    for (qsizetype i = 1; i < chain.size(); ++i) {
        const QRect a(chain[i - 1]->mapTo(&b.form, QPoint()), chain[i - 1]->size());
        const QRect next(chain[i]->mapTo(&b.form, QPoint()), chain[i]->size());
        const bool lowerRow = next.center().y() > a.bottom();
        const bool sameRowRight =
            std::abs(next.center().y() - a.center().y()) < a.height() / 2 && next.left() > a.left();
        EXPECT_TRUE(lowerRow || sameRowRight) << chain[i - 1]->objectName().toStdString() << " -> "
                                              << chain[i]->objectName().toStdString();
        if (qobject_cast<QAbstractButton*>(chain[i]) != nullptr) {
            EXPECT_GE(chain[i]->width(), chain[i]->sizeHint().width())
                << chain[i]->objectName().toStdString();
        }
    }
}

// With no systemctl, a daily schedule still writes a timer under units, named by TimerName of the
// launcher path, and writes the launcher; starting the timer fails and is reported in a box.
// Saving again with "None" removes the units, leaving the folder empty.
TEST(TLinkForm, AScheduleAddsATimerAndSaysWhenItCannotBeStarted) {
    Builder b;  // no systemctl
    Field(b.form, "LinkFile")->setText(b.Q("Nightly"));
    Field<QComboBox>(b.form, "LinkSchedule")->setCurrentText("Daily");
    QString title;
    QString text;
    ReadNextBox(&title, &text);
    b.form.LinkOKClick();
    EXPECT_EQ(title, "Error in Velmora");
    const std::string timer = "units/" + TimerName(b.Q("Nightly.desktop")).toStdString();
    EXPECT_EQ(text, "Couldn't start the timer " + b.Q(timer) + "\nsystemctl was not found");
    EXPECT_NE(test::ReadFile(b.tree.Path(timer)).find("OnCalendar=daily"), std::string::npos);
    EXPECT_NE(test::ReadFile(b.tree.Path("Nightly.desktop")).find("Exec=/usr/bin/velmo "),
              std::string::npos);
    // Saved again without a schedule: the timer goes.
    Field<QComboBox>(b.form, "LinkSchedule")->setCurrentText("None");
    b.form.LinkOKClick();
    EXPECT_EQ(test::CountEntries(b.tree.Path("units")), 0);
}

// Timer names come from the full launcher path, so two launchers named Nightly in folders a and b
// get separate units. Removing a's schedule leaves b's weekly timer and two entries in units. text
// holds b's error, because a save with "None" opens no box.
TEST(TLinkForm, LaunchersOfOneNameInTwoFoldersKeepTheirOwnTimers) {
    Builder b;
    b.tree.Dir("a").Dir("b");
    QString title;
    QString text;
    const auto save = [&](const std::string& launcher, const QString& schedule) {
        Field(b.form, "LinkFile")->setText(b.Q(launcher));
        Field<QComboBox>(b.form, "LinkSchedule")->setCurrentText(schedule);
        // Only a schedule tries to start a timer and so opens a box; a reader left waiting could
        // catch the box of a later save.
        if (schedule != "None") {
            ReadNextBox(&title, &text);  // no systemctl here: starting the timer fails
        }
        b.form.LinkOKClick();
    };
    save("a/Nightly", "Daily");
    save("b/Nightly", "Weekly");
    save("a/Nightly", "None");
    EXPECT_EQ(text, "Couldn't start the timer " + b.Q("units/") +
                        TimerName(b.Q("b/Nightly.desktop")) + "\nsystemctl was not found");
    EXPECT_EQ(test::CountEntries(b.tree.Path("units")), 2);
    const std::string kept = "units/" + TimerName(b.Q("b/Nightly.desktop")).toStdString();
    EXPECT_NE(test::ReadFile(b.tree.Path(kept)).find("OnCalendar=weekly"), std::string::npos);
}

// A missing folder makes the launcher write fail. The box names the .desktop path and the system's
// error, yet the dialog still ends as Accepted and nothing is created.
TEST(TLinkForm, AFolderThatCannotTakeTheLauncherIsReportedAndTheDialogCloses) {
    Builder b;
    Field(b.form, "LinkFile")->setText(b.Q("missing/Backup"));
    QString title;
    QString text;
    ReadNextBox(&title, &text);
    b.form.LinkOKClick();
    EXPECT_EQ(title, "Error in Velmora");
    EXPECT_EQ(text, "Couldn't create shortcut to\n" + b.Q("missing/Backup.desktop") +
                        "\nNo such file or directory");
    EXPECT_EQ(b.form.result(), QDialog::Accepted);
    EXPECT_EQ(test::CountEntries(b.tree.Root()), 0);
}

}  // namespace
}  // namespace velmora
