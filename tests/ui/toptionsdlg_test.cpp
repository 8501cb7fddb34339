// The options dialog: what each control takes from the settings and gives back, and what the
// window does with it.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "modaldialog.h"
#include "optionsfixture.h"
#include "settings/optiontexts.h"
#include "settings/settingsstore.h"
#include "settings/tini.h"
#include "shell/comparetemplate.h"
#include "shell/contextentries.h"
#include "ui/rowdelegate.h"
#include "windowfixture.h"

namespace velmora {
namespace {

// Every persisted setting as the INI file would hold it: equal texts, equal settings.
std::string SettingsText(const ProgramSettings& settings) {
    // The settings are written into a fresh INI inside a temporary tree, with a default
    // MainWindowModel. Window state is then equal on both sides, and only the ProgramSettings can
    // make two texts differ.
    test::TempTree tree;
    {
        // The TINI lives only inside these braces, so it is gone before ReadFile reads the file
        // back.
        TINI ini(QString::fromStdString(tree.Path("velmo.ini")));
        SaveProgramSettings(ini, settings, MainWindowModel{});
    }
    return test::ReadFile(tree.Path("velmo.ini"));
}

// A value different from the default in every setting the dialog edits.
ProgramSettings Altered() {
    // Each field set here is the one the dialog edits. The round-trip test needs every one of them
    // to differ from a default-built ProgramSettings.
    ProgramSettings s;
    ComparisonOptions& c = s.Comparison;
    c.Seconds = 7;
    c.Always = false;
    c.DaylightHours = 3;
    c.IntTime = true;
    c.OnlyName = true;
    c.DifSizeNew = true;
    c.DifAttrNew = true;
    c.ListDirs = false;
    c.DriveReady = false;
    c.DirReady = false;
    c.ClearCD = true;
    c.DTFormat = "yyyy-MM-dd HH:mm";
    c.SizeFormat = 3;
    c.SizeEven = true;
    c.SizeSep = "'";
    s.SortList = false;
    s.UseAPI = true;
    // The blank inside the path checks that a path with spaces survives the line edit and the INI.
    s.LogFile = "/var/tmp/velmo log.txt";
    s.LogAll = true;
    s.LogTime = false;
    s.LogStat = false;
    s.ShowScr = true;
    s.ShowPro = true;
    s.DelRead = true;
    s.CopyAttr = false;
    s.AutoScan = false;
    s.MinDele = 5;
    s.WarnDirs = false;
    s.UseIcons = false;
    s.ShowGrid = true;
    s.AutoRefresh = true;
    s.Owner = false;
    s.ListOrder = "=#!-?<>";
    s.DblClick = 6;
    s.OpenView = true;
    s.DiffProg = "/opt/tools/compare \"%s\" \"%t\"";
    s.ShowDiff = true;
    s.FromCurr = false;
    s.FromSour = false;
    s.ExpView = true;
    s.OneInst = true;
    s.WarnChanged = false;
    s.MaxMRU = 9;
    s.MaxHis = 25;
    s.Update = 4;
    // One text slot and one background slot are enough to show that the colour arrays pass through
    // Load and Store.
    s.TextColor[5] = 0x123456;
    s.BackColor[20] = 0x654321;
    return s;
}

template <typename T>
T* Child(QWidget& dialog, const char* name) {
    // A missing child fails the test with its name, but null is still returned to the caller.
    T* found = dialog.findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

TEST(OptionsDialog, OkGivesBackEverySettingAsItCameIn) {
    const ProgramSettings cases[] = {ProgramSettings{}, Altered()};
    TOptionsDlg dialog(nullptr);
    // Case 0 loads the defaults and stores over Altered(); case 1 does the reverse. Any field the
    // dialog failed to write would keep the other case's value, and the two INI texts would then
    // differ.
    for (int i = 0; i < 2; ++i) {
        dialog.Load(cases[i], QString());
        // Stored over the other case: every control writes its setting.
        ProgramSettings stored = cases[1 - i];
        dialog.Store(stored);
        EXPECT_EQ(SettingsText(stored), SettingsText(cases[i])) << "case " << i;
    }
}

TEST(OptionsDialog, NumbersFallBackWhenTheTextIsNoInteger) {
    struct Case {
        const char* control;
        const char* text;
        int (*read)(const ProgramSettings&);
        int expected;
    };
    const auto seconds = [](const ProgramSettings& s) { return s.Comparison.Seconds; };
    const auto daylight = [](const ProgramSettings& s) { return s.Comparison.DaylightHours; };
    const auto minDele = [](const ProgramSettings& s) { return s.MinDele; };
    const auto maxMRU = [](const ProgramSettings& s) { return s.MaxMRU; };
    const auto maxHis = [](const ProgramSettings& s) { return s.MaxHis; };
    // The fallback differs from field to field. Seconds gives 0 and MinDele 1 when empty, MaxMRU
    // gives 4 and MaxHis 10 on non-numbers, while Daylight keeps the loaded 3. " 12 " is trimmed
    // to 12.
    const Case cases[] = {
        {"Seconds", "", seconds, 0},    {"Seconds", " 12 ", seconds, 12},
        {"Daylight", "x", daylight, 3},  // the hours before stay
        {"Daylight", "2", daylight, 2}, {"MinDele", "", minDele, 1},
        {"MinDele", "-3", minDele, -3},  // no range is checked
        {"MaxMRU", "abc", maxMRU, 4},   {"MaxMRU", "0", maxMRU, 0},
        {"MaxHis", "x", maxHis, 10},
    };
    TOptionsDlg dialog(nullptr);
    for (const Case& c : cases) {
        // Altered() loads values (7, 3, 5, 9, 25) unlike every fallback. That is what tells "keeps
        // the loaded value" apart from "falls back to a fixed number".
        ProgramSettings settings = Altered();
        dialog.Load(settings, QString());
        Child<QLineEdit>(dialog, c.control)->setText(QString::fromUtf8(c.text));
        dialog.Store(settings);
        EXPECT_EQ(c.read(settings), c.expected) << c.control << " \"" << c.text << '"';
    }
}

TEST(OptionsDialog, DoubleClickValueOutsideTheButtonsChecksNoneAndStoresZero) {
    const struct {
        int value;
        const char* checked;
        int stored;
    } cases[] = {{9, nullptr, 0}, {-1, nullptr, 0}, {4, "OpenRightItem", 4}, {0, "UpdateItem", 0}};
    TOptionsDlg dialog(nullptr);
    for (const auto& c : cases) {
        ProgramSettings settings;
        settings.DblClick = c.value;
        dialog.Load(settings, QString());
        QStringList checked;
        for (QRadioButton* button :
             Child<QWidget>(dialog, "GroupBox1")->findChildren<QRadioButton*>()) {
            if (button->isChecked()) {
                checked.append(button->objectName());
            }
        }
        EXPECT_EQ(checked, c.checked ? QStringList{c.checked} : QStringList{}) << c.value;
        // DblClick is set to 3 before Store. The stored value therefore comes from the buttons and
        // is never a leftover of the loaded one.
        settings.DblClick = 3;
        dialog.Store(settings);
        EXPECT_EQ(settings.DblClick, c.stored) << c.value;
    }
}

TEST(OptionsDialog, DirectCallsEnableTheLoggingControlsButNotTheReadyChecks) {
    const char* const kFollowing[] = {"LogFileBrowse", "LogFile", "LogAll",  "LogError", "LogTime",
                                      "LogStat",       "ShowScr", "ShowPro", "DelRead"};
    TOptionsDlg dialog(nullptr);
    ProgramSettings settings;
    settings.UseAPI = false;
    dialog.Load(settings, QString());
    // With UseAPI off, every logging control is disabled, but the two ready checks stay enabled.
    // Clicking UseAPI then enables the logging controls.
    for (const char* name : kFollowing) {
        EXPECT_FALSE(Child<QWidget>(dialog, name)->isEnabled()) << name;
    }
    EXPECT_TRUE(Child<QWidget>(dialog, "DriveReady")->isEnabled());
    EXPECT_TRUE(Child<QWidget>(dialog, "DirReady")->isEnabled());
    Child<QCheckBox>(dialog, "UseAPI")->click();
    for (const char* name : kFollowing) {
        EXPECT_TRUE(Child<QWidget>(dialog, name)->isEnabled()) << name;
    }
    // Copying the settings in runs the rule as well.
    dialog.Load(settings, QString());
    EXPECT_FALSE(Child<QWidget>(dialog, "LogFile")->isEnabled());
}

TEST(OptionsDialog, ListOrderIsMadeWholeByTheSymbolOrderParser) {
    TOptionsDlg dialog(nullptr);
    ProgramSettings settings;
    dialog.Load(settings, QString());
    // For "=<=x", the repeated '=' and the unknown 'x' are dropped. "=<" is kept, and the missing
    // symbols follow as ">?-!#", giving "=<>?-!#".
    Child<QLineEdit>(dialog, "ListOrd")->setText("=<=x");
    dialog.Store(settings);
    EXPECT_EQ(settings.ListOrder, "=<>?-!#");
}

TEST(OptionsDialog, CompareCommandQuotesProgramsWithBlanks) {
    const struct {
        const char* program;
        const char* command;
    } cases[] = {
        {"/opt/My Tools/compare", "\"/opt/My Tools/compare\" \"%s\" \"%t\""},
        {"/usr/local/bin/compare", "/usr/local/bin/compare \"%s\" \"%t\""},
        {"/opt/pct %s/tool", "\"/opt/pct %%s/tool\" \"%s\" \"%t\""},
        {"/opt/say \"hi\"/tool", "\"/opt/say \"\"\"hi\"\"\"/tool\" \"%s\" \"%t\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompareCommandFor(c.program), c.command);
        // The proposal runs the program chosen, with the two files as its only arguments.
        const ProgramCall call =
            SubstituteCompareTemplate(CompareCommandFor(c.program), "/a b/x", "/c/y");
        EXPECT_EQ(call.program, c.program);
        EXPECT_EQ(call.arguments, QStringList({"/a b/x", "/c/y"}));
    }
}

TEST(OptionsDialog, SelectApplicationFillsTheCompareCommand) {
    test::TempTree tree;
    // The file is made executable, and both its folder and its name contain blanks.
    tree.File("my tools/compare files", "#!/bin/sh\n").Chmod("my tools/compare files", 0755);
    const QString program = QString::fromStdString(tree.Path("my tools/compare files"));
    TOptionsDlg dialog(nullptr);
    ProgramSettings settings;
    settings.ExpView = true;  // Qt's own chooser, here and on every desktop
    dialog.Load(settings, QString());
    dialog.show();
    // The handler is registered before SelectApp is clicked, so it runs once the chooser opens
    // modally.
    OnModal<QFileDialog>([&](QFileDialog& chooser) {
        chooser.selectFile(program);
        // Through QDialog: the chooser checks the file as its own OK button does.
        static_cast<QDialog&>(chooser).accept();
    });
    Child<QPushButton>(dialog, "SelectApp")->click();
    // The text is the quoted program followed by the two quoted placeholders, the same as
    // CompareCommandFor gives for a path with blanks.
    EXPECT_EQ(Child<QLineEdit>(dialog, "DiffProg")->text(), "\"" + program + "\" \"%s\" \"%t\"");
}

// The names the chooser's list shows for its current folder, once the folder has been read.
QStringList ListedNames(QFileDialog& chooser, const QStringList& awaited) {
    // "listView" is the object name of the list inside Qt's own file dialog. It fills
    // asynchronously, so up to 500 rounds of events and 10 ms sleeps are spent, about five
    // seconds. Whatever is listed at the end is returned sorted, even if the awaited names never
    // came.
    auto* view = chooser.findChild<QListView*>("listView");
    EXPECT_NE(view, nullptr);
    QStringList names;
    for (int round = 0; view != nullptr && round < 500; ++round) {
        QApplication::processEvents();
        names.clear();
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < view->model()->rowCount(root); ++row) {
            names.append(view->model()->index(row, 0, root).data().toString());
        }
        if (std::all_of(awaited.begin(), awaited.end(),
                        [&](const QString& name) { return names.contains(name); })) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    names.sort();
    return names;
}

// Activates the listed item `name`, as a double click does.
void ActivateListed(QFileDialog& chooser, const QString& name) {
    auto* view = chooser.findChild<QListView*>("listView");
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(root); ++row) {
        const QModelIndex item = view->model()->index(row, 0, root);
        if (item.data().toString() == name) {
            view->setCurrentIndex(item);
            // Emitting activated does what a double click on the item does. The dialog enters a
            // folder or picks a file.
            emit view->activated(item);
            return;
        }
    }
    ADD_FAILURE() << "not listed: " << name.toStdString();
}

TEST(OptionsDialog, SelectApplicationListsFoldersAndProgramsToChooseFrom) {
    test::TempTree tree;
    // The folder holds the executable "compare" and two plain text files. Only "compare" may be
    // listed inside it, so the chooser offers just folders and programs.
    tree.Dir("my tools").File("notes.txt", "not a program");
    tree.File("my tools/compare", "#!/bin/sh\n").Chmod("my tools/compare", 0755);
    tree.File("my tools/readme", "text");
    TOptionsDlg dialog(nullptr);
    ProgramSettings settings;
    settings.ExpView = true;
    dialog.Load(settings, QString());
    dialog.show();
    QStringList top;
    QStringList inside;
    OnModal<QFileDialog>([&](QFileDialog& chooser) {
        chooser.setDirectory(QString::fromStdString(tree.Root()));
        top = ListedNames(chooser, {"my tools"});
        ActivateListed(chooser, "my tools");
        inside = ListedNames(chooser, {"compare"});
        ActivateListed(chooser, "compare");
        // Activating "compare" should accept and close the chooser. It is rejected here only if
        // still open, so the modal loop ends either way and the DiffProg check reports the
        // failure.
        if (chooser.isVisible()) {
            static_cast<QDialog&>(chooser).reject();
        }
    });
    Child<QPushButton>(dialog, "SelectApp")->click();
    EXPECT_EQ(top, QStringList{"my tools"});
    EXPECT_EQ(inside, QStringList{"compare"});
    EXPECT_EQ(Child<QLineEdit>(dialog, "DiffProg")->text(),
              "\"" + QString::fromStdString(tree.Path("my tools/compare")) + "\" \"%s\" \"%t\"");
}

TEST(OptionsDialog, LogFileChooserStartsAtTheTextAndAddsTxt) {
    test::TempTree tree;
    tree.Dir("logs");
    const QString typed = QString::fromStdString(tree.Path("logs/run"));
    TOptionsDlg dialog(nullptr);
    ProgramSettings settings;
    settings.UseAPI = true;
    settings.ExpView = true;
    settings.LogFile = typed;
    dialog.Load(settings, QString());
    dialog.show();
    QString preset;
    QStringList filters;
    OnModal<QFileDialog>([&](QFileDialog& chooser) {
        // Joining the chooser's folder and its name field rebuilds the full path it was preset
        // with. That path must be the typed text, ".../logs/run".
        preset =
            chooser.directory().filePath(chooser.findChild<QLineEdit*>("fileNameEdit")->text());
        filters = chooser.nameFilters();
        static_cast<QDialog&>(chooser).accept();
    });
    Child<QPushButton>(dialog, "LogFileBrowse")->click();
    EXPECT_EQ(preset, typed);
    EXPECT_EQ(filters, (QStringList{"Text files (*.txt)", "All files (*)"}));
    // Accepting "run" yields "run.txt": the ".txt" is added when the chosen name has no suffix.
    EXPECT_EQ(Child<QLineEdit>(dialog, "LogFile")->text(), typed + ".txt");
}

TEST(OptionsWindow, CancelKeepsEverySettingAndOkTakesTheControls) {
    Window w;
    const std::string before = SettingsText(w.settings);
    // Every enabled check box is flipped and every line edit is set to "3". The numeric and the
    // text settings all change at once.
    const auto changeAll = [](TOptionsDlg& dialog) {
        for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
            // The folder verbs are no settings: their own test covers them.
            if (box->isEnabled() && box->objectName() != "UseAVI" &&
                !box->objectName().startsWith("Context")) {
                box->click();
            }
        }
        for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
            edit->setText("3");
        }
    };
    OnOptionsDialog([&](TOptionsDlg& dialog) {
        changeAll(dialog);
        Child<QPushButton>(dialog, "CancelBtn")->click();
    });
    w.form.findChild<QAction*>("Configure")->trigger();
    // Cancel leaves the whole INI text unchanged. After OK, UseAPI is flipped, MaxHis reads 3, and
    // LogFile is the literal "3".
    EXPECT_EQ(SettingsText(w.settings), before);

    const bool useAPI = w.settings.UseAPI;
    OnOptionsDialog([&](TOptionsDlg& dialog) {
        changeAll(dialog);
        Child<QPushButton>(dialog, "OKBtn")->click();
    });
    w.form.findChild<QAction*>("Configure")->trigger();
    EXPECT_NE(w.settings.UseAPI, useAPI);
    EXPECT_EQ(w.settings.MaxHis, 3);
    EXPECT_EQ(w.settings.LogFile, "3");
}

TEST(OptionsWindow, TheLastPageShowsAgainAndTheFirstTimeTheDifferentFiles) {
    Window w;
    int firstPage = -1;
    OnOptionsDialog([&](TOptionsDlg& dialog) {
        auto* pages = Child<QTabWidget>(dialog, "Pages");
        firstPage = pages->currentIndex();
        // The page is changed and the dialog cancelled. The next opening must still show this
        // page, so the page is kept even on Cancel.
        pages->setCurrentWidget(Child<QWidget>(dialog, "DblClick"));
        dialog.reject();
    });
    w.form.findChild<QAction*>("Configure")->trigger();
    QString shown;
    OnOptionsDialog([&](TOptionsDlg& dialog) {
        shown = Child<QTabWidget>(dialog, "Pages")->currentWidget()->objectName();
        dialog.reject();
    });
    w.form.findChild<QAction*>("Configure")->trigger();
    EXPECT_EQ(firstPage, 0);
    EXPECT_EQ(shown, "DblClick");
}

// XDG_DATA_HOME in a temporary tree while it lives.
struct TemporaryDataHome {
    // Members are built in declaration order, so the tree exists before the constructor body
    // points XDG_DATA_HOME into it.
    TemporaryDataHome()
        : saved(qgetenv("XDG_DATA_HOME")), wasSet(qEnvironmentVariableIsSet("XDG_DATA_HOME")) {
        qputenv("XDG_DATA_HOME", tree.Path("data").c_str());
    }
    // This restores the old value, or unsets the variable if it was unset. A variable set but
    // empty and one never set stay distinct. The body runs before the tree is destroyed.
    ~TemporaryDataHome() { wasSet ? qputenv("XDG_DATA_HOME", saved) : qunsetenv("XDG_DATA_HOME"); }
    test::TempTree tree;
    QByteArray saved;
    bool wasSet;
};

TEST(OptionsWindow, TheFolderVerbBoxesShowTheEntriesAndOkChangesOnlyWhatWasChanged) {
    // This is declared before the window, so every entry path below resolves inside the temporary
    // tree.
    TemporaryDataHome data;
    Window w;
    // configure registers a handler that runs act and then presses OK, then opens the dialog
    // through the Configure action.
    const auto configure = [&](const std::function<void(TOptionsDlg&)>& act) {
        OnOptionsDialog([act](TOptionsDlg& dialog) {
            act(dialog);
            Child<QPushButton>(dialog, "OKBtn")->click();
        });
        w.form.findChild<QAction*>("Configure")->trigger();
    };
    const auto boxes = [](TOptionsDlg& dialog) {
        return std::pair{Child<QCheckBox>(dialog, "ContextSource"),
                         Child<QCheckBox>(dialog, "ContextTarget")};
    };
    // Nothing there: both boxes open unchecked and enabled; checking the source box adds it.
    configure([&](TOptionsDlg& dialog) {
        auto [source, target] = boxes(dialog);
        EXPECT_TRUE(source->isEnabled());
        EXPECT_TRUE(target->isEnabled());
        EXPECT_FALSE(source->isChecked());
        EXPECT_FALSE(target->isChecked());
        source->click();
    });
    EXPECT_TRUE(ContextEntryExists(Side::Source));
    EXPECT_FALSE(ContextEntryExists(Side::Target));

    // OK without touching the boxes writes nothing: a changed entry stays as it is.
    const std::string entry = ContextEntryPath(Side::Source).toStdString();
    // The entry's contents are overwritten by hand. An OK with untouched boxes must leave them
    // byte for byte, so Store writes only entries whose box changed.
    data.tree.File("data/applications/velmora-source.desktop", "[Desktop Entry]\nName=mine\n");
    bool sourceShown = false;
    configure([&](TOptionsDlg& dialog) { sourceShown = boxes(dialog).first->isChecked(); });
    EXPECT_TRUE(sourceShown);
    EXPECT_EQ(test::ReadFile(entry), "[Desktop Entry]\nName=mine\n");
    EXPECT_FALSE(ContextEntryExists(Side::Target));

    // Unchecking removes the entry; the target box is read anew at every opening.
    data.tree.File("data/applications/velmora-target.desktop", "[Desktop Entry]\n");
    bool targetShown = false;
    configure([&](TOptionsDlg& dialog) {
        targetShown = boxes(dialog).second->isChecked();
        boxes(dialog).first->click();
    });
    EXPECT_TRUE(targetShown);
    EXPECT_FALSE(ContextEntryExists(Side::Source));
    EXPECT_TRUE(ContextEntryExists(Side::Target));
}

TEST(OptionsWindow, AnEntryThatCannotBeWrittenIsReportedWithItsFile) {
    TemporaryDataHome data;
    // A file where the applications folder should be: no entry can go below it.
    data.tree.File("data/applications", "not a folder");
    Window w;
    OnOptionsDialog([](TOptionsDlg& dialog) {
        Child<QCheckBox>(dialog, "ContextTarget")->click();
        Child<QPushButton>(dialog, "OKBtn")->click();
    });
    QString reported;
    // The message box is found by its object name. Its text must contain both the privileges
    // phrase and the entry's path, and no entry may be left behind.
    WhenModal("VelmoraMessage", [&](QDialog& box) {
        if (auto* message = qobject_cast<QMessageBox*>(&box)) {
            reported = message->text();
        }
        box.accept();
    });
    w.form.findChild<QAction*>("Configure")->trigger();
    EXPECT_TRUE(reported.contains("Your privileges are not enough")) << reported.toStdString();
    EXPECT_TRUE(reported.contains(ContextEntryPath(Side::Target))) << reported.toStdString();
    EXPECT_FALSE(ContextEntryExists(Side::Target));
}

// Counts the paint events of a widget.
struct PaintCounter : QObject {
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        // Returning false lets every event, paint included, reach the widget after it is counted.
        count += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
    int count = 0;
};

// The new colour of a line type, chosen on the Colors page with "&Background color".
void ChooseBackColor(TOptionsDlg& dialog, const QColor& color) {
    // Color0 selects line-type slot 0. ChangeBack then opens the colour dialog, whose handler
    // picks `color` and accepts.
    Child<QRadioButton>(dialog, "Color0")->setChecked(true);
    OnModal<QColorDialog>([color](QColorDialog& chooser) {
        chooser.setCurrentColor(color);
        chooser.accept();
    });
    Child<QPushButton>(dialog, "ChangeBack")->click();
}

TEST(OptionsWindow, ColoursAreTakenOnlyByOkAndShowInTheListAtOnce) {
    Window w;
    // A typed job and a comparison fill the list with rows. Clearing the selection lets the
    // sampled row paint in its own background rather than the selection colour.
    w.TypeJob();
    w.Trigger("CompareMenu");
    QTableView* list = w.form.MainList();
    list->clearSelection();
    ASSERT_GT(list->model()->rowCount(), 0);
    const int oldBack = w.settings.BackColor[0];
    const QColor chosen(10, 120, 230);
    QString shownAfterCancel;
    OnOptionsDialog([&](TOptionsDlg& dialog) {
        ChooseBackColor(dialog, chosen);
        dialog.reject();
    });
    w.form.findChild<QAction*>("Configure")->trigger();
    EXPECT_EQ(w.settings.BackColor[0], oldBack);
    OnOptionsDialog([&](TOptionsDlg& dialog) {
        // The next opening shows the old colour again.
        shownAfterCancel = Child<QRadioButton>(dialog, "Color0")->styleSheet();
        ChooseBackColor(dialog, chosen);
        Child<QPushButton>(dialog, "OKBtn")->click();
    });
    QApplication::processEvents();
    // Pending events are processed first, so earlier paints are not counted. Only the repaint
    // after OK can raise the count.
    PaintCounter painted(*list->viewport());
    w.form.findChild<QAction*>("Configure")->trigger();
    EXPECT_TRUE(WaitFor([&] { return painted.count > 0; }));  // repainted without being asked
    EXPECT_TRUE(shownAfterCancel.contains(ColorOf(oldBack).name()))
        << shownAfterCancel.toStdString();
    // Colours are stored as red | green << 8 | blue << 16. For 10, 120, 230 that is 10 + 30720 +
    // 15073280 = 15104010.
    EXPECT_EQ(w.settings.BackColor[0], 10 | 120 << 8 | 230 << 16);
    // Grid lines as well, at once.
    OnOptionsDialog([&](TOptionsDlg& dialog) {
        Child<QCheckBox>(dialog, "ShowGrid")->setChecked(true);
        Child<QPushButton>(dialog, "OKBtn")->click();
    });
    w.form.findChild<QAction*>("Configure")->trigger();
    EXPECT_TRUE(list->showGrid());
    // A ">" row (slot 0, not selected) in the new background.
    int row = 0;
    while (row < list->model()->rowCount() &&
           list->model()->index(row, 0).data().toString() != "new.txt") {
        ++row;
    }
    const QRect cell = list->visualRect(list->model()->index(row, 0));
    const QImage shot = list->viewport()->grab().toImage();
    // The grabbed viewport pixel near the top of the "new.txt" cell must equal the chosen colour
    // exactly.
    EXPECT_EQ(QColor(shot.pixel(cell.center().x(), cell.top() + 2)), chosen);
}

TEST(OptionsWindow, ConfigureIsOffAndDoesNothingWhileACommandRuns) {
    Window w;
    std::atomic<bool> release{false};
    // The command blocks its worker in a sleep loop until release is set, so the window stays busy
    // for as long as the test needs.
    w.form.RunCommand([&] {
        while (!release) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    QMenu* options = w.form.findChild<QMenu*>("Options");
    ASSERT_NE(options, nullptr);
    // Emitting aboutToShow runs the menu's update, which disables Configure while a command runs.
    emit options->aboutToShow();
    QAction* configure = w.form.findChild<QAction*>("Configure");
    EXPECT_FALSE(configure->isEnabled());
    bool opened = false;
    OnOptionsDialog([&](TOptionsDlg& dialog) {
        opened = true;
        dialog.reject();
    });
    // The tool button stays enabled: its guard is the command's own.
    configure->setEnabled(true);
    // Even with the action forced enabled, triggering it opens no dialog while busy.
    configure->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(opened);
    release = true;
    // Only after the command has ended does the menu update enable Configure again, and the
    // trigger then opens the dialog.
    ASSERT_TRUE(WaitFor([&] { return !w.form.Busy(); }));
    emit options->aboutToShow();
    EXPECT_TRUE(configure->isEnabled());
    configure->trigger();
    EXPECT_TRUE(opened);
}

}  // namespace
}  // namespace velmora
