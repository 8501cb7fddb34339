// The main window's command table: the menus, the list's pop-up menu and the tool bar are
// built from it, and each menu's items are enabled by the rules written here.

#include "ui/tmainform.h"

namespace velmora {

namespace {

QKeySequence Key(const char* text) {
    return QKeySequence(QLatin1String(text));
}

}  // namespace

std::vector<WindowCommand> TMainForm::CommandTable() {
    using enum CommandRun;
    using enum CommandEnabling;
    const QString file = QStringLiteral("FileMenu");
    const QString edit = QStringLiteral("EditMenu");
    const QString options = QStringLiteral("Options");
    const QString help = QStringLiteral("HelpMenu");
    CommandSet& c = m_commands;
    // List commands run here, on the window's own job.
    CompareJob& job = m_model.Job;
    // Columns: name, menu, caption, key, pop-up twin, its caption, tool button hint, how it
    // runs, enabling rule, handler.
    // clang-format off
    return {
        {"MenuNew", file, "&New", {}, {}, {}, "New|New settings file", Window, Always,
         [this] { MenuNewClick(); }},
        {"FileOpenItem", file, "&Open...", {}, {}, {}, "Load|Load settings from disk", Window,
         Always, [this] { FileOpen(); }},
        {"FileSaveItem", file, "&Save", {}, {}, {}, "Save|Save settings", Window, Always,
         [this] { FileSave(); }},
        {"FileSaveAsItem", file, "Save &As...", {}, {}, {},
         "Save As|Save settings under a new name", Window, Always, [this] { FileSaveAs(); }},
        {"FileCreateShortcut", file, "Create shortcut...", {}, {}, {}, {}, Window, Later, {}},
        {"FilePrint", file, "&Print...", Key("Ctrl+P"), {}, {}, {}, Window, Later, {}},
        {"FileExport", file, "&Export...", {}, {}, {}, {}, Window, Rows,
         [this] { FileExportClick(); }},
        {"FileExitI", file, "E&xit", {}, {}, {}, "Exit|Exit this application", Window, Always,
         [this] { close(); }},
        {"StartMRU", file, {}, {}, {}, {}, {}, Separator, Always, {}},

        {"CompareMenu", edit, "&Scan", Key("Ctrl+S"), "PopupCompareMenu", {}, {}, Worker,
         JobBoxes, [&c] { c.Driver.CompareClick(c.Job); }},
        {"RefreshMenu", edit, "Refresh", Key("Ctrl+Shift+R"), "RefreshPopup", {}, {}, Worker,
         JobBoxes, [&c] { c.Driver.CompareAgain(c.Job); }},
        {"Swap1", edit, "S&wap", Key("Ctrl+W"), "Swap2", {},
         "Swap source/target|Swap source and target directories", Window, Always,
         [this] { SwapClick(); }},
        {"EditSeparator", edit, {}, {}, {}, {}, {}, Separator, Always, {}},
        {"Update", edit, "&Update selected", Key("Ctrl+U"), "PopupUpdate", {},
         "Update selected|Update selected entries in target", Worker, Update,
         [&c] { c.Update.UpdateClick(); }},
        {"Synchronize", edit, "S&ynchronize selected", Key("Ctrl+Y"), "PopupSynchronize", {},
         "Synchronize selected|Update selected items in both directories", Worker, Synchronize,
         [&c] { c.Update.SynchronizeClick(); }},
        {"CompareSel", edit, "C&ompare selected", Key("Ctrl+O"), "PopupCompareSel",
         "&Compare selected", "Compare selected|Compare contents of selected items", Worker, Rows,
         [&c] { c.Comparison.CompareSelClick(); }},
        {"UpdateAll", edit, "Upda&te all", {}, "PopupUpdateAll", {}, {}, Worker, Update,
         [&c] { c.Update.UpdateAllClick(); }},
        {"SynchronizeAll", edit, "Sy&nchronize all", {}, "PopupSynchronizeAll", {}, {}, Worker,
         Synchronize, [&c] { c.Update.SynchronizeAllClick(); }},
        {"CompareAll", edit, "&Compare all", {}, "PopupCompareAll", "C&ompare all", {}, Worker,
         Rows, [&c] { c.Comparison.CompareAllClick(); }},
        {"Mirror", edit, "M&irror", Key("Ctrl+I"), "MirrorPopup", "&Mirror",
         "Mirror|Make target an exact copy of source", Worker, Synchronize,
         [&c] { c.Update.MirrorClick(); }},
        {"MirrorSel", edit, "Mirror selected ", Key("Ctrl+Shift+I"), "MirrorSelPopup", {}, {},
         Worker, Synchronize, [&c] { c.Update.Mirrorselected1Click(); }},
        {"ChangeInSel", edit, "Chan&ge in selected", {}, "ChangeInSelPopup", {}, {}, Submenu,
         Selection, {}},
        {"ChangeInSelLess", "ChangeInSel", "< to >", {}, "to5", {}, {}, List, Always,
         [&c] { c.ListCommands.ChangeInSelLessClick(); }},
        {"ChangeInSelInt", "ChangeInSel", "? to >", {}, "to4", {}, {}, List, Always,
         [&c] { c.ListCommands.ChangeInSelIntClick(); }},
        {"ChangeInSelDash", "ChangeInSel", "- to >", {}, "to3", {}, {}, List, Always,
         [&c] { c.ListCommands.ChangeInSelDashClick(); }},
        {"ChangeInSelExcl", "ChangeInSel", "! to >", {}, "to2", {}, {}, List, Always,
         [&c] { c.ListCommands.ChangeInSelExclClick(); }},
        {"ChangeInSelSharp", "ChangeInSel", "# to >", {}, "to1", {}, {}, List, Always,
         [&c] { c.ListCommands.ChangeInSelSharpClick(); }},
        {"SelectDif", edit, "Select di&fferent", Key("Ctrl+F"), "PopupSelectDif", {}, {}, List,
         Synchronize, [&c] { c.ListCommands.SelectDifClick(); }},
        {"SelectAll", edit, "Select &all", Key("Ctrl+A"), "PopupSelectAll", {}, {}, List, Rows,
         [&c] { c.ListCommands.SelectAllClick(); }},
        {"ExcDirs", edit, "Exclude directories", {}, "PopExcDirs", {}, {}, List, Rows,
         [&c, &job] { c.ListCommands.ExcDirsClick(job); }},
        {"ExcTypes", edit, "Exclude file type", {}, "PopExcTypes", {}, {}, List, Rows,
         [&c, &job] { c.ListCommands.ExcTypesClick(job); }},
        {"ExcName", edit, "Exclude name", {}, "PopExcName", "Exclude file name", {}, List, Rows,
         [&c, &job] { c.ListCommands.ExcNameClick(job); }},
        {"DeleteBin", edit, "&Delete", {}, "PopupDeleteBin", {}, {}, Submenu, Selection, {}},
        {"DeleteBoth", "DeleteBin", "&from source and target", Key("Ctrl+D"), "PopupDeleteBoth",
         {}, {}, Worker, Always, [&c] { c.Deletion.DeleteBinClick(); }},
        {"DeleteSource", "DeleteBin", "from &source", {}, "PopupDeleteSource", {}, {}, Worker,
         Always, [&c] { c.Deletion.DeleteSourceClick(); }},
        {"DeleteTarget", "DeleteBin", "from &target", {}, "PopupDeleteTarget", {}, {}, Worker,
         Always, [&c] { c.Deletion.DeleteTargetClick(); }},
        {"Erase", edit, "&Eliminate", {}, "PopupErase", {}, {}, Submenu, Selection, {}},
        {"EraseBoth", "Erase", "&from source and target", {}, "PopupEraseBoth", {}, {}, Worker,
         Always, [&c] { c.Deletion.EraseClick(); }},
        {"EraseSource", "Erase", "from &source", {}, "PopupEraseSource", {}, {}, Worker, Always,
         [&c] { c.Deletion.EraseSourceClick(); }},
        {"EraseTarget", "Erase", "from &target", {}, "PopupEraseTarget", {}, {}, Worker, Always,
         [&c] { c.Deletion.EraseTargetClick(); }},
        {"OpenEdit", edit, "O&pen", {}, "PopupOpen", {}, {}, Submenu, Later, {}},
        {"SendtoEdit", edit, "Send to anot&her folder", {}, "PopupSendto", {}, {}, Submenu,
         Selection, {}},
        {"SendtoLeft", "SendtoEdit", "&source file(s)", {}, "SendtoSP", {}, {}, Window, Always,
         [this] { SendToClick(Side::Source); }},
        {"SendtoRight", "SendtoEdit", "&target file(s)", {}, "SendtoTP", {}, {}, Window, Always,
         [this] { SendToClick(Side::Target); }},
        {"ExternalCompare", edit, "E&xternal compare...", Key("Ctrl+X"), "PopupExternalCompare",
         {}, "External compare|Use external compare program on selected items", Window, Later,
         {}},

        {"Configure", options, "&Configure...", Key("Ctrl+K"), {}, {},
         "Preferences|Options and preferences", Window, Later, {}},
        {"ForgetPlacement", options, "&Forget position and size", {}, {}, {}, {}, Toggle, Always,
         {}},
        {"ClearMenu", options, "&History lists...", {}, {}, {}, {}, Window, Later, {}},

        {"HelpContentsItem", help, "&Contents", Key("F1"), {}, {},
         "Help Contents|Open Help Contents", Window, Later, {}},
        {"HelpSearchItem", help, "&Search for Help On...", {}, {}, {}, {}, Window, Later, {}},
        {"UpdateMenu", help, "Check for &updates", {}, {}, {}, {}, Window, Later, {}},
        {"HelpAboutItem", help, "&About Velmora", {}, {}, {},
         "About|Display information on this program", Window, Later, {}},
    };
    // clang-format on
}

}  // namespace velmora
