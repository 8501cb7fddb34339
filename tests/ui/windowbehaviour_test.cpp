// The main window as a user at the keyboard meets it: which keys reach which control, what a
// running command still allows, where things sit in the menus and the tool bar.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/fileio.h"
#include "windowfixture.h"

namespace velmora {
namespace {

// The job boxes are editable combo boxes, so keys are typed into their line edits.
QLineEdit* BoxEdit(TMainForm& form, const char* name) {
    return form.findChild<QComboBox*>(QLatin1String(name))->lineEdit();
}

void Scan(Window& w) {
    w.form.findChild<QPushButton*>("Compare")->click();
    // A failing ASSERT here returns only from this helper, not from the calling test.
    ASSERT_TRUE(WaitFor([&] { return !w.form.Busy(); }));
}

void SelectOnly(QTableView* list, const QString& name) {
    // Clears first, so only rows named `name` end up selected; if no row matches, nothing is
    // selected.
    list->clearSelection();
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        if (list->model()->index(row, 0).data().toString() == name) {
            list->selectRow(row);
        }
    }
}

// Answers the next message box with `button` and keeps its text.
void AnswerNextBox(QMessageBox::StandardButton button, QString& text) {
    // With no parent, the poll deletes itself after its one answer.
    auto* poll = new QTimer;
    // `text` is captured by reference, so it must outlive the answer.
    QObject::connect(poll, &QTimer::timeout, [poll, button, &text] {
        // Every top-level widget is searched rather than only the active modal one, so a box
        // opened from within close() is found too.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box != nullptr && box->isVisible()) {
                // The caption comes first, bold; the message follows it.
                QTextDocument shown;
                shown.setHtml(box->text());
                text = shown.toPlainText().section(u'\n', 1);
                box->button(button)->click();
                poll->deleteLater();
                return;
            }
        }
    });
    poll->start(20);
}

TEST(WindowKeys, MenuShortcutsWinOverTheBoxesWhilePlainTypingStays) {
    Window w;
    w.TypeJob();
    Scan(w);
    QTableView* list = w.form.MainList();
    EXPECT_EQ(w.form.focusWidget(), list);  // the keys act on the rows after a scan
    SelectOnly(list, "new.txt");

    w.form.activateWindow();
    // Shortcuts reach the window only while it is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.form));
    QLineEdit* source = BoxEdit(w.form, "ComboSource");
    source->setFocus();
    const QString typed = source->text();
    // A plain letter goes into the box.
    QTest::keyClick(source, Qt::Key_X);
    EXPECT_EQ(source->text(), typed + "x");
    QTest::keyClick(source, Qt::Key_Backspace);
    // Ctrl+U is the line edit's "delete to the start" and the menu's Update selected.
    QTest::keyClick(source, Qt::Key_U, Qt::ControlModifier);
    // Ctrl+U ran Update selected, which copied new.txt into the target.
    ASSERT_TRUE(WaitFor([&] { return !w.form.Busy(); }));
    // The line edit did not also delete to the start.
    EXPECT_EQ(source->text(), typed);
    EXPECT_EQ(test::ReadFile(w.tree.Path("tgt/new.txt")), "new");
    // A key of a command that is disabled just now (Print before the File menu offered it)
    // does not edit the text either.
    QTest::keyClick(source, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(source->text(), typed);
}

TEST(WindowKeys, ADialogsOwnKeysLeaveTheBoxesTheirEditingKeys) {
    Window w;
    QDialog dialog(&w.form);
    // The dialog is never shown; its Paste action uses the same key that the line edit pastes
    // with.
    auto* paste = new QAction(QStringLiteral("&Paste"), &dialog);
    paste->setShortcut(QKeySequence::Paste);
    dialog.addAction(paste);
    QLineEdit* source = BoxEdit(w.form, "ComboSource");
    source->setText(QStringLiteral("/data"));
    source->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("/more"));
    QTest::keyClick(source, Qt::Key_V, Qt::ControlModifier);
    // setText leaves the cursor at the end, so the paste is appended: "/data" then "/more".
    EXPECT_EQ(source->text(), "/data/more");
}

// A very long history item must not widen the job boxes at the expense of the Include row,
// neither when the window first shows with it nor after the history is cleaned.
TEST(WindowLayout, ALongHistoryItemLeavesTheIncludeCaptionsWhole) {
    ProgramSettings settings;
    settings.FirstTime = false;
    MainWindowModel model;
    // Each history list holds one item 5000 characters long.
    model.FilterHistory = {"*.txt|" + QString(5000, u'x'), "*.txt"};
    model.SourceHistory = {"/data/" + QString(5000, u'y')};
    model.TargetHistory = {"/mnt/" + QString(5000, u'z')};
    TMainForm form(settings, model, false);
    form.Reload();
    // 900 wide, the width that the checks below allow.
    form.resize(900, 600);
    form.show();
    // First as loaded, then after the history is replaced by short items and reloaded.
    for (const bool cleaned : {false, true}) {
        if (cleaned) {
            model.FilterHistory = {"*.txt"};
            model.SourceHistory.clear();
            model.TargetHistory.clear();
            form.Reload();
        }
        QApplication::processEvents();
        // A window that fits a screen: its width is not dictated by the longest item.
        EXPECT_LE(form.minimumSizeHint().width(), 900) << "cleaned: " << cleaned;
        EXPECT_LE(form.width(), 900) << "cleaned: " << cleaned;
        for (const char* name : {"IncSubDir", "IncSource", "IncTarget", "IncEqual"}) {
            const auto* box = form.findChild<QCheckBox*>(QLatin1String(name));
            ASSERT_NE(box, nullptr) << name;
            // A box at least as wide as its size hint shows its caption whole.
            EXPECT_GE(box->width(), box->sizeHint().width()) << name << ", cleaned: " << cleaned;
        }
    }
}

TEST(WindowKeys, TheHistoryIsOfferedAndWhatIsTypedRuns) {
    Window w;
    // Typing "*" matches the start of "*|*.dat", yet the box must keep only what was typed.
    w.model.FilterHistory = {"*|*.dat", "*.txt"};
    w.form.Reload();
    w.form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.form));
    QLineEdit* filter = BoxEdit(w.form, "Filter");
    filter->setFocus();
    filter->clear();
    QTest::keyClicks(filter, "*");
    EXPECT_EQ(filter->text(), "*");
    // Return runs the filter as typed.
    QTest::keyClick(filter, Qt::Key_Return);
    EXPECT_EQ(w.form.findChild<QComboBox*>("Filter")->currentText(), "*");
}

TEST(WindowCommands, SwapBesideARunningCommandSwapsTheResultsWhenItHasFinished) {
    Window w;
    w.TypeJob();
    Scan(w);
    const QString source = w.form.findChild<QComboBox*>("ComboSource")->currentText();
    const QString target = w.form.findChild<QComboBox*>("ComboTarget")->currentText();
    // The command spins until it is released, so the form stays busy meanwhile.
    std::atomic<bool> release{false};
    w.form.RunCommand([&] {
        while (!release) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    // Swap acts on the boxes at once, while the command runs.
    w.form.findChild<QAction*>("Swap1")->trigger();
    EXPECT_EQ(w.form.findChild<QComboBox*>("ComboSource")->currentText(), target);
    EXPECT_EQ(w.form.findChild<QComboBox*>("ComboTarget")->currentText(), source);
    // The status still counts the comparison as it was: 3 newer source files, 1 newer target file.
    EXPECT_EQ(w.form.StatusText(0), "3 newer source files, 1 newer target file");
    release = true;
    ASSERT_TRUE(WaitFor([&] { return !w.form.Busy(); }));
    // Once the command ends, the counts swap as well, and so do source and target in the job.
    EXPECT_EQ(w.form.StatusText(0), "1 newer source file, 3 newer target files");
    EXPECT_EQ(w.model.Job.Source, target);
    EXPECT_EQ(w.form.findChild<QComboBox*>("ComboSource")->currentText(), target);
}

TEST(WindowCommands, ClosingDuringACommandAsksAndStopsItOnYes) {
    Window w;
    w.TypeJob();
    Scan(w);
    std::atomic<bool> release{false};
    w.form.RunCommand([&] {
        // Stops either on release or on a cancel request, the only way the Yes answer can end it.
        while (!release && !w.form.Commands().Driver.Progress.CancelRequested()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    QString asked;
    // No: the window stays open and the command goes on.
    AnswerNextBox(QMessageBox::No, asked);
    EXPECT_FALSE(w.form.close());
    EXPECT_EQ(asked, "A command is running. Stop it and quit?");
    EXPECT_TRUE(w.form.Busy());
    EXPECT_TRUE(w.form.isVisible());

    AnswerNextBox(QMessageBox::Yes, asked);
    // Yes: close still returns false because the command must stop first; the window hides
    // afterwards.
    EXPECT_FALSE(w.form.close());  // not yet: the command stops first
    ASSERT_TRUE(WaitFor([&] { return !w.form.Busy(); }));
    // release was never set, so the command ended through the cancel request.
    EXPECT_FALSE(release);
    EXPECT_FALSE(w.form.isVisible());
}

TEST(WindowMenus, RecentFilesSitAboveExitAndOpeningOneKeepsThePlacement) {
    Window w;
    // A job file naming the tree's source and target folders.
    w.tree.File("job.vmp", "[Options]\nSource=" + w.tree.Path("src") +
                               "\nTarget=" + w.tree.Path("tgt") + "\n");
    // Four recent slots, only the first of them filled.
    w.model.RecentFiles = {QString::fromStdString(w.tree.Path("job.vmp")), "", "", ""};
    for (ColumnLayout& column : w.model.Columns) {
        column.Width = 70;  // saved: no fitting to the contents
    }
    w.form.Reload();
    QMenu* file = w.form.findChild<QMenu*>("FileMenu");
    // The File menu fills in its items when it is about to show.
    emit file->aboutToShow();
    // What the menu shows: the visible items.
    QList<QAction*> shown;
    for (QAction* item : file->actions()) {
        if (item->isVisible()) {
            shown.append(item);
        }
    }
    const qsizetype exit = shown.indexOf(w.form.findChild<QAction*>("FileExitI"));
    // A separator and an entry must both sit above Exit.
    ASSERT_GT(exit, 1);
    QAction* recent = shown[exit - 1];
    EXPECT_EQ(recent->text(), QString("job.vmp"));
    EXPECT_TRUE(shown[exit - 2]->isSeparator());

    // The placement set now must be kept when the job opens.
    w.form.resize(930, 610);
    w.form.MainList()->setColumnWidth(0, 222);
    recent->trigger();
    ASSERT_TRUE(WaitFor([&] { return !w.form.Busy(); }));
    // The title names the opened job file.
    EXPECT_EQ(w.form.windowTitle(), "Velmora - job.vmp");
    EXPECT_EQ(w.form.size(), QSize(930, 610));
    EXPECT_EQ(w.form.MainList()->columnWidth(0), 222);
}

TEST(WindowMenus, EveryToolButtonShowsItsIconAndHintAndNoneIsHidden) {
    Window w;
    QApplication::processEvents();
    auto* bar = w.form.findChild<QToolBar*>("SpeedBar");
    ASSERT_NE(bar, nullptr);
    int buttons = 0;
    // Separators have no button and are skipped.
    for (QAction* tool : bar->actions()) {
        if (tool->isSeparator()) {
            continue;
        }
        ++buttons;
        EXPECT_FALSE(tool->icon().isNull()) << tool->text().toStdString();
        EXPECT_FALSE(tool->statusTip().isEmpty()) << tool->text().toStdString();
        QWidget* button = bar->widgetForAction(tool);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible()) << tool->text().toStdString();
    }
    // An empty bar would pass the loop, so at least one button must be there.
    EXPECT_GT(buttons, 0);
}

}  // namespace
}  // namespace velmora
