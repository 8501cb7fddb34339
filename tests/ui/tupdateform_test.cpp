/*
 * Drives the update dialog against a local web server. Each test fills the dialog with an
 * installer address and a version, shows it, and clicks the Installer link. DownloadDialog answers
 * the save dialog that the click opens, through a handler registered before the click, and chooses
 * a file in a temporary folder. The tests then wait on the Received label and on the close
 * button's text for the outcome. Success, cancel, failure, redirects, a refused non-https address
 * and the labels shown before any download are covered.
 */
#include "ui/tupdateform.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "localhttpserver.h"
#include "modaldialog.h"
#include "temptree.h"
#include "ui/linklabel.h"
#include "updater/updatedescription.h"
#include "windowfixture.h"

namespace velmora {
namespace {

// Each byte is computed from its index (index 1 gives 7, index 2 gives 14), so a copy with bytes
// lost, doubled or out of order would not compare equal.
QByteArray Payload(int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(i * 7 + i / 251);
    }
    return bytes;
}

// The update dialog offering files of a local server, and a folder to download into.
struct DownloadDialog {
    // The server offers the same 5000 bytes three ways; the cancel test expects slow.bin to stop
    // at "1000 of 5000 bytes" and unsized.bin at "1000 bytes". The folder "into" starts empty, so
    // every entry counted there comes from the download.
    DownloadDialog() : form(nullptr, QString()) {
        server.Serve("/files/velmora.bin", {200, Payload(5000)});
        server.Serve("/files/slow.bin", {200, Payload(5000), true, 1000});
        server.Serve("/files/unsized.bin", {200, Payload(5000), false, 1000});
        tree.Dir("into");
    }
    QString Destination() const { return QString::fromStdString(tree.Path("into/chosen.bin")); }
    // Clicks the installer link for `path` and chooses the destination in the save dialog.
    void Download(const QString& path) {
        // The installer link is the path under test; the portable address is never served and
        // never clicked.
        form.Fill({server.Address(path), server.Address("/files/portable.zip"), "9.9"}, "line");
        form.show();
        // The save dialog runs modally inside the click, so this handler has to be registered
        // first; it reads the offered name and caption before replacing the name with
        // Destination().
        WhenModal("SaveDialog", [this](QDialog& dialog) {
            auto& chooser = static_cast<QFileDialog&>(dialog);
            proposed = chooser.selectedFiles().value(0);
            title = chooser.windowTitle();
            // The chooser leaves a name that is being typed alone.
            if (QWidget* typing = chooser.focusWidget()) {
                typing->clearFocus();
            }
            chooser.selectFile(Destination());
            dialog.accept();
        });
        // Returns once the save dialog is accepted, while the download goes on in the event loop,
        // which is why callers poll Received().
        QTest::mouseClick(form.findChild<LinkLabel*>("Installer"), Qt::LeftButton);
    }
    QString Received() const { return form.findChild<QLabel*>("Received")->text(); }
    QPushButton* Close() const { return form.findChild<QPushButton*>("UpdaterClose"); }

    // Members are built in this order and destroyed in reverse, so the form, with any download it
    // runs, goes before the folder and the server it uses.
    LocalHttpServer server;
    test::TempTree tree;
    TUpdateForm form;
    QString proposed;
    QString title;
};

TEST(TUpdateForm, ALinkDownloadsIntoTheChosenFile) {
    DownloadDialog d;
    d.Download("/files/velmora.bin");
    // The label ends in " received" only when the download is over, and its text names the file
    // written.
    ASSERT_TRUE(WaitFor([&] { return d.Received().endsWith(" received"); }))
        << d.Received().toStdString();
    EXPECT_EQ(d.title, "Choose destination file");
    EXPECT_TRUE(d.proposed.endsWith("/velmora.bin")) << d.proposed.toStdString();
    EXPECT_EQ(d.Received(), d.Destination() + " received");
    EXPECT_EQ(test::ReadFile(d.Destination().toStdString()), Payload(5000).toStdString());
    EXPECT_EQ(test::CountEntries(d.tree.Path("into")), 1);  // no temporary file left
    EXPECT_EQ(d.Close()->text(), "Close");
    // Finishing does not close the dialog; only the button turns back to Close.
    EXPECT_TRUE(d.form.isVisible());
}

TEST(TUpdateForm, CancelStopsTheDownloadAndLeavesNoFile) {
    const struct {
        const char* path;
        const char* progress;
    } cases[] = {{"/files/slow.bin", "1000 of 5000 bytes"}, {"/files/unsized.bin", "1000 bytes"}};
    // Each case gets a fresh dialog, server and folder.
    for (const auto& c : cases) {
        DownloadDialog d;
        d.Download(c.path);
        ASSERT_TRUE(WaitFor([&] { return d.Received() == c.progress; }))
            << c.path << ": " << d.Received().toStdString();
        EXPECT_EQ(d.Close()->text(), "Cancel");
        d.Close()->click();
        ASSERT_TRUE(WaitFor([&] { return d.Close()->text() == "Close"; }));
        EXPECT_EQ(d.Received(), "Cancelled");
        // Zero entries: neither the chosen file nor any partial file is left.
        EXPECT_EQ(test::CountEntries(d.tree.Path("into")), 0) << c.path;
        EXPECT_TRUE(d.form.isVisible()) << c.path;  // Cancel did not close the dialog
    }
}

TEST(TUpdateForm, AFailedDownloadSaysSoAndLeavesNoFile) {
    DownloadDialog d;
    d.Download("/files/missing.bin");
    ASSERT_TRUE(WaitFor([&] { return d.Received() == "Failed!"; })) << d.Received().toStdString();
    EXPECT_EQ(test::CountEntries(d.tree.Path("into")), 0);
    EXPECT_EQ(d.Close()->text(), "Close");
}

TEST(TUpdateForm, RedirectsAreFollowedOnlyToAddressesThatAreFetched) {
    const struct {
        const char* target;
        const char* status;
        const char* reason;
    } cases[] = {
        {"/files/velmora.bin", "received", ""},
        {"http://example.org/files/velmora.bin", "Failed!",
         "not fetched: http://example.org/files/velmora.bin"},
    };
    for (const auto& c : cases) {
        DownloadDialog d;
        QByteArray target = c.target;
        // A path starting with '/' becomes an absolute address on the local server; the other
        // target names a computer that is not the local server.
        if (target.startsWith('/')) {
            target = d.server.Address(c.target).toUtf8();
        }
        // A 302 that sends the client on to `target`; the download starts from this address.
        d.server.Serve("/files/moved.bin", {302, {}, true, -1, target});
        d.Download("/files/moved.bin");
        ASSERT_TRUE(WaitFor([&] { return d.Received().endsWith(c.status); }))
            << c.target << ": " << d.Received().toStdString();
        EXPECT_TRUE(d.form.findChild<QLabel*>("Received")->toolTip().contains(c.reason))
            << c.target;
        // A file is written only when the redirect was followed.
        EXPECT_EQ(test::CountEntries(d.tree.Path("into")), *c.reason == '\0' ? 1 : 0) << c.target;
    }
}

TEST(TUpdateForm, AnAddressThatIsNotHttpsIsRefusedBeforeAnythingIsAsked) {
    TUpdateForm form(nullptr, QString());
    form.Fill({"http://example.org/velmora/setup.bin", "https://example.org/p.zip", "9.9"}, "line");
    form.show();
    QString seen;
    QString caption;
    bool saveDialogShown = false;
    // The refusal box is modal and blocks inside the click, so this timer is queued first and runs
    // inside that box's event loop.
    QTimer::singleShot(0, &form, [&] {
        WaitFor([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); });
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            caption = box->windowTitle();
            seen = box->text();
            box->accept();
        }
        // Had the link gone on, its save dialog would be running now.
        QTimer::singleShot(0, &form, [&] {
            if (auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                saveDialogShown = true;
                chooser->reject();
            }
        });
    });
    QTest::mouseClick(form.findChild<LinkLabel*>("Installer"), Qt::LeftButton);
    // Runs the check that was queued after the box closed, the one that looks for a save dialog.
    QApplication::processEvents();
    EXPECT_EQ(caption, "Velmora error");
    EXPECT_TRUE(seen.contains("http://example.org/velmora/setup.bin")) << seen.toStdString();
    EXPECT_FALSE(saveDialogShown);
    // The progress label stays hidden because no download started.
    EXPECT_TRUE(form.findChild<QLabel*>("Received")->isHidden());
}

TEST(TUpdateForm, TheProgramPageLineShowsOnlyTheBuildsAddress) {
    for (const QString& homePage : {QString(), QStringLiteral("https://velmora.example/")}) {
        TUpdateForm form(nullptr, homePage);
        form.Fill({"https://a/s.exe", "https://a/p.zip", "9.9"}, "You have version 1.0.");
        form.show();
        EXPECT_EQ(form.windowTitle(), "Velmora: an update is available");
        // The Page link and its caption Page0 appear only when a home page was given.
        EXPECT_EQ(form.findChild<LinkLabel*>("Page")->isVisible(), !homePage.isEmpty());
        EXPECT_EQ(form.findChild<QLabel*>("Page0")->isVisible(), !homePage.isEmpty());
        EXPECT_EQ(form.findChild<LinkLabel*>("Page")->text(), homePage);
        EXPECT_TRUE(form.findChild<QLabel*>("Received")->isHidden());
        EXPECT_EQ(form.findChild<QPushButton*>("UpdaterClose")->text(), "Close");
        EXPECT_NE(form.findChild<QPushButton*>("UpdaterHelpBtn"), nullptr);
    }
}

}  // namespace
}  // namespace velmora
