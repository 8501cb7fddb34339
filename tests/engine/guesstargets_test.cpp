/*
 * Tests GuessTargets, which fills empty target lines using source-to-target prefix rules learned
 * from rows that have both. A rule comes from stripping trailing names that a source and its
 * target share until the names differ. For example, /work/projA against /backup/work/projA strips
 * projA and work, which leaves "/" mapped to "/backup", so /work/docs becomes /backup/work/docs.
 * Rows that already have a target are never changed.
 */
#include "engine/guesstargets.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(GuessTargets, FillsMissingTargetsFromTheRowsThatHaveBoth) {
    struct Case {
        const char* why;
        QStringList sources;
        QStringList targets;
        QStringList expected;
    };
    // When no rule can be learned, the target list is returned unchanged, even when it is shorter
    // than the source list or empty.
    const Case cases[] = {
        {"the rule runs from the root to /backup; the target list grows to the last guess",
         {"/work/projA", "/work/projB", "/work/docs"},
         {"/backup/work/projA"},
         {"/backup/work/projA", "/backup/work/projB", "/backup/work/docs"}},
        {"shared trailing names are stripped until the names differ",
         {"/media/d/photos/2019", "/media/d/photos/2020"},
         {"/media/f/photos/2019"},
         {"/media/f/photos/2019", "/media/f/photos/2020"}},
        {"different last names teach nothing", {"/a/x", "/a/z"}, {"/b/y"}, {"/b/y"}},
        {"one source line is not enough", {"/work/projA"}, {""}, {""}},
        {"no target line at all", {"/work/a", "/work/b"}, {}, {}},
        {"a prefix matches whole names only: /data is not a prefix of /data2/x",
         {"/data/p", "/data2/x"},
         {"/backup/p"},
         {"/backup/p"}},
        {"rows that have a target stay as they are",
         {"/work/a", "/work/b", "/work/c"},
         {"/backup/work/a", "/elsewhere/other", ""},
         {"/backup/work/a", "/elsewhere/other", "/backup/work/c"}},
        {"the longest source prefix wins over an earlier, shorter one",
         {"/data/x", "/data/photos/y", "/data/photos/z"},
         {"/b1/x", "/b2/y"},
         {"/b1/x", "/b2/y", "/b2/z"}},
        {"equal prefixes: the topmost row's rule wins",
         {"/data/x", "/data/y", "/data/z"},
         {"/b1/x", "/b2/y"},
         {"/b1/x", "/b2/y", "/b1/z"}},
        {"names and prefixes compare without case",
         {"/Work/ProjA", "/WORK/Docs"},
         {"/backup/work/projA"},
         {"/backup/work/projA", "/backup/WORK/Docs"}},
        {"a source that is the prefix itself gets the target prefix",
         {"/data/x", "/data"},
         {"/b/x"},
         {"/b/x", "/b"}},
        {"a trailing slash of a source is dropped first",
         {"/work/a", "/work/docs/"},
         {"/backup/work/a"},
         {"/backup/work/a", "/backup/work/docs"}},
        {"empty source lines are skipped, empty target lines in between are filled",
         {"/work/a", "", "/work/b"},
         {"/backup/work/a", "", ""},
         {"/backup/work/a", "", "/backup/work/b"}},
        {"relative names without folders give no rule", {"data", "other"}, {"data"}, {"data"}},
        {"a rule towards a relative target is not used", {"/data/x", "/data/y"}, {"x"}, {"x"}},
    };
    // Both lists are joined with ';', so a mismatch is printed as one line that shows every row.
    for (const Case& c : cases) {
        EXPECT_EQ(GuessTargets(c.sources, c.targets).join(u';').toStdString(),
                  c.expected.join(u';').toStdString())
            << c.why;
    }
}

}  // namespace
}  // namespace velmora
