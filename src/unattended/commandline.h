#pragma once

#include <QStringList>

#include "engine/interaction.h"
#include "settings/mainwindowmodel.h"
#include "settings/programsettings.h"
#include "unattended/unattendedrun.h"

namespace velmora {

struct CommandLineContext {
    ProgramSettings& settings;
    MainWindowModel& model;
    UnattendedRun& run;
    Interaction& interaction;
};

// What processing the command line found besides what it set.
struct CommandLineOutcome {
    bool showWindow = true;
    // Arguments that could not be used: a settings file that was not found, a value switch
    // without its value.
    int unusableArguments = 0;
};

// True for "/x", "/quit", "/S": at least two characters, a leading "/" and no other "/".
// Anything else ("/home/me/job.vmp", "-v", "") names a settings file.
bool IsSwitch(const QString& argument);
// The letter of a switch that takes the next argument as its value (/s, /t, /f, /a, /b, /e, /x,
// /p), in either case.
bool TakesValue(QChar letter);

// Applies the arguments from left to right: switches change the job's boxes and histories,
// the include boxes, UseAPI and the UnattendedRun; settings files are loaded where they stand.
// With a source and a target given the run scans (AutoRun). The recent files are rebuilt and
// no settings file is current before the first argument. UI thread; called once at start-up.
CommandLineOutcome ProcessCommandLine(const QStringList& arguments, CommandLineContext& context);

}  // namespace velmora
