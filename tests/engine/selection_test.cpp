/*
 * Tests the selection functions that act on results built by RowFixture: status texts, selecting
 * rows by result symbol, changing the symbol of selected rows after asking the user, and adding
 * selected rows' folders, extensions or names to the job's exclusion lists and filter.
 * ScriptedInteraction hands out the user's answers in order and records each message shown.
 */
#include "engine/selection.h"

#include <gtest/gtest.h>

#include "platform/attributes.h"
#include "rowfixture.h"
#include "scriptedinteraction.h"

namespace velmora {
namespace {

// A file row at day count 45000 with size 1 and no attributes, and a folder row with size -1 and
// the directory flag.
const EntryData kFile{45000, 1, 0};
const EntryData kDir{0, -1, kAttrDirectory};

// The summary joins the non-zero counts with commas, uses the singular for 1, and puts unreadable
// folders after a semicolon; zero selected rows give an empty text.
TEST(Selection, SelectionTextAndSummary) {
    EXPECT_EQ(SelectionText(0), "");
    EXPECT_EQ(SelectionText(1), "1 item selected");
    EXPECT_EQ(SelectionText(12), "12 items selected");
    ScanResults r;
    EXPECT_EQ(StatusSummary(r), "No differences found");
    r.NewerSourceCount = 1;
    EXPECT_EQ(StatusSummary(r), "1 newer source file");
    r.NewerSourceCount = 3;
    r.NewerTargetCount = 1;
    EXPECT_EQ(StatusSummary(r), "3 newer source files, 1 newer target file");
    r.EqualCount = 2;
    EXPECT_EQ(StatusSummary(r), "3 newer source files, 1 newer target file, 2 equal files");
    r.UnreadableFolders = QStringList({"/a/x", "/b/y"});
    EXPECT_EQ(StatusSummary(r),
              "3 newer source files, 1 newer target file, 2 equal files; 2 "
              "folders could not be read and were skipped");
}

TEST(Selection, SelectDifferentAddsDifferingRowsAndClearsNothing) {
    test::RowFixture rows;
    rows.Add("gt", u'>', kFile, std::nullopt)
        .Add("lt", u'<', std::nullopt, kFile)
        .Add("q", u'?', kFile, kFile)
        .Add("dash", u'-', kFile, kFile)
        .Add("eq", u'=', kFile, kFile, true);
    ScanResults& r = rows.Build(1);
    ComparisonOptions options;
    // Default options add two of the first four rows to the "=" row that is already selected,
    // making 3; with DifSizeNew and DifAttrNew set, the other two rows are added as well.
    SelectDifferent(r, options);
    EXPECT_EQ(SelectedCount(r), 3);
    EXPECT_TRUE(r.RowList[4].Selected);  // "=" stays selected
    options.DifSizeNew = true;
    options.DifAttrNew = true;
    SelectDifferent(r, options);
    EXPECT_EQ(SelectedCount(r), 5);
    for (TMyListItem& row : r.RowList)
        row.Selected = false;
    SelectAll(r);
    EXPECT_EQ(SelectedCount(r), 5);
}

// Only selected rows that have a source change from "<" to ">", and each one moves from
// NewerTargetCount to NewerSourceCount: 3 and 0 become 2 and 1.
TEST(Selection, ChangeInSelectedAsksThenMovesRowsWithASourceBetweenCounters) {
    test::RowFixture rows;
    rows.Add("both", u'<', kFile, kFile, true)
        .Add("target-only", u'<', std::nullopt, kFile, true)
        .Add("unselected", u'<', kFile, kFile, false)
        .Add("hash", u'#', kFile, kFile, true);
    ScanResults& r = rows.Build(1);
    r.NewerTargetCount = 3;
    r.EqualCount = 1;
    test::ScriptedInteraction ui;
    // Answers are used in order: No for the first call, Yes for the second and third; the last
    // call, with nothing selected, takes none.
    ui.answers = {ButtonNo, ButtonYes, ButtonYes};
    EXPECT_FALSE(ChangeInSelected(r, ResultSymbol::TargetNewer, ui));
    EXPECT_EQ(r.RowList[0].Symbol, ResultSymbol::TargetNewer);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, "Velmora");
    EXPECT_EQ(ui.messages[0].text, "OK to change in selected items < to >");
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Question);
    EXPECT_EQ(ui.messages[0].buttons, unsigned(ButtonYes | ButtonNo));

    EXPECT_TRUE(ChangeInSelected(r, ResultSymbol::TargetNewer, ui));
    EXPECT_EQ(r.RowList[0].Symbol, ResultSymbol::SourceNewer);
    EXPECT_EQ(r.RowList[1].Symbol, ResultSymbol::TargetNewer);  // no source to copy
    EXPECT_EQ(r.RowList[2].Symbol, ResultSymbol::TargetNewer);  // not selected
    EXPECT_EQ(r.NewerSourceCount, 1);
    EXPECT_EQ(r.NewerTargetCount, 2);
    // Changing "#" rows also makes them ">", moving the hash row from EqualCount, 1 to 0, into
    // NewerSourceCount, 1 to 2.
    EXPECT_TRUE(ChangeInSelected(r, ResultSymbol::HourShifted, ui));
    EXPECT_EQ(r.NewerSourceCount, 2);
    EXPECT_EQ(r.EqualCount, 0);

    for (TMyListItem& row : r.RowList)
        row.Selected = false;
    EXPECT_FALSE(
        ChangeInSelected(r, ResultSymbol::TargetNewer, ui));  // nothing selected: nothing asked
    EXPECT_EQ(ui.messages.size(), 3u);
}

TEST(Selection, ExcludeDirectoriesAddsEachSidesFolderOnce) {
    test::RowFixture rows;
    rows.Add("sub/a.txt", u'>', kFile, kFile, true)
        .Add("sub/b.txt", u'>', kFile, std::nullopt, true)
        .Add("top.txt", u'>', kFile, std::nullopt, true)
        .Add("deep/dir/ <DIR>", u'<', std::nullopt, kDir, true)
        .Add("other/c.txt", u'>', kFile, std::nullopt, false);
    const ScanResults& r = rows.Build(1, {"/src"}, {"/tgt"});
    CompareJob job;
    job.Source = "/src/|/SRC/sub";
    job.Target = "/tgt";
    ExcludeDirectories(job, r);
    // "/SRC/sub" already names the source folder (case ignored); the root itself is added for
    // the file directly in it.
    EXPECT_EQ(job.Source, "/src|/SRC/sub;/src");
    // The target gains sub from sub/a.txt, and the folder row adds deep/dir itself rather than its
    // parent. top.txt and sub/b.txt have no target and add nothing there, and the unselected
    // other/c.txt adds nothing.
    EXPECT_EQ(job.Target, "/tgt|/tgt/sub;/tgt/deep/dir");
}

// report.doc and sub/REPORT.DOC give one "*.doc" mask, ignoring case; a second call adds nothing,
// and the folder row is ignored.
TEST(Selection, ExcludeFileTypesAndNamesExtendTheFilter) {
    test::RowFixture rows;
    rows.Add("report.doc", u'>', kFile, std::nullopt, true)
        .Add("sub/REPORT.DOC", u'>', kFile, std::nullopt, true)
        .Add("Makefile", u'>', kFile, std::nullopt, true)
        .Add("dir/ <DIR>", u'>', kDir, std::nullopt, true);
    const ScanResults& r = rows.Build(1);
    CompareJob job;
    job.Filter = "*";
    ExcludeFileTypes(job, r);
    EXPECT_EQ(job.Filter, "*|*.doc");  // no extension: no mask, it would exclude everything
    ExcludeFileTypes(job, r);
    EXPECT_EQ(job.Filter, "*|*.doc");
    // The empty part before "|" becomes "*", and the stray separators are dropped. Names are added
    // without case duplicates, so REPORT.DOC is not added a second time.
    job.Filter = ";;|~*";
    ExcludeNames(job, r);
    EXPECT_EQ(job.Filter, "*|~*;report.doc;Makefile");
}

}  // namespace
}  // namespace velmora
