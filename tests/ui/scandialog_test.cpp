/*
 * Drives the scan dialog that QtInteraction shows and closes. Cancel and Escape must set the
 * cancel flag the ScanProgress was built on. The found counter must use the default locale's digit
 * grouping and singular words for a count of one. The walk's labels must follow the labelsVisible
 * flag of each ScanDialogState shown. Each case makes its own owner widget, so findChild sees only
 * that case's dialog.
 */
#include <gtest/gtest.h>
#include <QDialog>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <atomic>
#include <functional>

#include "ui/qtinteraction.h"

namespace velmora {
namespace {

// The scanning dialog reaches the scan only through the progress it was shown with.
TEST(ScanDialog, CancelAndEscStopTheScanThroughItsProgress) {
    struct Case {
        const char* how;
        std::function<void(QDialog&)> press;
    };
    const Case cases[] = {
        {"the Cancel button",
         [](QDialog& dialog) { dialog.findChild<QPushButton*>("CancelBut")->click(); }},
        {"Esc", [](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }},
    };
    for (const Case& c : cases) {
        QWidget owner;
        QtInteraction interaction(&owner);
        // The flag ScanProgress was built on; the test reads it afterwards to see what the dialog
        // did with it.
        std::atomic<bool> cancelRequested{false};
        ScanProgress progress(cancelRequested);
        interaction.ShowScanDialog(ScanDialogState{}, progress);
        auto* dialog = owner.findChild<QDialog*>("TScanDlg");
        ASSERT_NE(dialog, nullptr) << c.how;
        ASSERT_TRUE(dialog->isVisible()) << c.how;
        // The press is sent straight to the dialog, so no event loop has to run for it.
        c.press(*dialog);
        EXPECT_TRUE(cancelRequested) << c.how;
        // Closing is left to CloseScanDialog, which must hide the dialog whichever way the cancel
        // was asked for.
        interaction.CloseScanDialog();
        EXPECT_FALSE(dialog->isVisible()) << c.how;
    }
}

// The counters are the progress's own, grouped as the user's locale groups digits.
TEST(ScanDialog, FoundShowsTheWalksCountersInTheUsersLocale) {
    struct Case {
        QLocale locale;
        int64_t entries;
        int64_t folders;
        QString text;
    };
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), 1234567, 8901,
         "1,234,567 entries in 8,901 folders"},
        {QLocale(QLocale::German, QLocale::Germany), 1234567, 8901,
         "1.234.567 entries in 8.901 folders"},
        {QLocale::c(), 1234567, 8901, "1234567 entries in 8901 folders"},
        {QLocale(QLocale::English, QLocale::UnitedStates), 1, 1, "1 entry in 1 folder"},
        {QLocale(QLocale::English, QLocale::UnitedStates), 0, 0, "0 entries in 0 folders"},
    };
    // Saves the default locale before the loop and restores it at the end, because setDefault
    // changes it for the whole process and for later tests.
    const QLocale userLocale;
    for (const Case& c : cases) {
        // Set before ShowScanDialog so the dialog formats the counters in this locale; the C
        // locale groups no digits, and a count of 1 takes the singular.
        QLocale::setDefault(c.locale);
        QWidget owner;
        QtInteraction interaction(&owner);
        std::atomic<bool> cancelRequested{false};
        ScanProgress progress(cancelRequested);
        // The counters are written into the progress before the dialog is shown, and the label
        // text comes from them.
        progress.EntriesFound = c.entries;
        progress.FoldersRead = c.folders;
        interaction.ShowScanDialog(ScanDialogState{}, progress);
        const auto* dialog = owner.findChild<QDialog*>("TScanDlg");
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->findChild<QLabel*>("FoundCaption")->text(), "Found:");
        EXPECT_EQ(dialog->findChild<QLabel*>("FoundCount")->text(), c.text);
        interaction.CloseScanDialog();
    }
    QLocale::setDefault(userLocale);
}

// While the rows are built the walk's labels go, the counters with them, and come back with the
// next scan.
TEST(ScanDialog, RowBuildingHidesTheWalksLabelsAndCounters) {
    QWidget owner;
    QtInteraction interaction(&owner);
    std::atomic<bool> cancelRequested{false};
    ScanProgress progress(cancelRequested);
    const char* const labels[] = {"DirCaption", "CurDir",       "FileCaption",
                                  "CurFile",    "FoundCaption", "FoundCount"};
    ScanDialogState walking;
    ScanDialogState building;
    building.caption = "Generating main list: please wait (or press ESC)";
    building.labelsVisible = false;
    building.animationVisible = false;
    building.progressVisible = true;
    // Walking, then building, then walking again: the last pass checks that the labels come back.
    for (const ScanDialogState& state : {walking, building, walking}) {
        interaction.ShowScanDialog(state, progress);
        const auto* dialog = owner.findChild<QDialog*>("TScanDlg");
        ASSERT_NE(dialog, nullptr);
        for (const char* name : labels) {
            const auto* label = dialog->findChild<QLabel*>(name);
            ASSERT_NE(label, nullptr) << name;
            EXPECT_EQ(label->isVisible(), state.labelsVisible) << name;
        }
    }
    interaction.CloseScanDialog();
}

}  // namespace
}  // namespace velmora
