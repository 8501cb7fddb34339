/*
 * Drives CompareAllClick through the file-operations fixture. A scan of src and tgt fills the
 * result rows, then the comparison walks each pair, records every report in f.ui.differences and
 * takes its dialog answers from the queue in f.ui.differenceAnswers. The tests check the order of
 * the checks (presence, time, size, attributes, then content) and how IgnoreAll, UpdateAll and
 * Cancel steer the rest of the run. They also check that links compare by their texts and that
 * FIFOs never hold the run up.
 */
#include "fileops/contentcomparison.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fileopsfixture.h"
#include "hangwatch.h"

namespace velmora {
namespace {

// One modification time for both sides, so time stamps differ only where a test shifts one of
// them.
constexpr int64_t kTime = 1700000000;

// Names come out lowest bit first, each followed by a space. The mode bits sit 16 bits up, so
// others-execute (01) precedes owner-read (0400). A bit without a name prints as its number:
// 0x8000 is bit 15 and 0x10000000 is bit 28.
TEST(ContentComparison, AttributeNamesTable) {
    EXPECT_EQ(AttributeNames(0x21), "Read-only Archive ");
    EXPECT_EQ(AttributeNames(0), "");
    EXPECT_EQ(AttributeNames((0400u << 16) | (01u << 16)), "Others-execute Owner-read ");
    EXPECT_EQ(AttributeNames(0x8000u | 0x10000000u), "Bit#15 Bit#28 ");
}

TEST(ContentComparison, IdenticalFilesAndFoldersAreNotReported) {
    test::FileOpsFixture f;
    // Equal contents of three megabytes plus five bytes, so the content check must run to the end
    // of a large file before calling the pair equal.
    const std::string data(3 * 1024 * 1024 + 5, 'q');
    for (const char* side : {"src", "tgt"}) {
        const std::string root = side;
        f.tree.File(root + "/big", data).Mtime(root + "/big", kTime);
        f.tree.File(root + "/empty").Mtime(root + "/empty", kTime);
        f.tree.Dir(root + "/d");
    }
    // IncEqual puts pairs of equal time and size among the scan's rows, so the comparison reaches
    // them at all.
    f.job.IncEqual = true;
    f.Scan();
    f.comparison.CompareAllClick();
    EXPECT_TRUE(f.ui.differences.empty());
    EXPECT_EQ(f.context.Progress.BarMax, 0);  // the last pair, the empty file, read no block
    EXPECT_EQ(f.ui.progressStates.front().caption, "Comparing files");
}

TEST(ContentComparison, TheFirstDifferingByteIsReportedWithItsOffset) {
    test::FileOpsFixture f;
    std::string data(2 * 1024 * 1024, 'a');
    f.tree.File("src/x", data).Mtime("src/x", kTime);
    // Offset 1048580 is one mebibyte plus 4, shown as 0x100004; with equal size and time, content
    // is the only difference.
    data[1048580] = 'b';
    f.tree.File("tgt/x", data).Mtime("tgt/x", kTime);
    f.job.IncEqual = true;
    f.Scan();
    f.comparison.CompareAllClick();
    ASSERT_EQ(f.ui.differences.size(), 1u);
    const DifferenceReport& report = f.ui.differences[0];
    EXPECT_EQ(report.text, "Files different at offset 1048580 = 0x100004");
    EXPECT_EQ(report.source, f.Shown("src/x"));
    EXPECT_TRUE(report.updateAllowed);
    EXPECT_TRUE(report.ignoreAllowed);
}

TEST(ContentComparison, MissingSidesAndIgnoreAll) {
    test::FileOpsFixture f;
    f.tree.File("src/a").File("src/b").File("tgt/c");
    f.Scan();
    // The first dialog, a's missing target, is answered IgnoreAll. That silences later reports of
    // the same kind, so b passes, while c's missing source is another kind and is still shown.
    f.ui.differenceAnswers = {DifferenceChoice::IgnoreAll};
    f.comparison.CompareAllClick();
    ASSERT_EQ(f.ui.differences.size(), 2u);
    EXPECT_EQ(f.ui.differences[0].text, "Target does not exits");
    EXPECT_FALSE(f.ui.differences[0].updateAllowed);
    EXPECT_EQ(f.ui.differences[1].text, "Source does not exits");  // b was passed over
}

TEST(ContentComparison, TimesSizesAndAttributesAreReportedInThatOrder) {
    test::FileOpsFixture f;
    f.tree.File("src/x", "abc").Mtime("src/x", kTime).Chmod("src/x", 0600);
    // The target is five hours newer, one byte longer and has mode 0644 against 0600, so each of
    // the three checks reports once.
    f.tree.File("tgt/x", "abcd").Mtime("tgt/x", kTime + 3600 * 5).Chmod("tgt/x", 0644);
    f.Scan();
    f.comparison.CompareAllClick();
    ASSERT_EQ(f.ui.differences.size(), 3u);
    EXPECT_EQ(f.ui.differences[0].text, "Different time stamps");
    EXPECT_FALSE(f.ui.differences[0].updateAllowed);  // the target is newer
    EXPECT_EQ(f.ui.differences[1].text, "Different sizes");
    EXPECT_EQ(f.ui.differences[1].sourceInfo, "3 bytes");
    EXPECT_EQ(f.ui.differences[1].targetInfo, "4 bytes");
    EXPECT_EQ(f.ui.differences[2].text, "Different attributes");
    EXPECT_EQ(f.ui.differences[2].sourceInfo, "");
    EXPECT_EQ(f.ui.differences[2].targetInfo, "Others-read Group-read ");
}

TEST(ContentComparison, IgnoringSizesLetsALongerTargetWithTheSameStartPass) {
    test::FileOpsFixture f;
    f.tree.File("src/a", "abc").Mtime("src/a", kTime).File("tgt/a", "abcdef").Mtime("tgt/a", kTime);
    f.tree.File("src/b", "xyz").Mtime("src/b", kTime).File("tgt/b", "xyz!").Mtime("tgt/b", kTime);
    f.job.IncEqual = true;
    f.Scan();
    // IgnoreAll on a's size report also passes over b's. Each target begins with its source's
    // bytes, so no content difference follows, leaving one report.
    f.ui.differenceAnswers = {DifferenceChoice::IgnoreAll};
    f.comparison.CompareAllClick();
    ASSERT_EQ(f.ui.differences.size(), 1u);
    EXPECT_EQ(f.ui.differences[0].text, "Different sizes");
}

TEST(ContentComparison, UpdateAllReplacesTheTargetsWithoutAskingAgain) {
    test::FileOpsFixture f;
    f.tree.File("src/a", "one").Mtime("src/a", kTime).File("tgt/a", "ONE").Mtime("tgt/a", kTime);
    f.tree.File("src/b", "two").Mtime("src/b", kTime).File("tgt/b", "TWO").Mtime("tgt/b", kTime);
    f.job.IncEqual = true;
    f.Scan();
    // One UpdateAll answer copies a and then b without a second dialog; the pairs differ only in
    // letter case, not in size or time.
    f.ui.differenceAnswers = {DifferenceChoice::UpdateAll};
    f.comparison.CompareAllClick();
    EXPECT_EQ(f.ui.differences.size(), 1u);
    EXPECT_EQ(f.Read("tgt/a"), "one");
    EXPECT_EQ(f.Read("tgt/b"), "two");
}

// Each case puts the items x into src and tgt; `swap` runs between the scan and the comparison.
TEST(ContentComparison, LinksCompareByTheirTextsAndSpecialFilesAreNeverOpened) {
    struct Expected {
        const char* text;
        const char* sourceInfo;
        const char* targetInfo;
        bool update;
    };
    struct Case {
        const char* why;
        std::function<void(test::TempTree&)> make;
        std::function<void(test::TempTree&)> swap;
        std::vector<Expected> reports;
    };
    // Builds a make step with a FIFO named pipe beside the roots and links at src/x and tgt/x
    // holding the given texts.
    const auto links = [](const char* source, const char* target) {
        return [=](test::TempTree& tree) {
            tree.Fifo("pipe").Symlink("src/x", source).Symlink("tgt/x", target);
        };
    };
    const auto files = [](test::TempTree& tree) { tree.File("src/x", "abc").File("tgt/x", "abc"); };
    // Replaces a scanned regular file by a FIFO, so the comparison meets another kind of file than
    // the scan listed.
    const auto fifoInstead = [](const char* path) {
        return [=](test::TempTree& tree) {
            ASSERT_EQ(::unlink(tree.Path(path).c_str()), 0);
            tree.Fifo(path);
        };
    };
    // Link texts compare like contents: "data/one" and "data/two" share "data/" and differ at
    // offset 5. "data/a" (6 bytes) and "data/ab" (7 bytes) differ in size and then at offset 6,
    // the end of the shorter text.
    const Case cases[] = {
        {"identical links to a FIFO", links("../pipe", "../pipe"), nullptr, {}},
        {"identical dangling links", links("gone", "gone"), nullptr, {}},
        {"links to different places",
         links("data/one", "data/two"),
         nullptr,
         {{"Files different at offset 5 = 0x5", "", "", true}}},
        {"a link whose text starts the other's",
         links("data/a", "data/ab"),
         nullptr,
         {{"Different sizes", "6 bytes", "7 bytes", true},
          {"Files different at offset 6 = 0x6", "", "", true}}},
        {"a link against a file holding its text",
         [](test::TempTree& tree) {
             // The file holds exactly the link's text, yet the pair differs at offset 0, and only
             // the link side gets an attribute name.
             tree.Symlink("src/x", "abc").File("tgt/x", "abc").Chmod("tgt/x", 0777);
         },
         nullptr,
         {{"Different attributes", "Reparse-point ", "", true},
          {"Files different at offset 0 = 0x0", "", "", true}}},
        {"a FIFO in the place of the source file",
         files,
         fifoInstead("src/x"),
         {{"Could not open source", "Not a regular file (FIFO)", "", false}}},
        {"a FIFO in the place of the target file",
         files,
         fifoInstead("tgt/x"),
         {{"Could not open target", "", "Not a regular file (FIFO)", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        test::FileOpsFixture f;
        // A difference program is set, so detailsAllowed being false comes from the link or FIFO
        // itself.
        f.settings.DiffProg = "compare-tool %1 %2";
        c.make(f.tree);
        f.tree.Mtime("src/x", kTime).Mtime("tgt/x", kTime);
        f.job.IncEqual = true;
        f.Scan();
        ASSERT_EQ(f.driver.Results.RowCount, 1);
        if (c.swap) {
            c.swap(f.tree);
        }
        const std::vector<std::string> fifos = {f.tree.Path("pipe"), f.tree.Path("src/x"),
                                                f.tree.Path("tgt/x")};
        // The comparison must return without being held up on any of these paths, each of which
        // may be a FIFO.
        ASSERT_TRUE(test::FinishesWithoutBlocking([&] { f.comparison.CompareAllClick(); }, fifos));
        ASSERT_EQ(f.ui.differences.size(), c.reports.size());
        for (size_t i = 0; i < c.reports.size(); ++i) {
            const DifferenceReport& report = f.ui.differences[i];
            EXPECT_EQ(report.text, c.reports[i].text);
            EXPECT_EQ(report.sourceInfo, c.reports[i].sourceInfo);
            EXPECT_EQ(report.targetInfo, c.reports[i].targetInfo);
            EXPECT_EQ(report.updateAllowed, c.reports[i].update);
            // The external program would follow the links or wait on the FIFO.
            EXPECT_FALSE(report.detailsAllowed);
        }
    }
}

TEST(ContentComparison, CancelInTheDialogEndsTheCommandAfterThisPair) {
    test::FileOpsFixture f;
    f.tree.File("src/a").File("src/b");
    f.Scan();
    // Cancel on the first report, a's missing target, ends the run before b and closes the
    // progress display once.
    f.ui.differenceAnswers = {DifferenceChoice::Cancel};
    f.comparison.CompareAllClick();
    EXPECT_EQ(f.ui.differences.size(), 1u);
    EXPECT_EQ(f.ui.progressClosed, 1);
}

}  // namespace
}  // namespace velmora
