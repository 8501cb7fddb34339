// The Help menu, F1 and the Help Contents tool button: the pages open in the browser where they
// should, and without them a box says where the program looked.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include "ui/helptopic.h"
#include "windowfixture.h"

namespace velmora {
namespace {

// Stands in for the desktop's browser: records what it is asked to open.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    OpenedUrls() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> urls;

public slots:
    void Open(const QUrl& url) { urls.append(url); }
};

// The pages beside the test program, where the window looks first, or none; none afterwards.
class PagesBesideProgram {
public:
    explicit PagesBesideProgram(bool present)
        : m_folder(QCoreApplication::applicationDirPath() + QStringLiteral("/help")) {
        QDir(m_folder).removeRecursively();
        if (present) {
            QDir().mkpath(m_folder);
            QFile index(Index());
            EXPECT_TRUE(index.open(QIODevice::WriteOnly));
            index.write("<!DOCTYPE html><title>Velmora Help</title>");
        }
    }
    ~PagesBesideProgram() { QDir(m_folder).removeRecursively(); }
    PagesBesideProgram(const PagesBesideProgram&) = delete;
    PagesBesideProgram& operator=(const PagesBesideProgram&) = delete;
    QString Index() const { return m_folder + QStringLiteral("/index.html"); }

private:
    QString m_folder;
};

// The text of the next message box that opens (looking for five seconds at most), closed with OK.
void ReadNextBox(QString* seen, int attempts = 100) {
    QTimer::singleShot(50, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            if (attempts > 1) {
                ReadNextBox(seen, attempts - 1);
            }
            return;
        }
        QTextDocument shown;
        shown.setHtml(box->text());
        *seen = shown.toPlainText();
        box->button(QMessageBox::Ok)->click();
    });
}

void PressF1(Window& w) {
    w.form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.form));
    QTest::keyClick(&w.form, Qt::Key_F1);
}

void ClickHelpContentsButton(Window& w) {
    auto* bar = w.form.findChild<QToolBar*>(QStringLiteral("SpeedBar"));
    ASSERT_NE(bar, nullptr);
    for (QAction* tool : bar->actions()) {
        if (tool->text() == QStringLiteral("Help Contents")) {
            auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(tool));
            ASSERT_NE(button, nullptr);
            button->click();
            return;
        }
    }
    ADD_FAILURE() << "no Help Contents tool button";
}

TEST(HelpMenu, ContentsF1AndTheToolButtonOpenTheContentsAndSearchOpensTheIndex) {
    const PagesBesideProgram pages(true);
    struct Case {
        const char* how;
        std::function<void(Window&)> open;
        QString fragment;  // empty: the top of the page, where the contents are
    };
    const Case cases[] = {
        {"Contents", [](Window& w) { w.Trigger("HelpContentsItem"); }, {}},
        {"F1", PressF1, {}},
        {"Help Contents button", ClickHelpContentsButton, {}},
        {"Search for Help On", [](Window& w) { w.Trigger("HelpSearchItem"); },
         QStringLiteral("index")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Window w;
        const OpenedUrls browser;
        c.open(w);
        QUrl expected = QUrl::fromLocalFile(QFileInfo(pages.Index()).absoluteFilePath());
        if (!c.fragment.isEmpty()) {
            expected.setFragment(c.fragment);
        }
        EXPECT_EQ(browser.urls, QList<QUrl>{expected});
    }
}

TEST(HelpMenu, WithoutThePagesBothItemsSayWhereTheProgramLooked) {
    const PagesBesideProgram pages(false);
    ASSERT_FALSE(HelpInstalled());
    for (const char* item : {"HelpContentsItem", "HelpSearchItem"}) {
        SCOPED_TRACE(item);
        Window w;
        const OpenedUrls browser;
        QString seen;
        ReadNextBox(&seen);
        w.Trigger(item);
        EXPECT_TRUE(seen.contains(QStringLiteral("Help is not installed"))) << seen.toStdString();
        for (const QString& place : HelpLocations()) {
            EXPECT_TRUE(seen.contains(place)) << place.toStdString();
        }
        EXPECT_TRUE(browser.urls.isEmpty());
    }
}

}  // namespace
}  // namespace velmora

#include "helpmenu_test.moc"
