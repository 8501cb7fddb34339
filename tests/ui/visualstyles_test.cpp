// The visual styles: which are offered, how a saved name is put in force, the desktop's dark
// preference, the shipped sheets, and the style and animation boxes of the options dialog.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <algorithm>

#include "modaldialog.h"
#include "optionsfixture.h"
#include "settings/settingsstore.h"
#include "settings/tini.h"
#include "ui/busyindicator.h"
#include "ui/legiblecolour.h"
#include "ui/rowdelegate.h"
#include "ui/tfilterselect.h"
#include "ui/tmultiple.h"
#include "ui/tmyaboutbox.h"
#include "ui/visualstyles.h"
#include "windowfixture.h"

namespace velmora {
namespace {

// Puts the default style back for the tests that follow.
struct DefaultStyleAfterwards {
    // Runs even when an ASSERT returns from the test early, so a failed test leaves no sheet or
    // style behind for the next one.
    ~DefaultStyleAfterwards() { SetActiveStyle(DefaultStyleName()); }
};

// Qt's warnings while a sheet is parsed and applied ("Could not parse application stylesheet").
QStringList& Warnings() {
    // Static, so the message handler, a plain function, can reach it.
    static QStringList warnings;
    return warnings;
}

void KeepWarnings(QtMsgType type, const QMessageLogContext&, const QString& text) {
    // Debug and info messages are dropped; warnings and anything worse are kept.
    if (type != QtDebugMsg && type != QtInfoMsg) {
        Warnings().append(text);
    }
}

TEST(VisualStyles, QtStylesAndTheSheetsOfTheFoldersAreOffered) {
    test::TempTree tree;
    // ocean.qss sits in a subfolder of the first folder and again in the second, and notes.txt is
    // not a sheet.
    tree.File("first/sub/ocean.qss", "QWidget { color: navy; }")
        .File("first/notes.txt", "not a sheet")
        .File("second/ocean.qss", "QWidget { color: teal; }")
        .File("second/Sand.qss", "QWidget { color: brown; }");
    const QStringList folders = {QString::fromStdString(tree.Path("first")),
                                 QString::fromStdString(tree.Path("second")),
                                 QString::fromStdString(tree.Path("missing"))};
    const QMap<QString, QString> sheets = FindStyleSheets(folders);
    // QMap orders its keys by code unit, so the capital S of "Sand" comes before "ocean".
    EXPECT_EQ(sheets.keys(), (QStringList{"Sand", "ocean"}));
    // For a name found twice, the first folder's file wins even though it lies one folder deeper.
    EXPECT_EQ(sheets.value("ocean"), QString::fromStdString(tree.Path("first/sub/ocean.qss")));
    // StyleNames offers Qt's styles and the sheet names together.
    const QStringList names = StyleNames(folders);
    EXPECT_TRUE(names.contains("Fusion"));
    EXPECT_TRUE(names.contains("Windows"));
    EXPECT_TRUE(names.contains("ocean"));
    EXPECT_FALSE(names.contains("notes"));
    EXPECT_EQ(names.indexOf("ocean") < names.indexOf("Sand"), true);  // case ignored
}

TEST(VisualStyles, ASheetIsDrawnOnFusionAndABuiltInStyleDropsIt) {
    const DefaultStyleAfterwards restore;
    test::TempTree tree;
    tree.File("styles/sea/ocean.qss",
              "QWidget { color: navy; }\nQCheckBox::indicator { image: url(img/tick.svg); }\n"
              "QRadioButton::indicator { image: url(:/qt-project.org/x.png); }");
    const QStringList folders = {QString::fromStdString(tree.Path("styles"))};
    // The name is matched ignoring case and reported in the sheet's own spelling.
    ASSERT_TRUE(SetActiveStyle("Ocean", folders));
    EXPECT_EQ(ActiveStyleName(), "ocean");
    // Images beside the sheet, resources as they are.
    EXPECT_EQ(qApp->styleSheet(),
              "QWidget { color: navy; }\nQCheckBox::indicator { image: url(\"" +
                  QString::fromStdString(tree.Path("styles/sea/img/tick.svg")) +
                  "\"); }\nQRadioButton::indicator { image: url(:/qt-project.org/x.png); }");
    // Under the sheet: Fusion.
    qApp->setStyleSheet(QString());
    EXPECT_EQ(QApplication::style()->name().toLower(), "fusion");
    // A built-in style drops the sheet, and its name is again given in the style's own spelling.
    ASSERT_TRUE(SetActiveStyle("windows", folders));
    EXPECT_EQ(ActiveStyleName(), "Windows");
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    EXPECT_EQ(QApplication::style()->name().toLower(), "windows");
}

TEST(VisualStyles, SavedNamesAtStartUp) {
    const DefaultStyleAfterwards restore;
    const QStringList none;
    const QStyle* before = QApplication::style();
    // Unknown: false, the default stays.
    EXPECT_FALSE(ApplyStyleSetting("No such style", none));
    EXPECT_EQ(QApplication::style(), before);
    EXPECT_EQ(ActiveStyleName(), DefaultStyleName());
    // The default's name in any case is not set again.
    EXPECT_TRUE(ApplyStyleSetting(DefaultStyleName().toUpper(), none));
    EXPECT_EQ(QApplication::style(), before);
    // Any other known name is.
    const QString other = DefaultStyleName() == "Windows" ? "Fusion" : "Windows";
    EXPECT_TRUE(ApplyStyleSetting(other.toLower(), none));
    EXPECT_EQ(ActiveStyleName(), other);
}

TEST(VisualStyles, TheDesktopsDarkPreference) {
    // The two palettes differ only in their Window colour, and the cases without a portal answer
    // are expected to follow it.
    QPalette light;
    light.setColor(QPalette::Window, QColor(240, 240, 240));
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(35, 38, 44));
    const struct {
        std::optional<uint> portal;
        const QPalette* palette;
        bool dark;
    } cases[] = {
        {1U, &light, true},             // the portal says dark
        {2U, &dark, false},             // the portal says light
        {0U, &dark, true},              // no preference: the palette
        {std::nullopt, &light, false},  // no portal: the palette
        {std::nullopt, &dark, true},
    };
    for (const auto& c : cases) {
        // The portal value is printed, or -1 when there is none.
        EXPECT_EQ(PrefersDark(c.portal, *c.palette), c.dark)
            << (c.portal ? static_cast<int>(*c.portal) : -1);
    }
}

TEST(VisualStyles, TheShippedSheetsParseAndKeepTheRowColours) {
    const DefaultStyleAfterwards restore;
    // The folder of the shipped sheets comes from a build-time macro.
    const QStringList folders = {QStringLiteral(VELMORA_STYLES_DIR)};
    Window w;
    // Fills the list with a compared job, so that there are rows to paint.
    w.TypeJob();
    w.Trigger("CompareMenu");
    QTableView* list = w.form.MainList();
    // With no row selected, no highlight covers the row colours.
    list->clearSelection();
    ASSERT_GT(list->model()->rowCount(), 0);
    w.settings.BackColor[0] = 0x2050A0;  // a ">" row in its own colour
    for (const char* name : {"velmora-light", "velmora-dark"}) {
        Warnings().clear();
        // The handler is in place only while the sheet is applied and the window painted, when
        // parse warnings appear; the previous handler is put back before the checks.
        const QtMessageHandler previous = qInstallMessageHandler(KeepWarnings);
        ASSERT_TRUE(SetActiveStyle(QString::fromLatin1(name), folders)) << name;
        // Grabbing paints the whole window under the new sheet.
        const QImage shot = w.form.grab().toImage();
        qInstallMessageHandler(previous);
        EXPECT_TRUE(Warnings().isEmpty()) << name << ": " << Warnings().join('\n').toStdString();
        EXPECT_FALSE(qApp->styleSheet().isEmpty());
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            // Only the row of new.txt is checked against the colour set above.
            if (list->model()->index(row, 0).data().toString() != "new.txt") {
                continue;
            }
            const QRect cell = list->visualRect(list->model()->index(row, 0));
            const QImage rows = list->viewport()->grab().toImage();
            // A pixel 3 from the right and 2 from the top of the first cell, away from its text;
            // the sheet must not have painted over the row's own colour.
            EXPECT_EQ(QColor(rows.pixel(cell.right() - 3, cell.top() + 2)), ColorOf(0x2050A0))
                << name;
        }
    }
}

// The colour of the label's text as drawn in its window: of all its pixels, the one that stands
// out most from the window's background.
QColor DrawnTextColour(QWidget& window, QLabel& label, const QColor& background) {
    // Only the label's rectangle is grabbed, at its place in the window, so the window's
    // background shows around the text.
    const QImage image = window.grab(QRect(label.mapTo(&window, QPoint()), label.size())).toImage();
    // Starting from the background means a label that draws nothing yields the background, and a
    // pixel replaces the best so far only when it contrasts more.
    QColor drawn = background;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel(image.pixel(x, y));
            if (ContrastRatio(pixel, background) > ContrastRatio(drawn, background)) {
                drawn = pixel;
            }
        }
    }
    return drawn;
}

// Labels in a colour of their design keep its hue, legibly, under the shipped sheets, whose
// text colour would otherwise cover every label.
TEST(VisualStyles, DesignedLabelColoursSurviveTheShippedSheets) {
    const DefaultStyleAfterwards restore;
    const QStringList folders = {QStringLiteral(VELMORA_STYLES_DIR)};
    ProgramSettings settings;
    struct Case {
        const char* label;
        // For example, 340 to 20 accepts 350 and 10 but not 180.
        int fromHue;  // the hue's range in degrees, across 0 when from > to
        int toHue;
    };
    for (const char* sheet : {"velmora-light", "velmora-dark"}) {
        ASSERT_TRUE(SetActiveStyle(QString::fromLatin1(sheet), folders)) << sheet;
        // Built after the sheet is set, so they are created under it.
        TMultiple pairs(settings, nullptr);
        TFilterSelect filter(nullptr);
        TMyAboutBox about(nullptr, AboutContacts{"bugs@example.org", QString()});
        const std::pair<QDialog*, Case> cases[] = {
            {&pairs, {"Msg", 340, 20}},          {&filter, {"Symbols", 340, 20}},
            {&about, {"Name", 160, 200}},        {&about, {"Version", 90, 150}},
            {&about, {"LegalNotice", 220, 260}}, {&about, {"Bugs", 340, 20}},
        };
        for (const auto& [dialog, c] : cases) {
            dialog->show();
            QApplication::processEvents();
            auto* label = dialog->findChild<QLabel*>(QLatin1String(c.label));
            ASSERT_NE(label, nullptr) << c.label;
            // An empty label draws no text, so it is given some to leave pixels to read.
            if (label->text().isEmpty()) {
                label->setText("Overlapping pairs");
            }
            const QColor background = dialog->palette().color(QPalette::Window);
            const QColor text = DrawnTextColour(*dialog, *label, background);
            // An achromatic colour has hue -1, which no range accepts.
            const int hue = text.hsvHue();
            const bool inRange = c.fromHue > c.toHue ? hue >= c.fromHue || hue <= c.toHue
                                                     : hue >= c.fromHue && hue <= c.toHue;
            // A saturation of at least 60 out of 255 keeps near-greys out even when their hue
            // falls inside the range.
            EXPECT_TRUE(inRange && text.hsvSaturation() >= 60)
                << sheet << " " << c.label << ": " << text.name().toStdString();
            // Beyond the drawn pixel, the label's palette text colour must itself reach a contrast
            // of 4.5 against the window.
            EXPECT_GE(ContrastRatio(label->palette().color(QPalette::WindowText), background), 4.5)
                << sheet << " " << c.label;
        }
    }
}

TEST(VisualStyles, AStyleChosenInTheDialogStaysAfterCancelAndIsSaved) {
    const DefaultStyleAfterwards restore;
    Window w;
    const QString other = DefaultStyleName() == "Windows" ? "Fusion" : "Windows";
    // The handler runs while the options dialog is open: it picks the other style and cancels.
    OnOptionsDialog([&](TOptionsDlg& dialog) {
        auto* styles = dialog.findChild<QComboBox*>("Styles");
        styles->setCurrentIndex(styles->findText(other));
        dialog.findChild<QPushButton*>("CancelBtn")->click();
    });
    w.form.findChild<QAction*>("Configure")->trigger();
    // Cancel kept the chosen style both in force and in the settings.
    EXPECT_EQ(ActiveStyleName(), other);
    EXPECT_EQ(w.settings.Style, other);
    test::TempTree tree;
    const QString path = QString::fromStdString(tree.Path("velmo.ini"));
    {
        // The writer is scoped so that it is destroyed before the file is read back.
        TINI ini(path);
        SaveProgramSettings(ini, w.settings, w.model);
    }
    // The style is saved under [Color] Style.
    EXPECT_EQ(TINI(path).ReadText("Color", "Style", QString()), other);
    // The desktop entry gives the choice back to the desktop: nothing saved.
    OnOptionsDialog([&](TOptionsDlg& dialog) {
        auto* styles = dialog.findChild<QComboBox*>("Styles");
        EXPECT_EQ(styles->currentText(), other);  // the style in force is shown
        // Entry 0 hands the choice back to the desktop.
        styles->setCurrentIndex(0);
        dialog.reject();
    });
    w.form.findChild<QAction*>("Configure")->trigger();
    EXPECT_TRUE(w.settings.Style.isEmpty());
}

// A sheet chosen while the dialog is open may widen the tabs: the dialog lays itself out
// again at once, so that every tab stays in sight.
TEST(VisualStyles, EveryTabStaysInSightAfterAStyleChosenInTheDialog) {
    const DefaultStyleAfterwards restore;
    const QStringList folders = {QStringLiteral(VELMORA_STYLES_DIR)};
    TOptionsDlg dialog(nullptr);
    // Offers Qt's styles together with the shipped sheets.
    dialog.SetStyles(StyleNames(folders));
    // As the window does: the chosen style is in force at once.
    QObject::connect(&dialog, &TOptionsDlg::StyleChosen,
                     [&](const QString& name) { SetActiveStyle(name, folders); });
    // Loaded with the style in force, so the box starts on it.
    dialog.Load(ProgramSettings{}, ActiveStyleName());
    bool checked = false;
    // Runs once exec has shown the dialog modally.
    WhenModal("TOptionsDlg", [&](QDialog&) {
        auto* pages = dialog.findChild<QTabWidget*>("Pages");
        // The Colors page holds the Styles box.
        pages->setCurrentWidget(dialog.findChild<QWidget*>("Colors"));
        auto* styles = dialog.findChild<QComboBox*>("Styles");
        const int dark = styles->findText("velmora-dark");
        ASSERT_GE(dark, 0);
        styles->setCurrentIndex(dark);
        // Lets the new sheet's polish, and the layout it starts, happen before the tabs are
        // measured.
        QApplication::processEvents();
        const QTabBar* bar = pages->tabBar();
        for (int tab = 0; tab < bar->count(); ++tab) {
            const QRect shown(bar->mapTo(&dialog, bar->tabRect(tab).topLeft()),
                              bar->tabRect(tab).size());
            // Each tab must lie inside the dialog and inside its own bar, so none is clipped or
            // scrolled out of sight.
            EXPECT_TRUE(dialog.rect().contains(shown) && bar->rect().contains(bar->tabRect(tab)))
                << pages->tabText(tab).toStdString();
        }
        checked = true;
    });
    dialog.exec();
    EXPECT_TRUE(checked);
}

TEST(VisualStyles, AnimationsOffHideTheNextProgressWindowsIndicatorEvenAfterCancel) {
    Window w;
    OnOptionsDialog([&](TOptionsDlg& dialog) {
        // Animations off, then the dialog rejected: the choice still reaches the settings.
        dialog.findChild<QCheckBox*>("UseAVI")->setChecked(false);
        dialog.reject();
    });
    w.form.findChild<QAction*>("Configure")->trigger();
    EXPECT_FALSE(w.settings.UseAVI);
    OperationProgress progress;
    ProgressDialogState state;
    // A copy window that asks for the copy animation.
    state.window = ProgressWindow::CopyDelete;
    state.caption = "Copying";
    state.animation = ProgressAnimation::CopyFiles;
    w.form.User().ShowProgressWindow(state, progress);
    auto* dialog = w.form.findChild<QDialog*>("TProgress");
    ASSERT_NE(dialog, nullptr);
    auto* indicator = dialog->findChild<BusyIndicator*>();
    ASSERT_NE(indicator, nullptr);
    // The indicator exists but stays hidden while animations are off.
    EXPECT_FALSE(indicator->isVisibleTo(dialog));
    // The progress window is closed before the test ends.
    w.form.User().CloseProgressWindow();
}

}  // namespace
}  // namespace velmora
