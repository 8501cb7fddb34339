// Handing the selected rows to other programs: Open, Open directories, the external compare
// program with its confirmation dialog, and the double clicks that reuse them. The desktop is
// replaced by stand-ins: a "file" URL handler, a folder shower, and a script as the compare
// program that writes its arguments to a file.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>
#include <filesystem>

#include "modaldialog.h"
#include "windowfixture.h"

namespace velmora {
namespace {

// Takes the place of the desktop's default applications.
class OpenedFiles : public QObject {
    Q_OBJECT

public:
    // Drives the main window's Open, Open directories, external compare and double-click commands
    // on a scanned temporary tree, and checks what each one hands outside the program. OpenedFiles
    // catches every "file" URL that QDesktopServices would open. BoxAnswers answers message boxes
    // from a timer and records what each said. OpenWindow builds the tree, runs the scan, installs
    // a folder shower and sets the compare program to a script that appends its arguments to
    // runs.txt. Each test builds OpenWindow first, then the catchers it needs, selects rows by
    // name and triggers an action by object name; Runs waits for the script's output before
    // reading it.
    OpenedFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    // Removing the handler on destruction keeps later URL opens from reaching a destroyed object,
    // and lets the next loop iteration install its own catcher.
    ~OpenedFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    // Local paths in the order the URLs arrived; the tests compare the whole list, so order
    // matters.
    QStringList paths;

public slots:
    // Reached by name through setUrlHandler, so it must stay a slot with exactly this name and
    // signature.
    void Open(const QUrl& url) { paths.append(url.toLocalFile()); }
};

// Answers every message box that opens while it lives, and keeps what each one said.
class BoxAnswers {
public:
    explicit BoxAnswers(QMessageBox::StandardButton answer) {
        // The timer fires from the event loop, so it also runs inside the local loop that a modal
        // box starts; that is how a blocking Trigger call gets its answer.
        QObject::connect(&m_poll, &QTimer::timeout, [this, answer] {
            // Only a visible QMessageBox that is the active modal widget is answered; other modal
            // dialogs, such as TShowExe, are left alone.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible()) {
                return;
            }
            // The box text may be rich text, so it is rendered to plain text first; section(u'\n',
            // 1) then keeps everything after the first line, giving entries like "Velmora|OK to
            // open 3 item(s)?".
            QTextDocument shown;
            shown.setHtml(box->text());
            seen.append(box->windowTitle() + u'|' + shown.toPlainText().section(u'\n', 1));
            // A box without the requested button gets its first button clicked, so no box stays
            // open and stalls the test.
            QAbstractButton* button = box->button(answer);
            (button != nullptr ? button : box->buttons().front())->click();
        });
        // Polling every 10 ms; the box is answered within one tick of becoming active.
        m_poll.start(10);
    }
    QStringList seen;  // caption "|" message

private:
    QTimer m_poll;
};

// Window fixture with a scanned tree: "both file.txt" on both sides with a later mtime on the
// source, a source-only z.txt in a subfolder, and record.sh, which prints each argument on its own
// line followed by a "--" line, appended to runs.txt.
struct OpenWindow : Window {
    OpenWindow() {
        tree.File("src/both file.txt", "newer").Mtime("src/both file.txt", 1700000000);
        tree.File("tgt/both file.txt", "older").Mtime("tgt/both file.txt", 1600000000);
        tree.File("src/other/z.txt", "z");
        tree.File("record.sh",
                  "#!/bin/sh\n{ for a in \"$@\"; do printf '%s\\n' \"$a\"; done; "
                  "echo --; } >> \"" +
                      tree.Path("runs.txt") + "\"\n");
        // The script must be executable so that it can be started directly as the compare or
        // viewer program.
        tree.Chmod("record.sh", 0755);
        // The scan must finish before any test selects rows, so the constructor waits until the
        // window is no longer busy.
        TypeJob();
        form.findChild<QPushButton*>("Compare")->click();
        EXPECT_TRUE(WaitFor([this] { return !form.Busy(); }));
        // Each call is recorded as "folder : item,item"; the return value is taken from
        // showFolders, and false makes the window fall back to opening the folder as a URL.
        form.SetFolderShower([this](const QString& folder, const QStringList& items) {
            shownFolders.append(folder + " : " + items.join(u','));
            return showFolders;
        });
        // %s and %t are quoted so that a path with a space, like "both file.txt", reaches the
        // script as one argument each.
        settings.DiffProg = Script() + R"( "%s" "%t")";
    }
    QString P(const std::string& relative) const {
        return QString::fromStdString(tree.Path(relative));
    }
    QString Script() const { return P("record.sh"); }
    // Selects the rows with these names, and returns their rows in list order.
    QList<int> Select(const QStringList& names) {
        QTableView* list = form.MainList();
        list->clearSelection();
        QList<int> rows;
        // Rows are matched on the text of column 0 and visited in ascending row order, so the
        // returned rows follow list order whatever order the names come in.
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            if (names.contains(list->model()->index(row, 0).data().toString())) {
                list->selectionModel()->select(
                    list->model()->index(row, 0),
                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
                rows.append(row);
            }
        }
        // A name that matches no row, or more than one row, makes the counts differ and fails the
        // test; the rows found are still returned.
        EXPECT_EQ(rows.size(), names.size());
        return rows;
    }
    QString Name(int row) const {
        return form.MainList()->model()->index(row, 0).data().toString();
    }
    // The compare program's runs so far, once `count` of them have written their arguments.
    QStringList Runs(int count) const {
        const std::string path = tree.Path("runs.txt");
        // The result of WaitFor is not checked: on timeout the runs found so far are returned, and
        // the caller's comparison then fails.
        WaitFor(
            [&] { return QString::fromStdString(test::ReadFile(path)).count("--\n") >= count; });
        // Splitting on "--\n" leaves an empty piece after the last terminator, which removeLast
        // drops; "a\nb\n--\n" becomes {"a\nb\n"}.
        QStringList runs = QString::fromStdString(test::ReadFile(path)).split("--\n");
        runs.removeLast();
        return runs;
    }
    QStringList shownFolders;
    bool showFolders = true;
};

TEST(OpenItems, OneRowOpensWithoutAskingAndMissingSidesAreSkipped) {
    OpenWindow w;
    OpenedFiles opened;
    BoxAnswers answers(QMessageBox::Yes);
    w.Select({"both file.txt"});
    // A single row opens at once without asking: first the source copy, then the target copy.
    w.Trigger("OpenBoth");
    EXPECT_EQ(opened.paths, QStringList({w.P("src/both file.txt"), w.P("tgt/both file.txt")}));
    opened.paths.clear();
    // With no source copy, OpenLeft opens nothing and shows no message.
    w.Select({"old.txt"});  // only in the target
    w.Trigger("OpenLeft");
    w.Trigger("OpenRight");
    EXPECT_EQ(opened.paths, QStringList({w.P("tgt/old.txt")}));
    EXPECT_EQ(answers.seen, QStringList());
}

TEST(OpenItems, SeveralRowsAskOnceAndOpenTheirSidesInListOrder) {
    struct Case {
        const char* command;
        QMessageBox::StandardButton answer;
        QString question;
        bool source;
        bool target;
    };
    // Three rows are selected, so each command asks once. The both-sides command counts pairs and
    // the one-side commands count items. Answering No opens nothing, so the expected list stays
    // empty for OpenRight.
    const Case cases[] = {
        {"OpenBoth", QMessageBox::Yes, "Velmora|OK to open 3 pairs of item(s)?", true, true},
        {"OpenLeft", QMessageBox::Yes, "Velmora|OK to open 3 item(s)?", true, false},
        {"OpenRight", QMessageBox::No, "Velmora|OK to open 3 item(s)?", false, false},
    };
    // One window serves every case; the catchers are rebuilt inside the loop body so that each
    // case sees only its own opens and boxes.
    OpenWindow w;
    for (const Case& c : cases) {
        OpenedFiles opened;
        BoxAnswers answers(c.answer);
        QStringList expected;
        // Expected paths follow list order: the source copy unless the row is the target-only
        // old.txt, and the target copy unless it is the source-only new.txt.
        for (const int row : w.Select({"new.txt", "both file.txt", "old.txt"})) {
            const QString name = w.Name(row);
            if (c.source && name != "old.txt") {
                expected.append(w.P("src/" + name.toStdString()));
            }
            if (c.target && name != "new.txt") {
                expected.append(w.P("tgt/" + name.toStdString()));
            }
        }
        w.Trigger(c.command);
        EXPECT_EQ(answers.seen, QStringList({c.question})) << c.command;
        EXPECT_EQ(opened.paths, expected) << c.command;
    }
}

TEST(OpenItems, TheViewerGetsThePathAsItsLastWord) {
    OpenWindow w;
    OpenedFiles opened;
    // With OpenView set, the QuickView command runs with the path appended as its last argument
    // instead of going through the URL handler.
    w.settings.OpenView = true;
    w.settings.QuickView = w.Script() + " --view";
    w.Select({"both file.txt"});
    w.Trigger("OpenLeft");
    EXPECT_EQ(w.Runs(1), QStringList({"--view\n" + w.P("src/both file.txt") + "\n"}));
    EXPECT_EQ(opened.paths, QStringList());
}

TEST(OpenDirectories, FoldersOpenOnceEachInOrderWithTheirItemsSelected) {
    OpenWindow w;
    BoxAnswers answers(QMessageBox::Yes);
    // Two rows in one folder and the folders of both sides: two folders, no question.
    QStringList sourceItems;
    for (const int row : w.Select({"new.txt", "both file.txt"})) {
        sourceItems.append(w.P("src/" + w.Name(row).toStdString()));
    }
    w.Trigger("OpenBothDirs");
    EXPECT_EQ(answers.seen, QStringList());
    // One entry per folder, source first; the target folder lists only "both file.txt" because
    // new.txt has no target copy.
    EXPECT_EQ(w.shownFolders, QStringList({w.P("src") + " : " + sourceItems.join(u','),
                                           w.P("tgt") + " : " + w.P("tgt/both file.txt")}));
}

TEST(OpenDirectories, MoreThanTwoFoldersAskAndWithoutAFileManagerOpenAsFolders) {
    OpenWindow w;
    w.showFolders = false;
    OpenedFiles opened;
    // The three rows lie in three different source folders, which is more than the two that open
    // without asking.
    w.Select({"both file.txt", "added.txt", "z.txt"});
    {
        BoxAnswers answers(QMessageBox::No);
        w.Trigger("OpenSourceDir");
        EXPECT_EQ(answers.seen, QStringList({"Velmora|OK to open 3 directories?"}));
        EXPECT_EQ(opened.paths, QStringList());
    }
    BoxAnswers answers(QMessageBox::Yes);
    w.Trigger("OpenSourceDir");
    EXPECT_EQ(answers.seen, QStringList({"Velmora|OK to open 3 directories?"}));
    // With the shower refusing, each folder opens as a URL in sorted path order; shownFolders
    // holds three attempts, all from the Yes round, because No showed nothing.
    EXPECT_EQ(opened.paths, QStringList({w.P("src"), w.P("src/other"), w.P("src/sub")}));
    EXPECT_EQ(w.shownFolders.size(), 3);
}

TEST(ExternalCompare, OnlyRowsWithBothSidesRunAndPathsStayOneArgument) {
    OpenWindow w;
    BoxAnswers answers(QMessageBox::Yes);
    // new.txt has no target copy, so only "both file.txt" reaches the compare program, and with
    // one pair no question is asked.
    w.Select({"both file.txt", "new.txt"});
    w.Trigger("ExternalCompare");
    EXPECT_EQ(answers.seen, QStringList());
    EXPECT_EQ(w.Runs(1),
              QStringList({w.P("src/both file.txt") + "\n" + w.P("tgt/both file.txt") + "\n"}));
}

TEST(ExternalCompare, TheShownCommandLineRunsAsEditedAndEscRunsNothing) {
    OpenWindow w;
    w.settings.ShowDiff = true;
    w.Select({"both file.txt"});
    QString shown;
    bool focused = false;
    // Escape cancels the dialog, so this first trigger must run nothing.
    WhenModal("TShowExe", [&](QDialog& dialog) {
        auto* command = dialog.findChild<QLineEdit*>("Command");
        shown = command->text();
        focused = command->hasFocus();
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    w.Trigger("ExternalCompare");
    EXPECT_EQ(shown, w.Script() + " \"" + w.P("src/both file.txt") + "\" \"" +
                         w.P("tgt/both file.txt") + "\"");
    EXPECT_TRUE(focused);
    WhenModal("TShowExe", [&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Execute the following command");
        // The edited line is split like a shell command line, so the quoted "two words" arrives as
        // a single argument.
        dialog.findChild<QLineEdit*>("Command")->setText(w.Script() + R"( edited "two words")");
        dialog.findChild<QPushButton*>("OKBtn")->click();
    });
    w.Trigger("ExternalCompare");
    // Only the edited line ran; the cancelled one would have come first.
    EXPECT_EQ(w.Runs(1), QStringList({"edited\ntwo words\n"}));
}

TEST(ExternalCompare, AProgramThatCannotStartIsNamedInABox) {
    OpenWindow w;
    BoxAnswers answers(QMessageBox::Ok);
    // Builds "\"<path>\" \"%s\" \"%t\"": the program path has a space, so it is quoted as a whole
    // before the placeholders are added.
    w.settings.DiffProg = w.P("no such tool") + R"(" "%s" "%t")";
    w.settings.DiffProg.prepend(u'"');
    w.Select({"both file.txt"});
    w.Trigger("ExternalCompare");
    ASSERT_EQ(answers.seen.size(), 1);
    // Only the start is compared; whatever follows ":\n" is the error text from the failed start.
    EXPECT_TRUE(answers.seen[0].startsWith("Velmora error|Cannot start the program \"" +
                                           w.P("no such tool") + "\":\n"))
        << answers.seen[0].toStdString();
}

TEST(ExternalCompare, TheDifferenceDialogsDetailsComparesItsTwoFilesAndStaysOpen) {
    OpenWindow w;
    // Both copies have the same size and mtime but different bytes, so only a byte comparison
    // tells them apart.
    w.tree.File("src/same.txt", "abcd").Mtime("src/same.txt", 1650000000);
    w.tree.File("tgt/same.txt", "abXd").Mtime("tgt/same.txt", 1650000000);
    w.form.findChild<QCheckBox*>("IncEqual")->setChecked(true);
    w.Trigger("CompareMenu");
    w.Select({"same.txt"});
    bool shown = false;
    bool stayedOpen = false;
    QStringList runs;
    WhenModal("TDiffForm", [&](QDialog& dialog) {
        auto* details = dialog.findChild<QPushButton*>("Details");
        shown = details->isVisible();
        details->click();
        // Runs is read inside the handler, which proves the program started while the difference
        // dialog was still modal.
        runs = w.Runs(1);
        stayedOpen = dialog.isVisible();
        dialog.findChild<QPushButton*>("CancelOp")->click();
    });
    w.Trigger("CompareSel");
    EXPECT_TRUE(shown);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(runs, QStringList({w.P("src/same.txt") + "\n" + w.P("tgt/same.txt") + "\n"}));
    // Without a compare program the button is not offered.
    w.settings.DiffProg.clear();
    w.Select({"same.txt"});
    // shown starts true so that the check also fails if the dialog never opens.
    shown = true;
    WhenModal("TDiffForm", [&](QDialog& dialog) {
        shown = dialog.findChild<QPushButton*>("Details")->isVisible();
    });
    w.Trigger("CompareSel");
    EXPECT_FALSE(shown);
}

TEST(MainListDblClick, OpensOrComparesAsTheSettingSays) {
    struct Case {
        int dblClick;
        QStringList opened;
        QStringList runs;
    };
    OpenWindow w;
    const QString src = w.P("src/both file.txt"), tgt = w.P("tgt/both file.txt");
    // Each DblClick value paired with what the double click must open or run for "both file.txt".
    const Case cases[] = {
        {3, {src}, {}},
        {4, {tgt}, {}},
        {5, {src, tgt}, {}},
        {6, {}, {src + "\n" + tgt + "\n"}},
    };
    // The list must be on screen for visualRect and the simulated mouse events to land on the row.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.form));
    for (const Case& c : cases) {
        OpenedFiles opened;
        w.settings.DblClick = c.dblClick;
        const int row = w.Select({"both file.txt"}).front();
        QTableView* list = w.form.MainList();
        const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
        // A click on the row, then the double click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(opened.paths, c.opened) << c.dblClick;
        // Only the compare case writes runs.txt, and it is the only case that does, so Runs(1)
        // finds exactly its run.
        if (!c.runs.isEmpty()) {
            EXPECT_EQ(w.Runs(1), c.runs);
        }
    }
}

}  // namespace
}  // namespace velmora

#include "tmainformopen_test.moc"
