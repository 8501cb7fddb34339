#pragma once

#include <QApplication>
#include <QCursor>

namespace velmora {

// The hourglass over the whole application for as long as it lives, so that long work on the
// UI thread (a sort of a million rows) is seen to be work and not a hang.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace velmora
