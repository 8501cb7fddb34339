// The history clean-up, driven through the window while it is shown: what its lists hold, when
// it offers its buttons, and what OK, Cancel and Escape leave in the job boxes and the File menu.

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "modaldialog.h"
#include "ui/tclearform.h"
#include "windowfixture.h"

namespace velmora {
namespace {

// Four recent-file slots with the last one empty; the dialog must list the empty slot as an empty
// row.
const QStringList kRecent = {"/jobs/one.vmp", "/jobs/two.vmp", "/jobs/three.vmp", ""};
const QStringList kFilters = {"*.a", "*.b", "*.c"};

// A window with recent files (one slot empty) and filter, source and target histories.
struct HistoryWindow : Window {
    // Fills the window model's histories and job, then Reload makes the form's boxes and menu show
    // them.
    HistoryWindow() {
        const QString source = QString::fromStdString(tree.Path("src"));
        const QString target = QString::fromStdString(tree.Path("tgt"));
        model.RecentFiles = kRecent;
        model.FilterHistory = kFilters;
        // The job's source and target match the first entries of their histories.
        model.SourceHistory = {source, "/elsewhere/src"};
        model.TargetHistory = {target};
        model.Job.Filter = "*.a";
        model.Job.Source = source;
        model.Job.Target = target;
        form.Reload();
    }
    QString BoxText(const char* name) {
        return form.findChild<QComboBox*>(QLatin1String(name))->currentText();
    }
    QStringList BoxItems(const char* name) {
        auto* box = form.findChild<QComboBox*>(QLatin1String(name));
        QStringList items;
        for (int i = 0; i < box->count(); ++i) {
            items.append(box->itemText(i));
        }
        return items;
    }
    // The recent-file items the File menu shows, top down, without opening it.
    QStringList RecentItems() {
        QStringList shown;
        // Recent-file actions are the File menu entries without an object name; separators and
        // hidden entries are left out.
        for (QAction* item : form.findChild<QMenu*>("FileMenu")->actions()) {
            if (item->objectName().isEmpty() && !item->isSeparator() && item->isVisible()) {
                shown.append(item->text());
            }
        }
        return shown;
    }
};

// Opens the clean-up from the Options menu and runs `steps` on it while it is shown; the steps
// close it. Returns false when it never showed.
bool CleanUp(HistoryWindow& w, const std::function<void(TClearForm&)>& steps) {
    // Set from inside the dialog's event loop; it stays false if WhenModal never matched a shown
    // dialog named TClearForm.
    bool shown = false;
    // Armed before the trigger because the menu action does not return until the dialog closes;
    // the poll timer fires inside the dialog's own loop.
    WhenModal("TClearForm", [&](QDialog& dialog) {
        shown = true;
        // The cast relies on the dialog named TClearForm being a TClearForm.
        steps(static_cast<TClearForm&>(dialog));
    });
    w.Trigger("ClearMenu");
    return shown;
}

QListWidget* List(TClearForm& dialog, const char* name) {
    return dialog.findChild<QListWidget*>(QLatin1String(name));
}

QPushButton* Button(TClearForm& dialog, const char* name) {
    return dialog.findChild<QPushButton*>(QLatin1String(name));
}

QStringList Rows(QListWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->count(); ++i) {
        rows.append(list->item(i)->text());
    }
    return rows;
}

// The names of the widgets Tab visits, in order.
QStringList TabChain(QWidget& dialog) {
    QStringList chain;
    // Walks the focus chain from the dialog round to itself, keeping only visible widgets that Tab
    // can reach.
    for (QWidget* at = dialog.nextInFocusChain(); at != &dialog; at = at->nextInFocusChain()) {
        if ((at->focusPolicy() & Qt::TabFocus) && at->isVisibleTo(&dialog)) {
            chain.append(at->objectName());
        }
    }
    return chain;
}

void Select(QListWidget* list, const QList<int>& rows) {
    // Clears first, so the given rows make up the whole selection and an empty list leaves nothing
    // selected.
    list->clearSelection();
    for (const int row : rows) {
        list->item(row)->setSelected(true);
    }
}

TEST(TClearForm, OkIsOfferedOnlyAfterADeletionAndEscapeChangesNothing) {
    HistoryWindow w;
    // A copy of the model taken before the dialog opens, used to check that Escape left it
    // unchanged.
    const MainWindowModel before = w.model;
    const bool shown = CleanUp(w, [&](TClearForm& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Clean up history lists");
        EXPECT_GE(dialog.minimumWidth(), 560);
        EXPECT_GE(dialog.minimumHeight(), 467);
        // Slot order, an empty slot as an empty row; the histories in their order.
        EXPECT_EQ(Rows(List(dialog, "vmpList")), kRecent);
        EXPECT_EQ(Rows(List(dialog, "FilList")), kFilters);
        EXPECT_EQ(Rows(List(dialog, "SouList")), before.SourceHistory);
        EXPECT_EQ(Rows(List(dialog, "TarList")), before.TargetHistory);
        // Each label's key goes to its list; a list shows its selection without the focus.
        const char* labels[][2] = {{".&vmp files:", "vmpList"},
                                   {"&Filters:", "FilList"},
                                   {"&Sources:", "SouList"},
                                   {"&Targets:", "TarList"}};
        const QList<QLabel*> shown = dialog.findChildren<QLabel*>();
        for (const auto& label : labels) {
            QListWidget* list = List(dialog, label[1]);
            const auto found = std::find_if(shown.begin(), shown.end(), [&](const QLabel* at) {
                return at->text() == label[0];
            });
            ASSERT_NE(found, shown.end()) << label[0];
            EXPECT_EQ((*found)->buddy(), list) << label[0];
            // An inactive highlight equal to the active one keeps the selection visible while
            // another list has the focus.
            EXPECT_EQ(list->palette().color(QPalette::Inactive, QPalette::Highlight),
                      list->palette().color(QPalette::Active, QPalette::Highlight));
            EXPECT_EQ(list->editTriggers(), QAbstractItemView::NoEditTriggers);
            EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
        }
        // Tab goes row by row, left to right; Help waits for the help pages; at the minimum
        // size no button is cut.
        EXPECT_EQ(TabChain(dialog),
                  QStringList({"DelVMP", "DelFil", "vmpList", "FilList", "DelSou", "DelTar",
                               "SouList", "TarList", "OkClear", "CancelClear", "HelpClear"}));
        EXPECT_FALSE(Button(dialog, "HelpClear")->isEnabled());
        EXPECT_EQ(Button(dialog, "HelpClear")->toolTip(), "Help is not installed");
        dialog.resize(dialog.minimumSize());
        QApplication::processEvents();
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            EXPECT_GE(button->width(), button->sizeHint().width())
                << button->objectName().toStdString();
        }
        QPushButton* ok = Button(dialog, "OkClear");
        // OK is the default button, so only its disabled state keeps Return from accepting the
        // dialog before any deletion.
        EXPECT_TRUE(ok->isDefault());
        EXPECT_FALSE(ok->isEnabled());
        // Enter does not reach a disabled OK.
        QTest::keyClick(List(dialog, "FilList"), Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        // Escape rejects the dialog; the checks after CleanUp returns show that nothing was
        // written back.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(w.model.RecentFiles, before.RecentFiles);
    EXPECT_EQ(w.model.FilterHistory, before.FilterHistory);
    EXPECT_EQ(w.BoxText("Filter"), "*.a");
    // The filter box still holds all three filters, with *.a current.
    EXPECT_EQ(w.BoxItems("Filter"), kFilters);
}

TEST(TClearForm, EachDeleteButtonFollowsItsListAndCancelForgetsTheDeletions) {
    HistoryWindow w;
    const MainWindowModel before = w.model;
    // Each entry pairs a list with its delete button.
    const char* quarters[][2] = {
        {"vmpList", "DelVMP"}, {"FilList", "DelFil"}, {"SouList", "DelSou"}, {"TarList", "DelTar"}};
    const bool shown = CleanUp(w, [&](TClearForm& dialog) {
        for (const auto& quarter : quarters) {
            QListWidget* list = List(dialog, quarter[0]);
            // The row count before deletion; one click of the delete button must remove exactly
            // the selected row.
            const qsizetype rows = list->count();
            Select(list, {0});
            for (const auto& other : quarters) {
                // Compares addresses, so only the button of the list just selected may be enabled.
                EXPECT_EQ(Button(dialog, other[1])->isEnabled(), &other == &quarter)
                    << quarter[0] << " selected, " << other[1];
            }
            Select(list, {});
            EXPECT_FALSE(Button(dialog, quarter[1])->isEnabled()) << quarter[0];
            Select(list, {0});
            Button(dialog, quarter[1])->click();
            EXPECT_EQ(list->count(), rows - 1) << quarter[0];
            // Deleting drops the selected row, so nothing stays selected and the button goes back
            // to disabled.
            EXPECT_FALSE(Button(dialog, quarter[1])->isEnabled()) << quarter[0];
            // One deletion in any list is enough to offer OK.
            EXPECT_TRUE(Button(dialog, "OkClear")->isEnabled()) << quarter[0];
            Select(list, {});
        }
        // Cancel after four deletions must write none of them to the model or the boxes.
        Button(dialog, "CancelClear")->click();
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(w.model.RecentFiles, before.RecentFiles);
    EXPECT_EQ(w.model.FilterHistory, before.FilterHistory);
    EXPECT_EQ(w.model.SourceHistory, before.SourceHistory);
    EXPECT_EQ(w.model.TargetHistory, before.TargetHistory);
    EXPECT_EQ(w.BoxText("ComboSource"), before.Job.Source);
    EXPECT_EQ(w.BoxItems("ComboTarget"), before.TargetHistory);
    // Opened again, it shows everything: the cancelled deletions are forgotten.
    ASSERT_TRUE(CleanUp(w, [&](TClearForm& dialog) {
        // All three filters are back and OK is off again, so the dialog starts from the model, not
        // from the cancelled lists.
        EXPECT_EQ(Rows(List(dialog, "FilList")), kFilters);
        EXPECT_FALSE(Button(dialog, "OkClear")->isEnabled());
        dialog.reject();
    }));
}

TEST(TClearForm, DeletingTheFirstTwoFiltersMakesTheThirdTheFilter) {
    HistoryWindow w;
    // Typed but not yet scanned: a box whose history is left alone keeps it.
    w.form.findChild<QComboBox*>("ComboTarget")->setEditText("/typed/target");
    ASSERT_TRUE(CleanUp(w, [&](TClearForm& dialog) {
        // Rows 0 and 1 are *.a and *.b. Since *.a is the job's current filter, after OK the only
        // filter left, *.c, becomes current.
        Select(List(dialog, "FilList"), {0, 1});
        Button(dialog, "DelFil")->click();
        Button(dialog, "OkClear")->click();
    }));
    EXPECT_EQ(w.BoxText("Filter"), "*.c");
    EXPECT_EQ(w.BoxItems("Filter"), QStringList({"*.c"}));
    EXPECT_EQ(w.model.FilterHistory, QStringList({"*.c"}));
    EXPECT_EQ(w.BoxText("ComboTarget"), "/typed/target");
    // Recent files were not touched, so the empty fourth slot is still there.
    EXPECT_EQ(w.model.RecentFiles, kRecent);
}

TEST(TClearForm, DeletingAllSourcesEmptiesTheSourceBoxAndScanIsNoLongerOffered) {
    HistoryWindow w;
    ASSERT_TRUE(w.form.findChild<QPushButton*>("Compare")->isEnabled());
    ASSERT_TRUE(CleanUp(w, [&](TClearForm& dialog) {
        QListWidget* sources = List(dialog, "SouList");
        // Both sources, including the job's current one.
        sources->selectAll();
        Button(dialog, "DelSou")->click();
        EXPECT_EQ(sources->count(), 0);
        Button(dialog, "OkClear")->click();
    }));
    EXPECT_EQ(w.BoxText("ComboSource"), "");
    EXPECT_TRUE(w.BoxItems("ComboSource").isEmpty());
    // With no source left, the scan command is disabled on both the button and the menu.
    EXPECT_FALSE(w.form.findChild<QPushButton*>("Compare")->isEnabled());
    EXPECT_FALSE(w.form.findChild<QAction*>("CompareMenu")->isEnabled());
    // Deleting sources leaves the filter box alone.
    EXPECT_EQ(w.BoxText("Filter"), "*.a");
}

TEST(TClearForm, DeletedRecentFilesLeaveTheFileMenuAndTheOthersKeepTheirOrder) {
    struct Case {
        QList<int> deleted;
        QStringList menu;
        QStringList recent;
    };
    // Deleting slot 1 moves three.vmp up and leaves the freed slot at the end empty. Deleting all
    // four leaves four empty slots, so the slot count stays four. The menu shows only the file
    // names.
    const Case cases[] = {
        {{1}, {"one.vmp", "three.vmp"}, {"/jobs/one.vmp", "/jobs/three.vmp", "", ""}},
        {{0, 1, 2, 3}, {}, {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        HistoryWindow w;
        // two.vmp is the file in use, and the first case deletes it from the recent list.
        w.model.CurrentSettingsFile = "/jobs/two.vmp";
        w.model.Title = "Velmora - two.vmp";
        // Seven is the length of "Velmora", the part of the title before " - two.vmp".
        w.model.BaseTitleLength = 7;
        // Reload makes the form take the title and recent list set just above.
        w.form.Reload();
        ASSERT_TRUE(CleanUp(w, [&](TClearForm& dialog) {
            Select(List(dialog, "vmpList"), c.deleted);
            Button(dialog, "DelVMP")->click();
            Button(dialog, "OkClear")->click();
        }));
        EXPECT_EQ(w.RecentItems(), c.menu);
        EXPECT_EQ(w.model.RecentFiles, c.recent);
        // The StartMRU entry is visible only while at least one recent file is listed.
        EXPECT_EQ(w.form.findChild<QAction*>("StartMRU")->isVisible(), !c.menu.isEmpty());
        // The settings file in use and the title stay as they were.
        EXPECT_EQ(w.model.CurrentSettingsFile, "/jobs/two.vmp");
        EXPECT_EQ(w.form.windowTitle(), "Velmora - two.vmp");
    }
}

}  // namespace
}  // namespace velmora
