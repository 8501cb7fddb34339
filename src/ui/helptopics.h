#pragma once

#include <array>

namespace velmora {

// The topic numbers of the help pages: each is an anchor on help/index.html, opened by the
// Help button of its dialog.
inline constexpr int OptionsHelpTopic = 1000;
inline constexpr int PairsHelpTopic = 1100;
inline constexpr int FilterHelpTopic = 1200;
inline constexpr int HistoryListsHelpTopic = 1300;
inline constexpr int DifferenceHelpTopic = 1400;
inline constexpr int DroppedFoldersHelpTopic = 1500;
inline constexpr int UpdateCheckHelpTopic = 1600;
inline constexpr int ShortcutHelpTopic = 1700;

// Every topic a window of the program can open; the pages must hold an anchor for each.
inline constexpr std::array HelpTopics = {
    OptionsHelpTopic,    PairsHelpTopic,          FilterHelpTopic,      HistoryListsHelpTopic,
    DifferenceHelpTopic, DroppedFoldersHelpTopic, UpdateCheckHelpTopic, ShortcutHelpTopic,
};

// The alphabetical index of terms, opened by "Search for Help On...".
inline constexpr char HelpIndexSection[] = "index";

}  // namespace velmora
