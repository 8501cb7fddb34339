/*
 * Compares disk items with what the last scan recorded and decides which entries a folder removal
 * must leave alone. LeftOutFolders turns the unreadable prefixes into full paths on both sides.
 * ContentsUnlisted and the KeepUnseenEntries predicate test paths against those folders, the
 * visibility rules and the scan's start time.
 */
#include "fileops/scancheck.h"

#include <QSet>
#include <optional>

#include "engine/pathlists.h"
#include "engine/pathtext.h"
#include "engine/scanresults.h"
#include "platform/attributes.h"
#include "platform/copytemporary.h"
#include "platform/daycount.h"
#include "platform/namecodec.h"

namespace velmora {

bool StillAsScanned(const ItemStatus& now, const EntryData* scanned, int64_t scanUtcOffset) {
    if (scanned == nullptr) {
        return now.kind == ItemKind::Missing;
    }
    // Folders match on kind alone; size and times are not compared.
    if ((scanned->Attr & kAttrDirectory) != 0) {
        return now.kind == ItemKind::Directory;
    }
    // A scanned reparse point must still be a symlink, and anything else must still be a file.
    const ItemKind kind =
        (scanned->Attr & kAttrReparsePoint) != 0 ? ItemKind::Symlink : ItemKind::File;
    // The stored time is a day count under the scan's UTC offset, so the current time is converted
    // with that same offset; the nanoseconds are compared on their own.
    return now.kind == kind && now.size == scanned->Size &&
           now.mtime.nanoseconds == scanned->Nanoseconds &&
           DayCountFromFileTime(now.mtime, scanUtcOffset) == scanned->Time;
}

namespace {

// The full paths, on both sides, of the folders whose contents were left out.
QSet<QString> LeftOutFolders(const ScanResults& results) {
    QSet<QString> folders;
    for (QString prefix : results.UnreadablePrefixes) {
        prefix.chop(prefix.endsWith(u'/') ? 1 : 0);
        int pair = 1;
        // With two or more pairs a prefix begins with its pair's number: "2/docs/" gives pair 2
        // and "docs"; "3" alone, having no slash, gives pair 3 and an empty path, the root itself.
        if (results.PairCount >= 2) {
            const qsizetype slash = prefix.indexOf(u'/');
            pair = prefix.left(slash).toInt();
            prefix = slash < 0 ? QString() : prefix.mid(slash + 1);
        }
        for (const QStringList* roots : {&results.LastSourceList, &results.LastTargetList}) {
            // An unparsable number becomes 0 and, like one past a side's root count, adds nothing
            // for that side.
            if (pair >= 1 && pair <= roots->size()) {
                folders.insert(JoinPath(roots->at(pair - 1), prefix));
            }
        }
    }
    return folders;
}

}  // namespace

bool ContentsUnlisted(const ScanResults& results, const QString& fullPath,
                      const ItemStatus& status) {
    return (results.Visibility && results.Visibility->IsRoot(status.identity)) ||
           LeftOutFolders(results).contains(fullPath);
}

KeepEntryFn KeepUnseenEntries(const ScanResults& results, const ItemLocation& folder,
                              bool isTarget) {
    // Without a scan there is nothing to compare with: nothing counts as changed since.
    const std::optional<FileTime> started =
        results.PairCount > 0 ? std::optional(results.ScanStarted) : std::nullopt;
    return [visibility = results.Visibility, started, leftOut = LeftOutFolders(results),
            folderPath = folder.Full(),
            isTarget](const std::string& relativePath, const ItemStatus& status) {
        const QString relative = DecodeName(relativePath);
        const QString name = FileName(relative).toString();
        switch (status.kind) {
            case ItemKind::Directory:
                // A folder born at or after the scan began cannot be in its lists; without a birth
                // time this test is skipped.
                if (started && status.birth && *status.birth >= *started) {
                    return true;
                }
                if ((visibility && visibility->IsRoot(status.identity)) ||
                    leftOut.contains(JoinPath(folderPath, relative))) {
                    return true;
                }
                return visibility &&
                       !visibility->WalksFolder(name, JoinPath(folderPath, relative), isTarget);
            case ItemKind::File:
            case ItemKind::Symlink:
                // What a killed copy left behind goes with its folder.
                if (IsCopyTemporaryName(relativePath.substr(relativePath.rfind('/') + 1))) {
                    return false;
                }
                if (started && (status.mtime >= *started || status.ctime >= *started)) {
                    return true;
                }
                return visibility && !visibility->SeesFile(name);
            default:
                // FIFOs, sockets and devices are never listed.
                return true;
        }
    };
}

}  // namespace velmora
