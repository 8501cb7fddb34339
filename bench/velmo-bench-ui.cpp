// The window under load: with the trees of bench/gen-tree and "Equal files" on (a million rows),
//   1. how long the event loop is ever kept from running while a scan goes on (the window's
//      repaint latency), how soon Cancel ends a scan, and how live the scanning dialog's counters
//      are while the folders are walked (the longest time their text stood still, and how often
//      it changed),
//   2. how long a header-click sort keeps the window from answering, sort and repaint together:
//      first with the selection the scan left (the newer rows, scattered through the list), then
//      after Select all; each sort checks that the selection kept its size and that the busy
//      cursor was up while the rows moved,
//   3. the resident memory after the scan and at the end, and its peak,
//   4. how soon Cancel ends a scan over the million rows of the whole scan, which must stay.
//
//   velmo-bench-ui SOURCE TARGET [--cold] [--screenshot FILE.png]
// Run it on a real display (Xvfb and a window manager will do): the offscreen platform paints
// nothing and hides the view's share of the work. --cold empties the system's page cache before
// the cancelled scan and before the whole scan, so that the disk sets the pace; that needs root,
// and without it both scans run on whatever the cache holds.

#include <unistd.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <functional>

#include "residentmemory.h"
#include "ui/tmainform.h"

namespace {

// Runs the event loop until `done` holds, with a 10 ms timer as the window's heartbeat that also
// calls `onBeat`; returns the longest time between two beats (how long the window could not have
// repainted).
qint64 ServeUntil(const std::function<bool()>& done, const std::function<void()>& onBeat = {}) {
    QEventLoop loop;
    QTimer beat;
    QElapsedTimer sinceLast;
    qint64 longest = 0;
    sinceLast.start();
    QObject::connect(&beat, &QTimer::timeout, &loop, [&] {
        longest = std::max(longest, sinceLast.restart());
        if (onBeat) {
            onBeat();
        }
        if (done()) {
            loop.quit();
        }
    });
    beat.start(10);
    loop.exec();
    return longest;
}

// Writes the dirty pages out and drops the page cache, so that the next walk reads the disk.
bool DropCaches() {
    ::sync();
    std::ofstream control("/proc/sys/vm/drop_caches");
    control << "3\n";
    control.flush();
    return control.good();
}

// Watches the scanning dialog's counters on the heartbeat while the walk runs (the dialog shows
// them), until Stop(): the longest time their text stood still, and how often it changed.
class CounterWatch {
public:
    explicit CounterWatch(const QWidget& window) : m_window(window) {}

    void Sample() {
        const auto* dialog = m_window.findChild<QWidget*>(QStringLiteral("TScanDlg"));
        const auto* counters =
            dialog != nullptr ? dialog->findChild<QLabel*>(QStringLiteral("FoundCount")) : nullptr;
        m_found = m_found || counters != nullptr;
        if (counters == nullptr || !counters->isVisible()) {
            if (m_clock.isValid()) {
                // The walk ended at the counters' last change: what came after (sorting and
                // merging the entries) is no longer the walk.
                Close(false);
            }
            return;
        }
        if (!m_clock.isValid()) {
            m_clock.start();
            m_lastChange = 0;
            m_text = counters->text();
            return;
        }
        if (counters->text() != m_text) {
            m_text = counters->text();
            ++m_changes;
            m_longestStall = std::max(m_longestStall, m_clock.elapsed() - m_lastChange);
            m_lastChange = m_clock.elapsed();
        }
    }

    // The walk is still running (it is being cancelled): the time since the last change is a
    // stall too.
    void Stop() {
        if (m_clock.isValid()) {
            Close(true);
        }
    }

    void Print(const char* name) {
        if (!m_found) {
            std::printf("\"%s\":null,", name);
            return;
        }
        std::printf(
            "\"%s\":{\"walk_ms\":%lld,\"longest_counter_stall_ms\":%lld,"
            "\"counter_changes_per_s\":%.1f},",
            name, static_cast<long long>(m_walkMs), static_cast<long long>(m_longestStall),
            m_walkMs > 0 ? static_cast<double>(m_changes) * 1000.0 / static_cast<double>(m_walkMs)
                         : 0.0);
    }

private:
    void Close(bool walkRunning) {
        const qint64 end = walkRunning ? m_clock.elapsed() : m_lastChange;
        m_walkMs += end;
        m_longestStall = std::max(m_longestStall, end - m_lastChange);
        m_clock.invalidate();
    }

    const QWidget& m_window;
    bool m_found = false;
    QElapsedTimer m_clock;  // valid while the walk is watched
    QString m_text;
    qint64 m_lastChange = 0;
    qint64 m_longestStall = 0;
    qint64 m_walkMs = 0;
    int m_changes = 0;
};

struct CancelFigures {
    qint64 longestEventGap = 0;
    qint64 cancelToIdle = 0;
};

// A scan that is cancelled after two seconds with the scanning dialog's Cancel button; `counters`
// watches the dialog until then.
CancelFigures CancelledScan(velmora::TMainForm& window, CounterWatch* counters) {
    QElapsedTimer clock;
    clock.start();
    window.findChild<QPushButton*>("Compare")->click();
    qint64 cancelledAt = -1;
    CancelFigures figures;
    figures.longestEventGap = ServeUntil(
        [&] {
            if (cancelledAt < 0 && clock.elapsed() > 2000) {
                if (counters != nullptr) {
                    counters->Stop();
                }
                auto* dialog = window.findChild<QWidget*>(QStringLiteral("TScanDlg"));
                dialog->findChild<QPushButton*>(QStringLiteral("CancelBut"))->click();
                cancelledAt = clock.elapsed();
            }
            return !window.Busy();
        },
        [&] {
            if (counters != nullptr && cancelledAt < 0) {
                counters->Sample();
            }
        });
    figures.cancelToIdle = clock.elapsed() - cancelledAt;
    return figures;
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
    bool cold = false;
    QString screenshot;
    bool usage = argc < 3;
    for (int a = 3; a < argc && !usage; ++a) {
        if (QByteArray(argv[a]) == "--cold") {
            cold = true;
        } else if (QByteArray(argv[a]) == "--screenshot" && a + 1 < argc) {
            screenshot = QString::fromLocal8Bit(argv[++a]);
        } else {
            usage = true;
        }
    }
    if (usage) {
        std::fprintf(stderr,
                     "usage: velmo-bench-ui SOURCE TARGET [--cold] [--screenshot FILE.png]\n");
        return 2;
    }
    if (cold && ::geteuid() != 0) {
        std::fprintf(stderr, "velmo-bench-ui: not root: the cold part was skipped\n");
        cold = false;
    }
    const auto coldStart = [&] {
        if (cold && !DropCaches()) {
            std::fprintf(stderr, "velmo-bench-ui: the page cache could not be dropped\n");
            cold = false;
        }
    };
    velmora::ProgramSettings settings;
    velmora::MainWindowModel model;
    settings.FirstTime = false;
    velmora::TMainForm window(settings, model, false);
    window.Reload();
    window.show();
    window.findChild<QComboBox*>("ComboSource")->setEditText(QString::fromLocal8Bit(argv[1]));
    window.findChild<QComboBox*>("ComboTarget")->setEditText(QString::fromLocal8Bit(argv[2]));
    window.findChild<QCheckBox*>("IncEqual")->setChecked(true);

    // A first scan, cancelled.
    coldStart();
    CounterWatch cancelledCounters(window);
    const CancelFigures first = CancelledScan(window, &cancelledCounters);

    // A whole scan, then sorts by header clicks with the selection the scan made.
    coldStart();
    QElapsedTimer clock;
    clock.start();
    window.findChild<QPushButton*>("Compare")->click();
    CounterWatch scanCounters(window);
    const qint64 longestDuringFullScan =
        ServeUntil([&] { return !window.Busy(); }, [&] { scanCounters.Sample(); });
    const qint64 scanMs = clock.elapsed();
    QApplication::processEvents();
    QTableView& list = *window.MainList();
    const int rows = list.model()->rowCount();
    const SelectionShape scanned = ShapeOf(*list.selectionModel());
    const ResidentMemory afterScan = ResidentMemory::Read();

    std::printf("{\"cold\":%s,", cold ? "true" : "false");
    cancelledCounters.Print("counters_during_cancelled_scan");
    scanCounters.Print("counters_during_scan");
    std::printf(
        "\"rows\":%d,\"scan_ms\":%lld,\"longest_event_gap_during_scan_ms\":%lld,"
        "\"longest_event_gap_during_cancelled_scan_ms\":%lld,\"cancel_to_idle_ms\":%lld,"
        "\"selected_after_scan\":%lld,\"selected_ranges_after_scan\":%lld,"
        "\"rss_after_scan_mib\":%.0f,\"peak_rss_after_scan_mib\":%.0f,",
        rows, static_cast<long long>(scanMs), static_cast<long long>(longestDuringFullScan),
        static_cast<long long>(first.longestEventGap), static_cast<long long>(first.cancelToIdle),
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

    // Another scan cancelled, now over the million rows: they stay as they were.
    coldStart();
    const QVariant firstRow = list.model()->index(0, 0).data();
    const QVariant lastRow = list.model()->index(rows - 1, 0).data();
    const CancelFigures again = CancelledScan(window, nullptr);
    const bool rowsKept = list.model()->rowCount() == rows &&
                          list.model()->index(0, 0).data() == firstRow &&
                          list.model()->index(rows - 1, 0).data() == lastRow;
    std::printf("\"cancel_over_previous_rows_to_idle_ms\":%lld,\"rows_kept_after_cancel\":%s,",
                static_cast<long long>(again.cancelToIdle), rowsKept ? "true" : "false");

    if (!screenshot.isEmpty()) {
        list.scrollToTop();
        window.resize(1000, 600);
        QApplication::processEvents();
        window.grab().save(screenshot);
    }
    const ResidentMemory atEnd = ResidentMemory::Read();
    std::printf("\"scroll_to_bottom_ms\":%lld,\"rss_at_end_mib\":%.0f,\"peak_rss_mib\":%.0f}\n",
                static_cast<long long>(scroll), atEnd.nowMiB, atEnd.peakMiB);
    return 0;
}
