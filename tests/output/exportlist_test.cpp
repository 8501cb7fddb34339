/*
 * Writes scan rows to a file whose format follows the extension, matched without regard to case:
 * tab-separated text, or CSV with every field quoted. Both formats start with the same three-byte
 * prefix and end each row with CRLF. The tests build rows with RowFixture and compare exact bytes.
 * They check that a long file equals ExportText of the whole list, and that a failed write returns
 * false with a single message.
 */
#include "output/exportlist.h"

#include <gtest/gtest.h>

#include "platform/attributes.h"
#include "platform/fileio.h"
#include "rowfixture.h"
#include "scriptedinteraction.h"
#include "temptree.h"

namespace velmora {
namespace {

// One source-only file, a folder on both sides and a name with a quote and a tab.
ScanResults& Rows(test::RowFixture& rows) {
    const EntryData file{45000.5, 1234, 0};
    const EntryData dir{0, -1, kAttrDirectory};
    // A missing side gives empty cells. The directory's time 0 and size -1 come out as "-", and
    // size 1234 comes out as 1.234 through SizeSep.
    rows.Add("a.txt", u'>', file, std::nullopt)
        .Add("docs/ <DIR>", u'=', dir, dir)
        .Add(QStringLiteral("sub/say \"hi\"\tnow.txt"), u'<', std::nullopt, file);
    return rows.Build(1);
}

ComparisonOptions Options() {
    ComparisonOptions options;
    options.SizeSep = ".";
    options.DTFormat = "yyyy-mm-dd hh:nn";
    return options;
}

TEST(ExportList, TextAndCsvBytes) {
    // UTC makes the day count render as the same date on any machine.
    setenv("TZ", "UTC", 1);
    tzset();
    test::RowFixture rows;
    const ScanResults& results = Rows(rows);
    test::TempTree tree;
    test::ScriptedInteraction ui;
    ASSERT_TRUE(ExportList(results, Options(), QString::fromStdString(tree.Path("list.txt")), ui));
    ASSERT_TRUE(ExportList(results, Options(), QString::fromStdString(tree.Path("list.CSV")), ui));
    std::string text;
    std::string csv;
    ReadWholeFile(tree.Path("list.txt"), text);
    ReadWholeFile(tree.Path("list.CSV"), csv);
    // Columns: name, folder, source size, source date, symbol, target date, target size. There is
    // no header line.
    EXPECT_EQ(text,
              "\xEF\xBB\xBF"
              "a.txt\t\t1.234\t2023-03-15 12:00\t>\t\t\r\n"
              " <DIR>\tdocs\t-\t-\t=\t-\t-\r\n"
              "say \"hi\" now.txt\tsub\t\t\t<\t2023-03-15 12:00\t1.234\r\n");
    EXPECT_EQ(
        csv,
        "\xEF\xBB\xBF"
        "\"a.txt\",\"\",\"1.234\",\"2023-03-15 12:00\",\">\",\"\",\"\"\r\n"
        "\" <DIR>\",\"docs\",\"-\",\"-\",\"=\",\"-\",\"-\"\r\n"
        "\"say \"\"hi\"\"\tnow.txt\",\"sub\",\"\",\"\",\"<\",\"2023-03-15 12:00\",\"1.234\"\r\n");
    EXPECT_TRUE(ui.messages.empty());
    unsetenv("TZ");
    tzset();
}

// A list far longer than what is written at a time: the file holds every row once, in order,
// exactly as the text of the whole list.
TEST(ExportList, ALongListIsWrittenWholeAndInOrder) {
    test::RowFixture rows;
    const EntryData file{45000.5, 1234, 0};
    // 5000 rows spread over 50 folders, with n/100 naming the folder.
    for (int n = 0; n < 5000; ++n) {
        rows.Add(QStringLiteral("d%1/f%2.txt").arg(n / 100).arg(n), u'>', file, std::nullopt);
    }
    const ScanResults& results = rows.Build(1);
    test::TempTree tree;
    test::ScriptedInteraction ui;
    for (const char* name : {"list.txt", "list.csv"}) {
        ASSERT_TRUE(ExportList(results, Options(), QString::fromStdString(tree.Path(name)), ui));
        std::string written;
        ReadWholeFile(tree.Path(name), written);
        const QString whole = ExportText(results, Options(), std::string(name).ends_with(".csv"));
        EXPECT_EQ(written, "\xEF\xBB\xBF" + whole.toStdString()) << name;
        // Exactly one CRLF per row, so no row is dropped or repeated and nothing else ends a line.
        EXPECT_EQ(whole.count(QStringLiteral("\r\n")), 5000) << name;
    }
}

// The missing folder makes the write fail: ExportList returns false and shows one message with the
// path and the system's reason.
TEST(ExportList, AFileThatCannotBeWrittenIsReportedWithTheReason) {
    test::RowFixture rows;
    const ScanResults& results = Rows(rows);
    test::TempTree tree;
    test::ScriptedInteraction ui;
    const QString name = QString::fromStdString(tree.Path("missing/list.txt"));
    EXPECT_FALSE(ExportList(results, Options(), name, ui));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "Cannot write the file " + name + ":\nNo such file or directory");
}

}  // namespace
}  // namespace velmora
