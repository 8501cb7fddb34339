// The window under load: with the trees of bench/gen-tree and "Equal files" on (a million rows),
//   1. how long the event loop is ever kept from running while a scan goes on (the window's
//      repaint latency), and how soon Cancel ends a scan,
//   2. how long a header-click sort keeps the window from answering, sort and repaint together:
//      first with the selection the scan left (the newer rows, scattered through the list), then
//      after Select all; each sort checks that the selection kept its size and that the busy
//      cursor was up while the rows moved,
//   3. the resident memory after the scan and at the end, and its peak.
//
//   velmo-bench-ui SOURCE TARGET [--screenshot FILE.png]
// Run it on a real display (Xvfb and a window manager will do): the offscreen platform paints
// nothing and hides the view's share of the work.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <cstdio>

#include "residentmemory.h"
#include "ui/tmainform.h"

namespace {

// Runs the event loop until `done` holds, with a 10 ms timer as the window's heartbeat; returns
// the longest time between two beats (how long the window could not have repainted).
qint64 ServeUntil(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer beat;
    QElapsedTimer sinceLast;
    qint64 longest = 0;
    sinceLast.start();
    QObject::connect(&beat, &QTimer::timeout, &loop, [&] {
        longest = std::max(longest, sinceLast.restart());
        if (done()) {
            loop.quit();
        }
    });
    beat.start(10);
    loop.exec();
    return longest;
}

struct SelectionShape {
    qint64 rows = 0;
    qsizetype ranges = 0;
};

SelectionShape ShapeOf(const QItemSelectionModel& selection) {
    SelectionShape shape;
    const QItemSelection ranges = selection.selection();
    shape.ranges = ranges.size();
    for (const QItemSelectionRange& range : ranges) {
        shape.rows += range.height();
    }
    return shape;
}

struct SortFigures {
    qint64 ms = 0;
    bool selectionKept = false;
    bool busyCursor = false;
};

// A header click as the user makes it, timed until the list has been laid out and repainted.
SortFigures Click(QTableView& list, int section) {
    const SelectionShape before = ShapeOf(*list.selectionModel());
    bool busy = false;
    const QMetaObject::Connection watch =
        QObject::connect(list.model(), &QAbstractItemModel::layoutChanged, [&] {
            busy = QApplication::overrideCursor() != nullptr &&
                   QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        });
    QElapsedTimer clock;
    clock.start();
    emit list.horizontalHeader()->sectionClicked(section);
    QApplication::processEvents();
    list.viewport()->repaint();
    QApplication::processEvents();
    SortFigures figures;
    figures.ms = clock.elapsed();
    QObject::disconnect(watch);
    figures.selectionKept = ShapeOf(*list.selectionModel()).rows == before.rows;
    figures.busyCursor = busy && QApplication::overrideCursor() == nullptr;
    return figures;
}

void Print(const char* name, const SortFigures& figures) {
    std::printf("\"%s\":{\"ms\":%lld,\"selection_kept\":%s,\"busy_cursor\":%s},", name,
                static_cast<long long>(figures.ms), figures.selectionKept ? "true" : "false",
                figures.busyCursor ? "true" : "false");
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: velmo-bench-ui SOURCE TARGET [--screenshot FILE.png]\n");
        return 2;
    }
    velmora::ProgramSettings settings;
    velmora::MainWindowModel model;
    settings.FirstTime = false;
    velmora::TMainForm window(settings, model, false);
    window.Reload();
    window.show();
    window.findChild<QComboBox*>("ComboSource")->setEditText(QString::fromLocal8Bit(argv[1]));
    window.findChild<QComboBox*>("ComboTarget")->setEditText(QString::fromLocal8Bit(argv[2]));
    window.findChild<QCheckBox*>("IncEqual")->setChecked(true);

    // A scan that is cancelled after two seconds.
    QElapsedTimer clock;
    clock.start();
    window.findChild<QPushButton*>("Compare")->click();
    qint64 cancelledAt = -1;
    const qint64 longestDuringScan = ServeUntil([&] {
        if (cancelledAt < 0 && clock.elapsed() > 2000) {
            window.Commands().Driver.Progress.Cancel();  // what the scanning dialog's Cancel does
            cancelledAt = clock.elapsed();
        }
        return !window.Busy();
    });
    const qint64 cancelLatency = clock.elapsed() - cancelledAt;

    // A whole scan, then sorts by header clicks with the selection the scan made.
    clock.restart();
    window.findChild<QPushButton*>("Compare")->click();
    const qint64 longestDuringFullScan = ServeUntil([&] { return !window.Busy(); });
    const qint64 scanMs = clock.elapsed();
    QApplication::processEvents();
    QTableView& list = *window.MainList();
    const int rows = list.model()->rowCount();
    const SelectionShape scanned = ShapeOf(*list.selectionModel());
    const ResidentMemory afterScan = ResidentMemory::Read();

    std::printf(
        "{\"rows\":%d,\"scan_ms\":%lld,\"longest_event_gap_during_scan_ms\":%lld,"
        "\"longest_event_gap_during_cancelled_scan_ms\":%lld,\"cancel_to_idle_ms\":%lld,"
        "\"selected_after_scan\":%lld,\"selected_ranges_after_scan\":%lld,"
        "\"rss_after_scan_mib\":%.0f,\"peak_rss_after_scan_mib\":%.0f,",
        rows, static_cast<long long>(scanMs), static_cast<long long>(longestDuringFullScan),
        static_cast<long long>(longestDuringScan), static_cast<long long>(cancelLatency),
        static_cast<long long>(scanned.rows), static_cast<long long>(scanned.ranges),
        afterScan.nowMiB, afterScan.peakMiB);
    std::fflush(stdout);
    Print("scan_selection_sort_by_name", Click(list, 0));
    const SelectionShape byName = ShapeOf(*list.selectionModel());
    std::printf("\"selected_ranges_by_name\":%lld,", static_cast<long long>(byName.ranges));
    Print("scan_selection_sort_by_name_reversed", Click(list, 0));
    Print("scan_selection_sort_by_size", Click(list, 2));
    Print("scan_selection_sort_by_path", Click(list, 1));
    std::fflush(stdout);

    list.selectAll();
    Print("all_selected_sort_by_name", Click(list, 0));
    Print("all_selected_sort_by_path", Click(list, 1));

    clock.restart();
    list.scrollToBottom();
    QApplication::processEvents();
    const qint64 scroll = clock.elapsed();
    if (argc > 4 && QByteArray(argv[3]) == "--screenshot") {
        list.scrollToTop();
        window.resize(1000, 600);
        QApplication::processEvents();
        window.grab().save(QString::fromLocal8Bit(argv[4]));
    }
    const ResidentMemory atEnd = ResidentMemory::Read();
    std::printf("\"scroll_to_bottom_ms\":%lld,\"rss_at_end_mib\":%.0f,\"peak_rss_mib\":%.0f}\n",
                static_cast<long long>(scroll), atEnd.nowMiB, atEnd.peakMiB);
    return 0;
}
