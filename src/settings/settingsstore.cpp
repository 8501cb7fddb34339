#include "settings/settingsstore.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>

#include "engine/column.h"
#include "engine/sorting.h"
#include "settings/configkey.h"
#include "settings/histories.h"

namespace velmora {

namespace {

const QString kColor = QStringLiteral("Color");
const QString kPrevious = QStringLiteral("Previous");
constexpr double kFirstOf1900 = 2.0;  // day count of 1900-01-01
// MaxMRU makes that many slots and menu items at start-up and MaxHis bounds the histories: a
// value typed into the file must not make a start allocate without end.
constexpr int kMaxListLength = 1000;

using S = ProgramSettings;
using C = ComparisonOptions;

// [Config] keys in the order they are saved (before the colours).
const ConfigKey kConfigKeys[] = {
    {"DifSizeNew", &C::DifSizeNew},
    {"DifAttrNew", &C::DifAttrNew},
    {"CopyAttr", &S::CopyAttr},
    {"ShowDiff", &S::ShowDiff},
    {"OnlyName", &C::OnlyName},
    {"UseAPI", &S::UseAPI},
    {"LogAll", &S::LogAll},
    {"LogTime", &S::LogTime},
    {"LogStat", &S::LogStat},
    {"DelRead", &S::DelRead},
    {"ShowScr", &S::ShowScr},
    {"ShowPro", &S::ShowPro},
    {"OpenView", &S::OpenView},
    {"UseIcons", &S::UseIcons},
    {"ShowGrid", &S::ShowGrid},
    {"AutoScan", &S::AutoScan},
    {"AutoRefresh", &S::AutoRefresh},
    {"Owner", &S::Owner},
    {"ListDirs", &C::ListDirs},
    {"WarnDirs", &S::WarnDirs},
    {"FromCurr", &S::FromCurr},
    {"Drive ready", &C::DriveReady},
    {"FromSour", &S::FromSour},
    {"Dir exists", &C::DirReady},
    {"ExpView", &S::ExpView},
    {"OneInst", &S::OneInst},
    {"WarnChanged", &S::WarnChanged},
    {"Always", &C::Always},
    {"Daylight hours", &C::DaylightHours},
    {"IntTime", &C::IntTime},
    {"ClearCD", &C::ClearCD},
    {"First time", &S::FirstTime},
    {"Seconds", &C::Seconds},
    {"Update", &S::Update},
    {"MaxHis", &S::MaxHis},
    {"MinDele", &S::MinDele},
    {"DblClick", &S::DblClick},
    {"LogFile", &S::LogFile},
    {"DiffProg", &S::DiffProg},
    {"QuickView", &S::QuickView},
    {"DTFormat", &C::DTFormat},
    {"ListOrder", &S::ListOrder},
};
// Saved after the colours.
const ConfigKey kListFormatKeys[] = {
    {"SizeFormat", &C::SizeFormat}, {"SizeEven", &C::SizeEven}, {"SizeSep", &C::SizeSep}};

const QString kFirstRunText = QStringLiteral(
    "Since this is the first time this program runs,\nsome important options have been given "
    "default values.\nPlease check them in the Options/Configure menu");

QString Numbered(const char* name, int n) {
    return QString::fromLatin1(name) + QString::number(n);
}

void LoadColumns(const TINI& ini, MainWindowModel& model) {
    for (int n = 0; n < static_cast<int>(model.Columns.size()); ++n) {
        ColumnLayout& column = model.Columns[n];
        const int width = ini.ReadNumber(kPositionSection, Numbered("Column", n), -1);
        if (width < 0) {
            continue;
        }
        column.Width = width;
        const QString caption = ini.ReadText(kPositionSection, Numbered("Caption", n), QString());
        if (caption.isEmpty()) {
            continue;
        }
        column.Caption = caption;
        const int alignment = ini.ReadNumber(kPositionSection, Numbered("Alignment", n), -1);
        if (alignment < 0) {
            continue;
        }
        column.Alignment = alignment;
        const int tag = ini.ReadNumber(kPositionSection, Numbered("Tag", n), -1);
        if (tag >= 0) {
            column.Tag = tag;
        }
    }
}

QLocale NumberLocale() {
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

}  // namespace

double ParseLastUpdate(const QString& text) {
    bool ok = false;
    const double number = NumberLocale().toDouble(text, &ok);
    if (ok) {
        return number;
    }
    const QDateTime moment = QLocale::system().toDateTime(text, QLocale::ShortFormat);
    if (moment.isValid()) {
        const QDateTime origin(QDate(1899, 12, 30), QTime(0, 0));
        return static_cast<double>(origin.msecsTo(moment)) / 86400000.0;
    }
    return kFirstOf1900;
}

QString FormatLastUpdate(double dayCount) {
    return NumberLocale().toString(dayCount, 'g', 15);
}

void LoadProgramSettings(const TINI& ini, ProgramSettings& s, MainWindowModel& model,
                         Interaction& interaction) {
    // Placement: only when one was saved.
    model.Width = ini.ReadNumber(kPositionSection, QStringLiteral("Width"), 0);
    if (model.Width != 0) {
        model.Left = ini.ReadNumber(kPositionSection, QStringLiteral("Left"), model.Left);
        model.Top = ini.ReadNumber(kPositionSection, QStringLiteral("Top"), model.Top);
        model.Height = ini.ReadNumber(kPositionSection, QStringLiteral("Height"), model.Height);
    }
    LoadColumns(ini, model);
    // Sort order, kept only when asked to.
    s.Sort = ini.ReadNumber(kPositionSection, QStringLiteral("Sort"), TagOf(Column::Path));
    s.UpDown = ini.ReadNumber(kPositionSection, QStringLiteral("UpDown"), 1);
    s.SortList = ini.ReadFlag(kPositionSection, QStringLiteral("SortList"), true);
    if (!s.SortList) {
        s.Sort = TagOf(Column::Path);
        s.UpDown = 1;
    }
    // The job.
    model.Job = CompareJob{};
    ReadJobOptions(ini, model.Job);
    // Histories.
    LoadHistory(ini, model.SourceHistory, QStringLiteral("Source"));
    LoadHistory(ini, model.FilterHistory, QStringLiteral("Filter"));
    LoadHistory(ini, model.TargetHistory, QStringLiteral("Target"));
    // Recent files: as many slots as MaxMRU says now.
    s.MaxMRU =
        std::clamp(ini.ReadNumber(kConfigSection, QStringLiteral("MaxMRU"), 4), 1, kMaxListLength);
    s.MaxMRUSlots = s.MaxMRU;
    model.RecentFiles.clear();
    for (int n = 0; n < s.MaxMRUSlots; ++n) {
        model.RecentFiles.append(ini.ReadText(kPrevious, QString::number(n), QString()));
    }
    // The other [Config] keys; Daylight and Daylight2 decide the default of the hours.
    int daylightDefault = 0;
    s.Daylight = ini.ReadFlag(kConfigSection, QStringLiteral("Daylight"), true);
    if (s.Daylight) {
        daylightDefault = 1;
    }
    if (ini.ReadFlag(kConfigSection, QStringLiteral("Daylight2"), false)) {
        daylightDefault = 2;
    }
    s.Comparison.DaylightHours = daylightDefault;
    for (const ConfigKey& key : kConfigKeys) {
        ReadConfigKey(ini, key, s);
    }
    for (const ConfigKey& key : kListFormatKeys) {
        ReadConfigKey(ini, key, s);
    }
    s.MaxHis = std::clamp(s.MaxHis, 1, kMaxListLength);
    // When the list was last updated, and the symbols' sort order made whole.
    s.LastUpdate = ParseLastUpdate(
        ini.ReadText(kConfigSection, QStringLiteral("Last update"), QStringLiteral("0")));
    s.ListOrder = SetSymbolOrder(s.ListOrder);
    s.UpdateURL = ini.ReadText(kConfigSection, QStringLiteral("UpdateURL"), QString());
    // Read only: the few who want the walk to read fewer folders at once write it themselves.
    s.Comparison.ScanThreads =
        ini.ReadNumber(kConfigSection, QStringLiteral("ScanThreads"), s.Comparison.ScanThreads);
    // Read only as well: where ssh or the agent live differently, the user writes them.
    s.Comparison.RemoteShell =
        ini.ReadText(kConfigSection, QStringLiteral("RemoteShell"), s.Comparison.RemoteShell);
    s.Comparison.RemoteAgent =
        ini.ReadText(kConfigSection, QStringLiteral("RemoteAgent"), s.Comparison.RemoteAgent);
    // Colours, each keeping its default when unreadable.
    for (int n = 0; n < 21; ++n) {
        s.TextColor[n] = ini.ReadNumber(kColor, Numbered("Text", n), s.TextColor[n]);
        s.BackColor[n] = ini.ReadNumber(kColor, Numbered("Back", n), s.BackColor[n]);
    }
    s.Style = ini.ReadText(kColor, QStringLiteral("Style"), s.Style);
    s.UseAVI = ini.ReadFlag(kColor, QStringLiteral("UseAVI"), s.UseAVI);
    // The first-run message, until settings have been saved once.
    if (s.FirstTime) {
        Message message;
        message.caption = QStringLiteral("Velmora");
        message.text = kFirstRunText;
        message.icon = MessageIcon::Error;
        message.buttons = ButtonOk;
        message.notice = true;
        interaction.ShowMessage(message);
    }
}

void SaveProgramSettings(TINI& ini, const ProgramSettings& s, const MainWindowModel& model) {
    // Placement and columns, or nothing but SortList when they are to be forgotten.
    if (model.ForgetPosition) {
        ini.RemoveSection(kPositionSection);
    } else {
        ini.WriteNumber(kPositionSection, QStringLiteral("Left"), model.Left);
        ini.WriteNumber(kPositionSection, QStringLiteral("Top"), model.Top);
        ini.WriteNumber(kPositionSection, QStringLiteral("Width"), model.Width);
        ini.WriteNumber(kPositionSection, QStringLiteral("Height"), model.Height);
        ini.WriteNumber(kPositionSection, QStringLiteral("Sort"), s.Sort);
        ini.WriteNumber(kPositionSection, QStringLiteral("UpDown"), s.UpDown);
        for (int n = 0; n < static_cast<int>(model.Columns.size()); ++n) {
            const ColumnLayout& column = model.Columns[n];
            ini.WriteNumber(kPositionSection, Numbered("Column", n), column.Width);
            ini.WriteText(kPositionSection, Numbered("Caption", n), column.Caption);
            ini.WriteNumber(kPositionSection, Numbered("Alignment", n), column.Alignment);
            ini.WriteNumber(kPositionSection, Numbered("Tag", n), column.Tag);
        }
    }
    ini.WriteFlag(kPositionSection, QStringLiteral("SortList"), s.SortList);
    // The job.
    WriteJobOptions(ini, model.Job);
    // Histories and recent files, MaxMRU between removing and rewriting [Previous].
    SaveHistory(ini, model.SourceHistory, QStringLiteral("Source"));
    SaveHistory(ini, model.FilterHistory, QStringLiteral("Filter"));
    SaveHistory(ini, model.TargetHistory, QStringLiteral("Target"));
    ini.RemoveSection(kPrevious);
    ini.WriteNumber(kConfigSection, QStringLiteral("MaxMRU"), s.MaxMRU);
    // An empty slot ends the used ones; a path the store refuses leaves no gap.
    int written = 0;
    for (int n = 0; n < model.RecentFiles.size() && n < s.MaxMRU; ++n) {
        if (model.RecentFiles[n].isEmpty()) {
            break;
        }
        if (ini.WriteText(kPrevious, QString::number(written), model.RecentFiles[n])) {
            ++written;
        }
    }
    // [Config]; "First time" is always written as 0.
    ProgramSettings saved = s;
    saved.FirstTime = false;
    for (const ConfigKey& key : kConfigKeys) {
        WriteConfigKey(ini, key, saved);
    }
    ini.WriteText(kConfigSection, QStringLiteral("Last update"), FormatLastUpdate(s.LastUpdate));
    // Colours, the list's formats and the look.
    for (int n = 0; n < 21; ++n) {
        ini.WriteNumber(kColor, Numbered("Text", n), s.TextColor[n]);
    }
    for (int n = 0; n < 21; ++n) {
        ini.WriteNumber(kColor, Numbered("Back", n), s.BackColor[n]);
    }
    for (const ConfigKey& key : kListFormatKeys) {
        WriteConfigKey(ini, key, s);
    }
    ini.WriteText(kColor, QStringLiteral("Style"), s.Style);
    ini.WriteFlag(kColor, QStringLiteral("UseAVI"), s.UseAVI);
}

}  // namespace velmora
