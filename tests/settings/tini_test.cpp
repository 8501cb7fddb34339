/*
 * Tests TINI, the ini reader and writer: how it splits lines, sections, numbers and flags, how a
 * rewrite makes the whole file UTF-8 with a byte-order mark and CR LF ends, which writes it
 * refuses and lists in RefusedWrites, and where ProgramIniPath puts the program's file. A TINI
 * reads its file when built, and the tests close its scope before checking the bytes on disk,
 * since the file changes only once the object is gone.
 */
#include "settings/tini.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/fileio.h"
#include "platform/namecodec.h"
#include "temptree.h"

namespace velmora {
namespace {

// Every rewrite starts with these bytes, whatever encoding the file had before.
const std::string kBom = "\xEF\xBB\xBF";

QString Q(const std::string& path) {
    return QString::fromStdString(path);
}

TEST(TINI, DuplicateSectionsAndKeysReadTheFirstAndSurviveARewrite) {
    test::TempTree tree;
    // The first [Config] answers reads, so Seconds is 5, and Other, found only in the second copy,
    // reads as missing; both copies are written back unchanged.
    tree.File("a.ini", "[Config]\nSeconds=5\nSeconds=7\n[Config]\nSeconds=9\nOther=1\n");
    {
        TINI ini(Q(tree.Path("a.ini")));
        EXPECT_EQ(ini.ReadNumber("Config", "Seconds", 0), 5);
        EXPECT_EQ(ini.ReadText("Config", "Other", "none"), "none");
        ini.WriteText("New", "k", "v");
    }
    EXPECT_EQ(test::ReadFile(tree.Path("a.ini")),
              kBom +
                  "[Config]\r\nSeconds=5\r\nSeconds=7\r\n"
                  "[Config]\r\nSeconds=9\r\nOther=1\r\n[New]\r\nk=v\r\n");
}

TEST(TINI, NamesAreExactAndNothingIsTrimmed) {
    test::TempTree tree;
    // Section and key names match case exactly, and spaces beside '=' stay part of the key and the
    // value, so "Seconds " holds " 5".
    tree.File("a.ini", "[config]\nOnlyName=1\n[Config]\nonlyname=1\nSeconds = 5\nx=a=b\n");
    const TINI ini(Q(tree.Path("a.ini")));
    EXPECT_FALSE(ini.ReadFlag("Config", "OnlyName", false));
    EXPECT_TRUE(ini.ReadFlag("config", "OnlyName", false));
    EXPECT_EQ(ini.ReadNumber("Config", "Seconds", 2), 2);
    EXPECT_EQ(ini.ReadText("Config", "Seconds ", ""), " 5");
    EXPECT_EQ(ini.ReadText("Config", "x", ""), "a=b");
}

TEST(TINI, LineRulesShortLinesCommentsAndKeysBeforeAnySection) {
    test::TempTree tree;
    tree.File("a.ini", "k=before\n[S]\na=\n;c=1\nno equals\nab=\nx=\r\n[]\r[T]\nk=v");
    const TINI ini(Q(tree.Path("a.ini")));
    EXPECT_EQ(ini.ReadText("S", "a", "default"), "default");  // "a=" is under 3 characters
    EXPECT_EQ(ini.ReadText("S", ";c", ""), "1");              // no comments
    EXPECT_EQ(ini.ReadText("S", "ab", "default"), "");        // an empty value is a value
    EXPECT_EQ(ini.ReadText("T", "k", ""), "v");               // CR, LF and CR LF all end lines
    EXPECT_EQ(ini.ReadText("", "k", "none"), "none");
}

TEST(TINI, NumbersAndFlags) {
    test::TempTree tree;
    // Numbers take a sign but no leading space; a flag is on for any readable non-zero number, off
    // for 0, and its default when missing or unreadable.
    tree.File("a.ini", "[S]\nn=-12\np=+3\nb= 5\nx=abc\nt=2\nm=-1\nz=0\ne=\n");
    const TINI ini(Q(tree.Path("a.ini")));
    EXPECT_EQ(ini.ReadNumber("S", "n", 0), -12);
    EXPECT_EQ(ini.ReadNumber("S", "p", 0), 3);
    EXPECT_EQ(ini.ReadNumber("S", "b", 9), 9);
    EXPECT_EQ(ini.ReadNumber("S", "x", 9), 9);
    EXPECT_EQ(ini.ReadNumber("S", "e", 9), 9);
    EXPECT_TRUE(ini.ReadFlag("S", "t", false));
    EXPECT_TRUE(ini.ReadFlag("S", "m", false));
    EXPECT_FALSE(ini.ReadFlag("S", "z", true));
    EXPECT_TRUE(ini.ReadFlag("S", "x", true));
    EXPECT_FALSE(ini.ReadFlag("S", "missing", false));
}

// Only 32 sections are kept: [S32] and later ones are gone from reads and from the rewrite, and a
// write that needs a new section fails while one into a kept section succeeds.
TEST(TINI, FortySectionsKeepTheFirstThirtyTwo) {
    test::TempTree tree;
    std::string text;
    for (int i = 0; i < 40; ++i) {
        text += "[S" + std::to_string(i) + "]\nk=" + std::to_string(i) + "\n";
    }
    tree.File("a.ini", text);
    {
        TINI ini(Q(tree.Path("a.ini")));
        EXPECT_EQ(ini.ReadNumber("S31", "k", -1), 31);
        EXPECT_EQ(ini.ReadNumber("S32", "k", -1), -1);
        EXPECT_FALSE(ini.WriteText("S35", "k", "x"));  // no room for a new section
        EXPECT_TRUE(ini.WriteText("S0", "k", "zero"));
    }
    const std::string written = test::ReadFile(tree.Path("a.ini"));
    EXPECT_NE(written.find("[S31]\r\nk=31\r\n"), std::string::npos);
    EXPECT_EQ(written.find("[S32]"), std::string::npos);
    EXPECT_NE(written.find("[S0]\r\nk=zero\r\n"), std::string::npos);
}

TEST(TINI, EqualsInAKeyBecomesAQuote) {
    test::TempTree tree;
    {
        TINI ini(Q(tree.Path("a.ini")));
        // A '=' in a key is stored as '"', so the line still splits at its first '=' and reads
        // back under the same key.
        ini.WriteText("S", "a=b", "v");
        EXPECT_EQ(ini.ReadText("S", "a=b", ""), "v");
    }
    EXPECT_EQ(test::ReadFile(tree.Path("a.ini")), kBom + "[S]\r\na\"b=v\r\n");
}

TEST(TINI, ReadsNeverWriteOrCreate) {
    test::TempTree tree;
    const std::string original = "[S]\nk=v\n";  // LF endings and no BOM would change on a rewrite
    tree.File("a.ini", original);
    {
        TINI ini(Q(tree.Path("a.ini")));
        ini.ReadText("Missing", "k", "");
        ini.ReadNumber("S", "k", 0);
        // Reads of missing sections or keys leave Modified false, so the file keeps its LF ends
        // and no mark.
        EXPECT_FALSE(ini.Modified());
    }
    EXPECT_EQ(test::ReadFile(tree.Path("a.ini")), original);
    { TINI missing(Q(tree.Path("none.ini"))); }
    EXPECT_FALSE(FileExists(tree.Path("none.ini")));
}

TEST(TINI, RemovedSectionsCloseTheGapAndReturnAtTheEnd) {
    test::TempTree tree;
    tree.File("a.ini", "[A]\na=1\n[B]\nb=2\n[C]\nc=3\n");
    {
        TINI ini(Q(tree.Path("a.ini")));
        EXPECT_TRUE(ini.RemoveSection("B"));
        // RemoveSection returns false once the section is gone, and writing it again appends it at
        // the end.
        EXPECT_FALSE(ini.RemoveSection("B"));
        ini.WriteText("B", "b", "4");
    }
    EXPECT_EQ(test::ReadFile(tree.Path("a.ini")),
              kBom + "[A]\r\na=1\r\n[C]\r\nc=3\r\n[B]\r\nb=4\r\n");
}

TEST(TINI, EncodingsAreRecognisedAndRewrittenAsUtf8) {
    test::TempTree tree;
    // UTF-16 LE with a byte-order mark: "[S]\r\nk=é€\r\n".
    const std::u16string text = u"[S]\r\nk=\u00e9\u20ac\r\n";
    std::string utf16 = "\xFF\xFE";
    for (const char16_t unit : text) {
        // Each UTF-16 unit is stored low byte first, after the two-byte mark.
        utf16.push_back(static_cast<char>(unit & 0xFF));
        utf16.push_back(static_cast<char>(unit >> 8));
    }
    tree.File("utf16.ini", utf16);
    tree.File("utf8.ini", "[S]\nk=\xC3\xA9\n");  // valid UTF-8 without a BOM
    tree.File("ansi.ini", "[S]\nk=\xE9\x80\n");  // Windows-1252: é €
    {
        TINI ini(Q(tree.Path("utf16.ini")));
        EXPECT_EQ(ini.ReadText("S", "k", ""), QStringLiteral("\u00e9\u20ac"));
        // After this write the UTF-16 file comes back as UTF-8 with the mark and CR LF ends.
        ini.WriteText("S", "n", "1");
    }
    EXPECT_EQ(test::ReadFile(tree.Path("utf16.ini")),
              kBom + "[S]\r\nk=\xC3\xA9\xE2\x82\xAC\r\nn=1\r\n");
    EXPECT_EQ(TINI(Q(tree.Path("utf8.ini"))).ReadText("S", "k", ""), QStringLiteral("\u00e9"));
    EXPECT_EQ(TINI(Q(tree.Path("ansi.ini"))).ReadText("S", "k", ""),
              QStringLiteral("\u00e9\u20ac"));
}

// Paths are bytes: what is not UTF-8 is written back exactly; a line break is never written,
// since the rest of the value would read as a key of its own.
TEST(TINI, PathBytesRoundTripAndLineBreaksAreRefused) {
    struct Case {
        const char* why;
        std::string bytes;  // the value, as the file system names it
        bool taken;
    };
    const Case cases[] = {
        {"a Latin-1 folder name", "/data/caf\xE9/r\xE9sum\xE9", true},
        {"invalid continuation bytes", "/mnt/\xC3\x28x/\xE2\x82/\xF0\x9F\x98", true},
        {"valid UTF-8 beside a stray byte", "/home/\xC3\xA9t\xE9/\xFF", true},
        {"a line feed", "x\nTarget=/other", false},
        {"a carriage return", "/a\rTarget=/other", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        test::TempTree tree;
        tree.File("velmo.ini", "[Options]\nSource=/old\nTarget=/kept\n");
        const QString value = DecodeName(c.bytes);
        {
            TINI ini(Q(tree.Path("velmo.ini")));
            EXPECT_EQ(ini.WriteText("Options", "Source", value), c.taken);
            EXPECT_EQ(ini.RefusedWrites().size(), c.taken ? 0 : 1);
            ini.WriteText("Options", "IncEqual", "1");  // the file is rewritten either way
        }
        const std::string written = test::ReadFile(tree.Path("velmo.ini"));
        const TINI reread(Q(tree.Path("velmo.ini")));
        // A refused Source neither cuts the line after it nor adds a second Target key.
        EXPECT_EQ(reread.ReadText("Options", "Target", ""), "/kept");
        if (c.taken) {
            EXPECT_NE(written.find("\r\nSource=" + c.bytes + "\r\n"), std::string::npos);
            EXPECT_EQ(EncodeName(reread.ReadText("Options", "Source", "")), c.bytes);
        } else {
            EXPECT_EQ(reread.ReadText("Options", "Source", ""), "/old");
            EXPECT_EQ(written.find("/other"), std::string::npos);
        }
    }
}

TEST(TINI, WritesThatWouldReadAsSomethingElseAreRefused) {
    test::TempTree tree;
    {
        TINI ini(Q(tree.Path("a.ini")));
        // Refused writes: an empty section, a section or key holding a line break, and a key
        // starting with '[' whose value ends with ']', since that line would read as a header; the
        // same key with a plain value is written.
        EXPECT_FALSE(ini.WriteText("", "k", "v"));
        EXPECT_FALSE(ini.WriteText("S]\n[T", "k", "v"));
        EXPECT_FALSE(ini.WriteText("S", "a\nb", "v"));
        EXPECT_FALSE(ini.WriteText("S", "[k", "v]"));
        EXPECT_TRUE(ini.WriteText("S", "[k", "v"));
        EXPECT_EQ(ini.RefusedWrites().size(), 4);
    }
    EXPECT_EQ(test::ReadFile(tree.Path("a.ini")), kBom + "[S]\r\n[k=v\r\n");
}

TEST(TINI, ProgramIniPathPrefersAFileBesideTheProgram) {
    test::TempTree tree;
    tree.Dir("program").Dir("config");
    setenv("XDG_CONFIG_HOME", tree.Path("config").c_str(), 1);
    // With XDG_CONFIG_HOME set and no file beside the program, the path lies under that folder,
    // and the program's folder there is created.
    EXPECT_EQ(ProgramIniPath(Q(tree.Path("program"))), Q(tree.Path("config/Tessaline/velmo.ini")));
    struct stat st;
    EXPECT_EQ(::stat(tree.Path("config/Tessaline").c_str(), &st), 0);  // made, one level
    tree.File("program/velmo.ini");
    // A velmo.ini beside the program wins once it exists.
    EXPECT_EQ(ProgramIniPath(Q(tree.Path("program"))), Q(tree.Path("program/velmo.ini")));
    tree.Dir("home");
    unsetenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // HOME is restored at the end; if it was unset, it comes back empty.
    const std::string savedHome = home ? home : "";
    setenv("HOME", tree.Path("home").c_str(), 1);
    ::unlink(tree.Path("program/velmo.ini").c_str());
    tree.Dir("home/.config");
    EXPECT_EQ(ProgramIniPath(Q(tree.Path("program"))),
              Q(tree.Path("home/.config/Tessaline/velmo.ini")));
    // A relative XDG_CONFIG_HOME is no valid one: the home's folder is used.
    setenv("XDG_CONFIG_HOME", "relative/config", 1);
    EXPECT_EQ(ProgramIniPath(Q(tree.Path("program"))),
              Q(tree.Path("home/.config/Tessaline/velmo.ini")));
    unsetenv("XDG_CONFIG_HOME");
    // No home at all: no file anywhere, and nothing made beside the program.
    unsetenv("HOME");
    // With neither HOME nor XDG_CONFIG_HOME set the path is empty, and a TINI built on it writes
    // nothing beside the program.
    EXPECT_EQ(ProgramIniPath(Q(tree.Path("program"))), "");
    {
        TINI ini(ProgramIniPath(Q(tree.Path("program"))));
        ini.WriteText("S", "k", "v");
    }
    EXPECT_EQ(test::CountEntries(tree.Path("program")), 0);
    setenv("HOME", savedHome.c_str(), 1);
}

TEST(TINIAsUnprivileged, AFailedRewriteLosesOnlyTheNewChanges) {
    // Root ignores the folder's mode, so the rewrite below would go through.
    ASSERT_NE(geteuid(), 0u) << "run this test as an unprivileged user";
    test::TempTree tree;
    // Only the folder is read-only, not the file, and still the file keeps its old bytes, LF ends
    // and no mark.
    tree.File("config/velmo.ini", "[S]\nk=old\n").Chmod("config", 0555);
    {
        TINI ini(Q(tree.Path("config/velmo.ini")));
        ini.WriteText("S", "k", "new");
    }
    EXPECT_EQ(test::ReadFile(tree.Path("config/velmo.ini")), "[S]\nk=old\n");
}

}  // namespace
}  // namespace velmora
