/*
 * Holds the commands that work on the selected result rows: counting and selecting them, the
 * status texts, turning selected rows into ">" rows, and adding what selected rows point at to the
 * job's exclusions. Each one walks ScanResults.RowList. ChangeInSelected also moves rows between
 * the counters, so that StatusSummary matches the symbols it leaves. The Exclude functions edit
 * only the CompareJob's Source, Target or Filter text; the rows stay as they are.
 */
#include "engine/selection.h"

#include "engine/pathlists.h"
#include "engine/pathtext.h"
#include "engine/rowpaths.h"
#include "engine/unicodestringi.h"
#include "engine/wildcard.h"

namespace velmora {

namespace {

// Linear search per call, so adding n entries costs O(n²) comparisons. Equality is decided by
// UnicodeStringI::Equal, not by QString's operator==.
void AppendUnlessPresent(QStringList& list, const QString& entry) {
    for (const QString& existing : list) {
        if (UnicodeStringI::Instance().Equal(existing, entry)) {
            return;
        }
    }
    list.append(entry);
}

// The noun follows the count: (1, "equal") gives "1 equal file", (3, "newer source") gives "3
// newer source files".
QString CountText(int count, const char* word) {
    return QStringLiteral("%1 %2 %3")
        .arg(count)
        .arg(QLatin1String(word), count == 1 ? u"file" : u"files");
}

// Empty parts are dropped, so "*.txt;;*.bak" gives two masks, and a rebuilt filter loses the stray
// semicolon.
QStringList SplitMasks(QStringView part) {
    QStringList masks;
    for (const QStringView mask : part.split(u';', Qt::SkipEmptyParts)) {
        masks.append(mask.toString());
    }
    return masks;
}

// Adds one mask per selected file row to the filter's exclude part.
template <typename MaskOf>
void ExcludeMasks(CompareJob& job, const ScanResults& results, MaskOf maskOf) {
    // The filter is split at its first kListDelimiter: the masks before it are the include part
    // and those after it are the exclude part. Without a delimiter, the whole text is the include
    // part.
    const qsizetype cut = job.Filter.indexOf(kListDelimiter);
    const QStringList include =
        SplitMasks(cut < 0 ? QStringView(job.Filter) : QStringView(job.Filter).left(cut));
    QStringList exclude =
        cut < 0 ? QStringList() : SplitMasks(QStringView(job.Filter).mid(cut + 1));
    for (const TMyListItem& row : results.RowList) {
        // Directory rows give no mask. An empty mask from maskOf means the row is skipped.
        if (row.Selected && !row.IsDirectoryRow()) {
            const QString mask = maskOf(row.Caption().toString());
            if (!mask.isEmpty()) {
                AppendUnlessPresent(exclude, mask);
            }
        }
    }
    // An include part with no masks is replaced by the default filter text, so the rebuilt filter
    // always has an include part.
    QString filter = include.isEmpty() ? FilterPatterns::DefaultText() : include.join(u';');
    if (!exclude.isEmpty()) {
        filter += kListDelimiter + exclude.join(u';');
    }
    job.Filter = filter;
}

}  // namespace

QString SelectionText(int selectedCount) {
    if (selectedCount == 0) {
        return {};
    }
    return selectedCount == 1 ? QStringLiteral("1 item selected")
                              : QStringLiteral("%1 items selected").arg(selectedCount);
}

int SelectedCount(const ScanResults& results) {
    int count = 0;
    for (const TMyListItem& row : results.RowList) {
        count += row.Selected ? 1 : 0;
    }
    return count;
}

// With 3 newer source, 1 newer target, 0 equal and 2 unreadable folders, the result is "3 newer
// source files, 1 newer target file; 2 folders could not be read and were skipped".
QString StatusSummary(const ScanResults& results) {
    QStringList parts;
    if (results.NewerSourceCount != 0) {
        parts.append(CountText(results.NewerSourceCount, "newer source"));
    }
    if (results.NewerTargetCount != 0) {
        parts.append(CountText(results.NewerTargetCount, "newer target"));
    }
    if (results.EqualCount != 0) {
        parts.append(CountText(results.EqualCount, "equal"));
    }
    QString text = parts.isEmpty() ? QStringLiteral("No differences found") : parts.join(u", ");
    const qsizetype unreadable = results.UnreadableFolders.size();
    if (unreadable == 1) {
        text += QStringLiteral("; 1 folder could not be read and was skipped");
    } else if (unreadable > 1) {
        text += QStringLiteral("; %1 folders could not be read and were skipped").arg(unreadable);
    }
    return text;
}

void SelectAll(ScanResults& results) {
    for (TMyListItem& row : results.RowList) {
        row.Selected = true;
    }
}

void SelectDifferent(ScanResults& results, const ComparisonOptions& options) {
    for (TMyListItem& row : results.RowList) {
        if (row.Symbol == ResultSymbol::TargetNewer || row.Symbol == ResultSymbol::SourceNewer ||
            (row.Symbol == ResultSymbol::SizesDiffer && options.DifSizeNew) ||
            (row.Symbol == ResultSymbol::AttributesDiffer && options.DifAttrNew)) {
            row.Selected = true;
        }
    }
}

// With nothing selected, false is returned without asking. After a Yes, true is returned even when
// no selected row carries `symbol`.
bool ChangeInSelected(ScanResults& results, ResultSymbol symbol, Interaction& interaction) {
    if (SelectedCount(results) == 0) {
        return false;
    }
    Message question;
    question.caption = QStringLiteral("Velmora");
    question.text =
        QStringLiteral("OK to change in selected items %1 to >").arg(SymbolGlyph(symbol));
    question.icon = MessageIcon::Question;
    question.buttons = ButtonYes | ButtonNo;
    if (interaction.ShowMessage(question) != ButtonYes) {
        return false;
    }
    for (TMyListItem& row : results.RowList) {
        // Rows without a source are left unchanged and are not counted.
        if (!row.Selected || row.Symbol != symbol || !row.HasSource()) {
            continue;
        }
        // Each changed row adds one to NewerSourceCount. "<" rows leave NewerTargetCount, and "?",
        // "-" and hour-shifted rows leave EqualCount. Any other symbol only adds to
        // NewerSourceCount.
        row.Symbol = ResultSymbol::SourceNewer;
        ++results.NewerSourceCount;
        if (symbol == ResultSymbol::TargetNewer) {
            --results.NewerTargetCount;
        } else if (symbol == ResultSymbol::SizesDiffer ||
                   symbol == ResultSymbol::AttributesDiffer ||
                   symbol == ResultSymbol::HourShifted) {
            --results.EqualCount;
        }
    }
    return true;
}

void ExcludeDirectories(CompareJob& job, const ScanResults& results) {
    // The job's Source and Target texts are parsed into root and excluded lists, extended, and
    // then joined again. Roots and existing exclusions therefore survive.
    ParsedJob parsed = ParseJob(job);
    for (const TMyListItem& row : results.RowList) {
        if (!row.Selected) {
            continue;
        }
        for (const Side side : {Side::Source, Side::Target}) {
            if (side == Side::Source ? !row.HasSource() : !row.HasTarget()) {
                continue;
            }
            const QString path = RowFullPath(results, row, side);
            // A file row excludes its parent folder. A directory row excludes its own path, on
            // each side where the row exists.
            const QString folder = row.IsDirectoryRow() ? path : ParentFolder(path);
            AppendUnlessPresent(
                side == Side::Source ? parsed.ExcludedSourceList : parsed.ExcludedTargetList,
                folder);
        }
    }
    job.Source = JoinJobText(parsed.SourceList, parsed.ExcludedSourceList);
    job.Target = JoinJobText(parsed.TargetList, parsed.ExcludedTargetList);
}

void ExcludeFileTypes(CompareJob& job, const ScanResults& results) {
    ExcludeMasks(job, results, [](const QString& name) {
        // A name without an extension would give "*", which would exclude every file.
        const QStringView extension = Extension(name);
        return extension.isEmpty() ? QString() : u'*' + extension.toString();
    });
}

void ExcludeNames(CompareJob& job, const ScanResults& results) {
    ExcludeMasks(job, results, [](const QString& name) { return name; });
}

}  // namespace velmora
