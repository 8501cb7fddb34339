#include "ui/tmainform.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/fileio.h"
#include "scriptedinteraction.h"
#include "settings/settingsfiles.h"
#include "settings/settingsstore.h"
#include "settings/tini.h"
#include "temptree.h"
#include "windowfixture.h"

namespace velmora {
namespace {

TEST(TMainForm, ScanShowsTheRowsAndTheSummaryAndUpdateCopies) {
    Window w;
    w.TypeJob();
    w.form.findChild<QPushButton*>("Compare")->click();
    ASSERT_TRUE(WaitFor([&] { return !w.form.Busy(); }));
    QAbstractItemModel* rows = w.form.MainList()->model();
    // new.txt, old.txt, sub (a folder only in the source), sub/added.txt
    ASSERT_EQ(rows->rowCount(), 4);
    EXPECT_EQ(w.form.StatusText(0), "3 newer source files, 1 newer target file");
    EXPECT_EQ(w.form.StatusText(1), "4 items selected");
    EXPECT_EQ(w.model.SourceHistory.front(), QString::fromStdString(w.tree.Path("src")));

    // Update selected: only the selected row is copied.
    QTableView* list = w.form.MainList();
    list->clearSelection();
    for (int row = 0; row < rows->rowCount(); ++row) {
        if (rows->index(row, 0).data().toString() == "new.txt") {
            list->selectRow(row);
        }
    }
    EXPECT_EQ(w.form.StatusText(1), "1 item selected");
    w.Trigger("Update");
    EXPECT_EQ(test::ReadFile(w.tree.Path("tgt/new.txt")), "new");
    EXPECT_FALSE(FileExists(w.tree.Path("tgt/sub/added.txt")));
    ASSERT_EQ(rows->rowCount(), 3);  // rescanned: new.txt is equal now

    w.Trigger("UpdateAll");
    EXPECT_EQ(test::ReadFile(w.tree.Path("tgt/sub/added.txt")), "add");
    // The automatic rescan leaves the newer target only.
    EXPECT_EQ(rows->rowCount(), 1);
    EXPECT_EQ(w.form.StatusText(0), "1 newer target file");
}

// The scanning dialog is modal for the window: a click in the list during a scan neither takes
// the focus nor changes the old rows' selection, the window cannot keep the focus, and Esc
// cancels the scan through its progress.
TEST(TMainForm, TheScanDialogKeepsTheFocusAndEscCancels) {
    Window w;
    w.TypeJob();
    w.form.findChild<QPushButton*>("Compare")->click();
    ASSERT_TRUE(WaitFor([&] { return !w.form.Busy(); }));
    QTableView* list = w.form.MainList();
    const int selectedBefore = list->selectionModel()->selectedRows().size();
    ASSERT_GT(list->model()->rowCount(), 1);
    // The user works in the window when the scan starts. (The offscreen platform also leaves its
    // focus on a hidden dialog until another window is activated.)
    w.form.activateWindow();
    ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &w.form; }));
    // The keyboard is in the source box (a finished scan left it on the list).
    w.form.findChild<QComboBox*>("ComboSource")->setFocus();

    // A scan paused by the script: it shows the dialog through the window's own interaction and
    // waits until it is cancelled.
    std::atomic<bool> cancelRequested{false};
    ScanProgress progress(cancelRequested);
    std::atomic<bool> shown{false};
    // However the test ends, the scripted scan ends before the window goes.
    const auto finish = qScopeGuard([&] {
        progress.Cancel();
        WaitFor([&] { return !w.form.Busy(); });
    });
    w.form.RunCommand([&] {
        w.form.User().ShowScanDialog(ScanDialogState{}, progress);
        shown = true;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!progress.CancelRequested() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        w.form.User().CloseScanDialog();
    });
    ASSERT_TRUE(WaitFor([&] { return shown.load(); }));
    auto* dialog = w.form.findChild<QDialog*>("TScanDlg");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->parentWidget(), &w.form);
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(WaitFor([&] { return QApplication::activeWindow() == dialog; }));

    // A click on the last row, delivered to the window as the window system would.
    const QRect last = list->visualRect(list->model()->index(list->model()->rowCount() - 1, 0));
    const QPoint at = list->viewport()->mapTo(&w.form, last.center());
    QTest::mouseClick(w.form.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
    EXPECT_NE(w.form.focusWidget(), list);
    EXPECT_EQ(list->selectionModel()->selectedRows().size(), selectedBefore);
    EXPECT_EQ(QApplication::activeWindow(), dialog);

    // The window made active anyway (a window manager may do so): the dialog takes it back.
    w.form.activateWindow();
    list->setFocus();
    QTest::qWait(100);  // the activation is delivered, and any answer to it
    EXPECT_TRUE(WaitFor([&] { return QApplication::activeWindow() == dialog; }));

    // Esc, typed where the keyboard goes now, cancels the scan.
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
    EXPECT_TRUE(WaitFor([&] { return progress.CancelRequested(); }));
    ASSERT_TRUE(WaitFor([&] { return !w.form.Busy(); }));
    EXPECT_FALSE(dialog->isVisible());
}

// Cancels the scan the moment its dialog shows, before the walk has read a folder.
class CancelOnShow : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            static_cast<QWidget*>(watched)->findChild<QPushButton*>("CancelBut")->click();
        }
        return false;
    }
};

// A scan cancelled in its walk leaves the list exactly as it was: the rows, their selection and
// the column widths the user set, whichever way the scan was started.
TEST(TMainForm, AScanCancelledInItsWalkLeavesTheListAsItWas) {
    const std::function<void(Window&)> starts[] = {
        [](Window& w) { w.form.findChild<QPushButton*>("Compare")->click(); },
        [](Window& w) { w.Trigger("CompareMenu"); },
    };
    for (const auto& start : starts) {
        Window w;
        w.TypeJob();
        w.form.findChild<QPushButton*>("Compare")->click();
        ASSERT_TRUE(WaitFor([&] { return !w.form.Busy(); }));
        QTableView* list = w.form.MainList();
        const int rows = list->model()->rowCount();
        ASSERT_GT(rows, 1);
        list->selectRow(1);
        list->setColumnWidth(2, 1);  // the source size, narrower than its values
        const int narrowed = list->columnWidth(2);
        w.tree.File("src/later.txt", "l");

        auto* dialog = w.form.findChild<QDialog*>("TScanDlg");
        ASSERT_NE(dialog, nullptr);
        CancelOnShow cancel;
        dialog->installEventFilter(&cancel);
        start(w);
        ASSERT_TRUE(WaitFor([&] { return !w.form.Busy(); }));
        dialog->removeEventFilter(&cancel);

        EXPECT_FALSE(w.form.Commands().Driver.LastScanCompleted);
        EXPECT_EQ(list->model()->rowCount(), rows);
        ASSERT_EQ(list->selectionModel()->selectedRows().size(), 1);
        EXPECT_EQ(list->selectionModel()->selectedRows().front().row(), 1);
        EXPECT_EQ(list->columnWidth(2), narrowed);

        // A scan that gets as far as new rows widens the column to its values again.
        w.form.findChild<QPushButton*>("Compare")->click();
        ASSERT_TRUE(WaitFor([&] { return !w.form.Busy(); }));
        EXPECT_EQ(list->model()->rowCount(), rows + 1);
        EXPECT_GT(list->columnWidth(2), narrowed);
    }
}

TEST(TMainForm, HeaderClickSortsAndKeepsTheSelection) {
    Window w;
    w.TypeJob();
    w.form.findChild<QPushButton*>("Compare")->click();
    ASSERT_TRUE(WaitFor([&] { return !w.form.Busy(); }));
    QTableView* list = w.form.MainList();
    list->selectRow(0);
    const QString selectedName = list->model()->index(0, 0).data().toString();
    list->horizontalHeader()->sectionClicked(0);  // by name
    list->horizontalHeader()->sectionClicked(0);  // and back the other way
    ASSERT_EQ(list->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(list->selectionModel()->selectedRows().front().data().toString(), selectedName);
    EXPECT_EQ(w.form.StatusText(1), "1 item selected");
}

TEST(TMainForm, ScanAndRefreshFollowTheBoxes) {
    Window w;
    QPushButton* scan = w.form.findChild<QPushButton*>("Compare");
    QAction* refresh = w.form.findChild<QAction*>("RefreshMenu");
    w.TypeJob();
    EXPECT_TRUE(scan->isEnabled());
    EXPECT_FALSE(refresh->isEnabled());  // no rows yet
    w.form.findChild<QComboBox*>("Filter")->setEditText("");
    EXPECT_FALSE(scan->isEnabled());
    w.form.findChild<QComboBox*>("Filter")->setEditText("*");
    scan->click();
    ASSERT_TRUE(WaitFor([&] { return !w.form.Busy(); }));
    EXPECT_TRUE(refresh->isEnabled());
}

TEST(TMainForm, WhatIsTypedWhileACommandRunsStays) {
    Window w;
    w.TypeJob();
    std::atomic<bool> release{false};
    const QString changedTarget = QString::fromStdString(w.tree.Path("elsewhere"));
    w.form.RunCommand([&] {
        while (!release) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The command writes back only the target of its job, as an update does with the
        // scanned roots.
        w.form.Commands().Job.Target = changedTarget;
    });
    QComboBox* filter = w.form.findChild<QComboBox*>("Filter");
    filter->setEditText("*.typed");
    release = true;
    ASSERT_TRUE(WaitFor([&] { return !w.form.Busy(); }));
    EXPECT_EQ(filter->currentText(), "*.typed");
    EXPECT_EQ(w.form.findChild<QComboBox*>("ComboTarget")->currentText(), changedTarget);
    EXPECT_EQ(w.form.findChild<QComboBox*>("ComboSource")->currentText(),
              QString::fromStdString(w.tree.Path("src")));
}

TEST(TMainForm, SwapTwiceGivesBackTextsSymbolsAndCounts) {
    Window w;
    w.TypeJob();
    w.form.findChild<QPushButton*>("Compare")->click();
    ASSERT_TRUE(WaitFor([&] { return !w.form.Busy(); }));
    QAbstractItemModel* rows = w.form.MainList()->model();
    const auto symbols = [rows] {
        QString out;
        for (int row = 0; row < rows->rowCount(); ++row) {
            out += rows->index(row, 4).data().toString();
        }
        return out;
    };
    const QString before = symbols();
    const QString source = w.form.findChild<QComboBox*>("ComboSource")->currentText();
    w.form.findChild<QAction*>("Swap1")->trigger();
    EXPECT_EQ(w.form.findChild<QComboBox*>("ComboTarget")->currentText(), source);
    EXPECT_EQ(w.form.StatusText(0), "1 newer source file, 3 newer target files");
    EXPECT_NE(symbols(), before);
    w.form.findChild<QAction*>("Swap1")->trigger();
    EXPECT_EQ(symbols(), before);
    EXPECT_EQ(w.form.findChild<QComboBox*>("ComboSource")->currentText(), source);
    EXPECT_EQ(w.form.StatusText(0), "3 newer source files, 1 newer target file");
}

TEST(TMainForm, ARecentSettingsFileLoadsAndScans) {
    Window w;
    w.tree.File("job.vmp", "[Options]\nSource=" + w.tree.Path("src") +
                               "\nTarget=" + w.tree.Path("tgt") + "\n");
    w.model.RecentFiles = {QString::fromStdString(w.tree.Path("job.vmp")), "", "", ""};
    w.form.Reload();
    QMenu* file = w.form.findChild<QMenu*>("FileMenu");
    ASSERT_NE(file, nullptr);
    QAction* first = nullptr;
    for (QAction* action : file->actions()) {
        if (!action->isSeparator() && action->objectName().isEmpty()) {
            first = action;
            break;
        }
    }
    ASSERT_NE(first, nullptr);
    first->trigger();
    ASSERT_TRUE(WaitFor([&] { return !w.form.Busy(); }));
    EXPECT_EQ(w.form.windowTitle(), "Velmora - job.vmp");
    EXPECT_EQ(w.form.MainList()->model()->rowCount(), 4);
}

TEST(TMainForm, EditMenuEnablingAfterAScanOfEqualFiles) {
    Window w;
    test::TempTree equal;
    equal.File("src/a", "x")
        .File("tgt/a", "x")
        .Mtime("src/a", 1700000000)
        .Mtime("tgt/a", 1700000000);
    w.form.findChild<QComboBox*>("ComboSource")
        ->setEditText(QString::fromStdString(equal.Path("src")));
    w.form.findChild<QComboBox*>("ComboTarget")
        ->setEditText(QString::fromStdString(equal.Path("tgt")));
    w.form.findChild<QCheckBox*>("IncEqual")->setChecked(true);
    w.form.findChild<QPushButton*>("Compare")->click();
    ASSERT_TRUE(WaitFor([&] { return !w.form.Busy(); }));
    ASSERT_EQ(w.form.MainList()->model()->rowCount(), 1);
    // The list's pop-up menu follows the same rules as the Edit menu, item by item.
    const auto enabled = [&](const char* menuName, const char* name) {
        emit w.form.findChild<QMenu*>(QLatin1String(menuName))->aboutToShow();
        const QAction* action = w.form.findChild<QAction*>(QLatin1String(name));
        EXPECT_NE(action, nullptr) << name;
        return action != nullptr && action->isEnabled();
    };
    struct Case {
        const char* item;
        const char* twin;
        bool enabled;
    };
    const Case cases[] = {
        {"Update", "PopupUpdate", false},        {"Synchronize", "PopupSynchronize", false},
        {"Mirror", "MirrorPopup", false},        {"SelectDif", "PopupSelectDif", false},
        {"SelectAll", "PopupSelectAll", true},   {"CompareSel", "PopupCompareSel", true},
        {"CompareAll", "PopupCompareAll", true}, {"Swap1", "Swap2", true},
        {"DeleteBin", "PopupDeleteBin", false},
    };
    w.form.MainList()->clearSelection();
    for (const Case& c : cases) {
        EXPECT_EQ(enabled("EditMenu", c.item), c.enabled) << c.item;
        EXPECT_EQ(enabled("PopupMenu", c.twin), c.enabled) << c.twin;
    }
    w.form.MainList()->selectRow(0);
    EXPECT_TRUE(enabled("EditMenu", "DeleteBin"));
    EXPECT_TRUE(enabled("PopupMenu", "PopupDeleteBin"));
}

TEST(TMainForm, AHeaderClickSortStaysForTheNextScanAndIsSaved) {
    Window w;
    w.TypeJob();
    w.form.findChild<QPushButton*>("Compare")->click();
    ASSERT_TRUE(WaitFor([&] { return !w.form.Busy(); }));
    QHeaderView* header = w.form.MainList()->horizontalHeader();
    const int sectionBefore = header->sortIndicatorSection();
    const Qt::SortOrder orderBefore = header->sortIndicatorOrder();
    emit header->sectionClicked(0);  // another column, or the same in the other direction
    ASSERT_TRUE(header->sortIndicatorSection() != sectionBefore ||
                header->sortIndicatorOrder() != orderBefore);
    const int section = header->sortIndicatorSection();
    const Qt::SortOrder order = header->sortIndicatorOrder();
    const QVariant first = w.form.MainList()->model()->index(0, 0).data();
    w.form.findChild<QPushButton*>("Compare")->click();
    ASSERT_TRUE(WaitFor([&] { return !w.form.Busy(); }));
    EXPECT_EQ(header->sortIndicatorSection(), section);
    EXPECT_EQ(header->sortIndicatorOrder(), order);
    EXPECT_EQ(w.form.MainList()->model()->index(0, 0).data(), first);
    EXPECT_EQ(w.settings.UpDown, order == Qt::AscendingOrder ? 1 : -1);
}

TEST(TMainForm, NamesAndPathsTakeWhatTheWindowGains) {
    Window w;
    QTableView* list = w.form.MainList();
    std::vector<int> before;
    for (int section = 0; section < list->model()->columnCount(); ++section) {
        before.push_back(list->columnWidth(section));
    }
    w.form.resize(w.form.width() + 300, w.form.height());
    QApplication::processEvents();
    EXPECT_EQ(list->columnWidth(0) + list->columnWidth(1), before[0] + before[1] + 300);
    EXPECT_GT(list->columnWidth(0), before[0]);
    EXPECT_GT(list->columnWidth(1), before[1]);
    for (int section = 2; section < list->model()->columnCount(); ++section) {
        EXPECT_EQ(list->columnWidth(section), before[section]) << section;
    }
    w.form.resize(w.form.width() - 300, w.form.height());
    QApplication::processEvents();
    EXPECT_EQ(list->columnWidth(0) + list->columnWidth(1), before[0] + before[1]);
}

TEST(TMainForm, TheFirstScanFitsColumnsThatWereNotSaved) {
    for (const bool saved : {false, true}) {
        Window w;
        if (saved) {
            for (ColumnLayout& column : w.model.Columns) {
                column.Width = 50;
            }
            w.model.Width = w.form.width();
            w.model.Height = w.form.height();
            w.form.Reload();
        }
        const std::string longName(200, 'x');
        w.tree.SizedFile("src/big.iso", int64_t{3400} * 1024 * 1024).File("src/" + longName, "l");
        w.TypeJob();
        w.form.findChild<QPushButton*>("Compare")->click();
        ASSERT_TRUE(WaitFor([&] { return !w.form.Busy(); }));
        QTableView* list = w.form.MainList();
        QAbstractItemModel* rows = list->model();
        for (int row = 0; row < rows->rowCount(); ++row) {
            for (const int section : {2, 3}) {  // source size and date: never cut
                const QString text = rows->index(row, section).data().toString();
                EXPECT_GE(list->columnWidth(section), list->fontMetrics().horizontalAdvance(text))
                    << saved << " " << text.toStdString();
            }
        }
        if (saved) {
            EXPECT_EQ(list->columnWidth(0), 50);  // as the user left it
        } else {
            EXPECT_GT(list->columnWidth(0), 80);  // the long name asked for more
            EXPECT_LE(w.form.width(), w.form.screen()->availableGeometry().width());
        }
    }
}

TEST(TMainForm, DroppingTwoFilesOfOneFolderOffersThatFolder) {
    Window w;
    w.tree.File("dropped/x.txt").File("dropped/y.txt");
    QString caption;
    bool targetWasDefault = false;
    QTimer::singleShot(100, [&] {
        auto* dialog = w.form.findChild<QDialog*>("TDropDirs");
        caption = dialog->windowTitle();
        targetWasDefault = dialog->findChild<QPushButton*>("AddTarget")->isDefault();
        dialog->findChild<QPushButton*>("AddSource")->click();  // adding all closes the dialog
    });
    w.form.DropNames({QString::fromStdString(w.tree.Path("dropped/x.txt")),
                      QString::fromStdString(w.tree.Path("dropped/y.txt"))},
                     true);
    ASSERT_FALSE(caption.isEmpty()) << "the dialog did not open";
    EXPECT_EQ(caption, "One directory dropped over Velmora");
    EXPECT_TRUE(targetWasDefault);
    EXPECT_EQ(w.form.findChild<QComboBox*>("ComboSource")->currentText(),
              QString::fromStdString(w.tree.Path("dropped")));
}

// Presses `button` in the next message box that opens (looking for five seconds at most).
void AnswerNextBox(QMessageBox::StandardButton button, QString* seenText, int attempts = 100) {
    QTimer::singleShot(50, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            if (attempts > 1) {
                AnswerNextBox(button, seenText, attempts - 1);
            }
            return;
        }
        // The box repeats its caption as the first line; the message follows.
        QTextDocument shown;
        shown.setHtml(box->text());
        const QString plain = shown.toPlainText();
        const QString first = box->windowTitle() + u'\n';
        *seenText = plain.startsWith(first) ? plain.mid(first.size()) : "no caption: " + plain;
        box->button(button)->click();
    });
}

TEST(TMainForm, TheFirstRunMessageIsABox) {
    Window w;
    QtInteraction user(&w.form);
    const TINI ini(QString::fromStdString(w.tree.Path("never-saved.ini")));
    QString seen;
    AnswerNextBox(QMessageBox::Ok, &seen);
    ProgramSettings fresh;  // "First time" defaults to on
    LoadProgramSettings(ini, fresh, w.model, user);
    EXPECT_TRUE(seen.startsWith("Since this is the first time this program runs,"));
}

TEST(TMainForm, ClosingWithAChangedSettingsFileAsks) {
    Window w;
    w.TypeJob();
    w.form.findChild<QComboBox*>("Filter")->setEditText("*.txt");
    // The settings file holds the job as the boxes show it now.
    w.model.Job.Source = w.form.findChild<QComboBox*>("ComboSource")->currentText();
    w.model.Job.Target = w.form.findChild<QComboBox*>("ComboTarget")->currentText();
    w.model.Job.Filter = "*.txt";
    w.model.RecentFiles = {"", "", "", ""};
    const std::string job = w.tree.Path("job.vmp");
    test::ScriptedInteraction nobody;
    SettingsFileContext files{w.settings, w.model, nobody};
    SaveSettingsFile(files, QString::fromStdString(job), true);
    const std::string saved = test::ReadFile(job);

    w.form.findChild<QComboBox*>("Filter")->setEditText("*.doc");
    QString seen;
    AnswerNextBox(QMessageBox::Cancel, &seen);
    EXPECT_FALSE(w.form.close());
    EXPECT_EQ(seen, "job.vmp\nhas changed.\nSave changes?");
    EXPECT_TRUE(w.form.isVisible());
    EXPECT_EQ(test::ReadFile(job), saved);

    AnswerNextBox(QMessageBox::Yes, &seen);
    EXPECT_TRUE(w.form.close());
    EXPECT_NE(test::ReadFile(job).find("Filter=*.doc"), std::string::npos);
}

}  // namespace
}  // namespace velmora
