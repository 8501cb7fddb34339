/*
 * Turns a compared row into the text of each list column. Sizes become grouped digits or
 * rounded-up kB, MB or GB, times are shifted by the scan's UTC offset and shown in the user's
 * format, and folder rows show "-". CellText picks the row's two sides and lets FormatSize and
 * FormatTime apply the comparison options.
 */
#include "engine/cellformat.h"

#include <QLocale>

#include "engine/datetimeformat.h"
#include "engine/scanresults.h"
#include "platform/daycount.h"

namespace velmora {

namespace {

// Groups of three digits from the right, at most four groups; higher digits stay in the first.
QString Grouped(int64_t value, QStringView separator) {
    // An empty separator means no grouping at all, and only its first character is used otherwise.
    if (separator.isEmpty()) {
        return QString::number(value);
    }
    const QChar sep = separator.front();
    // Each lower group is padded to three digits, e.g. 1234567 with ',' gives "1,234,567".
    const auto three = [](int64_t v) {
        return QStringLiteral("%1").arg(v, 3, 10, QLatin1Char('0'));
    };
    constexpr int64_t kThousand = 1000;
    if (value < kThousand) {
        return QString::number(value);
    }
    if (value < kThousand * kThousand) {
        return QString::number(value / kThousand) + sep + three(value % kThousand);
    }
    if (value < kThousand * kThousand * kThousand) {
        return QString::number(value / (kThousand * kThousand)) + sep +
               three(value / kThousand % kThousand) + sep + three(value % kThousand);
    }
    // For example, 12345678901234 gives "12345,678,901,234".
    return QString::number(value / (kThousand * kThousand * kThousand)) + sep +
           three(value / (kThousand * kThousand) % kThousand) + sep +
           three(value / kThousand % kThousand) + sep + three(value % kThousand);
}

}  // namespace

QString FormatSize(int64_t size, const EntryData* source, const EntryData* target,
                   const ComparisonOptions& options) {
    int unit = options.SizeFormat;
    // Setting 4 picks the largest unit the size reaches: 5,000,000 is at least 1<<20 = 1,048,576
    // but below 1<<30, so MB.
    if (unit == 4) {
        unit = 0;
        for (int u = 3; u >= 1; --u) {
            if (size >= (int64_t{1} << (10 * u))) {
                unit = u;
                break;
            }
        }
    }
    // Any other setting out of range shows plain bytes.
    if (unit < 0 || unit > 3) {
        unit = 0;
    }
    const bool sizesDiffer = source && target && source->Size != target->Size;
    // Unless SizeEven is set, a file whose two sides differ in size is shown in bytes, so a small
    // difference is not rounded away.
    if (unit == 0 || (!options.SizeEven && sizesDiffer)) {
        return Grouped(size, options.SizeSep);
    }
    const int64_t divisor = int64_t{1} << (10 * unit);
    // Rounded up without adding first: size + divisor - 1 overflows for the largest sizes.
    const int64_t value = size / divisor + (size > 0 && size % divisor != 0 ? 1 : 0);
    static constexpr const char* kUnits[] = {"", " kB", " MB", " GB"};
    return Grouped(value, options.SizeSep) + QLatin1String(kUnits[unit]);
}

QString FormatTime(double time, int64_t scanUtcOffset, const ComparisonOptions& options) {
    const LocalDateTime local = DisplayDateTime(time, scanUtcOffset);
    const QLocale locale = QLocale::system();
    // An empty DTFormat falls back to the locale's default text.
    if (!options.DTFormat.isEmpty()) {
        return FormatDateTime(options.DTFormat, local, locale);
    }
    return DefaultDateTimeText(local, locale);
}

QString CellText(const ScanResults& results, const TMyListItem& row, Column column,
                 const ComparisonOptions& options) {
    // Either side may be missing, and its cells are then empty.
    const EntryData* src = row.SourceEntry ? &row.SourceEntry->Data : nullptr;
    const EntryData* tgt = row.TargetEntry ? &row.TargetEntry->Data : nullptr;
    // A folder row shows "-" for size and date whenever that side exists.
    const bool directory = row.IsDirectoryRow();
    const auto size = [&](const EntryData* entry) {
        if (entry == nullptr) {
            return QString();
        }
        return directory ? QStringLiteral("-") : FormatSize(entry->Size, src, tgt, options);
    };
    const auto date = [&](const EntryData* entry) {
        if (entry == nullptr) {
            return QString();
        }
        return directory ? QStringLiteral("-")
                         : FormatTime(entry->Time, results.ScanUtcOffset, options);
    };
    switch (column) {
        case Column::Name:
            return row.Caption().toString();
        case Column::Path:
            return PathCell(row.Key(), results.PairCount).toString();
        case Column::SourceSize:
            return size(src);
        case Column::SourceDate:
            return date(src);
        case Column::Symbol:
            return QString(SymbolGlyph(row.Symbol));
        case Column::TargetDate:
            return date(tgt);
        case Column::TargetSize:
            return size(tgt);
    }
    // A tag from a settings file that names no column.
    return {};
}

}  // namespace velmora
