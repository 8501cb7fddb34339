/*
 * Turns the result rows into tab-separated or CSV text and writes it to a file. AppendRow builds
 * one line from CellText for every column tag, escaping each cell for the format. ExportText
 * builds the whole list in memory, while ExportList hands WriteFileAtomically a chunk at a time
 * and reports a failure in a message box.
 */
#include "output/exportlist.h"

#include <algorithm>

#include "engine/cellformat.h"
#include "engine/pathtext.h"
#include "platform/fileio.h"
#include "platform/fileitems.h"
#include "platform/namecodec.h"

namespace velmora {

namespace {

bool IsCsvName(const QString& fileName) {
    return Extension(fileName).compare(u".csv", Qt::CaseInsensitive) == 0;
}

QString CsvCell(QString text) {
    // Example: a"b becomes "a""b"; a comma or line break inside the quotes stays part of the cell.
    text.replace(u'"', QStringLiteral("\"\""));
    return u'"' + text + u'"';
}

QString TextCell(QString text) {
    for (QChar& c : text) {
        // Only these three are replaced; other control characters pass through.
        if (c == u'\t' || c == u'\r' || c == u'\n') {
            c = u' ';
        }
    }
    return text;
}

}  // namespace

namespace {

// Rows written to the file at a time: the text of a million rows is never held whole.
constexpr size_t kRowsPerChunk = 2048;

void AppendRow(QString& text, const ScanResults& results, const TMyListItem& row,
               const ComparisonOptions& options, bool csv) {
    for (int tag = 0; tag < kColumnCount; ++tag) {
        const QString value = CellText(results, row, ColumnOfTag(tag), options);
        if (tag > 0) {
            text += csv ? u',' : u'\t';
        }
        text += csv ? CsvCell(value) : TextCell(value);
    }
    text += QStringLiteral("\r\n");
}

}  // namespace

QString ExportText(const ScanResults& results, const ComparisonOptions& options, bool csv) {
    QString text;
    for (const TMyListItem& row : results.RowList) {
        AppendRow(text, results, row, options, csv);
    }
    return text;
}

bool ExportList(const ScanResults& results, const ComparisonOptions& options,
                const QString& fileName, Interaction& interaction) {
    const bool csv = IsCsvName(fileName);
    size_t nextRow = 0;
    bool started = false;
    QString text;
    const int error = WriteFileAtomically(EncodeName(fileName), [&](std::string& chunk) {
        if (!started) {
            started = true;
            // The byte-order mark goes into the first chunk only.
            chunk = "\xEF\xBB\xBF";
        }
        const size_t end = std::min(results.RowList.size(), nextRow + kRowsPerChunk);
        // Ends when no rows are left and nothing is pending: an empty list still gives one chunk
        // holding only the mark, and 5000 rows go out in chunks of 2048, 2048 and 904 rows.
        if (nextRow == end && chunk.empty()) {
            return false;
        }
        text.resize(0);
        for (; nextRow < end; ++nextRow) {
            AppendRow(text, results, results.RowList[nextRow], options, csv);
        }
        // Names are written as they are on disk, invalid UTF-8 bytes included.
        chunk += EncodeName(text);
        return true;
    });
    if (error != 0) {
        Message box;
        box.caption = QStringLiteral("Velmora");
        box.text =
            QStringLiteral("Cannot write the file %1:\n%2")
                .arg(fileName.isEmpty() ? QStringLiteral("\"\"") : fileName, ErrorMessage(error));
        box.icon = MessageIcon::Error;
        box.buttons = ButtonOk;
        interaction.ShowMessage(box);
        return false;
    }
    return true;
}

}  // namespace velmora
