#pragma once

#include <string>

namespace velmora {

// The display a window would open on, found before the toolkit tries it (the toolkit aborts
// the program when a named display does not answer).
struct DisplayChoice {
    std::string name;      // what DISPLAY or WAYLAND_DISPLAY names; empty: none named
    bool usable = false;   // a server answers there (or QT_QPA_PLATFORM chose the platform)
    std::string platform;  // the toolkit platform to use for it, empty: the toolkit's choice
};

DisplayChoice FindDisplay();

}  // namespace velmora
