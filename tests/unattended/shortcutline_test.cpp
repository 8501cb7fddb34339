// The command line a shortcut carries, and its quoting in a desktop entry's Exec key.

#include "unattended/shortcutline.h"

#include <gtest/gtest.h>

#include "desktopentryparser.h"
#include "unattended/desktopentryexec.h"

namespace velmora {
namespace {

// Builds fields with only source and target set; every other field keeps its default, which in the
// cases below yields /r and /u.
ShortcutFields Job(const QString& source, const QString& target) {
    ShortcutFields fields;
    fields.Source = source;
    fields.Target = target;
    return fields;
}

// Each case checks both the argument list and the Exec text built from it with no program name,
// which is why every expected line starts with a blank.
TEST(ShortcutLine, ArgumentsAndTheLineShownFollowTheFields) {
    struct Case {
        const char* why;
        ShortcutFields fields;
        QStringList arguments;
        QString line;
    };
    // A source with a blank and the mask * come out quoted in the line, while /mnt/copy stays
    // bare.
    ShortcutFields example = Job("/home/me/My Files", "/mnt/copy");
    example.Filter = "*";
    example.Quit = true;
    example.Command = "systemctl poweroff";
    // The settings file path replaces the folder, mask and option switches, but the Mirror action
    // /m and the log as /e still follow it.
    ShortcutFields settingsFile = Job("/data/a", "/data/b");
    settingsFile.SettingsFile = "/jobs/night.vmp";
    settingsFile.Filter = "*.txt";
    settingsFile.UseAPI = true;
    settingsFile.RecurseSub = false;
    settingsFile.Log = "/tmp/list.txt";
    settingsFile.Action = LinkActionKind::Mirror;
    // UseAPI gives /w, a false RecurseSub gives /n in place of /r, and Synchronize gives /y.
    ShortcutFields flags = Job("/a", "/b");
    flags.UseAPI = true;
    flags.RecurseSub = false;
    flags.Action = LinkActionKind::Synchronize;
    flags.Hidden = true;
    flags.Quit = true;
    flags.Forget = true;
    ShortcutFields ownCommand = Job("/a", "/b");
    ownCommand.Command = "notify-send 'Backup done'";
    ShortcutFields serials = Job("/a", "/b");
    // The pipe characters keep the archive text quoted in the line, while the list item stays
    // exactly as written.
    serials.Archive = "/arc/|1||1|";
    serials.Backup = "/bak";
    // An empty target drops /t entirely, and action None adds no action switch.
    ShortcutFields none = Job("/a", "");
    none.Action = LinkActionKind::None;
    none.Quit = true;
    const Case cases[] = {
        {"the example: a source with a blank quoted, the mask quoted, /x with its command",
         example,
         {"/s", "/home/me/My Files", "/f", "*", "/t", "/mnt/copy", "/r", "/u", "/q", "/x",
          "systemctl poweroff"},
         R"( /s "/home/me/My Files" /f "*" /t /mnt/copy /r /u /q /x "systemctl poweroff")"},
        {"a settings file comes first and replaces /s /f /t /w /r /n; the log still goes",
         settingsFile,
         {"/jobs/night.vmp", "/m", "/e", "/tmp/list.txt"},
         " /jobs/night.vmp /m /e /tmp/list.txt"},
        {"plain folders stay unquoted; /w, /n, /y, then /d /q /h in this order",
         flags,
         {"/s", "/a", "/t", "/b", "/w", "/n", "/y", "/d", "/q", "/h"},
         " /s /a /t /b /w /n /y /d /q /h"},
        {"an own command is one argument, quoted",
         ownCommand,
         {"/s", "/a", "/t", "/b", "/r", "/u", "/x", "notify-send 'Backup done'"},
         R"( /s /a /t /b /r /u /x "notify-send 'Backup done'")"},
        {"two serial tokens stay unexpanded, archive before backup",
         serials,
         {"/s", "/a", "/t", "/b", "/r", "/a", "/arc/|1||1|", "/b", "/bak", "/u"},
         R"( /s /a /t /b /r /a "/arc/|1||1|" /b /bak /u)"},
        {"None: no action switch, and no /x without a command",
         none,
         {"/s", "/a", "/r", "/q"},
         " /s /a /r /q"},
    };
    // SCOPED_TRACE labels any failure with the case's reason.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const QStringList arguments = ShortcutArguments(c.fields);
        EXPECT_EQ(arguments, c.arguments);
        EXPECT_EQ(DesktopEntryExec(QString(), arguments), c.line);
    }
}

TEST(ShortcutLine, PostActionsEndTheUsersSessionOrTheMachine) {
    // The user name passed in appears only in the log-off command; entry 0 is (None) with an empty
    // command.
    const QList<PostAction> actions = PostActions("ann");
    QStringList items;
    for (const PostAction& action : actions) {
        items << action.item;
    }
    EXPECT_EQ(items, QStringList({"(None)", "(Shutdown)", "(Suspend)", "(Hibernate)", "(Log off)",
                                  "(Reboot)"}));
    EXPECT_EQ(actions[0].command, "");
    EXPECT_EQ(actions[1].command, "systemctl poweroff");
    EXPECT_EQ(actions[2].command, "systemctl suspend");
    EXPECT_EQ(actions[3].command, "systemctl hibernate");
    EXPECT_EQ(actions[4].command, "loginctl terminate-user ann");
    EXPECT_EQ(actions[5].command, "systemctl reboot");
    // CurrentUserName must find some name for the running user.
    EXPECT_FALSE(CurrentUserName().isEmpty());
}

// Each awkward argument must survive a round trip: written by DesktopEntryExec or
// DesktopEntryArgument and read back by the test parser, it must equal the input exactly.
TEST(DesktopEntryExec, HostileArgumentsComeBackExactly) {
    const QStringList hostile = {
        "plain",
        "with blank",
        "double\"quote",
        "single'quote",
        "back\\slash",
        "trailing\\",
        "\\\\two",
        "dollar$HOME and ${PATH}",
        "back`tick`",
        "100%",
        "%f %U %%",
        "tab\there",
        "semi;colon&amp|pipe",
        "~tilde *?#()<>",
        "ünïcødé 名前 😀",
        "",
        "=equals=",
        "-dash",
    };
    // The program path itself holds a blank and a dollar sign, so it needs the same quoting as the
    // arguments.
    const QString program = "/opt/My Apps/velmo$1";
    const std::optional<QStringList> parsed =
        test::ParseDesktopEntryExec(DesktopEntryExec(program, hostile));
    // A parse failure prints the whole generated line for inspection.
    ASSERT_TRUE(parsed.has_value()) << DesktopEntryExec(program, hostile).toStdString();
    EXPECT_EQ(*parsed, QStringList{program} + hostile);
    // Each argument is also written alone and must parse back to a one-element list.
    for (const QString& argument : hostile) {
        EXPECT_EQ(test::ParseDesktopEntryExec(DesktopEntryArgument(argument)),
                  QStringList{argument})
            << argument.toStdString();
    }
    // The doubled backslash of a quoted one: the string escape on top of the quoting.
    EXPECT_EQ(DesktopEntryArgument("a\\b"), R"("a\\\\b")");
    // A percent sign is doubled even without quotes, since a lone % would start a field code in an
    // Exec key.
    EXPECT_EQ(DesktopEntryArgument("50%"), "50%%");
}

// Text that cannot be written into a desktop entry yields a reason saying why; the list overload
// reports it even when a fine entry comes first.
TEST(DesktopEntryExec, LineBreaksAndBrokenNamesAreRefusedWithTheReason) {
    struct Case {
        QString text;
        const char* reason;
    };
    // 0xDC80 is an unpaired low surrogate, which has no UTF-8 form.
    const Case cases[] = {
        {"/a\nb", "holds a line break"},
        {"/a\rb", "holds a line break"},
        {QString("/a") + QChar(0x01), "holds a control character"},
        {QString("/a") + QChar(0xDC80), "is not valid UTF-8"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(UnwritableTextReason(c.text).contains(QLatin1String(c.reason)))
            << UnwritableTextReason(c.text).toStdString();
        EXPECT_TRUE(UnwritableTextReason(QStringList{"/fine", c.text}).contains(c.reason));
    }
    // A tab, an emoji and an empty string are all writable, so the reason is empty; the tab passes
    // although 0x01 is refused.
    EXPECT_EQ(UnwritableTextReason(QStringList{"tab\tand 😀", ""}), "");
}

}  // namespace
}  // namespace velmora
