// The window under load: with the trees of bench/gen-tree and "Equal files" on (a million rows),
//   1. how long a header-click sort takes (by name, then by path),
//   2. how long the event loop is ever kept from running while a scan goes on (the window's
//      repaint latency), and how soon Cancel ends a scan.
//
//   QT_QPA_PLATFORM=offscreen velmo-bench-ui SOURCE TARGET [--screenshot FILE.png]

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <cstdio>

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

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: velmo-bench-ui SOURCE TARGET\n");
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

    // A whole scan, then sorts by header clicks.
    clock.restart();
    window.findChild<QPushButton*>("Compare")->click();
    const qint64 longestDuringFullScan = ServeUntil([&] { return !window.Busy(); });
    const qint64 scanMs = clock.elapsed();
    QTableView* list = window.MainList();
    const int rows = list->model()->rowCount();
    list->selectAll();
    QHeaderView* header = list->horizontalHeader();
    clock.restart();
    emit header->sectionClicked(0);
    QApplication::processEvents();
    const qint64 sortByName = clock.elapsed();
    clock.restart();
    emit header->sectionClicked(1);
    QApplication::processEvents();
    const qint64 sortByPath = clock.elapsed();
    clock.restart();
    list->scrollToBottom();
    QApplication::processEvents();
    const qint64 scroll = clock.elapsed();
    if (argc > 4 && QByteArray(argv[3]) == "--screenshot") {
        list->scrollToTop();
        window.resize(1000, 600);
        QApplication::processEvents();
        window.grab().save(QString::fromLocal8Bit(argv[4]));
    }

    std::printf(
        "{\"rows\":%d,\"scan_ms\":%lld,\"longest_event_gap_during_scan_ms\":%lld,"
        "\"longest_event_gap_during_cancelled_scan_ms\":%lld,\"cancel_to_idle_ms\":%lld,"
        "\"sort_by_name_ms\":%lld,\"sort_by_path_ms\":%lld,\"scroll_to_bottom_ms\":%lld}\n",
        rows, static_cast<long long>(scanMs), static_cast<long long>(longestDuringFullScan),
        static_cast<long long>(longestDuringScan), static_cast<long long>(cancelLatency),
        static_cast<long long>(sortByName), static_cast<long long>(sortByPath),
        static_cast<long long>(scroll));
    return 0;
}
