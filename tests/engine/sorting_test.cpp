/*
 * Tests row sorting. SetSymbolOrder turns a short text into the full order of result symbols, and
 * ApplyColumnClick picks the sort column and flips the direction. SortRows orders rows built by
 * RowFixture by symbol, size, path or name. Equal rows keep their previous order in both
 * directions, and SortIndex holds a row's position before the last sort.
 */
#include "engine/sorting.h"

#include <gtest/gtest.h>

#include "platform/attributes.h"
#include "rowfixture.h"

namespace velmora {
namespace {

const QString kDefaultOrder = SetSymbolOrder("><?-!=");

// Row data at day count 45000 with the given size and no attributes.
EntryData Sized(int64_t size) {
    return {45000, size, 0};
}

TEST(Sorting, SetSymbolOrderTable) {
    struct Case {
        const char* text;
        const char* order;
    };
    // Given symbols come first, each only once, with unknown characters skipped; the missing ones
    // follow in the order "><?-!#=". For example, "x<<" gives "<" and then ">?-!#=".
    const Case cases[] = {
        {"><?-!=", "><?-!=#"},  // "#" goes after "="
        {"=>", "=><?-!#"},      {"x<<", "<>?-!#="},
        {"", "><?-!#="},        {"abcdefgh=", "><?-!#="},  // only the first eight characters count
        {"#=!-?<>", "#=!-?<>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SetSymbolOrder(c.text), QString(c.order)) << c.text;
    }
}

// A click on a new column sorts ascending (1), and each further click on the same column flips the
// direction. After four clicks SourceSize is descending, and the click on Name resets the
// direction to ascending.
TEST(Sorting, ColumnClicksToggleTheDirection) {
    SortState state;
    ApplyColumnClick(state, TagOf(Column::SourceSize));
    EXPECT_EQ(state.Sort, TagOf(Column::SourceSize));
    EXPECT_EQ(state.UpDown, 1);
    ApplyColumnClick(state, TagOf(Column::SourceSize));
    EXPECT_EQ(state.UpDown, -1);
    ApplyColumnClick(state, TagOf(Column::SourceSize));
    EXPECT_EQ(state.UpDown, 1);
    ApplyColumnClick(state, TagOf(Column::SourceSize));
    ApplyColumnClick(state, TagOf(Column::Name));
    EXPECT_EQ(state.Sort, TagOf(Column::Name));
    EXPECT_EQ(state.UpDown, 1);
}

TEST(Sorting, SymbolColumnFollowsTheConfiguredOrder) {
    test::RowFixture rows;
    // The rows are added in the reverse of the default order, so the ascending sort has to reorder
    // every row.
    const char16_t symbols[] = u"#=!-?<>";
    for (int i = 0; i < kResultSymbolCount; ++i) {
        rows.Add(QStringLiteral("f%1").arg(i), symbols[i], Sized(1), Sized(1));
    }
    ScanResults& r = rows.Build(1);
    SortRows(r.RowList, {TagOf(Column::Symbol), 1}, 1, kDefaultOrder);
    EXPECT_EQ(test::Symbols(r), "><?-!=#");
    SortRows(r.RowList, {TagOf(Column::Symbol), 1}, 1, SetSymbolOrder("=>"));
    EXPECT_EQ(test::Symbols(r), "=><?-!#");
    SortRows(r.RowList, {TagOf(Column::Symbol), -1}, 1, kDefaultOrder);
    EXPECT_EQ(test::Symbols(r), "#=!-?<>");
}

TEST(Sorting, SizeSortPutsDirectoriesFirstAndKeepsTiesInBothDirections) {
    test::RowFixture rows;
    rows.Add("a", u'>', Sized(5), std::nullopt)
        .Add("b", u'<', std::nullopt, Sized(3))  // no source: 0
        .Add("c/ <DIR>", u'>', EntryData{0, -1, kAttrDirectory}, std::nullopt)
        .Add("d", u'>', Sized(5), std::nullopt)
        .Add("e", u'>', Sized(1), std::nullopt)
        .Add("f", u'>', Sized(5), std::nullopt);
    ScanResults& r = rows.Build(1);
    // The folder's size of -1 puts it first, b counts as 0 with no source, and a, d and f tie at
    // 5, keeping their order.
    SortRows(r.RowList, {TagOf(Column::SourceSize), 1}, 1, kDefaultOrder);
    EXPECT_EQ(test::RowKeys(r), QStringList({"c/ <DIR>", "b", "e", "a", "d", "f"}));
    // Descending keeps a, d, f in that order. a was at position 3 after the ascending sort: c, b,
    // e, a.
    SortRows(r.RowList, {TagOf(Column::SourceSize), -1}, 1, kDefaultOrder);
    // Equal sizes keep the order they had before, also descending.
    EXPECT_EQ(test::RowKeys(r), QStringList({"a", "d", "f", "e", "b", "c/ <DIR>"}));
    EXPECT_EQ(r.RowList[0].SortIndex, 3);  // its position before this sort
}

TEST(Sorting, PathSortOrdersPairsByNumberThenPathsWithoutCase) {
    test::RowFixture rows;
    rows.Add("10/a/x", u'>', Sized(1), std::nullopt)
        .Add("2/b/x", u'>', Sized(1), std::nullopt)
        .Add("2/A/y", u'>', Sized(1), std::nullopt)
        .Add("2/a/z", u'>', Sized(1), std::nullopt)
        .Add("2/x", u'>', Sized(1), std::nullopt);
    ScanResults& r = rows.Build(10);
    SortRows(r.RowList, {TagOf(Column::Path), 1}, 10, kDefaultOrder);
    // Pair numbers compare as numbers, so 2 comes before 10, unlike text order. Within a pair, the
    // file directly in it, 2/x, comes first, then folders without case, with A and a counting as
    // one folder before b.
    EXPECT_EQ(test::RowKeys(r), QStringList({"2/x", "2/A/y", "2/a/z", "2/b/x", "10/a/x"}));
}

TEST(Sorting, PathSortGathersTheRowsOfAFolderFromAnywhereInTheList) {
    test::RowFixture rows;
    // As another sort leaves them: the rows of one folder far apart.
    for (const char* key : {"b/1", "A/2", "b/3", "a/4", "c/5", "B/6"}) {
        rows.Add(key, u'>', Sized(1), std::nullopt);
    }
    ScanResults& r = rows.Build(1);
    SortRows(r.RowList, {TagOf(Column::Path), 1}, 1, kDefaultOrder);
    // Rows of the same folder, compared without case, are gathered together in the order they had.
    // Descending reverses the order of the folders but not of the rows within each one.
    EXPECT_EQ(test::RowKeys(r), QStringList({"A/2", "a/4", "b/1", "b/3", "B/6", "c/5"}));
    SortRows(r.RowList, {TagOf(Column::Path), -1}, 1, kDefaultOrder);
    EXPECT_EQ(test::RowKeys(r), QStringList({"c/5", "b/1", "b/3", "B/6", "A/2", "a/4"}));
}

TEST(Sorting, NameSortIgnoresCaseAndSelectionTravelsWithTheRows) {
    test::RowFixture rows;
    rows.Add("z/b.txt", u'>', Sized(1), std::nullopt, true)
        .Add("A.txt", u'>', Sized(1), std::nullopt, false)
        .Add("y/C.txt", u'>', Sized(1), std::nullopt, true);
    ScanResults& r = rows.Build(1);
    // Only the file name counts, without case, so A.txt, b.txt and C.txt come before any folder
    // order. Each row's Selected flag moves with it.
    SortRows(r.RowList, {TagOf(Column::Name), 1}, 1, kDefaultOrder);
    EXPECT_EQ(test::RowKeys(r), QStringList({"A.txt", "z/b.txt", "y/C.txt"}));
    EXPECT_FALSE(r.RowList[0].Selected);
    EXPECT_TRUE(r.RowList[1].Selected);
    EXPECT_TRUE(r.RowList[2].Selected);
}

}  // namespace
}  // namespace velmora
