// The window on a real X display with a window manager: where it is placed, what real key
// presses do. Run through run-under-x.sh.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "platform/fileio.h"
#include "windowfixture.h"

namespace velmora {
namespace {

// A key press as the X server delivers it to the focused window.
void PressKeys(const QString& keys) {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
    ASSERT_TRUE(xdotool.waitForFinished(5000));
    ASSERT_EQ(xdotool.exitCode(), 0);
}

// A click as the X server delivers it, in the middle of `widget`.
void ClickOn(const QWidget& widget) {
    const QPoint at = widget.mapToGlobal(widget.rect().center());
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"),
                  {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                   QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(xdotool.waitForFinished(5000));
    ASSERT_EQ(xdotool.exitCode(), 0);
}

TEST(Desktop, TheWindowReopensWhereItWasClosed) {
    test::TempTree tree;
    ProgramSettings settings;
    settings.FirstTime = false;
    MainWindowModel model;
    model.Left = 170;
    model.Top = 130;
    model.Width = 820;
    model.Height = 560;
    QRect first;
    for (int run = 0; run < 3; ++run) {
        TMainForm form(settings, model, false);
        form.Reload();
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QTest::qWait(200);  // the window manager has framed and placed it
        if (run == 0) {
            first = form.geometry();
            EXPECT_EQ(first.size(), QSize(820, 560));
        }
        EXPECT_EQ(form.geometry(), first) << "run " << run;
        ASSERT_TRUE(form.close());
    }
}

TEST(Desktop, CtrlUInAJobBoxUpdatesAndLeavesTheText) {
    Window w;
    w.TypeJob();
    // The window manager may still be busy with the previous test's window.
    w.form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.form));
    w.form.findChild<QPushButton*>("Compare")->click();
    ASSERT_TRUE(WaitFor([&] { return !w.form.Busy(); }));
    EXPECT_EQ(QApplication::focusWidget(), w.form.MainList());
    QTableView* list = w.form.MainList();
    list->clearSelection();
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        if (list->model()->index(row, 0).data().toString() == "new.txt") {
            list->selectRow(row);
        }
    }
    QComboBox* box = w.form.findChild<QComboBox*>("ComboSource");
    QLineEdit* source = box->lineEdit();
    const QString typed = source->text();
    ClickOn(*source);
    ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == box; }));
    PressKeys(QStringLiteral("ctrl+u"));
    ASSERT_TRUE(WaitFor([&] { return test::ReadFile(w.tree.Path("tgt/new.txt")) == "new"; }));
    ASSERT_TRUE(WaitFor([&] { return !w.form.Busy(); }));
    EXPECT_EQ(source->text(), typed);
    // Plain typing still goes to the box.
    ClickOn(*source);
    ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == box; }));
    source->end(false);
    PressKeys(QStringLiteral("x"));
    EXPECT_TRUE(WaitFor([&] { return source->text() == typed + "x"; }));
}

}  // namespace
}  // namespace velmora
