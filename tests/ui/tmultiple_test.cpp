// The multiple-pairs dialog: the pair rule, Guess, the transfer to the window's boxes, the
// folder choosers, and the edit menu that it shares with the filter dialog.

#include "ui/tmultiple.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "modaldialog.h"
#include "ui/editcontextmenu.h"
#include "ui/legiblecolour.h"
#include "windowfixture.h"

namespace velmora {
namespace {

// Tests the TMultiple dialog alone through PairsDialog, which owns the settings and a shown
// TMultiple and finds widgets by object name, and also through the main window's Browse buttons,
// which open it modally. Job texts separate roots with ';' and put the exclusions after '|'. Load
// splits these texts into one line per entry in the four lists, and SourceText and TargetText join
// them back. The edit menu tests update EditContextMenu for whichever list has focus and read
// which actions it enables.
QPlainTextEdit* List(const QDialog& dialog, const char* name) {
    return dialog.findChild<QPlainTextEdit*>(QLatin1String(name));
}

struct PairsDialog {
    // Members are initialized in declaration order, so settings exists before the dialog is built
    // from it.
    PairsDialog() : dialog(settings, nullptr) { dialog.show(); }
    QString Msg() const { return dialog.findChild<QLabel*>("Msg")->text(); }
    bool OkEnabled() const { return dialog.findChild<QPushButton*>("OkBut")->isEnabled(); }
    QPlainTextEdit* operator[](const char* name) const { return List(dialog, name); }
    void Click(const char* name) { dialog.findChild<QPushButton*>(QLatin1String(name))->click(); }
    ProgramSettings settings;
    TMultiple dialog;
};

TEST(PairsDialog, PairRuleNamesWhatIsMissingAndOffersOkOnlyForCompletePairs) {
    struct Case {
        QString sources;
        QString targets;
        QString msg;
        bool ok;
    };
    // Blank lines are ignored on both sides before counting, so trailing or inner empty lines
    // never unbalance the pair rule.
    const Case cases[] = {
        {"/a\n/b\n/c", "/x\n/y", "More sources than targets", false},
        {"/a\n/b\n", "/x\n/y", "", true},  // an empty third source line does not count
        {"/a\n\n/b", "/x\n/y\n\n", "", true},
        {"/a", "/x\n/y", "More targets than sources", false},
        {"", "", "No source/target pair", false},
        {"\n\n", "\n", "No source/target pair", false},
        {"/a", "/x", "", true},
    };
    // One dialog serves every case; each setPlainText makes the dialog evaluate the rule again.
    PairsDialog d;
    for (const Case& c : cases) {
        d["SourceList"]->setPlainText(c.sources);
        d["TargetList"]->setPlainText(c.targets);
        EXPECT_EQ(d.Msg(), c.msg) << c.sources.toStdString() << " / " << c.targets.toStdString();
        EXPECT_EQ(d.OkEnabled(), c.ok) << c.sources.toStdString();
    }
}

TEST(PairsDialog, ListsComeFromTheJobTextsAndGoBack) {
    PairsDialog d;
    // Trailing slashes are trimmed and empty entries dropped, so "/x;;/y/" becomes the lines "/x"
    // and "/y".
    d.dialog.Load("/a/;/b|/a/tmp", "/x;;/y/|/y/cache;*.bak");
    EXPECT_EQ(d["SourceList"]->toPlainText(), "/a\n/b");
    EXPECT_EQ(d["ExcludeList"]->toPlainText(), "/a/tmp");
    EXPECT_EQ(d["TargetList"]->toPlainText(), "/x\n/y");
    EXPECT_EQ(d["ExcludeListT"]->toPlainText(), "/y/cache\n*.bak");
    EXPECT_EQ(d.dialog.SourceText(), "/a;/b|/a/tmp");
    EXPECT_EQ(d.dialog.TargetText(), "/x;/y|/y/cache;*.bak");
    // Blank lines are dropped, and an empty exclude list leaves no "|" part in the joined text.
    d["SourceList"]->setPlainText("/a\n\n/c\n");
    d["ExcludeList"]->setPlainText("");
    EXPECT_EQ(d.dialog.SourceText(), "/a;/c");
}

TEST(PairsDialog, GuessFillsTheMissingTargetsAndOkFollows) {
    PairsDialog d;
    d.dialog.Load("/work/projA;/work/projB;/work/docs", "/backup/work/projA");
    EXPECT_EQ(d.Msg(), "More sources than targets");
    EXPECT_FALSE(d.OkEnabled());
    // Guess takes the prefix that maps /work/projA to /backup/work/projA and applies it to the
    // remaining sources.
    d.Click("AutoComplete");
    EXPECT_EQ(d["TargetList"]->toPlainText(),
              "/backup/work/projA\n/backup/work/projB\n/backup/work/docs");
    EXPECT_EQ(d.Msg(), "");
    EXPECT_TRUE(d.OkEnabled());
    // The guess is one step of the list's Undo.
    d["TargetList"]->undo();
    EXPECT_EQ(d["TargetList"]->toPlainText(), "/backup/work/projA");
}

TEST(PairsDialog, OkTakesTheListsIntoTheWindowsBoxesAndCancelLeavesThem) {
    struct Case {
        const char* button;
        const char* focused;
    };
    // Each Browse button of the window opens the dialog with focus on its own browse button.
    for (const Case c :
         {Case{"BrowseSourceA", "SourceBrowse"}, Case{"BrowseTargetA", "TargetBrowse"}}) {
        Window w;
        auto* source = w.form.findChild<QComboBox*>("ComboSource");
        auto* target = w.form.findChild<QComboBox*>("ComboTarget");
        source->setEditText("/s1");
        target->setEditText("/t1|/t1/tmp");
        // A cancelled opening followed by an accepted one, both on the same window and boxes.
        for (const bool ok : {false, true}) {
            bool driven = false;
            WhenModal("TMultiple", [&](QDialog& dialog) {
                driven = true;
                EXPECT_EQ(dialog.windowTitle(), "Multiple Source/Target pairs");
                ASSERT_NE(dialog.focusWidget(), nullptr);
                EXPECT_EQ(dialog.focusWidget()->objectName(), c.focused);
                // Refilled at every opening: what the cancelled opening typed is gone.
                EXPECT_EQ(List(dialog, "SourceList")->toPlainText(), "/s1");
                EXPECT_EQ(List(dialog, "ExcludeListT")->toPlainText(), "/t1/tmp");
                List(dialog, "SourceList")->setPlainText("/s1\n/s2");
                List(dialog, "TargetList")->setPlainText("/t1\n/t2");
                dialog.findChild<QPushButton*>(ok ? "OkBut" : "CancelBut")->click();
            });
            w.form.findChild<QPushButton*>(c.button)->click();
            EXPECT_TRUE(driven) << c.button;
            EXPECT_EQ(source->currentText(), ok ? "/s1;/s2" : "/s1") << c.button;
            // The target's exclusion "|/t1/tmp" survives the transfer because the exclude list was
            // loaded from the box.
            EXPECT_EQ(target->currentText(), ok ? "/t1;/t2|/t1/tmp" : "/t1|/t1/tmp") << c.button;
        }
    }
}

TEST(PairsDialog, BrowseStartsAtTheFirstRootAndAppendsTheChosenFolder) {
    test::TempTree tree;
    tree.Dir("src/sub").Dir("tgt");
    const QString src = QString::fromStdString(tree.Path("src"));
    const QString sub = QString::fromStdString(tree.Path("src/sub"));
    PairsDialog d;
    d.dialog.Load(src + ";/other", QString::fromStdString(tree.Path("tgt")));
    d["ExcludeList"]->setPlainText("*.bak");
    for (const bool choose : {false, true}) {
        // A new timer each round; it stops and deletes itself on the first chooser it sees, so it
        // answers exactly one dialog.
        auto* poll = new QTimer;
        QString startedAt;
        QString title;
        QObject::connect(poll, &QTimer::timeout, [&, poll] {
            auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (chooser == nullptr || !chooser->isVisible()) {
                return;
            }
            poll->stop();
            poll->deleteLater();
            startedAt = chooser->directory().absolutePath();
            title = chooser->windowTitle();
            if (choose) {
                chooser->setDirectory(sub);
                static_cast<QDialog*>(chooser)->accept();  // as the dialog's Choose button does
            } else {
                chooser->reject();
            }
        });
        poll->start(10);
        d.Click("ExcludeBrowse");
        // The chooser opens at the first source root, not at /other.
        EXPECT_EQ(startedAt, src);
        EXPECT_EQ(title, "Select source directory to exclude from scan");
        // A chosen folder is appended on a new line after the existing entries; a rejected chooser
        // leaves the list unchanged.
        EXPECT_EQ(d["ExcludeList"]->toPlainText(), choose ? "*.bak\n" + sub : "*.bak");
    }
}

// The edit menu as it opens over the focused list.
QStringList EnabledItems(PairsDialog& d) {
    auto* menu = d.dialog.findChild<EditContextMenu*>("PopupMenu");
    // Runs the menu's opening update without showing the menu, then collects the object names of
    // the enabled actions in menu order.
    menu->PopupMenuPopup();
    QStringList enabled;
    for (const QAction* item : menu->actions()) {
        if (item->isEnabled()) {
            enabled.append(item->objectName());
        }
    }
    return enabled;
}

TEST(PairsEditMenu, ItemsAreEnabledAsTheFocusedListAllows) {
    struct Case {
        const char* why;
        std::function<void(PairsDialog&)> setUp;
        QStringList enabled;
    };
    const Case cases[] = {
        {"text without selection, empty clipboard",
         [](PairsDialog& d) { d["SourceList"]->setFocus(); },
         {"SelectAll", "rep"}},
        {"a selection",
         [](PairsDialog& d) {
             d["SourceList"]->setFocus();
             d["SourceList"]->selectAll();
         },
         {"Cut", "Copy", "DelMenu", "SelectAll", "rep"}},
        {"an empty list", [](PairsDialog& d) { d["ExcludeListT"]->setFocus(); }, {}},
        {"text on the clipboard",
         [](PairsDialog& d) {
             QApplication::clipboard()->setText("/z");
             d["ExcludeListT"]->setFocus();
         },
         {"Paste"}},
        {"after typing",
         [](PairsDialog& d) {
             d["TargetList"]->setFocus();
             d["TargetList"]->insertPlainText("/q");
         },
         {"Undo", "SelectAll", "rep"}},
        {"after undoing",
         [](PairsDialog& d) {
             d["TargetList"]->setFocus();
             d["TargetList"]->insertPlainText("/q");
             d["TargetList"]->undo();
         },
         {"Redo", "SelectAll", "rep"}},
    };
    for (const Case& c : cases) {
        // The clipboard is cleared before each fresh dialog, so only the clipboard case offers
        // Paste.
        QApplication::clipboard()->clear();
        PairsDialog d;
        d.dialog.Load("/a;/b", "/x");
        c.setUp(d);
        EXPECT_EQ(EnabledItems(d), c.enabled) << c.why;
    }
}

TEST(PairsEditMenu, CaptionsOfThePairsDialog) {
    PairsDialog d;
    QStringList captions;
    for (const QAction* item : d.dialog.findChild<EditContextMenu*>("PopupMenu")->actions()) {
        // The part after the tab is the shortcut text, so only the caption is kept.
        captions.append(item->text().section(u'\t', 0, 0));
    }
    EXPECT_EQ(captions, QStringList({"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "&Delete",
                                     "Select &all", "&Replace"}));
    EXPECT_EQ(d.dialog.findChild<QAction*>("DelMenu")->text(), "&Delete\tCtrl+Del");
}

TEST(PairsEditMenu, TheKeysItNamesStayTheEditingKeysOfTheWindowsBoxes) {
    Window w;
    QLineEdit* source = w.form.findChild<QComboBox*>("ComboSource")->lineEdit();
    source->setText("/data");
    QApplication::clipboard()->setText("/more");
    // Ctrl+V in the window's source box still pastes at the cursor.
    QTest::keyClick(source, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(source->text(), "/data/more");
}

TEST(PairsEditMenu, DeleteRemovesTheSelectionOfTheFocusedListOnly) {
    PairsDialog d;
    d.dialog.Load("/a;/b", "/x/old;/y");
    QPlainTextEdit* targets = d["TargetList"];
    targets->setFocus();
    QTextCursor cursor = targets->textCursor();
    // Positions 3 to 6 of "/x/old\n/y" select "old".
    cursor.setPosition(3);
    cursor.setPosition(6, QTextCursor::KeepAnchor);  // "old"
    targets->setTextCursor(cursor);
    d.dialog.findChild<QAction*>("DelMenu")->trigger();
    EXPECT_EQ(targets->toPlainText(), "/x/\n/y");
    EXPECT_EQ(d["SourceList"]->toPlainText(), "/a\n/b");
}

TEST(PairsEditMenu, ReplaceActsOnTheFocusedList) {
    struct Case {
        const char* why;
        bool matchCase;
        const char* button;
        int clicks;
        QString sources;
        QString outcome;
    };
    // Finding is case-insensitive unless MatchCase is set. Replace all reports its count. With
    // ReplaceOne the first click only finds, the second replaces that one occurrence, and no
    // outcome text is shown.
    const Case cases[] = {
        {"all occurrences, case ignored", false, "ReplaceAll", 1, "/srv/a\n/srv/b",
         "2 replacements"},
        {"case matched: nothing found", true, "ReplaceAll", 1, "/data/a\n/data/b",
         "Cannot find \"/DATA\""},
        {"one at a time: the first click finds, the second replaces", false, "ReplaceOne", 2,
         "/srv/a\n/data/b", ""},
    };
    for (const Case& c : cases) {
        PairsDialog d;
        d.dialog.Load("/data/a;/data/b", "/data");
        d["SourceList"]->setFocus();
        QString outcome;
        WhenModal("ReplaceDialog", [&](QDialog& replace) {
            EXPECT_EQ(replace.windowTitle(), "Replace");
            replace.findChild<QLineEdit*>("FindWhat")->setText("/DATA");
            replace.findChild<QLineEdit*>("ReplaceWith")->setText("/srv");
            replace.findChild<QCheckBox*>("MatchCase")->setChecked(c.matchCase);
            for (int click = 0; click < c.clicks; ++click) {
                replace.findChild<QPushButton*>(c.button)->click();
            }
            outcome = replace.findChild<QLabel*>("Outcome")->text();
            replace.findChild<QPushButton*>("CancelReplace")->click();
        });
        d.dialog.findChild<QAction*>("rep")->trigger();
        EXPECT_EQ(d["SourceList"]->toPlainText(), c.sources) << c.why;
        EXPECT_EQ(outcome, c.outcome) << c.why;
        // The unfocused target list must stay untouched.
        EXPECT_EQ(d["TargetList"]->toPlainText(), "/data") << c.why;
        // Replace all is one step of Undo.
        d["SourceList"]->undo();
        EXPECT_EQ(d["SourceList"]->toPlainText(), "/data/a\n/data/b") << c.why;
    }
}

TEST(PairsDialog, CaptionsTabOrderAndSize) {
    PairsDialog d;
    // The minimum size that CutButtonsAtMinimumSize checks below.
    EXPECT_EQ(d.dialog.minimumSize(), QSize(580, 460));
    auto* help = d.dialog.findChild<QPushButton*>("HelpBut");
    EXPECT_EQ(help->text(), "Help");
    EXPECT_FALSE(help->isEnabled());
    EXPECT_EQ(help->toolTip(), "Help is not installed");
    EXPECT_TRUE(d.dialog.findChild<QPushButton*>("OkBut")->isDefault());
    EXPECT_EQ(d.dialog.findChild<QPushButton*>("AutoComplete")->statusTip(),
              "Guess target directories from the source directories");
    EXPECT_EQ(d["ExcludeListT"]->statusTip(), "List of directories excluded from target");
    const QLabel* msg = d.dialog.findChild<QLabel*>("Msg");
    EXPECT_TRUE(msg->font().bold());
    // Red, as dark as it must be to read on the window.
    const QColor red = msg->palette().color(QPalette::WindowText);
    EXPECT_EQ(red.hsvHue(), 0);
    EXPECT_EQ(red.green(), 0);
    // The red must still reach a contrast ratio of 4.5 against the dialog's window colour.
    EXPECT_GE(ContrastRatio(red, d.dialog.palette().color(QPalette::Window)), 4.5);
    EXPECT_EQ(TabChain(d.dialog),
              QStringList({"AutoComplete", "SourceBrowse", "TargetBrowse", "SourceList",
                           "TargetList", "ExcludeBrowse", "ExcludeBrowseT", "ExcludeList",
                           "ExcludeListT", "OkBut", "CancelBut", "HelpBut"}));
    // At minimum size, no button's text is clipped.
    EXPECT_EQ(CutButtonsAtMinimumSize(d.dialog), QStringList());
}

}  // namespace
}  // namespace velmora
