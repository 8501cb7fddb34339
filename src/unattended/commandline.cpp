/*
 * Defines what a switch is and applies the command line to the program state in one left-to-right
 * pass. Switches set the job's fields and histories, UseAPI and the UnattendedRun flags. Any other
 * argument is loaded as a settings file where it stands, so it overrides earlier arguments and
 * later ones override it. After the pass, a given source and target turn on AutoRun with both
 * include boxes, plus the default filter when none was given.
 */
#include "unattended/commandline.h"

#include "engine/wildcard.h"
#include "settings/histories.h"
#include "settings/recentfiles.h"
#include "settings/settingsfiles.h"
#include "unattended/expandpathtokens.h"

namespace velmora {

bool IsSwitch(const QString& argument) {
    // Examples: "/s" and "/quit" are switches; "/a/b" is not (a second '/'), and neither is "/"
    // (too short).
    return argument.size() >= 2 && argument.front() == u'/' && argument.indexOf(u'/', 1) < 0;
}

bool TakesValue(QChar letter) {
    // The letter is lowered first, so "/S" takes a value just as "/s" does.
    return QStringLiteral("stfabexp").contains(letter.toLower());
}

CommandLineOutcome ProcessCommandLine(const QStringList& arguments, CommandLineContext& context) {
    MainWindowModel& model = context.model;
    ProgramSettings& settings = context.settings;
    UnattendedRun& run = context.run;
    CommandLineOutcome outcome;

    const QStringList stored = model.RecentFiles;  // the rebuild empties the slots first
    RebuildRecentFiles(model, stored);
    model.CurrentSettingsFile.clear();
    bool sourceGiven = false;
    bool targetGiven = false;
    bool filterGiven = false;
    CompareJob& job = model.Job;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!IsSwitch(argument)) {
            SettingsFileContext files{settings, model, context.interaction};
            // Only a file that is not found is counted; other load results are left to
            // LoadSettingsFile.
            if (LoadSettingsFile(files, argument) == SettingsFileLoad::NotFound) {
                ++outcome.unusableArguments;
            }
            continue;
        }
        const QChar letter = argument[1].toLower();
        QString value;
        if (TakesValue(letter)) {
            if (i + 1 >= arguments.size()) {
                ++outcome.unusableArguments;  // a value switch at the end is ignored
                break;
            }
            // The value is taken as it stands, even if it looks like a switch: "/s /t" makes "/t"
            // the source.
            value = arguments[++i];
        }
        switch (letter.unicode()) {
            case u's':
                // AddToHistory's result becomes the job's text; the history is kept to MaxHis
                // entries.
                job.Source = AddToHistory(model.SourceHistory, value, settings.MaxHis);
                sourceGiven = true;
                break;
            case u't':
                job.Target = AddToHistory(model.TargetHistory, value, settings.MaxHis);
                targetGiven = true;
                break;
            case u'f':
                job.Filter = AddToHistory(model.FilterHistory, value, settings.MaxHis);
                filterGiven = true;
                break;
            // /r and /n both set IncSubDir, so the later one wins.
            case u'r':
                job.IncSubDir = true;
                break;
            case u'n':
                job.IncSubDir = false;
                break;
            case u'w':
                settings.UseAPI = true;
                break;
            case u'u':
                run.Update = true;
                break;
            case u'y':
                run.Synchronize = true;
                break;
            case u'm':
                run.Mirror = true;
                break;
            case u'a':
                // Archive and backup folders go through ExpandPathTokens; the /e and /x values are
                // kept as typed.
                run.ArchiveDir = ExpandPathTokens(value);
                break;
            case u'b':
                run.BackupDir = ExpandPathTokens(value);
                break;
            case u'e':
                run.ExportFile = value;
                break;
            case u'x':
                run.Command = value;
                break;
            case u'q':
                model.Quit = true;
                break;
            case u'h':
                run.Hidden = true;
                break;
            case u'd':
                run.NoSave = true;
                break;
            default:  // /p consumed its value; unknown letters are ignored
                break;
        }
    }
    // With no arguments nothing here changes; any argument, even a lone settings file, sets
    // SequencerInstalled.
    if (!arguments.isEmpty()) {
        if (sourceGiven && targetGiven) {
            model.AutoRun = true;
            if (!filterGiven) {
                // Without /f the default filter replaces any filter, including one loaded from a
                // settings file.
                job.Filter = FilterPatterns::DefaultText();
            }
            job.IncSource = true;
            job.IncTarget = true;
        }
        run.SequencerInstalled = true;
    }
    // Only /h hides the window; a settings file does not change this.
    outcome.showWindow = !run.Hidden;
    return outcome;
}

}  // namespace velmora
