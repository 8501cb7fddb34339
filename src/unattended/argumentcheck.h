#pragma once

#include <QStringList>

namespace velmora {

// Arguments that a run cannot use, one text each naming the argument and why ("job.vmpp: no
// such settings file", "/s: needs a value"): a settings file that is missing, unreadable or not
// a regular file (a device or FIFO), a value switch without its value. A run with any of them
// does nothing at all: a typo must not let it act on the last saved job.
QStringList UnusableArguments(const QStringList& arguments);

// Whether the arguments ask for a hidden run (/h); values of switches are not switches.
bool AsksHidden(const QStringList& arguments);

// Switches that mean nothing ("/z"): they are ignored, and named.
QStringList UnknownSwitches(const QStringList& arguments);

}  // namespace velmora
