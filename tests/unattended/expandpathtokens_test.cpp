/*
 * Checks that ExpandPathTokens replaces each |…| token in a path. A number gives the first serial
 * with that many digits whose folder does not exist yet; any other token is a date format applied
 * to the given moment. A bar with no closing partner is kept as written.
 */
#include "unattended/expandpathtokens.h"

#include <gtest/gtest.h>

#include "temptree.h"

namespace velmora {
namespace {

const QDateTime kNow(QDate(2015, 6, 30), QTime(14, 5, 9));

TEST(ExpandPathTokens, SerialNumbersSkipExistingFolders) {
    test::TempTree tree;
    tree.Dir("arc/01").Dir("arc/1");
    for (int i = 1; i <= 9; ++i) {
        tree.Dir("arc/s/" + std::to_string(i));
    }
    const QString arc = QString::fromStdString(tree.Path("arc"));
    // arc/01 exists, so |2| gives 02; arc/1 exists, so |1| gives 2; with s/1 to s/9 taken, |1|
    // grows to 10.
    EXPECT_EQ(ExpandPathTokens(arc + "/|2|"), arc + "/02");
    EXPECT_EQ(ExpandPathTokens(arc + "/|1|"), arc + "/2");
    EXPECT_EQ(ExpandPathTokens(arc + "/s/|1|"), arc + "/s/10");
    EXPECT_EQ(ExpandPathTokens(arc + "/|3|/x"), arc + "/001/x");
}

TEST(ExpandPathTokens, DateFormatsAndSeveralTokens) {
    EXPECT_EQ(ExpandPathTokens("/arc/|yyyy-mm-dd|", kNow), "/arc/2015-06-30");
    EXPECT_EQ(ExpandPathTokens("/arc/|yyyy|/|hh-nn-ss|", kNow), "/arc/2015/14-05-09");
    // Nothing exists under /nowhere, so |1| starts at 1.
    EXPECT_EQ(ExpandPathTokens("/nowhere/|yy|-|1|", kNow), "/nowhere/15-1");
}

TEST(ExpandPathTokens, MalformedInputEnds) {
    EXPECT_EQ(ExpandPathTokens("/arc/plain", kNow), "/arc/plain");
    EXPECT_EQ(ExpandPathTokens("/arc/a||b", kNow), "/arc/ab");
    EXPECT_EQ(ExpandPathTokens("/arc/|yyyy", kNow), "/arc/|yyyy");
    EXPECT_EQ(ExpandPathTokens("/arc/|", kNow), "/arc/|");
    // |yyyy| becomes 2015, then the lone bar left over has no partner and stays.
    EXPECT_EQ(ExpandPathTokens("|yyyy||", kNow), "2015|");
}

}  // namespace
}  // namespace velmora
