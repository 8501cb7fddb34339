#pragma once

#include <QString>

namespace velmora {

// The text of "velmo --help": every switch, one line each.
QString UsageText();

}  // namespace velmora
