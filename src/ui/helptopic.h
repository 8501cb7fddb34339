#pragma once

class QAbstractButton;

namespace velmora {

// The help pages: help/index.html in the program's data folders, one anchor per topic number
// (1000 the options dialog, 1100 the pairs dialog, ...), opened in the desktop's browser.

// Whether the pages are installed.
bool HelpInstalled();

// Opens `topic`; false when the pages are missing or the desktop could not open them.
bool ShowHelpTopic(int topic);

// A Help button opens its topic; without the pages it is disabled and says why.
void ConnectHelpButton(QAbstractButton& button, int topic);

}  // namespace velmora
