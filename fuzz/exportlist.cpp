// The export writer: the CSV file parses back to exactly the cells the list shows, and the text
// file to the same cells with tabs and line breaks made blanks.
#include <string>
#include <vector>

#include "engine/cellformat.h"
#include "engine/rows.h"
#include "fuzzcheck.h"
#include "fuzzinput.h"
#include "output/exportlist.h"
#include "platform/fileio.h"
#include "platform/namecodec.h"
#include "scratchfolder.h"
#include "silentinteraction.h"

namespace {

using Table = std::vector<QStringList>;

// RFC 4180: cells in double quotes, a doubled quote inside stands for one, lines end at CR LF.
bool ParseCsv(const QString& text, Table& table) {
    // Walks the text with one index: each row is one or more quoted cells joined by commas and
    // ended by CR LF. An unquoted cell, a missing closing quote or any other character after a
    // cell returns false. Empty text gives an empty table and true.
    qsizetype i = 0;
    while (i < text.size()) {
        QStringList row;
        for (;;) {
            if (i >= text.size() || text[i] != u'"') {
                return false;
            }
            QString cell;
            for (++i;; ++i) {
                if (i >= text.size()) {
                    return false;
                }
                if (text[i] == u'"') {
                    // A doubled quote inside a cell: for `"a""b"` the first quote of the pair is
                    // kept, i skips the second, and the cell reads a"b.
                    if (i + 1 < text.size() && text[i + 1] == u'"') {
                        cell += u'"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                cell += text[i];
            }
            row.append(cell);
            if (i < text.size() && text[i] == u',') {
                ++i;
                continue;
            }
            // A last row without CR LF is refused as well, since mid past the end gives text
            // shorter than "\r\n".
            if (text.mid(i, 2) != QStringLiteral("\r\n")) {
                return false;
            }
            i += 2;
            break;
        }
        table.push_back(row);
    }
    return true;
}

// Lines split at CR LF and cells at tabs. This only recovers the cells because the expected cells
// have their tabs and line breaks blanked.
Table ParseText(const QString& text) {
    Table table;
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // The export's final line end leaves one empty piece, which would otherwise become an extra
    // row.
    lines.removeLast();  // after the last line end
    for (const QString& line : lines) {
        table.push_back(line.split(u'\t'));
    }
    return table;
}

QString ReadExport(const std::string& path) {
    std::string bytes;
    velmora::ReadWholeFile(path, bytes);
    // Both exports must start with the UTF-8 byte order mark; it is stripped before the rest is
    // decoded as a name would be.
    FUZZ_CHECK(bytes.rfind("\xEF\xBB\xBF", 0) == 0);
    return velmora::DecodeName(std::string_view(bytes).substr(3));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velmora::fuzz::FuzzInput input(data, size);
    struct PlannedRow {
        QString key;
        bool source;
        bool target;
        velmora::ResultSymbol symbol;
        velmora::EntryData data;
    };
    std::vector<PlannedRow> planned;
    velmora::EntryCollector sources;
    velmora::EntryCollector targets;
    // At most 16 rows. Bits 0 and 1 of flags choose the side or sides holding the entry, and flags
    // modulo kResultSymbolCount picks the symbol.
    for (int n = 0; n < 16 && !input.AtEnd(); ++n) {
        const uint8_t flags = input.Byte();
        PlannedRow plan{input.Text().left(300), (flags & 1) != 0, (flags & 2) != 0,
                        static_cast<velmora::ResultSymbol>(flags % velmora::kResultSymbolCount),
                        velmora::EntryData{}};
        plan.data.Size = input.Int64();
        plan.data.Time = static_cast<double>(input.Int64() % 10000000) / 100.0;
        // A row with neither side gets a source entry, so every row refers to at least one entry.
        if (!plan.source && !plan.target) {
            plan.source = true;
        }
        // Rows with an empty key are dropped before they reach either collector or the plan.
        if (plan.key.isEmpty()) {
            continue;
        }
        if (plan.source) {
            sources.Insert(plan.key, plan.data);
        }
        if (plan.target) {
            targets.Insert(plan.key, plan.data);
        }
        planned.push_back(plan);
    }
    velmora::ScanResults results;
    auto sourceMap = std::make_shared<velmora::EntryMap>();
    auto targetMap = std::make_shared<velmora::EntryMap>();
    sourceMap->Adopt(std::move(sources));
    targetMap->Adopt(std::move(targets));
    sourceMap->Finish();
    targetMap->Finish();
    // Linear search over the finished map; with a duplicate key the first record found is used.
    const auto find = [](const velmora::EntryMap& map, const QString& key) {
        for (const velmora::EntryRecord& record : map) {
            if (record.Key() == key) {
                return &record;
            }
        }
        return static_cast<const velmora::EntryRecord*>(nullptr);
    };
    for (const PlannedRow& plan : planned) {
        velmora::TMyListItem row;
        row.SourceEntry = plan.source ? find(*sourceMap, plan.key) : nullptr;
        row.TargetEntry = plan.target ? find(*targetMap, plan.key) : nullptr;
        row.Symbol = plan.symbol;
        results.RowList.push_back(row);
    }
    results.RowCount = static_cast<int>(results.RowList.size());
    // One to three folder pairs; each list takes that many of its three fixed folders.
    results.PairCount = 1 + input.Byte() % 3;
    results.LastSourceList = QStringList({"/a", "/b", "/c"}).mid(0, results.PairCount);
    results.LastTargetList = QStringList({"/x", "/y", "/z"}).mid(0, results.PairCount);
    // Moving the shared pointers keeps the same map objects, so the record pointers stored in the
    // rows stay valid.
    results.SourceMap = std::move(sourceMap);
    results.TargetMap = std::move(targetMap);
    velmora::ComparisonOptions options;
    options.SizeSep = QStringLiteral(".");
    options.DTFormat = input.Text().left(40);

    // The expected table: for every row, the text of each column tag as CellText gives it, in tag
    // order.
    Table cells;
    for (const velmora::TMyListItem& row : results.RowList) {
        QStringList line;
        for (int tag = 0; tag < velmora::kColumnCount; ++tag) {
            line.append(velmora::CellText(results, row, velmora::ColumnOfTag(tag), options));
        }
        cells.push_back(line);
    }
    velmora::fuzz::SilentInteraction ui;
    const std::string csvPath = velmora::fuzz::ScratchPath("list.csv");
    const std::string textPath = velmora::fuzz::ScratchPath("list.txt");
    // One call writes both files; only the path differs, and below list.csv is read as CSV and
    // list.txt as tab-separated text.
    FUZZ_CHECK(velmora::ExportList(results, options, velmora::DecodeName(csvPath), ui));
    FUZZ_CHECK(velmora::ExportList(results, options, velmora::DecodeName(textPath), ui));
    Table csv;
    FUZZ_CHECK(ParseCsv(ReadExport(csvPath), csv));
    FUZZ_CHECK(csv == cells);
    // The text file cannot hold tabs or line breaks inside a cell, so its expected table has each
    // made a blank, while the CSV is compared with the cells unchanged.
    Table blanked = cells;
    for (QStringList& line : blanked) {
        for (QString& cell : line) {
            for (QChar& c : cell) {
                if (c == u'\t' || c == u'\r' || c == u'\n') {
                    c = u' ';
                }
            }
        }
    }
    FUZZ_CHECK(ParseText(ReadExport(textPath)) == blanked);
    return 0;
}
