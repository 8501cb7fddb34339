#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <functional>

#include "temptree.h"
#include "ui/tmainform.h"

namespace velmora {

// Serves the event loop until `done` holds or ten seconds have passed.
inline bool WaitFor(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 10000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return done();
}

// The main window on a source tree with two newer files and a target tree with one.
struct Window {
    Window() : form(settings, model, false) {
        settings.FirstTime = false;
        tree.File("src/new.txt", "new").File("src/sub/added.txt", "add").File("tgt/old.txt", "x");
        form.Reload();
        form.show();
    }
    void TypeJob() {
        form.findChild<QComboBox*>("ComboSource")
            ->setEditText(QString::fromStdString(tree.Path("src")));
        form.findChild<QComboBox*>("ComboTarget")
            ->setEditText(QString::fromStdString(tree.Path("tgt")));
    }
    void Trigger(const char* action) {
        QAction* found = form.findChild<QAction*>(QLatin1String(action));
        ASSERT_NE(found, nullptr) << action;
        found->trigger();
        ASSERT_TRUE(WaitFor([this] { return !form.Busy(); }));
    }
    test::TempTree tree;
    ProgramSettings settings;
    MainWindowModel model;
    TMainForm form;
};

}  // namespace velmora
