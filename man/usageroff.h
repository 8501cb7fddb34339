#pragma once

#include <QString>

namespace velmora {

// The switch list of the usage text ("  /s SOURCE   description", with indented continuation
// lines) as man page entries: one .TP paragraph per switch, the switch bold, its value italic.
QString UsageSwitchesAsRoff(const QString& usage);

// The man page template with "@SWITCHES@" and "@VERSION@" filled in.
QString FillManPage(const QString& pageTemplate, const QString& usage, const QString& version);

}  // namespace velmora
