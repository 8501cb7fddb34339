/*
 * Tests of the helpers that read and write a job's path text and map paths between roots.
 * SplitJobText cuts at the first '|' into roots and excluded entries, splits each part at ';' and
 * drops empty entries; JoinJobText builds that text back. NormalizeRoot, JoinPath and
 * CounterpartPath work on plain strings. ExcludedEntryPresent is checked against a temporary
 * folder tree.
 */
#include "engine/pathlists.h"

#include <gtest/gtest.h>

#include "engine/pathchecks.h"
#include "temptree.h"

namespace velmora {
namespace {

TEST(PathLists, SplitJobTextCutsAtTheFirstBarAndDropsEmptyEntries) {
    struct Case {
        QString text;
        QStringList roots;
        QStringList excluded;
    };
    // Every entry in either list also goes through the one-slash trim, so "/a/" and "/a/x/" come
    // back as "/a" and "/a/x".
    const Case cases[] = {
        {"/a;;/b|/a/tmp", {"/a", "/b"}, {"/a/tmp"}},
        {";/a;", {"/a"}, {}},
        {"/a; /b", {"/a", " /b"}, {}},               // blanks are kept
        {"/a/|/a/x/;b|c", {"/a"}, {"/a/x", "b|c"}},  // later bars belong to the entry
        {"/|", {"/"}, {}},                           // a bare root stays
        {"|tmp", {}, {"tmp"}},
        {"", {}, {}},
    };
    for (const Case& c : cases) {
        const JobTextLists lists = SplitJobText(c.text);
        EXPECT_EQ(lists.roots, c.roots) << c.text.toStdString();
        EXPECT_EQ(lists.excluded, c.excluded) << c.text.toStdString();
    }
}

// Only one trailing slash is removed, so "/data//" keeps one, and one-character entries such as
// "/" stay as they are.
TEST(PathLists, NormalizeRootDropsOneTrailingSlashExceptOnShortEntries) {
    EXPECT_EQ(NormalizeRoot("/"), "/");
    EXPECT_EQ(NormalizeRoot("x"), "x");
    EXPECT_EQ(NormalizeRoot("/data/"), "/data");
    EXPECT_EQ(NormalizeRoot("/data//"), "/data/");
    EXPECT_EQ(NormalizeRoot("/data"), "/data");
}

TEST(PathLists, JoinPathAddsOneSlashOnlyWhereNeeded) {
    EXPECT_EQ(JoinPath("", "x"), "x");
    EXPECT_EQ(JoinPath("/", "x"), "/x");
    EXPECT_EQ(JoinPath("2/", "a.txt"), "2/a.txt");
    EXPECT_EQ(JoinPath("/a", "b"), "/a/b");
    EXPECT_EQ(JoinPath("/a", ""), "/a");
    EXPECT_EQ(JoinPath("/a", "/b"), "/a//b");  // no other normalisation
}

// Empty entries are skipped, and the '|' is left out when no non-empty excluded entry remains.
TEST(PathLists, JoinJobTextIsTheInverseOfSplit) {
    EXPECT_EQ(JoinJobText({"/a", "", "/b"}, {}), "/a;/b");
    EXPECT_EQ(JoinJobText({"/a"}, {"", "/a/tmp", "*.bak"}), "/a|/a/tmp;*.bak");
    EXPECT_EQ(JoinJobText({"/a"}, {""}), "/a");
    const JobTextLists back = SplitJobText(JoinJobText({"/a", "/b"}, {"x"}));
    EXPECT_EQ(back.roots, QStringList({"/a", "/b"}));
    EXPECT_EQ(back.excluded, QStringList({"x"}));
}

// A root matches as a case-insensitive plain prefix, not by whole names, so "/data2/x" becomes
// "/backup2/x". The first matching root is swapped for the target at the same index.
TEST(PathLists, CounterpartPathSwapsTheFirstMatchingRootIgnoringCase) {
    EXPECT_EQ(CounterpartPath("/Data/x/y", {"/data"}, {"/backup"}), "/backup/x/y");
    EXPECT_EQ(CounterpartPath("/data2/x", {"/data"}, {"/backup"}), "/backup2/x");  // plain prefix
    EXPECT_EQ(CounterpartPath("/other/x", {"/data"}, {"/backup"}), "/other/x");
    EXPECT_EQ(CounterpartPath("/b/x", {"/a", "/b"}, {"/t1", "/t2"}), "/t2/x");
}

// A missing folder counts as absent only when folders are checked. Entries holding '*' or '?'
// count as present without looking at the disk.
TEST(PathLists, ExcludedEntryPresentChecksFoldersOnlyWhenAsked) {
    test::TempTree tree;
    tree.Dir("there");
    const QString there = QString::fromStdString(tree.Path("there"));
    const QString missing = QString::fromStdString(tree.Path("missing"));
    EXPECT_TRUE(ExcludedEntryPresent(there, true));
    EXPECT_FALSE(ExcludedEntryPresent(missing, true));
    EXPECT_TRUE(ExcludedEntryPresent(missing, false));
    EXPECT_TRUE(ExcludedEntryPresent("*.tmp", true));
    EXPECT_TRUE(ExcludedEntryPresent("/nowhere/te?t", true));
}

}  // namespace
}  // namespace velmora
