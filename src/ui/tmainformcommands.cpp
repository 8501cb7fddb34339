// The main window's command table: the menus, the list's pop-up menu and the tool bar are
// built from it, and each menu's items are enabled by the rules written here.

#include "ui/tmainform.h"

namespace velmora {

namespace {

// Parses the key text in QKeySequence's portable format, so "Ctrl+Shift+R" becomes one shortcut
// made of Ctrl, Shift and R. The plain ASCII key names in the table suit QLatin1String. Rows with
// no shortcut pass {} instead of calling this.
QKeySequence Key(const char* text) {
    return QKeySequence(QLatin1String(text));
}

}  // namespace

// Builds a fresh list on each call, one WindowCommand per row below, in the order written, which
// is the order the menus, pop-up menu and tool bar read it. Separator, Submenu, Toggle and Later
// rows carry an empty handler. Worker and List rows call through c. Window and Anytime rows call
// through this. Swap1 and the two context-menu rows are the Anytime ones, so they can run while a
// Worker command runs. Only some rows fill the tool button text and icon columns.
std::vector<WindowCommand> TMainForm::CommandTable() {
    using enum CommandRun;
    using enum CommandEnabling;
    // These are the four top menu names used in a row's second column. A row that names a Submenu
    // row there instead ("ChangeInSel", "DeleteBin", "Erase", "OpenEdit", "SendtoEdit") nests one
    // level deeper and follows its parent directly in the table. Each Submenu row uses the
    // Selection enabling rule, and each of its children uses Always.
    const QString file = QStringLiteral("FileMenu");
    // Most Edit rows carry a pop-up twin name in the fifth column, which also places them in the
    // list's pop-up menu. Where the sixth column gives a caption, the pop-up uses it instead of
    // the menu caption. For example, CompareSel reads "C&ompare selected" in the menu but
    // "&Compare selected" in the pop-up, and CompareAll swaps its accelerator the other way.
    const QString edit = QStringLiteral("EditMenu");
    // Configure is the only row in the table with the Idle rule, while ForgetPlacement and
    // ClearMenu use Always. ForgetPlacement is the table's one Toggle row and carries no handler.
    const QString options = QStringLiteral("Options");
    // In Help only the About row has a handler; Contents, Search and the update check are Later
    // rows with empty handlers.
    const QString help = QStringLiteral("HelpMenu");
    // Handlers reach the window's command objects (Driver, Update, Comparison, ListCommands,
    // Deletion) through this reference to m_commands. The scan and refresh rows hand c.Job to the
    // driver, while the three exclude rows pass m_model.Job through the job reference below.
    CommandSet& c = m_commands;
    // List commands run here, on the window's own job.
    CompareJob& job = m_model.Job;
    // Columns: name, menu, caption, key, pop-up twin, its caption, status-line hint, tool
    // button text, icon, how it runs, enabling rule, handler.
    // clang-format off
    return {
        {"MenuNew", file, "&New", {}, {}, {}, "New settings file", "New", "document-new",
         Window, Always, [this] { MenuNewClick(); }},
        {"FileOpenItem", file, "&Open...", {}, {}, {}, "Load settings from disk", "Load",
         "document-open", Window, Always, [this] { FileOpen(); }},
        {"FileSaveItem", file, "&Save", {}, {}, {}, "Save settings", "Save", "document-save",
         Window, Always, [this] { FileSave(); }},
        {"FileSaveAsItem", file, "Save &As...", {}, {}, {}, "Save settings under a new name",
         "Save As", "document-save-as", Window, Always, [this] { FileSaveAs(); }},
        {"FileCreateShortcut", file, "Create shortcut...", {}, {}, {},
         "Make a desktop shortcut that runs this job", {}, {}, Window, Always,
         [this] { FileCreateShortcutClick(); }},
        {"FilePrint", file, "&Print...", Key("Ctrl+P"), {}, {}, "Print the list", {}, {},
         Window, Later, {}},
        {"FileExport", file, "&Export...", {}, {}, {}, "Save the list as a text or CSV file", {},
         {}, Window, Rows, [this] { FileExportClick(); }},
        {"StartMRU", file, {}, {}, {}, {}, {}, {}, {}, Separator, Always, {}},
        {"FileExitI", file, "E&xit", {}, {}, {}, "Exit this application", "Exit",
         "application-exit", Window, Always, [this] { close(); }},

        {"CompareMenu", edit, "&Scan", Key("Ctrl+S"), "PopupCompareMenu", {},
         "Scan the source and target directories", {}, {}, Worker, JobBoxes,
         [&c] { c.Driver.CompareClick(c.Job); }},
        {"RefreshMenu", edit, "Refresh", Key("Ctrl+Shift+R"), "RefreshPopup", {},
         "Build the list again from the last scan", {}, {}, Worker, JobBoxes,
         [&c] { c.Driver.CompareAgain(c.Job); }},
        {"Swap1", edit, "S&wap", Key("Ctrl+W"), "Swap2", {}, "Swap source and target directories",
         "Swap source/target", "object-flip-horizontal", Anytime, Always, [this] { SwapClick(); }},
        {"EditSeparator", edit, {}, {}, {}, {}, {}, {}, {}, Separator, Always, {}},
        {"Update", edit, "&Update selected", Key("Ctrl+U"), "PopupUpdate", {},
         "Update selected entries in target", "Update selected", "go-next", Worker, Update,
         [&c] { c.Update.UpdateClick(); }},
        {"Synchronize", edit, "S&ynchronize selected", Key("Ctrl+Y"), "PopupSynchronize", {},
         "Update selected items in both directories", "Synchronize selected", "view-refresh",
         Worker, Synchronize, [&c] { c.Update.SynchronizeClick(); }},
        {"CompareSel", edit, "C&ompare selected", Key("Ctrl+O"), "PopupCompareSel",
         "&Compare selected", "Compare contents of selected items", "Compare selected",
         "edit-find", Worker, Rows, [&c] { c.Comparison.CompareSelClick(); }},
        {"UpdateAll", edit, "Upda&te all", {}, "PopupUpdateAll", {},
         "Update all newer entries in target", {}, {}, Worker, Update,
         [&c] { c.Update.UpdateAllClick(); }},
        {"SynchronizeAll", edit, "Sy&nchronize all", {}, "PopupSynchronizeAll", {},
         "Update all newer items in both directories", {}, {}, Worker, Synchronize,
         [&c] { c.Update.SynchronizeAllClick(); }},
        {"CompareAll", edit, "&Compare all", {}, "PopupCompareAll", "C&ompare all",
         "Compare contents of all items", {}, {}, Worker, Rows,
         [&c] { c.Comparison.CompareAllClick(); }},
        {"Mirror", edit, "M&irror", Key("Ctrl+I"), "MirrorPopup", "&Mirror",
         "Make target an exact copy of source", "Mirror", "edit-copy", Worker, Synchronize,
         [&c] { c.Update.MirrorClick(); }},
        {"MirrorSel", edit, "Mirror selected ", Key("Ctrl+Shift+I"), "MirrorSelPopup", {},
         "Make the selected target entries exact copies of source", {}, {}, Worker, Synchronize,
         [&c] { c.Update.Mirrorselected1Click(); }},
        {"ChangeInSel", edit, "Chan&ge in selected", {}, "ChangeInSelPopup", {},
         "Turn the symbol of selected rows into \">\"", {}, {}, Submenu, Selection, {}},
        {"ChangeInSelLess", "ChangeInSel", "< to >", {}, "to5", {},
         "Selected \"<\" rows will copy from source", {}, {}, List, Always,
         [&c] { c.ListCommands.ChangeInSelLessClick(); }},
        {"ChangeInSelInt", "ChangeInSel", "? to >", {}, "to4", {},
         "Selected \"?\" rows will copy from source", {}, {}, List, Always,
         [&c] { c.ListCommands.ChangeInSelIntClick(); }},
        {"ChangeInSelDash", "ChangeInSel", "- to >", {}, "to3", {},
         "Selected \"-\" rows will copy from source", {}, {}, List, Always,
         [&c] { c.ListCommands.ChangeInSelDashClick(); }},
        {"ChangeInSelExcl", "ChangeInSel", "! to >", {}, "to2", {},
         "Selected \"!\" rows will copy from source", {}, {}, List, Always,
         [&c] { c.ListCommands.ChangeInSelExclClick(); }},
        {"ChangeInSelSharp", "ChangeInSel", "# to >", {}, "to1", {},
         "Selected \"#\" rows will copy from source", {}, {}, List, Always,
         [&c] { c.ListCommands.ChangeInSelSharpClick(); }},
        {"SelectDif", edit, "Select di&fferent", Key("Ctrl+F"), "PopupSelectDif", {},
         "Select the rows with \"<\" or \">\"", {}, {}, List, Synchronize,
         [&c] { c.ListCommands.SelectDifClick(); }},
        {"SelectAll", edit, "Select &all", Key("Ctrl+A"), "PopupSelectAll", {},
         "Select all rows", {}, {}, List, Rows, [&c] { c.ListCommands.SelectAllClick(); }},
        {"ExcDirs", edit, "Exclude directories", {}, "PopExcDirs", {},
         "Exclude the folders of the selected rows from the next scan", {}, {}, List, Rows,
         [&c, &job] { c.ListCommands.ExcDirsClick(job); }},
        {"ExcTypes", edit, "Exclude file type", {}, "PopExcTypes", {},
         "Exclude the file types of the selected rows from the next scan", {}, {}, List, Rows,
         [&c, &job] { c.ListCommands.ExcTypesClick(job); }},
        {"ExcName", edit, "Exclude name", {}, "PopExcName", "Exclude file name",
         "Exclude the names of the selected rows from the next scan", {}, {}, List, Rows,
         [&c, &job] { c.ListCommands.ExcNameClick(job); }},
        {"DeleteBin", edit, "&Delete", {}, "PopupDeleteBin", {},
         "Move the selected items to the trash", {}, {}, Submenu, Selection, {}},
        {"DeleteBoth", "DeleteBin", "&from source and target", Key("Ctrl+D"), "PopupDeleteBoth",
         {}, "Move the selected source and target items to the trash", {}, {}, Worker, Always,
         [&c] { c.Deletion.DeleteBinClick(); }},
        {"DeleteSource", "DeleteBin", "from &source", {}, "PopupDeleteSource", {},
         "Move the selected source items to the trash", {}, {}, Worker, Always,
         [&c] { c.Deletion.DeleteSourceClick(); }},
        {"DeleteTarget", "DeleteBin", "from &target", {}, "PopupDeleteTarget", {},
         "Move the selected target items to the trash", {}, {}, Worker, Always,
         [&c] { c.Deletion.DeleteTargetClick(); }},
        {"Erase", edit, "&Eliminate", {}, "PopupErase", {},
         "Remove the selected items for good", {}, {}, Submenu, Selection, {}},
        {"EraseBoth", "Erase", "&from source and target", {}, "PopupEraseBoth", {},
         "Remove the selected source and target items for good", {}, {}, Worker, Always,
         [&c] { c.Deletion.EraseClick(); }},
        {"EraseSource", "Erase", "from &source", {}, "PopupEraseSource", {},
         "Remove the selected source items for good", {}, {}, Worker, Always,
         [&c] { c.Deletion.EraseSourceClick(); }},
        {"EraseTarget", "Erase", "from &target", {}, "PopupEraseTarget", {},
         "Remove the selected target items for good", {}, {}, Worker, Always,
         [&c] { c.Deletion.EraseTargetClick(); }},
        {"OpenEdit", edit, "O&pen", {}, "PopupOpen", {},
         "Open the selected items or their folders", {}, {}, Submenu, Selection, {}},
        {"OpenContextLeft", "OpenEdit", "context menu for s&ource", Key("F11"), "OpenCML", {},
         "Applications and actions for the selected source items", {}, {}, Anytime, Always,
         [this] { OpenContextClick(Side::Source); }},
        {"OpenContextRight", "OpenEdit", "context menu for t&arget", Key("F12"), "OpenCMR", {},
         "Applications and actions for the selected target items", {}, {}, Anytime, Always,
         [this] { OpenContextClick(Side::Target); }},
        {"SendtoEdit", edit, "Send to anot&her folder", {}, "PopupSendto", {},
         "Copy the selected items to a folder you choose", {}, {}, Submenu, Selection, {}},
        {"SendtoLeft", "SendtoEdit", "&source file(s)", {}, "SendtoSP", {},
         "Copy the selected source items to a folder you choose", {}, {}, Window, Always,
         [this] { SendToClick(Side::Source); }},
        {"SendtoRight", "SendtoEdit", "&target file(s)", {}, "SendtoTP", {},
         "Copy the selected target items to a folder you choose", {}, {}, Window, Always,
         [this] { SendToClick(Side::Target); }},
        {"ExternalCompare", edit, "E&xternal compare...", Key("Ctrl+X"), "PopupExternalCompare",
         {}, "Use external compare program on selected items", "External compare",
         "system-run", Window, Later, {}},

        {"Configure", options, "&Configure...", Key("Ctrl+K"), {}, {},
         "Options and preferences", "Preferences", "preferences-system", Window, Idle,
         [this] { ConfigureClick(); }},
        {"ForgetPlacement", options, "&Forget position and size", {}, {}, {},
         "Start next time with the designed size, place and columns", {}, {}, Toggle, Always,
         {}},
        {"ClearMenu", options, "&History lists...", {}, {}, {},
         "Clean up the history lists", {}, {}, Window, Always, [this] { ClearMenuClick(); }},

        {"HelpContentsItem", help, "&Contents", Key("F1"), {}, {}, "Open Help Contents",
         "Help Contents", "help-contents", Window, Later, {}},
        {"HelpSearchItem", help, "&Search for Help On...", {}, {}, {}, "Search the help", {},
         {}, Window, Later, {}},
        {"UpdateMenu", help, "Check for &updates", {}, {}, {},
         "Look for a newer version of Velmora", {}, {}, Window, Later, {}},
        {"HelpAboutItem", help, "&About Velmora", {}, {}, {},
         "Display information on this program", "About", "help-about", Window, Always,
         [this] { HelpAbout(); }},
    };
    // clang-format on
}

}  // namespace velmora
