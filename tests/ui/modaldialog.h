#pragma once

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <functional>

namespace velmora {

// Runs `steps` on the dialog named `name` once it runs modally (watched from the event loop),
// and closes it afterwards if the steps left it open, so that a failing step cannot hang a test.
inline void WhenModal(const QString& name, const std::function<void(QDialog&)>& steps) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, name, steps] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || dialog->objectName() != name || !dialog->isVisible()) {
            return;
        }
        poll->stop();
        poll->deleteLater();
        steps(*dialog);
        if (dialog->isVisible()) {
            dialog->reject();
        }
    });
    poll->start(10);
}

// The object names of the dialog's controls that Tab visits, in Tab order.
inline QStringList TabChain(const QDialog& dialog) {
    QStringList chain;
    for (const QWidget* at = dialog.nextInFocusChain(); at != &dialog;
         at = at->nextInFocusChain()) {
        if ((at->focusPolicy() & Qt::TabFocus) && at->isVisibleTo(&dialog)) {
            chain.append(at->objectName());
        }
    }
    return chain;
}

// The buttons whose captions are cut at the dialog's minimum size.
inline QStringList CutButtonsAtMinimumSize(QDialog& dialog) {
    dialog.resize(dialog.minimumSize());
    QApplication::processEvents();
    QStringList cut;
    for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->isVisibleTo(&dialog) && button->width() < button->sizeHint().width()) {
            cut.append(button->objectName());
        }
    }
    return cut;
}

}  // namespace velmora
