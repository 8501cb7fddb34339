/*
 * Loads and saves the program's settings files and guards against leaving one with unsaved
 * changes. Loading and saving share one key table, so a save writes Sort, UpDown, the job and the
 * keys of that table, while a load reads Sort and UpDown only when SortList is on. The change
 * check saves into a temporary file with SaveSettingsFile and compares its bytes with the current
 * file.
 */
#include "settings/settingsfiles.h"

#include <QDir>
#include <cerrno>

#include "engine/pathtext.h"
#include "platform/fileio.h"
#include "platform/fileitems.h"
#include "platform/namecodec.h"
#include "settings/configkey.h"
#include "settings/recentfiles.h"
#include "settings/refusedwrites.h"
#include "settings/tini.h"

namespace velmora {

namespace {

using S = ProgramSettings;
using C = ComparisonOptions;

// The [Config] keys of a settings file, in the order a new file holds them.
const ConfigKey kSettingsFileKeys[] = {
    {"DifSizeNew", &C::DifSizeNew},
    {"DifAttrNew", &C::DifAttrNew},
    {"CopyAttr", &S::CopyAttr},
    {"OnlyName", &C::OnlyName},
    {"UseAPI", &S::UseAPI},
    {"LogAll", &S::LogAll},
    {"LogTime", &S::LogTime},
    {"LogStat", &S::LogStat},
    {"DelRead", &S::DelRead},
    {"ShowScr", &S::ShowScr},
    {"ShowPro", &S::ShowPro},
    {"Always", &C::Always},
    {"Daylight hours", &C::DaylightHours},
    {"IntTime", &C::IntTime},
    {"ClearCD", &C::ClearCD},
    {"Seconds", &C::Seconds},
    {"LogFile", &S::LogFile},
    {"UseIcons", &S::UseIcons},
    {"ShowGrid", &S::ShowGrid},
    {"AutoScan", &S::AutoScan},
    {"AutoRefresh", &S::AutoRefresh},
};

// A relative name is joined to the current folder, so the recent list and the current file keep a
// full path: "x.vmp" in /home/u gives "/home/u/x.vmp"; with no current folder it stays as given.
QString AbsolutePath(const QString& path) {
    if (path.startsWith(u'/')) {
        return path;
    }
    const QString current = QDir::currentPath();
    return current.isEmpty() ? path : current + u'/' + path;
}

}  // namespace

SettingsFileLoad LoadSettingsFile(SettingsFileContext& context, const QString& requested) {
    ProgramSettings& s = context.settings;
    MainWindowModel& model = context.model;
    const QString path = AbsolutePath(requested);
    // A missing file changes nothing: neither the recent list nor any setting.
    if (!FileExists(EncodeName(path))) {
        Message box;
        box.caption = QStringLiteral("Velmora error");
        box.text = QStringLiteral("Could not find\n") + path;
        box.icon = MessageIcon::Warning;
        box.buttons = ButtonOk;
        context.interaction.ShowMessage(box);
        return SettingsFileLoad::NotFound;
    }
    const TINI ini(path);
    AddRecentFile(model, path, true);
    // With SortList off, the sort order now in force is kept.
    if (s.SortList) {
        s.Sort = ini.ReadNumber(kPositionSection, QStringLiteral("Sort"), s.Sort);
        s.UpDown = ini.ReadNumber(kPositionSection, QStringLiteral("UpDown"), s.UpDown);
    }
    ReadJobOptions(ini, model.Job);

    // These four do not carry over from the program's settings when the file lacks them.
    s.LogFile.clear();
    s.UseIcons = false;
    s.AutoRefresh = false;
    s.AutoScan = true;
    // Files of older versions say Daylight and Daylight2 instead of the number of hours.
    if (ini.ReadFlag(kConfigSection, QStringLiteral("Daylight"), s.Daylight)) {
        s.Comparison.DaylightHours = 1;
    }
    if (ini.ReadFlag(kConfigSection, QStringLiteral("Daylight2"), false)) {
        s.Comparison.DaylightHours = 2;
    }
    for (const ConfigKey& key : kSettingsFileKeys) {
        ReadConfigKey(ini, key, s);
    }
    if (model.WindowVisible) {
        return SettingsFileLoad::ScanNow;
    }
    model.AutoRun = true;
    return SettingsFileLoad::AutoRun;
}

void SaveSettingsFile(SettingsFileContext& context, const QString& path, bool addToRecent) {
    const ProgramSettings& s = context.settings;
    // The existing file is read first, so the sections and keys this save does not write stay; the
    // store writes the file when ini is destroyed at the end of this function.
    TINI ini(path);
    if (addToRecent) {
        AddRecentFile(context.model, path, true);
    }
    ini.WriteNumber(kPositionSection, QStringLiteral("Sort"), s.Sort);
    ini.WriteNumber(kPositionSection, QStringLiteral("UpDown"), s.UpDown);
    WriteJobOptions(ini, context.model.Job);
    for (const ConfigKey& key : kSettingsFileKeys) {
        WriteConfigKey(ini, key, s);
    }
    // Reported before the store is written; refused keys keep the value the file had.
    ReportRefusedWrites(ini, context.interaction);
}

bool MayLeaveSettingsFile(SettingsFileContext& context) {
    const MainWindowModel& model = context.model;
    // No current file, a command-line run that will quit, or the warning turned off: leave without
    // asking.
    if (model.CurrentSettingsFile.isEmpty() || model.Quit || !context.settings.WarnChanged) {
        return true;
    }
    const std::string current = EncodeName(model.CurrentSettingsFile);
    const std::string fresh = MakeTemporaryFile("velmora-", ".vmp");
    // Without a temporary file the comparison cannot be made, and leaving is allowed.
    if (fresh.empty()) {
        return true;
    }
    // The save has written the temporary file by the time it returns, and without addToRecent it
    // leaves the recent list, the title and the current file alone.
    SaveSettingsFile(context, DecodeName(fresh), false);
    if (FilesIdentical(fresh, current)) {
        RemoveFile(fresh);
        return true;
    }
    Message question;
    question.caption = QStringLiteral("Velmora warning");
    question.text = FileName(model.CurrentSettingsFile).toString() +
                    QStringLiteral("\nhas changed.\nSave changes?");
    question.icon = MessageIcon::Question;
    question.buttons = ButtonYes | ButtonNo | ButtonCancel;
    const MessageButton answer = context.interaction.ShowMessage(question);
    if (answer == ButtonYes) {
        // The temporary folder may be another file system: the new bytes are written beside
        // the settings file and renamed over it, so the old content goes only once they are in.
        std::string bytes;
        // A failed read of the temporary file is reported as EIO, the same way as a failed write.
        const int error = ReadWholeFile(fresh, bytes) ? WriteFileAtomically(current, bytes) : EIO;
        if (error != 0) {
            // The changes were not saved: say so and stay, rather than lose them unseen.
            RemoveFile(fresh);
            context.interaction.ShowMessage(
                ErrorBox(QStringLiteral("Velmora error"),
                         QStringLiteral("Cannot write the file %1:\n%2")
                             .arg(model.CurrentSettingsFile, ErrorMessage(error))));
            return false;
        }
    }
    RemoveFile(fresh);
    // No discards the changes and leaves; Cancel keeps the user in the current file.
    return answer != ButtonCancel;
}

}  // namespace velmora
