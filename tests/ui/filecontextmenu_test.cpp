// The file context menu of F11/F12: the applications registered for the items' type, launched
// with all the items, "Copy path", and which rows give their items. Two stand-in applications
// in a temporary data folder record their arguments; the machine's own applications stay out.

#include <gtest/gtest.h>

#include "rowfixture.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTableView>
#include <QTimer>
#include <functional>

#include "scriptedinteraction.h"
#include "ui/filecontextmenu.h"
#include "unattended/desktopentryexec.h"
#include "windowfixture.h"

namespace velmora {
namespace {

// The data and configuration folders of the desktop, made once per run: GIO reads the
// environment's folders once and keeps them. "Beta" is the default application for text files.
struct Desktop {
    Desktop() {
        tree.Dir("data/applications").Dir("dirs").Dir("config");
        // The MIME database only, so that file types are known; no application of the machine.
        tree.Symlink("dirs/mime", "/usr/share/mime");
        for (const char* name : {"alpha", "beta"}) {
            const std::string script = tree.Path(std::string("record-") + name + ".sh");
            tree.File(std::string("record-") + name + ".sh",
                      "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.txt\"\n")
                .Chmod(std::string("record-") + name + ".sh", 0755);
            const QString exec = DesktopEntryExec(QString::fromStdString(script), {}) + " %F";
            tree.File(std::string("data/applications/velmora-test-") + name + ".desktop",
                      "[Desktop Entry]\nType=Application\nName=Stand-in " +
                          std::string(name == std::string("alpha") ? "Alpha" : "Beta") +
                          "\nExec=" + exec.toStdString() + "\nMimeType=text/plain;\n");
        }
        // The index of types to applications that update-desktop-database keeps on a desktop.
        tree.File(
            "data/applications/mimeinfo.cache",
            "[MIME Cache]\ntext/plain=velmora-test-alpha.desktop;velmora-test-beta.desktop;\n");
        tree.File("config/mimeapps.list",
                  "[Default Applications]\ntext/plain=velmora-test-beta.desktop\n");
        qputenv("XDG_DATA_HOME", tree.Path("data").c_str());
        qputenv("XDG_DATA_DIRS", tree.Path("dirs").c_str());
        qputenv("XDG_CONFIG_HOME", tree.Path("config").c_str());
        qputenv("XDG_CONFIG_DIRS", tree.Path("config").c_str());
    }
    std::string Record(const char* name) const {
        return tree.Path(std::string("record-") + name + ".sh.txt");
    }
    test::TempTree tree;
};

Desktop& TheDesktop() {
    static Desktop desktop;
    return desktop;
}

// Runs `act` on the file context menu once it shows; it must close the menu. The watch ends
// then, or when it is deleted.
QPointer<QTimer> OnMenu(const std::function<void(QMenu&)>& act) {
    auto* poll = new QTimer(QApplication::instance());
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu != nullptr && menu->objectName() == "FileContextMenu") {
            poll->stop();
            poll->deleteLater();
            act(*menu);
        }
    });
    poll->start(10);
    return poll;
}

QStringList Captions(const QMenu& menu) {
    QStringList captions;
    for (const QAction* action : menu.actions()) {
        captions.append(action->isSeparator() ? "-" : action->text());
    }
    return captions;
}

QAction* Item(const QMenu& menu, const QString& caption) {
    for (QAction* action : menu.actions()) {
        if (action->text() == caption) {
            return action;
        }
    }
    return nullptr;
}

// Chooses the item as the keyboard does: the menu closes and carries it out.
void Choose(QMenu& menu, QAction* item) {
    if (item == nullptr) {
        menu.close();
        return;
    }
    menu.setActiveAction(item);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&menu, &enter);
}

TEST(FileContextMenu, TheDefaultComesFirstAndTheChosenGetsEveryItem) {
    const Desktop& desktop = TheDesktop();
    test::TempTree files;
    files.File("one/a note.txt", "text").File("two/b.txt", "more text");
    const QStringList paths = {QString::fromStdString(files.Path("one/a note.txt")),
                               QString::fromStdString(files.Path("two/b.txt"))};
    test::ScriptedInteraction user;
    QStringList captions;
    OnMenu([&](QMenu& menu) {
        captions = Captions(menu);
        Choose(menu, Item(menu, "Stand-in Alpha"));
    });
    FileContextMenu::Show(paths, QPoint(10, 10), user, nullptr);
    EXPECT_EQ(captions, (QStringList{"Stand-in Beta", "Stand-in Alpha", "-",
                                     "Open containing folder", "Copy path"}));
    ASSERT_TRUE(WaitFor([&] { return !test::ReadFile(desktop.Record("alpha")).empty(); }));
    EXPECT_EQ(test::ReadFile(desktop.Record("alpha")), paths.join('\n').toStdString() + "\n");
    EXPECT_TRUE(user.messages.empty());
}

TEST(FileContextMenu, ItemsOfAnotherTypeOfferOnlyTheCommonApplications) {
    TheDesktop();
    test::TempTree files;
    files.File("a.txt", "text").Dir("folder");
    test::ScriptedInteraction user;
    const FileContextMenu text({QString::fromStdString(files.Path("a.txt"))}, user, nullptr);
    const FileContextMenu mixed(
        {QString::fromStdString(files.Path("a.txt")), QString::fromStdString(files.Path("folder"))},
        user, nullptr);
    EXPECT_EQ(Captions(text).size(), 5);
    EXPECT_EQ(Captions(mixed), (QStringList{"-", "Open containing folder", "Copy path"}));
}

TEST(FileContextMenu, CopyPathTakesOneLinePerItemAndEscDoesNothing) {
    TheDesktop();
    test::ScriptedInteraction user;
    const QStringList paths = {"/x/first file.txt", "/y/second"};
    QGuiApplication::clipboard()->setText("before");
    OnMenu([](QMenu& menu) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&menu, &escape);
    });
    FileContextMenu::Show(paths, QPoint(10, 10), user, nullptr);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
    OnMenu([](QMenu& menu) { Choose(menu, menu.findChild<QAction*>("CopyPath")); });
    FileContextMenu::Show(paths, QPoint(10, 10), user, nullptr);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "/x/first file.txt\n/y/second");
}

// Takes the folders the desktop would open.
class FolderStandIn : public QObject {
    Q_OBJECT

public:
    Q_INVOKABLE void Open(const QUrl& url) { opened.append(url.toLocalFile()); }
    QStringList opened;
};

TEST(FileContextMenu, OpenContainingFolderOpensEachFolderOnceAndAsksBeforeMany) {
    TheDesktop();
    FolderStandIn desktop;
    QDesktopServices::setUrlHandler("file", &desktop, "Open");
    test::ScriptedInteraction user;
    const auto open = [&](const QStringList& paths) {
        OnMenu([](QMenu& menu) { Choose(menu, menu.findChild<QAction*>("OpenContainingFolder")); });
        FileContextMenu::Show(paths, QPoint(10, 10), user, nullptr);
    };
    open({"/b/one.txt", "/a/sub", "/b/two.txt"});
    EXPECT_EQ(desktop.opened, (QStringList{"/a", "/b"}));
    EXPECT_TRUE(user.messages.empty());
    // Three folders: asked first; No opens nothing.
    desktop.opened.clear();
    user.answers = {ButtonNo};
    open({"/a/x", "/b/y", "/c/z"});
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, "OK to open 3 directories?");
    EXPECT_TRUE(desktop.opened.isEmpty());
    QDesktopServices::unsetUrlHandler("file");
}

// The window after a scan, with the rows whose names are given selected.
void SelectRows(Window& w, const QStringList& names) {
    QItemSelectionModel& selection = *w.form.MainList()->selectionModel();
    selection.clearSelection();
    const QAbstractItemModel& rows = *w.form.MainList()->model();
    for (int row = 0; row < rows.rowCount(); ++row) {
        if (names.contains(rows.index(row, 0).data().toString())) {
            selection.select(rows.index(row, 0),
                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
}

// What "Copy path" of the side's menu gives, or "(no menu)" when none showed.
QString CopiedPaths(Window& w, const char* command) {
    QGuiApplication::clipboard()->setText("(no menu)");
    bool shown = false;
    const QPointer<QTimer> watch = OnMenu([&](QMenu& menu) {
        shown = true;
        Choose(menu, menu.findChild<QAction*>("CopyPath"));
    });
    w.form.findChild<QAction*>(command)->trigger();
    // The menu shows from inside the command, or never.
    delete watch.data();
    return shown ? QGuiApplication::clipboard()->text() : QString("(no menu)");
}

TEST(FileContextMenu, ItemsOfAnotherMachineAreLeftOut) {
    test::RowFixture fixture;
    fixture.Add("a.txt", u'=', EntryData{45000.0, 1}, EntryData{45000.0, 1});
    const ScanResults& results = fixture.Build(1, {"/here"}, {"ssh://backup.example/srv"});
    EXPECT_EQ(ContextMenuPaths(results, {0}, Side::Source), QStringList{"/here/a.txt"});
    EXPECT_TRUE(ContextMenuPaths(results, {0}, Side::Target).isEmpty());
}

TEST(FileContextMenuWindow, EachSideGivesTheItemsOfTheSelectedRowsThatItHolds) {
    TheDesktop();
    Window w;
    w.TypeJob();
    w.Trigger("CompareMenu");
    const QString src = QString::fromStdString(w.tree.Path("src"));
    const QString tgt = QString::fromStdString(w.tree.Path("tgt"));
    SelectRows(w, {"new.txt", "old.txt", "added.txt", " <DIR>"});
    const QString source = CopiedPaths(w, "OpenContextLeft");
    // Every source item once, a directory row as its folder; the target-only row is left out.
    QStringList lines = source.split('\n');
    lines.sort();
    EXPECT_EQ(lines, (QStringList{src + "/new.txt", src + "/sub", src + "/sub/added.txt"}));
    EXPECT_EQ(CopiedPaths(w, "OpenContextRight"), tgt + "/old.txt");
    // The list's pop-up menu has the same two items.
    EXPECT_NE(w.form.findChild<QAction*>("OpenCML"), nullptr);
    EXPECT_NE(w.form.findChild<QAction*>("OpenCMR"), nullptr);
    // No selected row holds a source item: no menu.
    SelectRows(w, {"old.txt"});
    EXPECT_EQ(CopiedPaths(w, "OpenContextLeft"), "(no menu)");
}

}  // namespace
}  // namespace velmora

#include "filecontextmenu_test.moc"
