#pragma once

#include "engine/interaction.h"
#include "settings/mainwindowmodel.h"
#include "settings/programsettings.h"
#include "settings/tini.h"

namespace velmora {

// Fills the settings and the window model from the INI store, in the order the program has
// always read them, and shows the first-run message when no settings were ever saved. Reads
// only: the store is not modified.
void LoadProgramSettings(const TINI& ini, ProgramSettings& settings, MainWindowModel& model,
                         Interaction& interaction);

// Writes every setting and the window model into the store (a new file gets its keys in this
// order); the store writes the file when it goes. Settings the store refuses (a path with a
// line break) keep their old value and are listed in ini.RefusedWrites(): the caller, which
// owns the Interaction, shows them with ReportRefusedWrites().
void SaveProgramSettings(TINI& ini, const ProgramSettings& settings, const MainWindowModel& model);

// "Last update": a number in the user's locale, else a date and time in its format, else
// 1 January 1900. Written back as a number with up to 15 significant digits.
double ParseLastUpdate(const QString& text);
QString FormatLastUpdate(double dayCount);

}  // namespace velmora
