#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>

#include "ui/toptionsdlg.h"

namespace velmora {

// Acts on the options dialog as soon as it shows (from inside its exec()); `act` must close it.
inline void OnOptionsDialog(const std::function<void(TOptionsDlg&)>& act) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        auto* dialog = qobject_cast<TOptionsDlg*>(QApplication::activeModalWidget());
        if (dialog != nullptr && dialog->isVisible()) {
            poll->stop();
            poll->deleteLater();
            act(*dialog);
        }
    });
    poll->start(10);
}

// Acts on the first visible modal window of type T once it shows (a chooser opened from the
// options dialog).
template <typename T>
void OnModal(const std::function<void(T&)>& act) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
        if (window != nullptr && window->isVisible()) {
            poll->stop();
            poll->deleteLater();
            act(*window);
        }
    });
    poll->start(10);
}

}  // namespace velmora
