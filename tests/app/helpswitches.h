#pragma once

#include <QStringList>

namespace velmora::test {

// The switches that the built velmo lists in "velmo --help" ("/s", ..., "--version"), in the
// order shown.
QStringList HelpSwitches();

}  // namespace velmora::test
