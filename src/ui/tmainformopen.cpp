// Handing the selected items to other programs: their default applications (or the viewer),
// the file manager on their folders, and the external compare program.

#include <QDesktopServices>
#include <QHash>
#include <QTableView>

#include "engine/pathlists.h"
#include "engine/rowpaths.h"
#include "fileops/remoteroots.h"
#include "shell/comparetemplate.h"
#include "shell/directorylist.h"
#include "shell/fileurl.h"
#include "shell/runcommandline.h"
#include "ui/tmainform.h"
#include "ui/tshowexe.h"

namespace velmora {

namespace {

// Tells whether the row has an item on the given side; a one-sided row fails this for its missing
// side.
bool HasSide(const TMyListItem& row, Side side) {
    return side == Side::Source ? row.HasSource() : row.HasTarget();
}

// The folder of a file row's file, or a directory row's own folder.
QString RowDirectory(const ScanResults& results, const TMyListItem& row, Side side) {
    return JoinPath(SideRoot(results, side), RowDir(results, row, side));
}

// Source always comes before target, so with both flags set each row's source item is handled
// first.
QList<Side> Sides(bool source, bool target) {
    QList<Side> sides;
    if (source) {
        sides.append(Side::Source);
    }
    if (target) {
        sides.append(Side::Target);
    }
    return sides;
}

}  // namespace

// First copies the view's selection into each row's Selected flag, then collects pointers to the
// model's own rows, not copies of them.
std::vector<const TMyListItem*> TMainForm::SelectedRows() {
    m_rowModel.RowsFromSelection(*m_mainList->selectionModel());
    std::vector<const TMyListItem*> selected;
    for (const TMyListItem& row : m_rowModel.Rows()) {
        if (row.Selected) {
            selected.push_back(&row);
        }
    }
    return selected;
}

// Returns true only when the user picks Yes; any other button counts as no.
bool TMainForm::AskYesNo(const QString& question) {
    Message box;
    box.caption = QStringLiteral("Velmora");
    box.text = question;
    box.icon = MessageIcon::Question;
    box.buttons = ButtonYes | ButtonNo;
    return m_interaction.ShowMessage(box) == ButtonYes;
}

void TMainForm::OpenItems(bool source, bool target) {
    const std::vector<const TMyListItem*> rows = SelectedRows();
    if (rows.empty() || RefusedForRemoteRoot(m_commands.Operations)) {
        return;
    }
    const qsizetype count = qsizetype(rows.size());
    // Only more than one row needs confirming. With both sides and 3 rows, the question reads "OK
    // to open 3 pairs of item(s)?".
    if (count > 1) {
        const QString what =
            source && target ? QStringLiteral(" pairs of item(s)?") : QStringLiteral(" item(s)?");
        if (!AskYesNo(QStringLiteral("OK to open ") + QString::number(count) + what)) {
            return;
        }
    }
    const ScanResults& results = m_commands.Driver.Results;
    for (const TMyListItem* row : rows) {
        for (const Side side : Sides(source, target)) {
            // Sides missing on a row are skipped, so a source-only row opens one item even when
            // both sides were asked for.
            if (HasSide(*row, side)) {
                OpenPath(RowFullPath(results, *row, side));
            }
        }
    }
}

void TMainForm::OpenPath(const QString& path) {
    // The viewer is used only when OpenView is on and QuickView yields a program, with the path as
    // the last argument. Otherwise the desktop's default handler opens the path.
    if (m_settings.OpenView) {
        ProgramCall viewer = SplitCommandLine(m_settings.QuickView);
        if (!viewer.program.isEmpty()) {
            viewer.arguments.append(path);
            RunProgram(viewer);
            return;
        }
    }
    // Never executed: a program or script opens like any other file, in its application.
    QDesktopServices::openUrl(FileUrl(path));
}

void TMainForm::OpenDirectories(bool source, bool target) {
    if (SelectedRows().empty() || RefusedForRemoteRoot(m_commands.Operations)) {
        return;
    }
    const ScanResults& results = m_commands.Driver.Results;
    QStringList directories;
    // The items to select in each folder: the files of the rows that exist there.
    QHash<QString, QStringList> items;
    for (const TMyListItem* row : SelectedRows()) {
        for (const Side side : Sides(source, target)) {
            const QString directory = RowDirectory(results, *row, side);
            // Every requested side's folder is listed even when the row lacks that side, but only
            // file rows that exist there add an item to select.
            directories.append(directory);
            if (!row->IsDirectoryRow() && HasSide(*row, side)) {
                items[directory].append(RowFullPath(results, *row, side));
            }
        }
    }
    const QStringList sorted = SortedDirectories(directories);
    // Confirmation is asked only when there are more than two folders, so two folders open at
    // once.
    if (sorted.size() > 2 &&
        !AskYesNo(QStringLiteral("OK to open ") + QString::number(sorted.size()) +
                  QStringLiteral(" directories?"))) {
        return;
    }
    for (const QString& directory : sorted) {
        // Without a folder shower, or when it returns false, the folder opens through its file URL
        // instead.
        if (!m_folderShower || !m_folderShower(directory, items.value(directory))) {
            QDesktopServices::openUrl(FileUrl(directory));
        }
    }
}

void TMainForm::ExternalCompareSelected() {
    std::vector<const TMyListItem*> pairs = SelectedRows();
    // Only rows with both a source and a target item can be compared, so one-sided rows drop out
    // before counting.
    std::erase_if(pairs,
                  [](const TMyListItem* row) { return !row->HasSource() || !row->HasTarget(); });
    const qsizetype count = qsizetype(pairs.size());
    if (count == 0 || RefusedForRemoteRoot(m_commands.Operations)) {
        return;
    }
    if (count > 1 && !AskYesNo(QStringLiteral("OK to compare ") + QString::number(count) +
                               QStringLiteral(" pairs of item(s)?"))) {
        return;
    }
    const ScanResults& results = m_commands.Driver.Results;
    for (const TMyListItem* row : pairs) {
        RunExternalCompare(RowFullPath(results, *row, Side::Source),
                           RowFullPath(results, *row, Side::Target));
    }
}

void TMainForm::RunExternalCompare(const QString& source, const QString& target) {
    if (m_settings.DiffProg.isEmpty()) {
        return;
    }
    ProgramCall call = SubstituteCompareTemplate(m_settings.DiffProg, source, target);
    if (m_settings.ShowDiff) {
        if (m_showExe == nullptr) {
            m_showExe = new TShowExe(this);
        }
        const std::optional<QString> confirmed = m_showExe->Confirm(JoinCommandLine(call));
        // With ShowDiff on, the joined command line is shown for confirmation. A cancel returns no
        // value and runs nothing; otherwise the confirmed text is split again into the call.
        if (!confirmed) {
            return;
        }
        call = SplitCommandLine(*confirmed);
    }
    RunProgram(call);
}

void TMainForm::RunProgram(const ProgramCall& call) {
    const QString reason = RunCommandLine(call);
    // An empty reason means the program started; otherwise the reason is shown with the program
    // name.
    if (!reason.isEmpty()) {
        m_interaction.ShowMessage(ErrorBox(
            QStringLiteral("Velmora error"),
            QStringLiteral("Cannot start the program \"%1\":\n%2").arg(call.program, reason)));
    }
}

void TMainForm::ConnectDetails() {
    // Gives the interaction layer a test that reports compare as available only while DiffProg is
    // set, and a runner that goes through RunExternalCompare.
    m_interaction.SetDetails([this] { return !m_settings.DiffProg.isEmpty(); },
                             [this](const QString& source, const QString& target) {
                                 RunExternalCompare(source, target);
                             });
}

}  // namespace velmora
