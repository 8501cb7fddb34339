// Help > Check for updates and the automatic check at start-up, against a local web server.

#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <QTextDocument>
#include <QTimer>

#include "localhttpserver.h"
#include "modaldialog.h"
#include "ui/aboutbuild.h"
#include "ui/linklabel.h"
#include "updater/checkperiod.h"
#include "windowfixture.h"

namespace velmora {
namespace {

// Builds the description file that the check reads: a [Version] section with the two download
// addresses and the last version, in CRLF lines.
QByteArray Description(const QString& installer, const QString& portable, const QString& last) {
    return QStringLiteral("[Version]\r\ninstaller=%1\r\nportable=%2\r\nlast=%3\r\n")
        .arg(installer, portable, last)
        .toUtf8();
}

struct SeenBox {
    QString caption;
    QString text;
};

// Answers the next message box with OK and records it; runs from the event loop.
void ReadNextBox(SeenBox* seen, QObject* context) {
    // Parented to `context`, so a poll that never finds a box dies with it; polling every 10 ms
    // lets the box be found from inside its own modal loop, in which the triggered command blocks.
    auto* poll = new QTimer(context);
    QObject::connect(poll, &QTimer::timeout, [poll, seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        poll->stop();
        poll->deleteLater();
        seen->caption = box->windowTitle();
        QTextDocument shown;
        // The box text is HTML; it is read back as plain text, with its line breaks, for the tests
        // to match.
        shown.setHtml(box->text());
        seen->text = shown.toPlainText();
        box->button(QMessageBox::Ok)->click();
    });
    poll->start(10);
}

// The window with a web server that holds the description file.
struct UpdateWindow : Window {
    // The check looks for its description file in this folder of the local server.
    UpdateWindow() { settings.UpdateURL = server.Address("/velmora/"); }
    void Describe(const QString& last) {
        server.Serve("/velmora/VelmoUpdates.txt",
                     {200, Description(server.Address("/files/velmora-setup.bin"),
                                       server.Address("/files/velmora.tar.gz"), last)});
    }
    // The poll starts before the command, so it is already running while the box waits for an
    // answer.
    SeenBox CheckAndReadBox() {
        SeenBox seen;
        ReadNextBox(&seen, &form);
        Trigger("UpdateMenu");
        EXPECT_TRUE(WaitFor([&] { return !seen.caption.isEmpty(); }));
        return seen;
    }
    LocalHttpServer server;
};

struct ShownUpdate {
    bool shown = false;
    QString versions, installer, portable;
};

void ReadUpdateForm(ShownUpdate* seen) {
    // Reads the offered versions and links, then rejects, so the form's own modal loop returns.
    WhenModal("TUpdateForm", [seen](QDialog& dialog) {
        seen->shown = true;
        seen->versions = dialog.findChild<QLabel*>("Versions")->text();
        seen->installer = dialog.findChild<LinkLabel*>("Installer")->text();
        seen->portable = dialog.findChild<LinkLabel*>("Portable")->text();
        dialog.reject();
    });
}

TEST(UpdateMenu, ANewerVersionOpensTheUpdateDialog) {
    UpdateWindow w;
    w.Describe("99.1");
    ShownUpdate seen;
    ReadUpdateForm(&seen);
    w.Trigger("UpdateMenu");
    ASSERT_TRUE(WaitFor([&] { return seen.shown; }));
    EXPECT_EQ(seen.versions, "You have version " + BuiltVersion() + ". Last version is 99.1.");
    EXPECT_EQ(seen.installer, w.server.Address("/files/velmora-setup.bin"));
    EXPECT_EQ(seen.portable, w.server.Address("/files/velmora.tar.gz"));
    // LastUpdate counts days, so 1.0 / 24 / 60, about 0.000694, allows one minute.
    EXPECT_NEAR(w.settings.LastUpdate, NowDayCount(), 1.0 / 24 / 60);
}

TEST(UpdateMenu, NothingNewSaysSoAndRecordsTheCheck) {
    UpdateWindow w;
    // The offered version equals the built one, so there is nothing new.
    w.Describe(BuiltVersion());
    w.settings.LastUpdate = 123.0;
    const SeenBox seen = w.CheckAndReadBox();
    EXPECT_EQ(seen.caption, "Velmora");
    EXPECT_EQ(seen.text, "Velmora\nCurrently there is no available update");
    // The old 123.0 is replaced by now even though nothing was offered.
    EXPECT_NEAR(w.settings.LastUpdate, NowDayCount(), 1.0 / 24 / 60);
}

TEST(UpdateMenu, ACheckThatGetsNoAnswerSaysWhyAndRecordsNothing) {
    const struct {
        const char* why;
        const char* updateUrl;  // empty: the local server's folder
        bool serverUp;
        bool redirectLoop;  // the description's address redirects to itself
        const char* reason;
    } cases[] = {
        {"server down", "", false, false, "refused"},
        {"no description there", "", true, false, "Not Found"},
        {"plain http to another computer", "http://example.org/velmora/", true, false,
         "only https"},
        {"redirects without end", "", true, true, "redirecting"},
    };
    for (const auto& c : cases) {
        UpdateWindow w;
        // An empty updateUrl keeps the local server's folder set by UpdateWindow.
        if (*c.updateUrl != '\0') {
            w.settings.UpdateURL = QString::fromLatin1(c.updateUrl);
        }
        if (!c.serverUp) {
            // A stopped server refuses the connection.
            w.server.Stop();
        }
        if (c.redirectLoop) {
            const QString self = QStringLiteral("/velmora/VelmoUpdates.txt");
            // The description's address answers with a 302 to itself.
            w.server.Serve(self, {302, {}, true, -1, w.server.Address(self).toLatin1()});
        }
        w.settings.LastUpdate = 123.0;
        const SeenBox seen = w.CheckAndReadBox();
        EXPECT_EQ(seen.caption, "Velmora error") << c.why;
        EXPECT_TRUE(seen.text.contains("VelmoUpdates.txt"))
            << c.why << ": " << seen.text.toStdString();
        EXPECT_TRUE(seen.text.contains(QString::fromLatin1(c.reason), Qt::CaseInsensitive))
            << c.why << ": " << seen.text.toStdString();
        // A check that gets no answer leaves the date of the last check as it was.
        EXPECT_EQ(w.settings.LastUpdate, 123.0) << c.why;
        if (*c.updateUrl != '\0') {
            // The local server is asked nothing when the address is another computer's.
            EXPECT_EQ(w.server.Requests(), 0) << c.why;
        }
    }
}

TEST(UpdateMenu, WithoutAnAddressTheCommandSaysWhereToSetIt) {
    UpdateWindow w;
    // With no address at all, the command explains where to set one instead of asking the server.
    w.settings.UpdateURL.clear();
    const SeenBox seen = w.CheckAndReadBox();
    EXPECT_EQ(seen.caption, "Velmora");
    EXPECT_TRUE(seen.text.contains("No update address is set")) << seen.text.toStdString();
    EXPECT_TRUE(seen.text.contains("UpdateURL")) << seen.text.toStdString();
    EXPECT_EQ(w.server.Requests(), 0);
}

TEST(UpdateMenu, TheStartChecksWhenItsPeriodHasPassed) {
    UpdateWindow w;  // the check starts once the shown window gets to its event loop
    // A check every 3 days, and the last one 15 days ago, so one is due.
    w.settings.Update = 3;
    w.settings.LastUpdate = NowDayCount() - 15;
    // Set up after the window is built but before WaitFor runs the event loop, so the start-up
    // check finds the description and the form handler already in place.
    w.Describe("99.1");
    ShownUpdate seen;
    ReadUpdateForm(&seen);
    ASSERT_TRUE(WaitFor([&] { return seen.shown; }));
    EXPECT_EQ(seen.versions, "You have version " + BuiltVersion() + ". Last version is 99.1.");
    EXPECT_NEAR(w.settings.LastUpdate, NowDayCount(), 1.0 / 24 / 60);
}

}  // namespace
}  // namespace velmora
