#include <gtest/gtest.h>
#include <QDialog>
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
        std::atomic<bool> cancelRequested{false};
        ScanProgress progress(cancelRequested);
        interaction.ShowScanDialog(ScanDialogState{}, progress);
        auto* dialog = owner.findChild<QDialog*>("TScanDlg");
        ASSERT_NE(dialog, nullptr) << c.how;
        ASSERT_TRUE(dialog->isVisible()) << c.how;
        c.press(*dialog);
        EXPECT_TRUE(cancelRequested) << c.how;
        interaction.CloseScanDialog();
        EXPECT_FALSE(dialog->isVisible()) << c.how;
    }
}

}  // namespace
}  // namespace velmora
