#pragma once

#include <QDialog>
#include <QIcon>

#include "ui/aboutbuild.h"

class QLabel;

namespace velmora {

class LinkLabel;

// The program's icon: the icon theme's "velmora" when one is installed, else our own drawing
// compiled into the program.
QIcon ApplicationIcon();

// "About Velmora": the icon, the product name, the version as built, the legal notice, the
// usage terms and where to send bug reports (only the addresses that are given). The designed
// colours are kept readable under a dark style. UI thread only.
class TMyAboutBox : public QDialog {
public:
    explicit TMyAboutBox(QWidget* parent, const AboutContacts& contacts = BuiltContacts());

private:
    void emailClick();
    void homepageClick();

    AboutContacts m_contacts;
    QLabel* m_name;
    QLabel* m_version;
    QLabel* m_legalNotice;
    QLabel* m_bugs;
};

}  // namespace velmora
