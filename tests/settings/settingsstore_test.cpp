/*
 * Tests LoadProgramSettings and SaveProgramSettings, which move the program-wide options and the
 * window model to and from a TINI file, and also ParseLastUpdate, FormatLastUpdate and
 * ReportRefusedWrites. Tests either write an ini file and load it into a fresh Loaded bundle to
 * check defaults, limits and fallbacks, or save and then read the raw bytes to check section and
 * key order. Load builds its own TINI, so each load sees the file as it is on disk.
 */
#include "settings/settingsstore.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QLocale>

#include "platform/fileio.h"
#include "scriptedinteraction.h"
#include "settings/refusedwrites.h"
#include "temptree.h"

namespace velmora {
namespace {

QString Q(const std::string& path) {
    return QString::fromStdString(path);
}

// ui records any message a load shows, such as the first-run notice.
struct Loaded {
    ProgramSettings settings;
    MainWindowModel model;
    test::ScriptedInteraction ui;
};

// The const TINI is only read, and reads never rewrite or create the file.
void Load(const std::string& path, Loaded& out) {
    const TINI ini(Q(path));
    LoadProgramSettings(ini, out.settings, out.model, out.ui);
}

// The keys of one section of a written file, in file order.
QStringList KeysOf(const std::string& path, const QString& section) {
    // Lines are split on CR LF, the line end a save writes; a file with bare LF ends would come
    // back as one line with no keys.
    const QString text = QString::fromUtf8(test::ReadFile(path));
    QStringList keys;
    bool inside = false;
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
        if (line.startsWith(u'[')) {
            // Each header line switches the state, so only keys up to the next header count, and a
            // section that appears twice adds both runs.
            inside = line == u'[' + section + u']';
        } else if (inside && line.contains(u'=')) {
            // The key is everything before the first '=', matching how TINI splits a line.
            keys.append(line.left(line.indexOf(u'=')));
        }
    }
    return keys;
}

QStringList SectionsOf(const std::string& path) {
    QStringList sections;
    for (const QString& line :
         QString::fromUtf8(test::ReadFile(path)).split(QStringLiteral("\r\n"))) {
        if (line.startsWith(u'[')) {
            sections.append(line);
        }
    }
    return sections;
}

TEST(SettingsStore, DaylightHoursDefaultTable) {
    struct Case {
        const char* config;
        int hours;
    };
    // Daylight=0 gives 0 hours, Daylight2=1 gives 2, a Daylight hours key wins over Daylight2, and
    // with none of them the hours are 1.
    const Case cases[] = {
        {"Daylight=0\n", 0},
        {"Daylight2=1\n", 2},
        {"Daylight hours=3\nDaylight2=1\n", 3},
        {"", 1},
    };
    for (const Case& c : cases) {
        test::TempTree tree;
        tree.File("velmo.ini", std::string("[Config]\n") + c.config);
        Loaded loaded;
        Load(tree.Path("velmo.ini"), loaded);
        EXPECT_EQ(loaded.settings.Comparison.DaylightHours, c.hours) << c.config;
    }
}

TEST(SettingsStore, ColouredRowsAndIconsUnlessTheFileSaysOtherwise) {
    struct Case {
        const char* config;
        bool owner;
        bool useIcons;
    };
    // Owner and UseIcons each default to on and are turned off only by their own key being 0.
    const Case cases[] = {
        {"", true, true},
        {"Owner=0\nUseIcons=0\n", false, false},
        {"Owner=0\n", false, true},
        {"UseIcons=0\n", true, false},
        {"Owner=1\nUseIcons=1\n", true, true},
    };
    for (const Case& c : cases) {
        test::TempTree tree;
        tree.File("velmo.ini", std::string("[Config]\n") + c.config);
        Loaded loaded;
        Load(tree.Path("velmo.ini"), loaded);
        EXPECT_EQ(loaded.settings.Owner, c.owner) << c.config;
        EXPECT_EQ(loaded.settings.UseIcons, c.useIcons) << c.config;
    }
    // No file at all is a new file too.
    test::TempTree tree;
    Loaded loaded;
    Load(tree.Path("missing.ini"), loaded);
    EXPECT_TRUE(loaded.settings.Owner);
    EXPECT_TRUE(loaded.settings.UseIcons);
}

TEST(SettingsStore, ANewFileHoldsEveryKeyInItsOrder) {
    test::TempTree tree;
    const std::string path = tree.Path("velmo.ini");
    Loaded loaded;
    // Loading a missing file leaves every setting at its default, so the save writes each key with
    // its default value.
    Load(path, loaded);
    {
        TINI ini(Q(path));
        SaveProgramSettings(ini, loaded.settings, loaded.model);
    }
    EXPECT_EQ(SectionsOf(path), QStringList({"[Position]", "[Options]", "[Config]", "[Color]"}));
    const QStringList position = KeysOf(path, "Position");
    EXPECT_EQ(position.mid(0, 6),
              QStringList({"Left", "Top", "Width", "Height", "Sort", "UpDown"}));
    EXPECT_EQ(position.mid(6, 4), QStringList({"Column0", "Caption0", "Alignment0", "Tag0"}));
    // Six fixed keys, seven columns of four keys each, then SortList: 6 + 28 + 1 = 35.
    EXPECT_EQ(position.size(), 6 + 7 * 4 + 1);
    EXPECT_EQ(position.back(), "SortList");
    EXPECT_EQ(KeysOf(path, "Options"), QStringList({"Source", "Target", "Filter", "IncSubDir",
                                                    "IncSource", "IncTarget", "IncEqual"}));
    const QStringList config = KeysOf(path, "Config");
    const QStringList expectedConfig = {
        "MaxMRU",     "DifSizeNew",  "DifAttrNew", "CopyAttr",    "ShowDiff",    "OnlyName",
        "UseAPI",     "LogAll",      "LogTime",    "LogStat",     "DelRead",     "ShowScr",
        "ShowPro",    "OpenView",    "UseIcons",   "ShowGrid",    "AutoScan",    "AutoRefresh",
        "Owner",      "ListDirs",    "WarnDirs",   "FromCurr",    "Drive ready", "FromSour",
        "Dir exists", "ExpView",     "OneInst",    "WarnChanged", "Always",      "Daylight hours",
        "IntTime",    "ClearCD",     "First time", "Seconds",     "Update",      "MaxHis",
        "MinDele",    "DblClick",    "LogFile",    "DiffProg",    "QuickView",   "DTFormat",
        "ListOrder",  "Last update", "SizeFormat", "SizeEven",    "SizeSep"};
    EXPECT_EQ(config, expectedConfig);
    const QStringList color = KeysOf(path, "Color");
    // Back0 at index 21 puts 21 text colour keys first; with Style and UseAVI last, 44 - 21 - 2
    // leaves 21 keys from Back0 on.
    EXPECT_EQ(color.size(), 44);
    EXPECT_EQ(color.front(), "Text0");
    EXPECT_EQ(color[21], "Back0");
    EXPECT_EQ(color.mid(42), QStringList({"Style", "UseAVI"}));
    const std::string bytes = test::ReadFile(path);
    EXPECT_NE(bytes.find("\r\nFirst time=0\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\r\nListOrder=><?-!=#\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\r\nText0=255\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\r\nBack9=8388608\r\n"), std::string::npos);
    // Only Daylight hours is written; no Daylight= key appears.
    EXPECT_EQ(bytes.find("Daylight="), std::string::npos);
}

TEST(SettingsStore, FirstRunMessageUntilSettingsWereSaved) {
    test::TempTree tree;
    const std::string path = tree.Path("velmo.ini");
    Loaded first;
    // A missing file counts as a first run and brings the notice; after a save the file holds
    // First time=0 and the next load shows nothing.
    Load(path, first);
    ASSERT_EQ(first.ui.messages.size(), 1u);
    EXPECT_EQ(first.ui.messages[0].caption, "Velmora");
    EXPECT_EQ(first.ui.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(first.ui.messages[0].text,
              "Since this is the first time this program runs,\nsome important options have been "
              "given default values.\nPlease check them in the Options/Configure menu");
    {
        TINI ini(Q(path));
        SaveProgramSettings(ini, first.settings, first.model);
    }
    Loaded second;
    Load(path, second);
    EXPECT_TRUE(second.ui.messages.empty());
}

TEST(SettingsStore, LimitsSortListAndUnreadableColours) {
    test::TempTree tree;
    // Sort 4 and UpDown -1 fall back to 1, MaxMRU 0 and MaxHis -3 rise to 1, a colour that is not
    // a number keeps its default of 255, and SortList=0 is kept as read.
    tree.File("velmo.ini",
              "[Position]\nSort=4\nUpDown=-1\nSortList=0\n[Config]\nMaxMRU=0\nMaxHis=-3\n"
              "[Color]\nText0=red\nBack0=123\n");
    Loaded loaded;
    Load(tree.Path("velmo.ini"), loaded);
    const ProgramSettings& s = loaded.settings;
    EXPECT_EQ(s.Sort, 1);
    EXPECT_EQ(s.UpDown, 1);
    EXPECT_EQ(s.MaxMRU, 1);
    EXPECT_EQ(s.MaxMRUSlots, 1);
    EXPECT_EQ(loaded.model.RecentFiles.size(), 1);
    EXPECT_EQ(s.MaxHis, 1);
    EXPECT_EQ(s.TextColor[0], 255);
    EXPECT_EQ(s.BackColor[0], 123);
    {
        TINI ini(Q(tree.Path("velmo.ini")));
        SaveProgramSettings(ini, s, loaded.model);
    }
    EXPECT_NE(test::ReadFile(tree.Path("velmo.ini")).find("SortList=0"), std::string::npos);
}

// A number typed into the file must not make a start allocate without end.
TEST(SettingsStore, RecentFileSlotsAndHistoriesAreBounded) {
    struct Case {
        const char* value;
        int expected;
    };
    // Values are held to 1 to 1000, so 2000000000 gives 1000 and -5 gives 1; 99999999999 does not
    // fit in an int, cannot be read, and MaxMRU falls back to 4.
    const Case cases[] = {{"2000000000", 1000},
                          {"2147483647", 1000},
                          {"1001", 1000},
                          {"1000", 1000},
                          {"7", 7},
                          {"0", 1},
                          {"-5", 1},
                          {"-2147483648", 1},
                          {"99999999999", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        test::TempTree tree;
        tree.File("velmo.ini",
                  std::string("[Config]\nMaxMRU=") + c.value + "\nMaxHis=" + c.value + "\n");
        Loaded loaded;
        Load(tree.Path("velmo.ini"), loaded);
        EXPECT_EQ(loaded.settings.MaxMRU, c.expected);
        // The slot count and the length of the model's recent list both follow MaxMRU.
        EXPECT_EQ(loaded.settings.MaxMRUSlots, c.expected);
        EXPECT_EQ(loaded.model.RecentFiles.size(), c.expected);
        // The history default is 10 when the number cannot be read.
        EXPECT_EQ(loaded.settings.MaxHis, std::string(c.value) == "99999999999" ? 10 : c.expected);
    }
}

// A recent file or history entry the store refuses leaves no gap that would end the list.
TEST(SettingsStore, RefusedEntriesLeaveNoGap) {
    test::TempTree tree;
    Loaded loaded;
    loaded.settings.MaxMRU = 4;
    // The line break in the second recent file and the carriage return in the second source entry
    // make the two refused writes.
    loaded.model.RecentFiles = QStringList({"/a.vmp", "/b\n.vmp", "/c.vmp", ""});
    loaded.model.SourceHistory = QStringList({"/s1", "/s\r2", "/s3"});
    {
        TINI ini(Q(tree.Path("velmo.ini")));
        SaveProgramSettings(ini, loaded.settings, loaded.model);
        EXPECT_EQ(ini.RefusedWrites().size(), 2);
        test::ScriptedInteraction ui;
        ReportRefusedWrites(ini, ui);
        ASSERT_EQ(ui.messages.size(), 1u);
        // The single report names each refused write by section and key: the recent files sit in
        // [Previous], and both refused entries were at index 1.
        EXPECT_TRUE(ui.messages[0].text.contains("[Previous] 1"));
        EXPECT_TRUE(ui.messages[0].text.contains("[Source] 1"));
    }
    Loaded again;
    Load(tree.Path("velmo.ini"), again);
    // The remaining entries are written under consecutive keys, so the reload still reaches /c.vmp
    // and /s3; the recent list is padded back to four slots.
    EXPECT_EQ(again.model.RecentFiles, QStringList({"/a.vmp", "/c.vmp", "", ""}));
    EXPECT_EQ(again.model.SourceHistory, QStringList({"/s1", "/s3"}));
}

TEST(SettingsStore, ForgetPositionKeepsOnlySortList) {
    test::TempTree tree;
    const std::string path = tree.Path("velmo.ini");
    Loaded loaded;
    loaded.model.Width = 900;
    loaded.model.Columns[1].Width = 300;
    {
        TINI ini(Q(path));
        SaveProgramSettings(ini, loaded.settings, loaded.model);
    }
    Loaded again;
    Load(path, again);
    EXPECT_EQ(again.model.Width, 900);
    EXPECT_EQ(again.model.Columns[1].Width, 300);
    // With ForgetPosition the [Position] section keeps only SortList, so a fresh load gets width 0
    // and the designed columns.
    again.model.ForgetPosition = true;
    {
        TINI ini(Q(path));
        SaveProgramSettings(ini, again.settings, again.model);
    }
    EXPECT_EQ(KeysOf(path, "Position"), QStringList({"SortList"}));
    Loaded fresh;
    Load(path, fresh);
    EXPECT_EQ(fresh.model.Width, 0);
    EXPECT_EQ(fresh.model.Columns, MainWindowModel::DesignedColumns());
}

TEST(SettingsStore, EverythingSurvivesASaveAndALoad) {
    test::TempTree tree;
    const std::string path = tree.Path("velmo.ini");
    Loaded before;
    ProgramSettings& s = before.settings;
    s.Comparison.Seconds = 7;
    s.Comparison.OnlyName = true;
    s.LogFile = "/var/log/velmora.log";
    s.QuickView = "less -R";
    s.Comparison.DTFormat = "yyyy-mm-dd hh:nn";
    s.Comparison.SizeSep = "";
    s.ListOrder = "=><?-!#";
    s.TextColor[20] = 0x123456;
    s.Style = "Fusion";
    s.UseAVI = false;
    s.LastUpdate = 46000.25;
    s.MaxMRU = 3;
    MainWindowModel& m = before.model;
    // Separators such as ';' and '|' inside the source and filter survive as written.
    m.Job.Source = "/data/a;/data/b|/data/a/tmp";
    m.Job.Filter = "*.txt|~*";
    m.Job.IncEqual = true;
    m.SourceHistory = {"/data/a", "/old"};
    m.FilterHistory = {"*.txt|~*"};
    // Four entries are saved, but MaxMRU is 3, so the reload has three slots.
    m.RecentFiles = {"/jobs/one.vmp", "/jobs/two.vmp", "", ""};
    m.Left = 10;
    m.Top = 20;
    m.Width = 800;
    m.Height = 600;
    m.Columns[4] = {40, "Sym", 2, 4};
    {
        TINI ini(Q(path));
        SaveProgramSettings(ini, s, m);
    }
    Loaded after;
    Load(path, after);
    const ProgramSettings& t = after.settings;
    EXPECT_EQ(t.Comparison.Seconds, 7);
    EXPECT_TRUE(t.Comparison.OnlyName);
    EXPECT_EQ(t.LogFile, s.LogFile);
    EXPECT_EQ(t.QuickView, s.QuickView);
    EXPECT_EQ(t.Comparison.DTFormat, s.Comparison.DTFormat);
    EXPECT_EQ(t.Comparison.SizeSep, "");
    EXPECT_EQ(t.ListOrder, "=><?-!#");
    EXPECT_EQ(t.TextColor[20], 0x123456);
    EXPECT_EQ(t.Style, "Fusion");
    EXPECT_FALSE(t.UseAVI);
    EXPECT_DOUBLE_EQ(t.LastUpdate, 46000.25);
    // Loading a file that has been saved leaves FirstTime off.
    EXPECT_FALSE(t.FirstTime);
    EXPECT_EQ(after.model.Job.Source, m.Job.Source);
    EXPECT_EQ(after.model.Job.Filter, m.Job.Filter);
    EXPECT_TRUE(after.model.Job.IncEqual);
    EXPECT_EQ(after.model.SourceHistory, m.SourceHistory);
    EXPECT_EQ(after.model.FilterHistory, m.FilterHistory);
    EXPECT_EQ(after.model.RecentFiles, QStringList({"/jobs/one.vmp", "/jobs/two.vmp", ""}));
    EXPECT_EQ(after.model.Left, 10);
    EXPECT_EQ(after.model.Height, 600);
    EXPECT_EQ(after.model.Columns[4], m.Columns[4]);
}

TEST(SettingsStore, LastUpdateReadsNumbersThenDatesThenFallsBack) {
    EXPECT_DOUBLE_EQ(ParseLastUpdate("46000.5"), 46000.5);
    EXPECT_DOUBLE_EQ(ParseLastUpdate("0"), 0.0);
    // A date in the system locale's short format parses too; the result counts days from 30
    // December 1899 plus the time of day as a fraction, 6:00 being 6 / 24 = 0.25.
    const QString dateText =
        QLocale::system().toString(QDateTime(QDate(1999, 1, 2), QTime(6, 0)), QLocale::ShortFormat);
    EXPECT_DOUBLE_EQ(ParseLastUpdate(dateText),
                     QDate(1899, 12, 30).daysTo(QDate(1999, 1, 2)) + 0.25)
        << dateText.toStdString();
    EXPECT_DOUBLE_EQ(ParseLastUpdate("soon"), 2.0);  // 1 January 1900
    // The long fraction is cut to 46000.123456789, and a whole number is written without a decimal
    // point.
    EXPECT_EQ(FormatLastUpdate(46000.123456789012345), "46000.123456789");
    EXPECT_EQ(FormatLastUpdate(123456), "123456");
}

// The update address and the walk's thread count are read, never written: a line the user
// wrote stays as it is.
TEST(SettingsStore, KeysThatAreOnlyReadKeepTheirLinesAsWritten) {
    test::TempTree tree;
    tree.File("velmo.ini",
              "[Config]\r\nUpdateURL=https://example.org/velmora/\r\nScanThreads=3\r\n"
              "RemoteShell=\"/opt/my ssh\" -F cfg\r\nRemoteAgent=/opt/velmo-agent\r\n");
    Loaded loaded;
    Load(tree.Path("velmo.ini"), loaded);
    // All four keys are read from the file; the save keeps their lines, so the reload reads the
    // same text.
    EXPECT_EQ(loaded.settings.UpdateURL, "https://example.org/velmora/");
    EXPECT_EQ(loaded.settings.Comparison.ScanThreads, 3);
    EXPECT_EQ(loaded.settings.Comparison.RemoteShell, "\"/opt/my ssh\" -F cfg");
    EXPECT_EQ(loaded.settings.Comparison.RemoteAgent, "/opt/velmo-agent");
    {
        TINI ini(Q(tree.Path("velmo.ini")));
        SaveProgramSettings(ini, loaded.settings, loaded.model);
    }
    Loaded again;
    Load(tree.Path("velmo.ini"), again);
    EXPECT_EQ(again.settings.UpdateURL, "https://example.org/velmora/");
    EXPECT_EQ(again.settings.Comparison.ScanThreads, 3);
    EXPECT_EQ(again.settings.Comparison.RemoteShell, "\"/opt/my ssh\" -F cfg");
    Loaded none;
    Load(tree.Path("absent.ini"), none);
    EXPECT_TRUE(none.settings.UpdateURL.isEmpty());
    EXPECT_EQ(none.settings.Comparison.ScanThreads, 0);
    // Without a file the shell and agent get fixed defaults, the update address stays empty and
    // the thread count is 0.
    EXPECT_EQ(none.settings.Comparison.RemoteShell, "ssh -o BatchMode=yes");
    EXPECT_EQ(none.settings.Comparison.RemoteAgent, "velmo-agent");
    TINI written(Q(tree.Path("absent.ini")));
    SaveProgramSettings(written, none.settings, none.model);
    // Saving a file that lacked ScanThreads does not add it, so the read falls back to "none".
    EXPECT_EQ(written.ReadText(QStringLiteral("Config"), QStringLiteral("ScanThreads"), "none"),
              "none");
}

}  // namespace
}  // namespace velmora
