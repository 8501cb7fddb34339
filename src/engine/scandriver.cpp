#include "engine/scandriver.h"

#include <algorithm>
#include <thread>

#include "engine/pathchecks.h"
#include "engine/pathlists.h"
#include "engine/rows.h"
#include "engine/scanner.h"
#include "engine/selection.h"
#include "engine/swap.h"
#include "engine/timerules.h"
#include "engine/wildcard.h"
#include "platform/daycount.h"
#include "platform/dirlisting.h"
#include "platform/fileitems.h"
#include "platform/memoryrelease.h"
#include "platform/namecodec.h"
#include "platform/remote/remotefolder.h"
#include "platform/remote/sideroot.h"

namespace velmora {

namespace {

constexpr int kUnreadableListed = 10;

QString TargetCountText(qsizetype sources, qsizetype targets) {
    if (targets > sources) {
        return sources == 1 ? QStringLiteral("just one target directory")
                            : QStringLiteral("just %1 target directories").arg(sources);
    }
    return sources == 1 ? QStringLiteral("a target directory")
                        : QStringLiteral("%1 target directories").arg(sources);
}

bool IsOpticalDiscFileSystem(const QString& name) {
    return name.compare(u"iso9660", Qt::CaseInsensitive) == 0 ||
           name.compare(u"udf", Qt::CaseInsensitive) == 0;
}

}  // namespace

ScanDriver::ScanDriver(Interaction& interaction) : m_interaction(interaction) {}

bool ScanDriver::CheckRoot(const QString& root, bool isTarget, const ComparisonOptions& options) {
    const QString notFound = isTarget ? QStringLiteral("Target folder not found")
                                      : QStringLiteral("Source folder not found");
    // No file name holds a zero character: the system would read the path only up to it.
    if (root.contains(QChar(u'\0'))) {
        m_interaction.ShowMessage(ErrorBox(
            notFound, QString(root).replace(QChar(u'\0'), QStringLiteral("\\0")) +
                          QStringLiteral("\nA folder name cannot hold a zero character.")));
        return false;
    }
    const remote::SideRoot side = remote::ParseSideRoot(root);
    if (side.isRemote) {
        return CheckRemoteRoot(root, side, notFound, options);
    }
    if (options.DriveReady && FileSystemName(root).isEmpty()) {
        m_interaction.ShowMessage(ErrorBox(QStringLiteral("Drive not ready"), root));
        return false;
    }
    if (options.DirReady && !IsExistingDirectory(EncodeName(root))) {
        return AskContinueWithout(root, notFound);
    }
    return true;
}

bool ScanDriver::AskContinueWithout(const QString& root, const QString& caption) {
    Message box;
    box.caption = caption;
    box.text = root + QStringLiteral("\n\nContinue?");
    box.icon = MessageIcon::Warning;
    box.buttons = ButtonYes | ButtonNo;
    return m_interaction.ShowMessage(box) == ButtonYes;
}

// "Drive ready" has no meaning for another machine; "Dir exists" asks its agent, and a machine
// that cannot be reached refuses the scan, since none of its side could be read.
bool ScanDriver::CheckRemoteRoot(const QString& root, const remote::SideRoot& side,
                                 const QString& notFound, const ComparisonOptions& options) {
    if (!side.error.isEmpty()) {
        m_interaction.ShowMessage(ErrorBox(notFound, side.error));
        return false;
    }
    // The agent is asked even without "Dir exists": it tells whether its machine is this one.
    const remote::RemoteFolderCheck check =
        remote::CheckRemoteFolder(side, {options.RemoteShell, options.RemoteAgent});
    if (!check.localPath.empty()) {
        m_remoteRootsHere[root] = check.localPath;
    }
    if (!options.DirReady) {
        return true;
    }
    switch (check.state) {
        case remote::RemoteFolderState::Folder:
            return true;
        case remote::RemoteFolderState::Missing:
            return AskContinueWithout(root, notFound);
        case remote::RemoteFolderState::Unreachable:
            break;
    }
    m_interaction.ShowMessage(ErrorBox(notFound, check.message + u'\n' + root));
    return false;
}

bool ScanDriver::CheckExcluded(QStringList& list, const QString& message,
                               const ComparisonOptions& options) {
    for (qsizetype i = 0; i < list.size();) {
        if (ExcludedEntryPresent(list[i], options.DirReady)) {
            ++i;
            continue;
        }
        const ExcludedNotFoundAnswer answer = m_interaction.AskExcludedNotFound(message + list[i]);
        if (!answer.yes) {
            return false;
        }
        if (answer.remove) {
            // The next entry moves into this place and is checked next.
            list.removeAt(i);
        } else {
            ++i;
        }
    }
    return true;
}

namespace {

using RootsHere = std::map<QString, std::string>;

// The path of a root on this machine: a local root's own, or that of a root "of another
// machine" that is this one; empty for a root of another machine.
std::string PathHere(const QString& root, const RootsHere& remoteRootsHere) {
    if (!IsRemoteRoot(root)) {
        return EncodeName(root);
    }
    const auto here = remoteRootsHere.find(root);
    return here == remoteRootsHere.end() ? std::string() : here->second;
}

// The identity of a folder of this machine; none for one of another machine, which is never
// looked up here.
std::optional<ItemIdentity> RootIdentity(const QString& root, const RootsHere& remoteRootsHere) {
    const std::string path = PathHere(root, remoteRootsHere);
    if (path.empty()) {
        return std::nullopt;
    }
    return FolderIdentity(path);
}

// The walk leaves a root that lies in another root's tree out of that tree by its identity,
// which a tree walked through an agent does not give. A root reached through ssh that is a
// folder of this very machine must therefore neither hold nor lie in another root of the job;
// the text of the refusal, or empty.
QString NestedWithARootHere(const ParsedJob& parsed, const RootsHere& remoteRootsHere) {
    if (remoteRootsHere.empty()) {
        return {};
    }
    // Identities, not path texts: a link or a bind mount can show one folder under two paths.
    const QStringList roots = parsed.SourceList + parsed.TargetList;
    std::vector<std::optional<ItemIdentity>> identities;
    std::vector<std::vector<ItemIdentity>> enclosing;
    for (const QString& root : roots) {
        const std::string path = PathHere(root, remoteRootsHere);
        identities.push_back(path.empty() ? std::nullopt : FolderIdentity(path));
        enclosing.push_back(path.empty() ? std::vector<ItemIdentity>() : EnclosingFolders(path));
    }
    for (qsizetype a = 0; a < roots.size(); ++a) {
        for (qsizetype b = 0; b < roots.size(); ++b) {
            const std::optional<ItemIdentity>& outer = identities[static_cast<size_t>(b)];
            const std::vector<ItemIdentity>& above = enclosing[static_cast<size_t>(a)];
            const bool viaAgent =
                remoteRootsHere.contains(roots[a]) || remoteRootsHere.contains(roots[b]);
            if (viaAgent && outer && outer != identities[static_cast<size_t>(a)] &&
                std::find(above.begin(), above.end(), *outer) != above.end()) {
                return QStringLiteral(
                           "%1\nlies inside\n%2\nand one of them is a folder of this machine "
                           "reached through ssh.\nPlease, select other directories\nand use Scan "
                           "again")
                    .arg(roots[a], roots[b]);
            }
        }
    }
    return {};
}

// The text of the refusal when one pair's target is the very folder that another pair reads
// from; empty when there is none. Deleting or replacing in the one (a mirror deletes before it
// copies) would take from the other what it is about to copy.
QString TargetThatIsAnotherSource(const ParsedJob& parsed, const RootsHere& remoteRootsHere) {
    std::vector<std::optional<ItemIdentity>> sources;
    for (const QString& root : parsed.SourceList) {
        sources.push_back(RootIdentity(root, remoteRootsHere));
    }
    for (qsizetype t = 0; t < parsed.TargetList.size(); ++t) {
        const std::optional<ItemIdentity> target =
            RootIdentity(parsed.TargetList[t], remoteRootsHere);
        for (qsizetype s = 0; target && s < parsed.SourceList.size(); ++s) {
            if (s != t && sources[static_cast<size_t>(s)] == target) {
                return QStringLiteral(
                           "%1\nis the target of pair %2 and the source of pair %3.\n"
                           "Please, select another target directory\nand use Scan "
                           "again")
                    .arg(parsed.TargetList[t])
                    .arg(t + 1)
                    .arg(s + 1);
            }
        }
    }
    return {};
}

}  // namespace

bool ScanDriver::ValidateJob(ParsedJob& parsed, const ComparisonOptions& options) {
    m_remoteRootsHere.clear();
    const qsizetype sources = parsed.SourceList.size();
    const qsizetype targets = parsed.TargetList.size();
    if (sources == 0) {
        m_interaction.ShowMessage(ErrorBox(
            QStringLiteral("No source directory"),
            QStringLiteral("Please, select at least one source directory\nand use Scan again")));
        return false;
    }
    if (sources != targets) {
        m_interaction.ShowMessage(ErrorBox(QStringLiteral("Incorrect number of target directories"),
                                           QStringLiteral("Please, select ") +
                                               TargetCountText(sources, targets) +
                                               QStringLiteral("\nand use Scan again")));
        return false;
    }
    for (qsizetype i = 0; i < sources; ++i) {
        if (!CheckRoot(parsed.SourceList[i], false, options) ||
            !CheckRoot(parsed.TargetList[i], true, options)) {
            return false;
        }
    }
    if (const QString shared = TargetThatIsAnotherSource(parsed, m_remoteRootsHere);
        !shared.isEmpty()) {
        m_interaction.ShowMessage(
            ErrorBox(QStringLiteral("Target directory is a source directory"), shared));
        return false;
    }
    if (const QString nested = NestedWithARootHere(parsed, m_remoteRootsHere); !nested.isEmpty()) {
        m_interaction.ShowMessage(
            ErrorBox(QStringLiteral("Directory inside another directory"), nested));
        return false;
    }
    return CheckExcluded(parsed.ExcludedSourceList,
                         QStringLiteral("Excluded source folder not found:\r\n"), options) &&
           CheckExcluded(parsed.ExcludedTargetList,
                         QStringLiteral("Excluded target folder not found:\r\n"), options);
}

void ScanDriver::SetListHint(const QString& text) {
    Status.listHint = text;
    m_interaction.StatusChanged(Status);
}

void ScanDriver::CompareClick(CompareJob& job) {
    if (Scanning) {
        return;
    }
    LastScanCompleted = false;
    const QString rememberedHint = Status.mainHint;
    const ComparisonOptions options = Options;
    ParsedJob parsed = ParseJob(job);
    if (!ValidateJob(parsed, options)) {
        return;
    }
    job.Source = JoinJobText(parsed.SourceList, parsed.ExcludedSourceList);
    job.Target = JoinJobText(parsed.TargetList, parsed.ExcludedTargetList);
    if (job.Filter.isEmpty()) {
        job.Filter = FilterPatterns::DefaultText();
    }

    // The new walk fills maps of its own; the last result's maps stay until it has completed.
    auto sourceMap = std::make_shared<EntryMap>();
    auto targetMap = std::make_shared<EntryMap>();
    Scanning = true;
    CancelRequested = false;
    Progress.ProgressMax = 0;
    Progress.ProgressPosition = 0;
    Progress.EntriesFound = 0;
    Progress.FoldersRead = 0;
    Progress.SetCurDir({});
    Progress.SetCurFile({});
    ScanDialogState dialog;
    dialog.caption = QStringLiteral("Scanning");
    m_interaction.AcceptDrops(false);
    m_interaction.ShowScanDialog(dialog, Progress);

    Tolerance tolerance;
    bool sourceOnCdRom = false;
    const int64_t utcOffset = CurrentUtcOffsetSeconds();
    SetListHint(QStringLiteral("Scanning directories: please wait (or press ESC)"));

    const FileTime scanStarted = FileClockNow();
    auto visibility = std::make_shared<const EntryVisibility>(job, parsed);
    ScanContext context(*visibility, options.ListDirs, utcOffset, Progress, options.ScanThreads);
    context.Transport = {options.RemoteShell, options.RemoteAgent};
    Scanner scanner(context);
    const qsizetype pairs = parsed.SourceList.size();
    // Every side of every pair is walked at once; the tolerance and the disc check only look
    // at the roots.
    std::vector<SideToScan> sides;
    for (qsizetype i = 0; i < pairs; ++i) {
        const QString& sourceRoot = parsed.SourceList[i];
        const QString& targetRoot = parsed.TargetList[i];
        SetUpTolerance(tolerance, sourceRoot, targetRoot, options);
        if (options.ClearCD) {
            sourceOnCdRom = IsOpticalDiscFileSystem(FileSystemName(sourceRoot));
        }
        const int pairNumber = pairs == 1 ? 0 : static_cast<int>(i + 1);
        sides.push_back({sourceRoot, sourceMap.get(), pairNumber, false});
        sides.push_back({targetRoot, targetMap.get(), pairNumber, true});
    }
    const bool failed = !scanner.ScanSides(sides, m_interaction);

    Status.mainHint = rememberedHint;
    Status.listHint = rememberedHint;
    m_interaction.StatusChanged(Status);
    if (failed || CancelRequested) {
        m_interaction.CloseScanDialog();
        m_interaction.AcceptDrops(true);
        Scanning = false;
        return;
    }

    {
        // The two sides merge their walks' runs in parallel.
        std::jthread targetMerge([&targetMap] { targetMap->Finish(); });
        sourceMap->Finish();
    }
    // A folder that could not be read on one side is left out on both, so that nothing of the
    // other side looks one-sided (and a later mirror would not delete it).
    RemoveEntriesInside(*sourceMap, scanner.UnreadablePrefixes());
    RemoveEntriesInside(*targetMap, scanner.UnreadablePrefixes());
    RemoveFolders(*sourceMap, scanner.NestedRootPrefixes());
    RemoveFolders(*targetMap, scanner.NestedRootPrefixes());

    // From here the rows and the maps they point into change: the list lets go of them first.
    m_interaction.SuspendListRepaint(true);
    Results.RowList.clear();
    Results.SourceMap = std::move(sourceMap);
    Results.TargetMap = std::move(targetMap);
    Results.LastSourceList = parsed.SourceList;
    Results.LastTargetList = parsed.TargetList;
    Results.ExcludedSourceList = parsed.ExcludedSourceList;
    Results.ExcludedTargetList = parsed.ExcludedTargetList;
    Results.PairCount = static_cast<int>(pairs);
    Results.EffectiveTolerance = tolerance;
    Results.SourceOnCdRom = sourceOnCdRom;
    Results.ScanUtcOffset = utcOffset;
    Results.ScanStarted = scanStarted;
    Results.Visibility = std::move(visibility);
    Results.UnreadableFolders = scanner.UnreadablePaths();
    Results.UnreadablePrefixes = scanner.UnreadablePrefixes();
    DirSourceLabel = pairs == 1 ? parsed.SourceList.front() : QString();
    DirTargetLabel = pairs == 1 ? parsed.TargetList.front() : QString();
    ++CompletedScans;
    dialog.labelsVisible = false;
    dialog.animationVisible = false;
    BuildRows(job, options, dialog);
    Results.RefreshEnabled = true;
    LastScanCompleted = true;
    WarnUnreadable();
}

void ScanDriver::CompareAgain(const CompareJob& job) {
    if (Scanning || !Results.RefreshEnabled) {
        return;
    }
    Scanning = true;
    CancelRequested = false;
    ScanDialogState dialog;
    dialog.labelsVisible = false;
    dialog.animationVisible = false;
    m_interaction.AcceptDrops(false);
    m_interaction.ShowScanDialog(dialog, Progress);
    m_interaction.SuspendListRepaint(true);
    BuildRows(job, Options, dialog);
}

void ScanDriver::BuildRows(const CompareJob& job, const ComparisonOptions& options,
                           ScanDialogState& dialog) {
    Progress.ProgressMax =
        static_cast<int64_t>(Results.SourceMap->Size() + Results.TargetMap->Size());
    Progress.ProgressPosition = 0;
    dialog.progressVisible = true;

    const auto stage = [&](const QString& text) {
        dialog.caption = text;
        m_interaction.ShowScanDialog(dialog, Progress);
        SetListHint(text);
    };
    stage(QStringLiteral("Emptying main list: please wait"));
    Results.RowCount = 0;
    Results.EqualCount = 0;
    Results.NewerSourceCount = 0;
    Results.NewerTargetCount = 0;
    Results.RowList.clear();
    Results.RowList.shrink_to_fit();
    // The walk's buffers and the last rows are freed: their room goes back before the rows and
    // the sort's keys take new room, which would otherwise come on top of it.
    ReleaseFreedMemory();
    // Every key of either side gives at most one row: reserved once, the list never doubles
    // (with a copy) while a million rows are added. The room left over is never touched, and
    // the sort's copy below has the exact size.
    Results.RowList.reserve(Results.SourceMap->Size() + Results.TargetMap->Size());

    stage(QStringLiteral("Generating main list: please wait (or press ESC)"));
    GenerateRows(RowRules(job, options, Results.EffectiveTolerance));

    dialog.cancelEnabled = false;
    stage(QStringLiteral("Sorting main list: please wait"));
    SortRows(Results.RowList, SortOrder, Results.PairCount, SymbolOrder);
    m_interaction.SuspendListRepaint(false);

    Status.selectionText = SelectionText(Results.NewerSourceCount + Results.NewerTargetCount);
    PublishSummary();
    Scanning = false;
    m_interaction.CloseScanDialog();
    m_interaction.AcceptDrops(true);
}

void ScanDriver::GenerateRows(const RowRules& rules) {
    const EntryMap& source = *Results.SourceMap;
    const EntryMap& target = *Results.TargetMap;
    size_t s = 0;
    size_t t = 0;
    int64_t consumed = 0;
    while (!CancelRequested.load(std::memory_order_relaxed)) {
        const bool sourceLeft = s < source.Size();
        const bool targetLeft = t < target.Size();
        if (!sourceLeft && !targetLeft) {
            break;
        }
        const int order = !sourceLeft   ? 1
                          : !targetLeft ? -1
                                        : CompareEntryKeys(source[s], target[t]);
        if (order < 0) {
            BuildRow(Results, &source[s++], nullptr, rules);
            consumed += 1;
        } else if (order > 0) {
            BuildRow(Results, nullptr, &target[t++], rules);
            consumed += 1;
        } else {
            BuildRow(Results, &source[s++], &target[t++], rules);
            consumed += 2;
        }
        if ((consumed & 0x3FF) < 2) {
            Progress.ProgressPosition.store(consumed, std::memory_order_relaxed);
        }
    }
    Progress.ProgressPosition = consumed;
}

void ScanDriver::WarnUnreadable() {
    const QStringList& folders = Results.UnreadableFolders;
    if (folders.isEmpty()) {
        return;
    }
    QString text = QStringLiteral(
        "These folders could not be read. They and the items at the same place on the other side "
        "were left out of the comparison:\n");
    text += folders.mid(0, kUnreadableListed).join(u'\n');
    if (folders.size() > kUnreadableListed) {
        text += QStringLiteral("\n(and %1 more)").arg(folders.size() - kUnreadableListed);
    }
    Message box;
    box.caption = QStringLiteral("Velmora warning");
    box.text = text;
    box.icon = MessageIcon::Warning;
    box.buttons = ButtonOk;
    m_interaction.ShowMessage(box);
}

void ScanDriver::SwapSides() {
    if (Scanning) {
        return;
    }
    std::swap(DirSourceLabel, DirTargetLabel);
    m_interaction.SuspendListRepaint(true);
    SwapResults(Results);
    m_interaction.SuspendListRepaint(false);
    Status.selectionText = SelectionText(Results.NewerSourceCount + Results.NewerTargetCount);
    PublishSummary();
}

void ScanDriver::PublishSummary() {
    Status.mainHint = u'|' + StatusSummary(Results);
    Status.listHint = Status.mainHint;
    m_interaction.StatusChanged(Status);
}

}  // namespace velmora
