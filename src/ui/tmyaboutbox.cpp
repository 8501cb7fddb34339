/*
 * Builds the fixed-size about box from the build's version and contacts. Centred plain-text labels
 * show the name, version and notice, a wrapped text gives the usage terms, and two link labels
 * open the mail client or the homepage through the desktop. A link with empty text is hidden, and
 * the bug-report caption shows only while at least one contact is given. ApplicationIcon supplies
 * the pixmap, taken from the icon theme or from the compiled-in drawing.
 */
#include "ui/tmyaboutbox.h"

#include <QDesktopServices>
#include <QIcon>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/designedcolour.h"
#include "ui/linklabel.h"

namespace velmora {

namespace {

constexpr int kIconSize = 64;
constexpr int kTextWidth = 340;

const QString kProductName = QStringLiteral("Velmora");
const QString kLegalNotice = QStringLiteral("Copyright \u00A9 the Velmora developers");
const QString kUsageTerms = QStringLiteral(
    "Velmora is free to use. It comes without any warranty: it copies and deletes files as you "
    "tell it to, so keep a backup of what matters before you let it bring two trees into line.");

// Plain-text format, so a name or notice is never interpreted as rich text.
QLabel* Centred(const QString& text, QWidget* parent, const QString& name) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Scales the font by the factor in whatever unit it carries: a 10 pt font at 1.6 becomes 16 pt,
// and a 12 px font at 1.25 becomes 15 px.
QFont Scaled(QFont font, double factor, bool bold) {
    // A style may give its font in pixels rather than points.
    if (font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() * factor);
    } else {
        font.setPixelSize(qRound(font.pixelSize() * factor));
    }
    font.setBold(bold);
    return font;
}

}  // namespace

QIcon ApplicationIcon() {
    // Installed, the icon theme may draw it its own way; a build tree or a portable copy has
    // only the compiled-in drawing.
    return QIcon::fromTheme(QStringLiteral("velmora"),
                            QIcon(QStringLiteral(":/icons/velmora.svg")));
}

// Adds the widgets top to bottom. The layout's SetFixedSize constraint below makes the dialog
// exactly as large as its contents.
TMyAboutBox::TMyAboutBox(QWidget* parent, const AboutContacts& contacts)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint),
      m_contacts(contacts),
      m_name(Centred(kProductName, this, QStringLiteral("Name"))),
      m_version(
          Centred(QStringLiteral("Version ") + BuiltVersion(), this, QStringLiteral("Version"))),
      m_legalNotice(Centred(kLegalNotice, this, QStringLiteral("LegalNotice"))),
      m_bugs(
          Centred(QStringLiteral("Bug reports and suggestions:"), this, QStringLiteral("Bugs"))) {
    setObjectName(QStringLiteral("TMyAboutBox"));
    setWindowTitle(QStringLiteral("About ") + kProductName);
    auto* icon = Centred(QString(), this, QStringLiteral("Icon"));
    icon->setPixmap(ApplicationIcon().pixmap(kIconSize, kIconSize));
    // Name and version are scaled from the dialog's own font, so they follow its size under any
    // style.
    m_name->setFont(Scaled(font(), 1.6, true));
    m_version->setFont(Scaled(font(), 1.25, false));
    auto* freeware = Centred(kUsageTerms, this, QStringLiteral("Freeware"));
    freeware->setWordWrap(true);
    // The fixed width makes the terms wrap into a narrow column instead of widening the box.
    freeware->setFixedWidth(kTextWidth);
    auto* email = new LinkLabel(m_contacts.Email, this);
    auto* homepage = new LinkLabel(m_contacts.Homepage, this);
    email->setObjectName(QStringLiteral("email"));
    homepage->setObjectName(QStringLiteral("homepage"));
    // A link whose text is empty is hidden, so no blank row stays in the box.
    for (LinkLabel* link : {email, homepage}) {
        link->setVisible(!link->text().isEmpty());
    }
    m_bugs->setVisible(!m_contacts.Email.isEmpty() || !m_contacts.Homepage.isEmpty());
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->addWidget(icon);
    layout->addSpacing(6);
    layout->addWidget(m_name);
    layout->addWidget(m_version);
    layout->addWidget(m_legalNotice);
    layout->addSpacing(12);
    layout->addWidget(freeware, 0, Qt::AlignHCenter);
    layout->addSpacing(12);
    layout->addWidget(m_bugs);
    // A link is as wide as its address: only the address itself is clickable.
    layout->addWidget(email, 0, Qt::AlignHCenter);
    layout->addWidget(homepage, 0, Qt::AlignHCenter);
    layout->addSpacing(12);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    setTabOrder(email, homepage);
    setTabOrder(homepage, ok);
    ok->setFocus();
    KeepDesignedColour(m_name, QColor(0x00, 0x80, 0x80));         // teal
    KeepDesignedColour(m_version, QColor(0x00, 0x80, 0x00));      // green
    KeepDesignedColour(m_legalNotice, QColor(0x00, 0x00, 0x80));  // navy
    KeepDesignedColour(m_bugs, QColor(0xFF, 0x00, 0x00));         // red

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(email, &LinkLabel::clicked, this, &TMyAboutBox::emailClick);
    connect(homepage, &LinkLabel::clicked, this, &TMyAboutBox::homepageClick);
}

void TMyAboutBox::emailClick() {
    // The address is prefixed with mailto: so that the desktop hands it to the mail program.
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + m_contacts.Email));
}

void TMyAboutBox::homepageClick() {
    // fromUserInput lets a homepage given without a scheme, such as a bare host name, still open
    // as a web address.
    QDesktopServices::openUrl(QUrl::fromUserInput(m_contacts.Homepage));
}

}  // namespace velmora
