#pragma once

#include <QString>
#include <QStringList>

class QAbstractButton;

namespace velmora {

// The help pages: help/index.html in the program's data folders, one anchor per topic number
// (1000 the options dialog, 1100 the pairs dialog, ...), opened in the desktop's browser.

// The index page found; empty when the pages are not installed.
QString HelpIndexPage();

// Whether the pages are installed.
bool HelpInstalled();

// The index pages the program looks for, in the order it looks.
QStringList HelpLocations();

// Opens the pages at the anchor `section` (empty: at the top, the table of contents); false
// when the pages are missing or the desktop could not open them.
bool ShowHelpSection(const QString& section);

// What to tell the user when the desktop did not open the pages (no browser, no xdg-open).
QString HelpNotOpenedText();

// Opens `topic`; false when the pages are missing or the desktop could not open them.
bool ShowHelpTopic(int topic);

// A Help button opens its topic; without the pages it is disabled and says why.
void ConnectHelpButton(QAbstractButton& button, int topic);

}  // namespace velmora
