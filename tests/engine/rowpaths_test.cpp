/*
 * Checks the row path helpers on rows built by RowFixture, with no disk involved. With one pair,
 * keys are relative to each side's root and full paths join that root. With several pairs, each
 * key starts with its pair number, the side root is empty and every path starts with that pair's
 * root folder.
 */
#include "engine/rowpaths.h"

#include <gtest/gtest.h>

#include "platform/attributes.h"
#include "rowfixture.h"

namespace velmora {
namespace {

const EntryData kFile{45000, 1, 0};
const EntryData kDir{0, -1, kAttrDirectory};

TEST(RowPaths, OnePairPathsAreRelativeToTheSideRoot) {
    test::RowFixture rows;
    rows.Add("a.txt", u'>', kFile, std::nullopt)
        .Add("sub/dir/ <DIR>", u'=', kDir, kDir)
        .Add("sub/b.txt", u'<', std::nullopt, kFile);
    // One pair: the source root is /src and the target root is the bare root "/".
    const ScanResults& r = rows.Build(1, {"/src"}, {"/"});
    const TMyListItem& file = r.RowList[0];
    const TMyListItem& dir = r.RowList[1];
    const TMyListItem& nested = r.RowList[2];
    EXPECT_EQ(SideRoot(r, Side::Source), "/src");
    EXPECT_EQ(RowItemPath(r, file, Side::Source), "a.txt");
    EXPECT_EQ(RowFullPath(r, file, Side::Source), "/src/a.txt");
    EXPECT_EQ(RowRelDir(r, file), "");
    // A folder key ends in "/ <DIR>": RowDir and RowItemPath drop that ending, while RowNamePath
    // keeps the whole key.
    EXPECT_EQ(RowDir(r, dir, Side::Source), "sub/dir");
    EXPECT_EQ(RowItemPath(r, dir, Side::Source), "sub/dir");
    EXPECT_EQ(RowNamePath(r, dir, Side::Source), "sub/dir/ <DIR>");
    EXPECT_EQ(RowFullPath(r, dir, Side::Target), "/sub/dir");  // the bare root "/"
    EXPECT_EQ(RowFullPath(r, nested, Side::Target), "/sub/b.txt");
    EXPECT_EQ(RowRelDir(r, nested), "sub");
}

TEST(RowPaths, SeveralPairsStartWithTheirPairsRoot) {
    test::RowFixture rows;
    rows.Add("2/sub/dir/ <DIR>", u'=', kDir, kDir)
        .Add("2/a.txt", u'>', kFile, std::nullopt)
        .Add("9/x.txt", u'>', kFile, std::nullopt);
    const ScanResults& r = rows.Build(2, {"/s1", "/s2"}, {"/t1", "/t2"});
    const TMyListItem& dir = r.RowList[0];
    const TMyListItem& file = r.RowList[1];
    EXPECT_EQ(SideRoot(r, Side::Source), "");
    // The "2/" prefix picks the second roots, and RowRelDir drops both the prefix and the root.
    EXPECT_EQ(RowDir(r, dir, Side::Source), "/s2/sub/dir");
    EXPECT_EQ(RowItemPath(r, dir, Side::Target), "/t2/sub/dir");
    EXPECT_EQ(RowFullPath(r, dir, Side::Target), "/t2/sub/dir");
    EXPECT_EQ(RowRelDir(r, dir), "sub/dir");
    // A file's RowDir is the folder holding it, which here is just the pair's root.
    EXPECT_EQ(RowDir(r, file, Side::Source), "/s2");
    EXPECT_EQ(RowItemPath(r, file, Side::Source), "/s2/a.txt");
    EXPECT_EQ(RowRelDir(r, file), "");
    // A pair number beyond the job's pairs means its last pair.
    EXPECT_EQ(RowItemPath(r, r.RowList[2], Side::Target), "/t2/x.txt");
}

}  // namespace
}  // namespace velmora
