#pragma once

#include <QString>

namespace velmora {

// The switch list of the usage text ("  /s SOURCE   description", with indented continuation
// lines) as man page entries: one .TP paragraph per switch, the switch bold, its value italic.
QString UsageSwitchesAsRoff(const QString& usage);

// A template made from the usage text, with these placeholders filled in:
//   @SWITCHES@               the switch list as man page entries (on a line of its own)
//   @SLASH_SWITCHES@         "/s /t ...", the switches allowed anywhere
//   @FIRST_ARGUMENT_SWITCHES@ "--help ...", the switches counted only as the first argument
//   @VALUE_LETTERS@          "stf...", the letters of the switches that take a value
//   @VERSION@                the program's version
QString FillFromUsage(const QString& fileTemplate, const QString& usage, const QString& version);

}  // namespace velmora
