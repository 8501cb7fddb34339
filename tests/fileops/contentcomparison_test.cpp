#include "fileops/contentcomparison.h"

#include <gtest/gtest.h>

#include "fileopsfixture.h"

namespace velmora {
namespace {

constexpr int64_t kTime = 1700000000;

TEST(ContentComparison, AttributeNamesTable) {
    EXPECT_EQ(AttributeNames(0x21), "Read-only Archive ");
    EXPECT_EQ(AttributeNames(0), "");
    EXPECT_EQ(AttributeNames((0400u << 16) | (01u << 16)), "Others-execute Owner-read ");
    EXPECT_EQ(AttributeNames(0x8000u | 0x10000000u), "Bit#15 Bit#28 ");
}

TEST(ContentComparison, IdenticalFilesAndFoldersAreNotReported) {
    test::FileOpsFixture f;
    const std::string data(3 * 1024 * 1024 + 5, 'q');
    for (const char* side : {"src", "tgt"}) {
        const std::string root = side;
        f.tree.File(root + "/big", data).Mtime(root + "/big", kTime);
        f.tree.File(root + "/empty").Mtime(root + "/empty", kTime);
        f.tree.Dir(root + "/d");
    }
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
    data[1048580] = 'b';
    f.tree.File("tgt/x", data).Mtime("tgt/x", kTime);
    f.job.IncEqual = true;
    f.Scan();
    f.comparison.CompareAllClick();
    ASSERT_EQ(f.ui.differences.size(), 1u);
    const DifferenceReport& report = f.ui.differences[0];
    EXPECT_EQ(report.text, "Files different at offset 1048580 = 0x100004");
    EXPECT_EQ(report.source, f.Q("src/x"));
    EXPECT_TRUE(report.updateAllowed);
    EXPECT_TRUE(report.ignoreAllowed);
}

TEST(ContentComparison, MissingSidesAndIgnoreAll) {
    test::FileOpsFixture f;
    f.tree.File("src/a").File("src/b").File("tgt/c");
    f.Scan();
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
    f.ui.differenceAnswers = {DifferenceChoice::UpdateAll};
    f.comparison.CompareAllClick();
    EXPECT_EQ(f.ui.differences.size(), 1u);
    EXPECT_EQ(f.Read("tgt/a"), "one");
    EXPECT_EQ(f.Read("tgt/b"), "two");
}

TEST(ContentComparison, CancelInTheDialogEndsTheCommandAfterThisPair) {
    test::FileOpsFixture f;
    f.tree.File("src/a").File("src/b");
    f.Scan();
    f.ui.differenceAnswers = {DifferenceChoice::Cancel};
    f.comparison.CompareAllClick();
    EXPECT_EQ(f.ui.differences.size(), 1u);
    EXPECT_EQ(f.ui.progressClosed, 1);
}

}  // namespace
}  // namespace velmora
