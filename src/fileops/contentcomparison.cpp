/*
 * Compares the items of the selected rows, or of all rows, one pair at a time and reports each
 * difference to the user. The user may continue, cancel, ignore that kind for the rest of the run,
 * update the target, or update it for every later difference too. Existence is checked first. For
 * folders only attributes are checked; for other items time, size and attributes come before their
 * bytes or link texts. The m_check flags are set again at the start of each run, and an ignore
 * clears the one for its kind.
 */
#include "fileops/contentcomparison.h"

#include <fcntl.h>

#include <algorithm>
#include <cstring>

#include "engine/cellformat.h"
#include "engine/rowpaths.h"
#include "platform/attributes.h"
#include "platform/daycount.h"
#include "platform/fileio.h"
#include "platform/fileitems.h"
#include "platform/namecodec.h"
#include "settings/programsettings.h"

namespace velmora {

namespace {

// Names of attribute bits 0 to 14, indexed by bit number.
constexpr const char* kLowBitNames[] = {"Read-only", "Hidden",      "System",        "Volume",
                                        "Directory", "Archive",     "Device",        "Normal",
                                        "Temporary", "Sparse",      "Reparse-point", "Compressed",
                                        "Offline",   "Not indexed", "Encrypted"};
// Names of attribute bits 16 to 27, indexed by bit minus 16.
constexpr const char* kModeBitNames[] = {"Others-execute", "Others-write", "Others-read",
                                         "Group-execute",  "Group-write",  "Group-read",
                                         "Owner-execute",  "Owner-write",  "Owner-read",
                                         "Sticky",         "Set-group-ID", "Set-user-ID"};

// Where two link texts first differ; a text that is the start of the other differs where it
// ends. kNoDifference when they are the same.
// A link's whole target text; what could be read of it when reading failed.
std::string LinkText(ItemReader& reader) {
    std::string text;
    ReadWhole(reader, text);
    return text;
}

int64_t FirstDifferenceOfTexts(const std::string& a, const std::string& b) {
    // Example: "a/bc" against "a/b" gives offset 3, where the shorter text ends. The same holds
    // with the texts the other way round, because the sizes still differ.
    const auto [at, unused] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    const int64_t offset = at - a.begin();
    return a.size() == b.size() && offset == static_cast<int64_t>(a.size()) ? kNoDifference
                                                                            : offset;
}

}  // namespace

QString AttributeNames(uint32_t bits) {
    QString names;
    // Each set bit adds its name and a blank, lowest bit first. Bit 15 and bits 28 to 31 have no
    // name and show as "Bit#n". Example: 0x21 gives "Read-only Archive ".
    for (int bit = 0; bit < 32; ++bit) {
        if ((bits & (1u << bit)) == 0) {
            continue;
        }
        if (bit < 15) {
            names += QLatin1String(kLowBitNames[bit]);
        } else if (bit >= 16 && bit <= 27) {
            names += QLatin1String(kModeBitNames[bit - 16]);
        } else {
            names += QStringLiteral("Bit#%1").arg(bit);
        }
        names += u' ';
    }
    return names;
}

ContentComparison::ContentComparison(FileOperationContext& context, FilePrimitives& primitives)
    : m_context(context), m_primitives(primitives) {}

void ContentComparison::CompareSelClick() {
    // Does nothing while a scan runs.
    if (!m_context.Driver.Scanning) {
        RunCompare(false);
    }
}

void ContentComparison::CompareAllClick() {
    if (!m_context.Driver.Scanning) {
        RunCompare(true);
    }
}

void ContentComparison::RunCompare(bool allRows) {
    ScanDriver& driver = m_context.Driver;
    // Without pairs the command first has the driver run CompareClick on the job. If there are
    // still no pairs afterwards, there is nothing to compare.
    if (driver.Results.PairCount == 0) {
        driver.CompareClick(m_context.Job);
        if (driver.Results.PairCount == 0) {
            return;
        }
    }
    // Every kind is checked again and Update all is off, whatever the previous run's answers
    // switched off.
    m_checkTime = m_checkSize = m_checkAttributes = m_checkContents = true;
    m_reportMissingSource = m_reportMissingTarget = true;
    m_updateAllMode = false;
    driver.CancelRequested = false;
    m_primitives.BeginCommand();
    // The primitives and the progress window stop on the same flag that a Cancel answer sets and
    // that the row loop checks.
    m_primitives.CancelWith(driver.CancelRequested);

    OperationProgress& progress = m_context.Progress;
    progress.SetCancelTarget(&driver.CancelRequested);
    // A starting scale only; CompareBlocks sets the bar again for each file.
    progress.BarMax = 10;
    progress.BarPosition = 0;
    ProgressDialogState state;
    state.window = ProgressWindow::Compare;
    state.caption = QStringLiteral("Comparing files");
    state.visible = !m_context.Hidden;
    state.animation = ProgressAnimation::FindFile;
    // Drops are refused while the progress window is open and accepted again after it closes.
    m_context.User.AcceptDrops(false);
    m_context.User.ShowProgressWindow(state, progress);

    const ScanResults& results = driver.Results;
    for (const TMyListItem& row : results.RowList) {
        if (driver.CancelRequested) {
            break;
        }
        if (!allRows && !row.Selected) {
            continue;
        }
        const ItemLocation source = RowLocation(results, row, Side::Source);
        const ItemLocation target = RowLocation(results, row, Side::Target);
        progress.SetFrom(source.Full());
        progress.SetTo(target.Full());
        // m_row tells UpdateTarget which row an Update answer refers to. It is cleared after the
        // loop, so a later call does nothing.
        m_row = &row;
        const bool goOn = ComparePair(source, target);
        // Nothing more of a machine whose connection was lost can be compared.
        if (!goOn || m_primitives.NoteLostConnections()) {
            break;
        }
    }
    m_row = nullptr;
    m_primitives.EndCommand();
    m_context.User.CloseProgressWindow();
    m_context.User.AcceptDrops(true);
}

// Always returns true. A Cancel answer takes effect through the driver's cancel flag, which the
// callers and the row loop check. In Update all mode no dialog is shown, and each later difference
// goes straight to UpdateTarget.
bool ContentComparison::Report(const QString& source, const QString& target,
                               const Difference& difference, const QString& sourceInfo,
                               const QString& targetInfo, bool* kindFlag, bool updateAllowed,
                               bool detailsAllowed) {
    if (m_updateAllMode) {
        UpdateTarget(difference.kind);
        return true;
    }
    DifferenceReport report;
    report.text = DifferenceText(difference);
    report.source = source;
    report.target = target;
    report.sourceInfo = sourceInfo;
    report.targetInfo = targetInfo;
    report.updateAllowed = updateAllowed;
    // Details is offered only when an external compare program is set.
    report.detailsAllowed = detailsAllowed && !m_context.Settings.DiffProg.isEmpty();
    // Ignore all needs a flag to clear, so reports passed null, about items that could not be
    // opened, cannot be ignored.
    report.ignoreAllowed = kindFlag != nullptr;
    switch (m_context.User.AskDifference(report)) {
        case DifferenceChoice::Continue:
            break;
        case DifferenceChoice::Cancel:
            m_context.Driver.CancelRequested = true;
            break;
        case DifferenceChoice::IgnoreAll:
            // Clearing the caller's m_check flag skips this kind of difference for the rest of the
            // run.
            if (kindFlag != nullptr) {
                *kindFlag = false;
            }
            break;
        case DifferenceChoice::UpdateAll:
            // Update all also updates this item, when allowed, and answers every later report
            // without asking.
            m_updateAllMode = true;
            [[fallthrough]];
        case DifferenceChoice::Update:
            if (updateAllowed) {
                UpdateTarget(difference.kind);
            }
            break;
    }
    return true;
}

void ContentComparison::UpdateTarget(DifferenceKind kind) {
    if (m_row == nullptr) {
        return;
    }
    const ScanResults& results = m_context.Results();
    const ItemLocation source = RowLocation(results, *m_row, Side::Source);
    const ItemLocation target = RowLocation(results, *m_row, Side::Target);
    // An attribute difference copies only the attributes. Every other kind copies the whole item
    // over the target.
    if (kind == DifferenceKind::Attributes) {
        m_primitives.CopyAttributes(source, target);
        return;
    }
    m_primitives.CopyItem(source, target, m_row->IsDirectoryRow(), RowScanned(*m_row, Side::Source),
                          RowScanned(*m_row, Side::Target));
}

// Opens the parent folder and stats the name in it. When the folder cannot be opened, the folder's
// error is carried in the item instead.
ContentComparison::PairItem ContentComparison::Look(const ItemLocation& location) {
    PairItem item;
    item.name = EncodeName(location.Name());
    item.parent = m_primitives.OpenFolder(location.Folder(), false);
    if (!item.parent.IsOpen()) {
        item.error = item.parent.error;
        return item;
    }
    item.status = item.parent.folder->Stat(item.name, &item.error);
    return item;
}

// Without an open parent, a failed opening carrying the parent's error takes the place of a
// reader.
ReaderOpening ContentComparison::Open(PairItem& item) {
    if (!item.parent.IsOpen()) {
        ReaderOpening failed;
        failed.error = item.error;
        return failed;
    }
    return item.parent.folder->OpenReader(item.name);
}

bool ContentComparison::ComparePair(const ItemLocation& sourceItem,
                                    const ItemLocation& targetItem) {
    std::atomic<bool>& cancel = m_context.Driver.CancelRequested;
    const QString source = sourceItem.Full();
    const QString target = targetItem.Full();
    PairItem from = Look(sourceItem);
    PairItem to = Look(targetItem);
    const ItemStatus& s = from.status;
    const ItemStatus& t = to.status;
    // Only a missing item is missing: one that cannot be looked at was not opened.
    for (const auto& [item, side] : {std::pair{&from, Side::Source}, {&to, Side::Target}}) {
        // ENOENT and ENOTDIR mean the item, or a folder on its path, is not there. Any other error
        // is reported as an item that could not be opened.
        if (item->status.kind == ItemKind::Missing && item->error != ENOENT &&
            item->error != ENOTDIR) {
            ReaderOpening failed;
            failed.error = item->error;
            return ReportNotOpened(source, target, side, failed);
        }
    }
    if (s.kind == ItemKind::Missing) {
        // Reported unless this kind is ignored; Update is not offered. Report always returns true,
        // so the row loop goes on unless Cancel set the flag.
        return !m_reportMissingSource || Report(source, target, {DifferenceKind::SourceMissing}, {},
                                                {}, &m_reportMissingSource, false, false);
    }
    if (t.kind == ItemKind::Missing) {
        return !m_reportMissingTarget || Report(source, target, {DifferenceKind::TargetMissing}, {},
                                                {}, &m_reportMissingTarget, false, false);
    }
    const auto differentAttributes = [&](uint32_t a, uint32_t b) {
        return Report(source, target, {DifferenceKind::Attributes}, AttributeNames(a & ~b),
                      AttributeNames(b & ~a), &m_checkAttributes, true, false);
    };
    // When either side is a folder, only attributes are compared, and nothing is opened.
    if (s.kind == ItemKind::Directory || t.kind == ItemKind::Directory) {
        if (!m_checkAttributes || s.attributes == t.attributes) {
            return true;
        }
        return differentAttributes(s.attributes, t.attributes);
    }
    // The items must open before anything else about them is judged. They stay open for the
    // byte comparison unless a difference is reported first: its answer may update the target.
    ReaderOpening fromReader = Open(from);
    ReaderOpening toReader = Open(to);
    // An unreadable side ends this pair with its report, and the report's result is passed on.
    if (const std::optional<bool> reported =
            ReportUnreadable(source, target, fromReader, toReader)) {
        return *reported;
    }
    bool reportedAny = false;
    // Each report closes both readers first, so that an Update can replace the target, and notes
    // that they must be opened again before the bytes are compared. It returns false once cancel
    // was requested.
    const auto report = [&](DifferenceKind kind, const QString& sourceInfo,
                            const QString& targetInfo, bool* kindFlag, bool updateAllowed) {
        fromReader = {};
        toReader = {};
        reportedAny = true;
        Report(source, target, {kind}, sourceInfo, targetInfo, kindFlag, updateAllowed, false);
        return !cancel;
    };
    // One offset serves both conversions and their display.
    const int64_t offset = CurrentUtcOffsetSeconds();
    const double sourceTime = DayCountFromFileTime(s.mtime, offset);
    const double targetTime = DayCountFromFileTime(t.mtime, offset);
    // Any inequality is reported; the tolerance only decides whether Update is offered. It is
    // withheld when the source is older than the target beyond the tolerance.
    if (m_checkTime && sourceTime != targetTime) {
        const ComparisonOptions& options = m_context.Settings.Comparison;
        const TimeRules rules(m_context.Results().EffectiveTolerance, options);
        if (!report(DifferenceKind::TimeStamps, FormatTime(sourceTime, offset, options),
                    FormatTime(targetTime, offset, options), &m_checkTime,
                    !rules.IsOlder(sourceTime, targetTime))) {
            return false;
        }
    }
    // Sizes are shown in bytes, and Update is offered.
    if (m_checkSize && s.size != t.size &&
        !report(DifferenceKind::Sizes, QStringLiteral("%1 bytes").arg(s.size),
                QStringLiteral("%1 bytes").arg(t.size), &m_checkSize, true)) {
        return false;
    }
    if (m_checkAttributes) {
        // An update after a report may have changed them.
        const uint32_t sourceBits = reportedAny ? Look(sourceItem).status.attributes : s.attributes;
        const uint32_t targetBits = reportedAny ? Look(targetItem).status.attributes : t.attributes;
        if (sourceBits != targetBits &&
            !report(DifferenceKind::Attributes, AttributeNames(sourceBits & ~targetBits),
                    AttributeNames(targetBits & ~sourceBits), &m_checkAttributes, true)) {
            return false;
        }
    }
    if (!m_checkContents) {
        return true;
    }
    // The reports closed the readers, so both items are opened again, possibly as an update left
    // them.
    if (reportedAny) {
        fromReader = Open(from);
        toReader = Open(to);
    }
    // The source's size from the stat taken above bounds how far the bytes are read.
    return CompareBlocks(source, target, fromReader, toReader, s.size);
}

// Only a target that cannot be opened offers Update, a copy over it. Neither report can be ignored
// for the rest of the run, since no flag is passed.
bool ContentComparison::ReportNotOpened(const QString& source, const QString& target, Side side,
                                        const ReaderOpening& item) {
    const QString reason = item.Reason();
    if (side == Side::Source) {
        return Report(source, target, {DifferenceKind::SourceNotOpened}, reason, {}, nullptr, false,
                      false);
    }
    return Report(source, target, {DifferenceKind::TargetNotOpened}, {}, reason, nullptr, true,
                  false);
}

bool ContentComparison::ReportContentDifference(const QString& source, const QString& target,
                                                int64_t offset, bool detailsAllowed) {
    // The offset travels in the Difference, so the report can show where the contents part.
    return Report(source, target, {DifferenceKind::Contents, offset}, {}, {}, &m_checkContents,
                  true, detailsAllowed);
}

// nullopt when both sides can be read. Otherwise the source is checked first, and only one report
// is made.
std::optional<bool> ContentComparison::ReportUnreadable(const QString& source,
                                                        const QString& target,
                                                        const ReaderOpening& from,
                                                        const ReaderOpening& to) {
    if (!from.IsReadable()) {
        return ReportNotOpened(source, target, Side::Source, from);
    }
    if (!to.IsReadable()) {
        return ReportNotOpened(source, target, Side::Target, to);
    }
    return std::nullopt;
}

bool ContentComparison::CompareBlocks(const QString& source, const QString& target,
                                      const ReaderOpening& from, const ReaderOpening& to,
                                      int64_t size) {
    // Checked again because ComparePair may have opened the readers anew after a report.
    if (const std::optional<bool> reported = ReportUnreadable(source, target, from, to)) {
        return *reported;
    }
    OperationProgress& progress = m_context.Progress;
    // The bar stays empty for links and for unlike kinds; file contents set it from the size
    // below.
    progress.BarMax = 0;
    progress.BarPosition = 0;
    // A link's content is its target text, never what it points to. The external compare
    // program would follow the links, so Details is not offered for them.
    if (from.kind != to.kind) {
        // A link and a file hold different kinds of content: different from the start.
        return ReportContentDifference(source, target, 0, false);
    }
    if (from.kind == ReadableKind::Symlink) {
        // The whole texts count: a link to "a/bc" is not one to "a/b", whatever the size check.
        const int64_t at = FirstDifferenceOfTexts(LinkText(*from.reader), LinkText(*to.reader));
        // Update is offered for a link difference, but Details is not.
        return at == kNoDifference || ReportContentDifference(source, target, at, false);
    }
    // Both buffers are made on the first file comparison and kept for later pairs and runs. They
    // are left uninitialised, because reads fill them.
    if (!m_sourceBlock) {
        m_sourceBlock = std::make_unique_for_overwrite<char[]>(CompareBlockSize);
        m_targetBlock = std::make_unique_for_overwrite<char[]>(CompareBlockSize);
    }
    // Rounds up: size 10 with a block size of 4 gives BarMax 3.
    progress.BarMax = (size + CompareBlockSize - 1) / CompareBlockSize;
    // A cancel that arrived before reading starts counts as a stop without reading anything.
    std::atomic<bool>& cancel = m_context.Driver.CancelRequested;
    // The target is read only as far as the source goes: a longer target that starts with the
    // source's bytes counts as equal when sizes are not compared.
    const int64_t differenceAt =
        cancel ? kComparisonStopped
               : FirstDifference(*from.reader, *to.reader, size, m_sourceBlock.get(),
                                 m_targetBlock.get(), CompareBlockSize, [&] {
                                     // The bar advances on each call but never past BarMax. The
                                     // callback returns false once cancel is requested.
                                     if (progress.BarPosition < progress.BarMax) {
                                         ++progress.BarPosition;
                                     }
                                     return !cancel.load();
                                 });
    if (differenceAt == kNoDifference) {
        return true;
    }
    if (differenceAt == kComparisonStopped) {
        // Cancel while the blocks were read ends the whole command.
        return false;
    }
    // A byte difference in files is the only report that may offer Details.
    return ReportContentDifference(source, target, differenceAt, true);
}

}  // namespace velmora
