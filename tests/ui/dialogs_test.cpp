// The progress, difference and dropped-folders windows, shown offscreen.

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "ui/busyindicator.h"
#include "ui/qtinteraction.h"
#include "ui/tdropdirs.h"

namespace velmora {
namespace {

// Keeps the widgets that would be visible once the dialog is shown. This works on a dialog not yet
// on screen and skips widgets hidden inside it.
QList<QWidget*> Shown(QDialog& dialog, const QList<QWidget*>& widgets) {
    QList<QWidget*> out;
    for (QWidget* widget : widgets) {
        if (widget->isVisibleTo(&dialog)) {
            out.append(widget);
        }
    }
    return out;
}

template <typename T>
QList<QWidget*> ShownOf(QDialog& dialog) {
    QList<QWidget*> all;
    for (T* child : dialog.findChildren<T*>()) {
        all.append(child);
    }
    return Shown(dialog, all);
}

// The tab chain's shown widgets, in tab order.
QList<QWidget*> TabChain(QDialog& dialog) {
    QList<QWidget*> chain;
    // The focus chain is circular, so the walk stops when it comes back to the dialog. Widgets
    // that take no Tab focus, or are hidden, are skipped.
    for (QWidget* at = dialog.nextInFocusChain(); at != &dialog; at = at->nextInFocusChain()) {
        if ((at->focusPolicy() & Qt::TabFocus) && at->isVisibleTo(&dialog)) {
            chain.append(at);
        }
    }
    return chain;
}

// Tab follows the layout: each next widget is on a lower row, or on the same row further right.
void ExpectTabFollowsTheLayout(QDialog& dialog) {
    // At least two stops are needed to compare.
    const QList<QWidget*> chain = TabChain(dialog);
    ASSERT_GT(chain.size(), 1);
    for (qsizetype i = 1; i < chain.size(); ++i) {
        // Both rectangles are in dialog coordinates, so widgets in different nested layouts are
        // compared on one grid.
        const QRect a(chain[i - 1]->mapTo(&dialog, QPoint()), chain[i - 1]->size());
        const QRect b(chain[i]->mapTo(&dialog, QPoint()), chain[i]->size());
        // Example: if a spans y 10 to 30 (centre 20), a b centred at 25 is within half a's height
        // (10), so it counts as the same row if its left edge lies further right. A centre above
        // 30 is a lower row.
        const bool lowerRow = b.center().y() > a.bottom();
        const bool sameRowRight =
            std::abs(b.center().y() - a.center().y()) < a.height() / 2 && b.left() > a.left();
        EXPECT_TRUE(lowerRow || sameRowRight)
            << dialog.objectName().toStdString() << ": " << chain[i - 1]->objectName().toStdString()
            << " -> " << chain[i]->objectName().toStdString();
    }
}

void ExpectHelpNotInstalled(QDialog& dialog, const char* name) {
    // The Help button must exist, be shown, be disabled and explain why in its tooltip.
    auto* help = dialog.findChild<QPushButton*>(QLatin1String(name));
    ASSERT_NE(help, nullptr) << name;
    EXPECT_EQ(help->text(), "&Help");
    EXPECT_TRUE(help->isVisibleTo(&dialog));
    EXPECT_FALSE(help->isEnabled());
    EXPECT_EQ(help->toolTip(), "Help is not installed");
}

// At the dialog's minimum size no caption of a check box or button is cut.
void ExpectNothingCutAtMinimumSize(QDialog& dialog) {
    // processEvents lets the layout apply the new size before widths are read.
    dialog.resize(dialog.minimumSize());
    QApplication::processEvents();
    ASSERT_GT(dialog.minimumWidth(), 0);
    // A width below the size hint means the caption is cut.
    for (QWidget* widget : ShownOf<QCheckBox>(dialog) + ShownOf<QPushButton>(dialog)) {
        EXPECT_GE(widget->width(), widget->sizeHint().width())
            << widget->objectName().toStdString();
    }
}

TEST(ProgressWindow, OneBusyIndicatorAndOneBar) {
    struct Case {
        ProgressWindow window;
        ProgressAnimation animation;
        bool animations;
        bool indicator;
    };
    const Case cases[] = {
        {ProgressWindow::CopyDelete, ProgressAnimation::CopyFiles, true, true},
        {ProgressWindow::CopyDelete, ProgressAnimation::DeleteFile, false, false},
        {ProgressWindow::Compare, ProgressAnimation::FindFile, true, true},
        {ProgressWindow::CopyDelete, ProgressAnimation::None, true, false},
    };
    // Each case gets a fresh owner and interaction, so a dialog left over from an earlier case
    // cannot be found.
    for (const Case& c : cases) {
        QWidget owner;
        QtInteraction user(&owner);
        user.SetAnimations(c.animations);
        OperationProgress progress;
        progress.BarMax = 0;  // no total yet
        ProgressDialogState state;
        state.window = c.window;
        state.caption = "Copying";
        state.animation = c.animation;
        user.ShowProgressWindow(state, progress);
        // Compare progress uses a different dialog from copy and delete, found by its object name.
        auto* dialog = owner.findChild<QDialog*>(c.window == ProgressWindow::Compare ? "TFileOpDlg"
                                                                                     : "TProgress");
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->isVisible());
        EXPECT_EQ(ShownOf<QProgressBar>(*dialog).size(), 1);  // the real bar, no second one
        const QList<QWidget*> indicators = ShownOf<BusyIndicator>(*dialog);
        // Per the table, an indicator shows only with animations on and an animation chosen.
        EXPECT_EQ(indicators.size(), c.indicator ? 1 : 0);
        // The guard keeps a missing indicator from touching an empty list; the count check above
        // already fails for it.
        if (c.indicator && !indicators.isEmpty()) {
            EXPECT_TRUE(static_cast<BusyIndicator*>(indicators.front())->Running());
        }
        user.CloseProgressWindow();
    }
}

TEST(ProgressWindow, FromAndToDifferWhenShortenedAndAreWholeInTooltips) {
    QWidget owner;
    QtInteraction user(&owner);
    OperationProgress progress;
    const QString deep = QStringLiteral("/projects/velmora/src/ui/dialogs/progress/parts/more");
    // Both paths share the long tail, so shortening must keep their different starts to tell them
    // apart.
    const QString from = QStringLiteral("/home/somebody/work") + deep;
    const QString to = QStringLiteral("/media/backup-disk/archive") + deep;
    progress.SetFile("file.txt");
    progress.SetFrom(from);
    progress.SetTo(to);
    ProgressDialogState state;
    state.caption = "Copying";
    state.toVisible = true;
    user.ShowProgressWindow(state, progress);
    auto* dialog = owner.findChild<QDialog*>("TProgress");
    ASSERT_NE(dialog, nullptr);
    auto* fromLabel = dialog->findChild<QLabel*>("From");
    auto* toLabel = dialog->findChild<QLabel*>("To");
    ASSERT_NE(fromLabel, nullptr);
    ASSERT_NE(toLabel, nullptr);
    EXPECT_NE(fromLabel->text(), from);  // too long for the label: shortened
    EXPECT_NE(fromLabel->text(), toLabel->text());
    EXPECT_TRUE(fromLabel->text().startsWith("/home/")) << fromLabel->text().toStdString();
    EXPECT_TRUE(toLabel->text().startsWith("/media/")) << toLabel->text().toStdString();
    EXPECT_TRUE(fromLabel->text().endsWith("/more"));
    const QFontMetrics metrics(fromLabel->font());
    // The shortened text fits within the label's width.
    EXPECT_LE(metrics.horizontalAdvance(fromLabel->text()), fromLabel->width());
    EXPECT_EQ(fromLabel->toolTip(), from);
    EXPECT_EQ(toLabel->toolTip(), to);
    user.CloseProgressWindow();
}

TEST(DifferenceDialog, HelpTabOrderSizeAndPaths) {
    QWidget owner;
    QtInteraction user(&owner);
    DifferenceReport report;
    report.text = "Different sizes";
    const QString deep = QStringLiteral("/a/rather/long/path/to/some/folder/deep/inside/file.txt");
    report.source = QStringLiteral("/home/somebody/sources") + deep;
    report.target = QStringLiteral("/mnt/target-disk/copies") + deep;
    report.updateAllowed = true;
    report.ignoreAllowed = true;
    bool inspected = false;
    // AskDifference runs a modal dialog and blocks, so the inspection is queued on a timer that
    // fires inside that dialog's event loop. Clicking CancelOp ends the loop with Cancel.
    QTimer::singleShot(100, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        inspected = true;
        EXPECT_EQ(dialog->objectName(), "TDiffForm");
        ExpectHelpNotInstalled(*dialog, "HelpErrr");
        ExpectTabFollowsTheLayout(*dialog);
        auto* source = dialog->findChild<QLabel*>("DiffSource");
        auto* target = dialog->findChild<QLabel*>("DiffTarget");
        EXPECT_NE(source->text(), target->text());
        EXPECT_EQ(source->toolTip(), report.source);
        EXPECT_EQ(target->toolTip(), report.target);
        ExpectNothingCutAtMinimumSize(*dialog);
        dialog->findChild<QPushButton*>("CancelOp")->click();
    });
    EXPECT_EQ(user.AskDifference(report), DifferenceChoice::Cancel);
    // Proves the timer ran and found the dialog.
    EXPECT_TRUE(inspected);
}

TEST(DroppedFoldersDialog, HelpTabOrderAndSize) {
    QWidget owner;
    TDropDirs dialog(&owner);
    // The dialog is shown directly and laid out by processEvents, since no interaction call opens
    // it here.
    dialog.show();
    QApplication::processEvents();
    ExpectHelpNotInstalled(dialog, "HelpDrop");
    ExpectTabFollowsTheLayout(dialog);
    ExpectNothingCutAtMinimumSize(dialog);
    const QList<QWidget*> chain = TabChain(dialog);
    ASSERT_FALSE(chain.isEmpty());
    // The list comes first in the Tab chain and Help comes last.
    EXPECT_EQ(chain.front()->objectName(), "DropList");
    EXPECT_EQ(chain.back()->objectName(), "HelpDrop");
}

}  // namespace
}  // namespace velmora
