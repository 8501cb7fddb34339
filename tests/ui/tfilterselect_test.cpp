// The filter dialog: the masks one a line, joined back into the job's filter.

#include "ui/tfilterselect.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "engine/wildcard.h"
#include "modaldialog.h"
#include "ui/editcontextmenu.h"
#include "ui/legiblecolour.h"
#include "windowfixture.h"

namespace velmora {
namespace {

// Looks a text box up among the dialog's children by object name; it returns null when no child
// has that name, and every caller dereferences the result at once.
QPlainTextEdit* Edit(const QDialog& dialog, const char* name) {
    return dialog.findChild<QPlainTextEdit*>(QLatin1String(name));
}

// Each case loads a filter, checks how it splits into the two boxes, then checks what Filter()
// joins back. For example, "*.c|a|b" splits at the first bar only, so the include box shows "*.c"
// and the exclude box shows "a|b", which rejoin to "*.c|a|b". An empty filter leaves both boxes
// empty but comes back as "*", because no include mask means every file.
TEST(FilterDialog, OpensOneMaskALineAndGivesTheFilterBack) {
    struct Case {
        QString filter;
        QString include;
        QString exclude;
        QString back;
    };
    const Case cases[] = {
        {"*.txt;*.doc|~*;*.bak", "*.txt\n*.doc", "~*\n*.bak", "*.txt;*.doc|~*;*.bak"},
        {";*.txt;;*.doc;", "*.txt\n*.doc", "", "*.txt;*.doc"},  // empty masks give no line
        {"|~*", "", "~*", "*|~*"},                              // no include mask: every file
        {"*.c|a|b", "*.c", "a|b", "*.c|a|b"},             // later bars stay in the exclude masks
        {" *.txt ; x", " *.txt \n x", "", " *.txt ; x"},  // blanks stay
        {"", "", "", "*"},
    };
    // One dialog serves every case, so each Load must replace both boxes whole; text left over
    // from an earlier case would show up in the later comparisons.
    TFilterSelect dialog(nullptr);
    for (const Case& c : cases) {
        dialog.Load(c.filter);
        // The input filter is streamed into the failure message so that a failing case names
        // itself.
        EXPECT_EQ(Edit(dialog, "FilterInclude")->toPlainText(), c.include)
            << c.filter.toStdString();
        EXPECT_EQ(Edit(dialog, "FilterExclude")->toPlainText(), c.exclude)
            << c.filter.toStdString();
        EXPECT_EQ(dialog.Filter(), c.back) << c.filter.toStdString();
    }
}

// Sets the boxes as a user typing would and checks only the joined result. Empty lines vanish, but
// a line holding only blanks stays a mask, so "*.txt\n   \n" joins to "*.txt;   ".
TEST(FilterDialog, EditedLinesJoinIntoTheFilter) {
    struct Case {
        const char* why;
        QString include;
        QString exclude;
        QString filter;
    };
    const Case cases[] = {
        {"every include line deleted: every file, still without the excluded", "", "~*\n*.bak",
         "*|~*;*.bak"},
        {"nothing at all", "", "", "*"},
        {"a line of blanks is a mask", "*.txt\n   \n", "", "*.txt;   "},
        {"empty lines are dropped", "*.txt\n\n*.doc\n", "\n\n", "*.txt;*.doc"},
    };
    TFilterSelect dialog(nullptr);
    for (const Case& c : cases) {
        Edit(dialog, "FilterInclude")->setPlainText(c.include);
        Edit(dialog, "FilterExclude")->setPlainText(c.exclude);
        EXPECT_EQ(dialog.Filter(), c.filter) << c.why;
    }
}

// Feeds Filter() to FilterPatterns to check that matching agrees with the lines as shown. The
// joined filter is "*.txt;*.doc|~*;*|*.bak", and its exclude part holds "*|*.bak" as one mask, so
// that line does not exclude old.txt.
TEST(FilterDialog, TheScanReadsTheLinesAsTheDialogShowsThem) {
    TFilterSelect dialog(nullptr);
    Edit(dialog, "FilterInclude")->setPlainText("*.txt\n*.doc");
    Edit(dialog, "FilterExclude")->setPlainText("~*\n*|*.bak");
    const FilterPatterns filter(dialog.Filter());
    EXPECT_TRUE(filter.Matches(u"report.doc"));
    EXPECT_FALSE(filter.Matches(u"~report.doc"));  // an exclude line
    EXPECT_FALSE(filter.Matches(u"notes.md"));     // no include line
    EXPECT_TRUE(filter.Matches(u"old.txt"));       // "*|*.bak" is one exclude mask, not two
}

// Runs once with OK and once with Cancel, each on a fresh window. WhenModal is set up before the
// click that opens the dialog, and driven shows that the callback ran, since otherwise its checks
// would be skipped without notice. "|~*" opens as an empty include box and "~*" in the exclude
// box; after two include lines are typed, OK gives "*.cpp;*.h|~*" and Cancel leaves "|~*".
TEST(FilterDialog, OkPutsTheFilterIntoTheWindowsBoxAndCancelLeavesIt) {
    for (const bool ok : {true, false}) {
        Window w;
        auto* filter = w.form.findChild<QComboBox*>("Filter");
        filter->setEditText("|~*");
        bool driven = false;
        WhenModal("TFilterSelect", [&](QDialog& dialog) {
            driven = true;
            EXPECT_EQ(Edit(dialog, "FilterInclude")->toPlainText(), "");
            EXPECT_EQ(Edit(dialog, "FilterExclude")->toPlainText(), "~*");
            EXPECT_EQ(dialog.focusWidget(), Edit(dialog, "FilterInclude"));
            Edit(dialog, "FilterInclude")->setPlainText("*.cpp\n*.h");
            dialog.findChild<QPushButton*>(ok ? "Button1" : "Button2")->click();
        });
        w.form.findChild<QPushButton*>("BrowseFilter")->click();
        EXPECT_TRUE(driven);
        EXPECT_EQ(filter->currentText(), ok ? "*.cpp;*.h|~*" : "|~*") << ok;
    }
}

// With an empty filter Scan is disabled, and the ASSERT stops the test if it is not. Accepting the
// dialog unchanged writes "*" into the box, and Scan must then become enabled.
TEST(FilterDialog, ScanFollowsTheFilterSetByTheDialog) {
    Window w;
    w.TypeJob();
    auto* filter = w.form.findChild<QComboBox*>("Filter");
    auto* scan = w.form.findChild<QPushButton*>("Compare");
    filter->setEditText("");
    ASSERT_FALSE(scan->isEnabled());
    // OK on an empty filter gives every file, and Scan can run.
    WhenModal("TFilterSelect",
              [](QDialog& dialog) { dialog.findChild<QPushButton*>("Button1")->click(); });
    w.form.findChild<QPushButton*>("BrowseFilter")->click();
    EXPECT_EQ(filter->currentText(), "*");
    EXPECT_TRUE(scan->isEnabled());
}

// Shown first so that the layout and the tab chain are checked as they appear on screen.
TEST(FilterDialog, CaptionsButtonsTabOrderAndSize) {
    TFilterSelect dialog(nullptr);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "File filters");
    auto* ok = dialog.findChild<QPushButton*>("Button1");
    auto* help = dialog.findChild<QPushButton*>("Button3");
    EXPECT_EQ(ok->text(), "Ok");
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(dialog.findChild<QPushButton*>("Button2")->text(), "Cancel");
    EXPECT_EQ(help->text(), "Help");
    EXPECT_FALSE(help->isEnabled());
    EXPECT_EQ(help->toolTip(), "Help is not installed");
    auto* symbols = dialog.findChild<QLabel*>("Symbols");
    EXPECT_EQ(symbols->text(),
              "?  matches any single character\n*  matches any sequence of characters");
    // Red, as dark as it must be to read on the window.
    const QColor red = symbols->palette().color(QPalette::WindowText);
    // Hue 0 with no green is a pure red; the contrast ratio against the window colour must still
    // reach at least 4.5 to 1.
    EXPECT_EQ(red.hsvHue(), 0);
    EXPECT_EQ(red.green(), 0);
    EXPECT_GE(ContrastRatio(red, dialog.palette().color(QPalette::Window)), 4.5);
    EXPECT_EQ(Edit(dialog, "FilterInclude")->lineWrapMode(), QPlainTextEdit::NoWrap);
    // The focus order runs through both text boxes before the three buttons, and an empty list
    // from CutButtonsAtMinimumSize means no button caption is clipped.
    EXPECT_EQ(TabChain(dialog),
              QStringList({"FilterInclude", "FilterExclude", "Button1", "Button2", "Button3"}));
    EXPECT_EQ(CutButtonsAtMinimumSize(dialog), QStringList());
}

// Compares only the part of each caption before a tab, so any shortcut text is ignored. "&" marks
// an access key, so Redo and Delete have none, and no Replace item appears.
TEST(FilterDialog, EditMenuHasNoReplaceAndNoAccessKeysOnRedoAndDelete) {
    TFilterSelect dialog(nullptr);
    auto* menu = dialog.findChild<EditContextMenu*>("PopupMenu");
    ASSERT_NE(menu, nullptr);
    QStringList captions;
    for (const QAction* item : menu->actions()) {
        captions.append(item->text().section(u'\t', 0, 0));
    }
    EXPECT_EQ(captions,
              QStringList({"&Undo", "Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select &all"}));
}

}  // namespace
}  // namespace velmora
