// File > Print in the window: offered only with rows, Ctrl+P opens the print dialog, and an
// accepted dialog prints the list to the chosen file.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "modaldialog.h"
#include "windowfixture.h"

namespace velmora {
namespace {

// Exercises File > Print on a window before and after a scan. PrintOffered emits the File menu's
// aboutToShow so that the actions update as they do when the menu opens, then reads whether
// FilePrint is enabled. Scan types the job, starts the comparison and waits until the window is
// idle. PdfText turns the printed PDF into text with the external pdftotext tool so that the
// output can be searched.
bool PrintOffered(Window& w) {
    emit w.form.findChild<QMenu*>(QStringLiteral("FileMenu"))->aboutToShow();
    return w.form.findChild<QAction*>(QStringLiteral("FilePrint"))->isEnabled();
}

void Scan(Window& w) {
    w.TypeJob();
    w.form.findChild<QPushButton*>(QStringLiteral("Compare"))->click();
    ASSERT_TRUE(WaitFor([&] { return !w.form.Busy(); }));
}

QString PdfText(const QString& path) {
    QProcess pdftotext;
    // Needs pdftotext on the PATH; "-" writes the text to standard output, and -layout keeps the
    // columns on their lines.
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, "-"});
    // If the tool is missing or times out, the text comes back empty and the callers' contains
    // checks fail.
    EXPECT_TRUE(pdftotext.waitForFinished(60000));
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

TEST(FilePrint, OfferedOnlyWithRows) {
    Window w;
    EXPECT_FALSE(PrintOffered(w));
    Scan(w);
    ASSERT_GT(w.form.MainList()->model()->rowCount(), 0);
    EXPECT_TRUE(PrintOffered(w));
}

TEST(FilePrint, CtrlPPrintsTheListToTheFileChosenInTheDialog) {
    Window w;
    Scan(w);
    // Ctrl+P is sent to the window handle, so the window must be active and the list focused for
    // the shortcut to reach it.
    w.form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.form));
    w.form.MainList()->setFocus();
    const QString pdf = QString::fromStdString(w.tree.Path("list.pdf"));

    // Cancel prints nothing; the dialog is the same one at the next opening.
    QDialog* cancelled = nullptr;
    WhenModal(QStringLiteral("PrintDialog"), [&](QDialog& dialog) {
        cancelled = &dialog;
        dialog.findChild<QLineEdit*>(QStringLiteral("filename"))->setText(pdf);
        dialog.reject();
    });
    QTest::keyClick(w.form.windowHandle(), Qt::Key_P, Qt::ControlModifier);
    ASSERT_NE(cancelled, nullptr);
    // Rejecting the dialog writes nothing, even though a file name was entered.
    EXPECT_FALSE(QFileInfo::exists(pdf));

    w.form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.form));
    QDialog* accepted = nullptr;
    WhenModal(QStringLiteral("PrintDialog"), [&](QDialog& dialog) {
        accepted = &dialog;
        dialog.findChild<QLineEdit*>(QStringLiteral("filename"))->setText(pdf);
        dialog.accept();
    });
    QTest::keyClick(w.form.windowHandle(), Qt::Key_P, Qt::ControlModifier);
    // The second opening must reuse the same QDialog object.
    EXPECT_EQ(accepted, cancelled);
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1"))) << text.toStdString();
    for (const char* name : {"new.txt", "added.txt", "old.txt"}) {
        EXPECT_TRUE(text.contains(QLatin1String(name))) << name;
    }
}

}  // namespace
}  // namespace velmora
