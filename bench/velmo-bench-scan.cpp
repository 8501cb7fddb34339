// Runs a whole Scan as the program does (validation, both walks, rows, sort) on two trees and
// prints one JSON line with the entries per side, the rows per symbol, the seconds of each stage
// and the peak resident memory.
//
//   velmo-bench-scan SOURCE TARGET [--equal] [--threads N]
// --threads sets the folders read at the same time per device (the ScanThreads setting).

#include <sys/resource.h>

#include <QCoreApplication>
#include <array>
#include <chrono>
#include <cstdio>

#include "benchinteraction.h"
#include "engine/scandriver.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: velmo-bench-scan SOURCE TARGET [--equal] [--threads N]\n");
        return 2;
    }
    velmora::CompareJob job;
    job.Source = QString::fromLocal8Bit(argv[1]);
    job.Target = QString::fromLocal8Bit(argv[2]);
    BenchInteraction interaction;
    velmora::ScanDriver driver(interaction);
    for (int i = 3; i < argc; ++i) {
        const QByteArray option(argv[i]);
        if (option == "--equal") {
            job.IncEqual = true;
        } else if (option == "--threads" && i + 1 < argc) {
            driver.Options.ScanThreads = QByteArray(argv[++i]).toInt();
        } else {
            std::fprintf(stderr, "velmo-bench-scan: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    const Clock::time_point start = Clock::now();
    // Runs the whole scan and returns when it is done; the stage times below are read from the
    // captions `interaction` recorded meanwhile.
    driver.CompareClick(job);
    // A scan that yields no pairs is taken as not completed, and no figures are printed.
    if (driver.Results.PairCount == 0) {
        std::fprintf(stderr, "velmo-bench-scan: the scan did not complete\n");
        return 1;
    }
    // The walk is taken to end when the list starts being emptied. A caption that never appeared
    // reads as a default time point.
    const Clock::time_point walked =
        interaction.stages[QStringLiteral("Emptying main list: please wait")];
    const Clock::time_point generating =
        interaction.stages[QStringLiteral("Generating main list: please wait (or press ESC)")];
    const Clock::time_point sorting =
        interaction.stages[QStringLiteral("Sorting main list: please wait")];

    // One counter per result symbol, indexed by the symbol's enum value.
    std::array<int64_t, velmora::kResultSymbolCount> perSymbol{};
    for (const velmora::TMyListItem& row : driver.Results.RowList) {
        ++perSymbol[static_cast<size_t>(row.Symbol)];
    }
    QString symbols;
    for (size_t value = 0; value < perSymbol.size(); ++value) {
        if (!symbols.isEmpty()) {
            symbols += u',';
        }
        // Each symbol's glyph becomes its JSON key, joined with commas.
        const QChar glyph = velmora::SymbolGlyph(static_cast<velmora::ResultSymbol>(value));
        symbols += QStringLiteral("\"%1\":%2").arg(glyph).arg(perSymbol[value]);
    }
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    // Entries of both sides, the divisor for the memory cost per entry.
    const int64_t entries =
        static_cast<int64_t>(driver.Results.SourceMap->Size() + driver.Results.TargetMap->Size());
    // Converts `ru_maxrss` from KiB to bytes. For example, 204800 KiB gives 209715200 bytes,
    // printed as 200.0 MiB; with 2,000,000 entries that is 104.9 bytes per entry.
    const double peakBytes = static_cast<double>(usage.ru_maxrss) * 1024.0;
    // The scan time runs from the start to the emptying caption, the row time from generating to
    // sorting, and the sort time from sorting to the dialog's last close. The per-entry figure is
    // 0 when there are no entries.
    std::printf(
        "{\"source_entries\":%zu,\"target_entries\":%zu,\"rows\":%zu,\"rows_per_symbol\":{%s},"
        "\"scan_s\":%.3f,\"rows_s\":%.3f,\"sort_s\":%.3f,\"total_s\":%.3f,"
        "\"peak_rss_mb\":%.1f,\"peak_rss_bytes_per_entry\":%.1f}\n",
        driver.Results.SourceMap->Size(), driver.Results.TargetMap->Size(),
        driver.Results.RowList.size(), qPrintable(symbols), Seconds(start, walked),
        Seconds(generating, sorting), Seconds(sorting, interaction.closed),
        Seconds(start, interaction.closed), peakBytes / 1048576.0,
        entries > 0 ? peakBytes / static_cast<double>(entries) : 0.0);
    return 0;
}
