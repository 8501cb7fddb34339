// The about box: what it shows as built, the addresses it offers and opens, and its colours on a
// light and a dark style.

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "modaldialog.h"
#include "ui/legiblecolour.h"
#include "ui/tmyaboutbox.h"
#include "windowfixture.h"

namespace velmora {
namespace {

// Takes the addresses the desktop would open.
class DesktopStandIn : public QObject {
    Q_OBJECT

public:
    // Q_INVOKABLE lets QDesktopServices reach this method by the name given to setUrlHandler,
    // through the meta-object system. Each address handed over is appended, so the list keeps the
    // order of the clicks.
    Q_INVOKABLE void Open(const QUrl& url) { opened.append(url); }
    QList<QUrl> opened;
};

// findChild searches every descendant of the box, not only its direct children, and matches on the
// object name. The result is null when no label has that name.
QLabel* Label(QWidget& box, const char* name) {
    return box.findChild<QLabel*>(QLatin1String(name));
}

TEST(TMyAboutBox, ShowsTheNameVersionAndAddressesAsBuiltCentredOnTheWindow) {
    Window w;
    bool shown = false;
    // The callback is registered before the menu entry is triggered, so it is in place when the
    // box opens. The flag `shown` proves the callback ran at all, since every check sits inside
    // it.
    WhenModal("TMyAboutBox", [&](QDialog& dialog) {
        QDialog* box = &dialog;
        shown = true;
        EXPECT_EQ(box->windowTitle(), "About Velmora");
        EXPECT_EQ(Label(*box, "Name")->text(), "Velmora");
        // " " BUILT_VERSION joins at compile time into one literal. The version text may begin
        // with any words, but it must end in a blank followed by exactly the built version.
        EXPECT_TRUE(Label(*box, "Version")->text().endsWith(" " BUILT_VERSION))
            << Label(*box, "Version")->text().toStdString();
        EXPECT_FALSE(Label(*box, "LegalNotice")->text().isEmpty());
        EXPECT_FALSE(Label(*box, "Freeware")->text().isEmpty());
        // A drawing, not an empty square: its middle is opaque.
        const QImage icon = Label(*box, "Icon")->pixmap().toImage();
        ASSERT_FALSE(icon.isNull());
        // A fully transparent pixmap would give alpha 0 at its centre, so this pixel separates a
        // drawn icon from a blank one.
        EXPECT_GT(qAlpha(icon.pixel(icon.width() / 2, icon.height() / 2)), 0);
        // Addresses are build options; this build's are shown only when given.
        const QString email = QStringLiteral(BUILT_EMAIL);
        const QString homepage = QStringLiteral(BUILT_HOMEPAGE);
        // isVisibleTo(box) asks whether the label would show while the dialog shows. It follows
        // each label's own hidden flag rather than the state of the window.
        EXPECT_EQ(Label(*box, "email")->isVisibleTo(box), !email.isEmpty());
        EXPECT_EQ(Label(*box, "homepage")->isVisibleTo(box), !homepage.isEmpty());
        // Bugs shows when at least one address is given. With both addresses empty, all three
        // labels are hidden.
        EXPECT_EQ(Label(*box, "Bugs")->isVisibleTo(box), !email.isEmpty() || !homepage.isEmpty());
        EXPECT_EQ(box->focusWidget(), box->findChild<QPushButton*>("OKButton"));
        // The centres may differ by a few pixels of rounding. For example, 3 px right and 1 px
        // down gives a Manhattan length of 4, which still passes.
        const QPoint offset = box->geometry().center() - w.form.geometry().center();
        EXPECT_LE(offset.manhattanLength(), 4);
        box->findChild<QPushButton*>("OKButton")->click();
        EXPECT_FALSE(box->isVisible());
    });
    w.Trigger("HelpAboutItem");
    EXPECT_TRUE(shown);
}

TEST(TMyAboutBox, GivenAddressesAreUnderlinedLinksThatTheDesktopOpens) {
    // Each case gives the contacts passed to the constructor, the addresses the handler must
    // receive in click order, and whether Bugs shows.
    struct Case {
        AboutContacts contacts;
        QList<QUrl> opened;  // by a click on the e-mail, then on the home page
        bool bugs;
    };
    const Case cases[] = {
        {{"bugs@example.org", "https://example.org/velmora"},
         {QUrl("mailto:bugs@example.org"), QUrl("https://example.org/velmora")},
         true},
        {{"bugs@example.org", ""}, {QUrl("mailto:bugs@example.org")}, true},
        {{"", "https://example.org/velmora"}, {QUrl("https://example.org/velmora")}, true},
        {{"", ""}, {}, false},
    };
    DesktopStandIn desktop;
    for (const char* scheme : {"mailto", "https"}) {
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &desktop, "Open");
    }
    for (const Case& c : cases) {
        desktop.opened.clear();
        // The box is built directly and shown without a modal loop, so the test itself can send
        // clicks and walk the focus chain.
        TMyAboutBox box(nullptr, c.contacts);
        box.show();
        EXPECT_EQ(Label(box, "Bugs")->isVisible(), c.bugs);
        for (const char* name : {"email", "homepage"}) {
            QLabel* link = Label(box, name);
            // Hidden links are skipped. A case with only one address therefore clicks once and
            // expects one opened entry.
            if (!link->isVisible()) {
                continue;
            }
            EXPECT_TRUE(link->font().underline()) << name;
            EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor) << name;
            QTest::mouseClick(link, Qt::LeftButton);
        }
        EXPECT_EQ(desktop.opened, c.opened) << c.contacts.Email.toStdString();
        // Tab reaches each shown link, top down, then OK.
        QStringList chain;
        // This walks once around the focus chain, from the box back to itself, keeping only
        // visible widgets that take Tab focus. With both addresses, that is two links plus OK, so
        // 3 = 2 + 1.
        for (QWidget* at = box.nextInFocusChain(); at != &box; at = at->nextInFocusChain()) {
            if ((at->focusPolicy() & Qt::TabFocus) && at->isVisible()) {
                chain.append(at->objectName());
            }
        }
        EXPECT_EQ(chain.size(), c.opened.size() + 1);
        EXPECT_EQ(chain.back(), "OKButton");
    }
    for (const char* scheme : {"mailto", "https"}) {
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
}

TEST(TMyAboutBox, TheDesignedColoursStayReadableOnALightAndADarkStyle) {
    struct Case {
        QColor background;
        bool designedTeal;  // light enough for the name's teal as designed
    };
    // The cases are white and the dark grey 0x2b2b2b. Only the light background keeps the designed
    // teal.
    const Case cases[] = {{Qt::white, true}, {QColor(0x2b, 0x2b, 0x2b), false}};
    for (const Case& c : cases) {
        TMyAboutBox box(nullptr, {});
        QPalette palette = box.palette();
        palette.setColor(QPalette::Window, c.background);
        // The palette is set on the box, and each label's own palette is read afterwards. The
        // labels therefore pick their text colour from the background they inherit.
        box.setPalette(palette);
        for (const char* name : {"Name", "Version", "LegalNotice", "Bugs"}) {
            const QColor text = Label(box, name)->palette().color(QPalette::WindowText);
            // 4.5 : 1 is the WCAG minimum contrast for normal-size text, checked for every
            // coloured label.
            EXPECT_GE(ContrastRatio(text, c.background), 4.5)
                << name << " on " << c.background.name().toStdString();
        }
        const QColor name = Label(box, "Name")->palette().color(QPalette::WindowText);
        // On white the name must be exactly 0x008080. On the dark grey it must be some other
        // colour, yet still teal by the next check.
        EXPECT_EQ(name == QColor(0x00, 0x80, 0x80), c.designedTeal);
        EXPECT_GT(name.green(), name.red());  // still teal
    }
}

}  // namespace
}  // namespace velmora

#include "tmyaboutbox_test.moc"
