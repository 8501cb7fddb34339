#include "fileops/scancheck.h"

#include <optional>

#include "engine/pathlists.h"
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
    if ((scanned->Attr & kAttrDirectory) != 0) {
        return now.kind == ItemKind::Directory;
    }
    const ItemKind kind =
        (scanned->Attr & kAttrReparsePoint) != 0 ? ItemKind::Symlink : ItemKind::File;
    return now.kind == kind && now.size == scanned->Size &&
           now.mtime.nanoseconds == scanned->Nanoseconds &&
           DayCountFromFileTime(now.mtime, scanUtcOffset) == scanned->Time;
}

KeepEntryFn KeepUnseenEntries(const ScanResults& results, const ItemLocation& folder,
                              bool isTarget) {
    // Without a scan there is nothing to compare with: nothing counts as changed since.
    const std::optional<FileTime> started =
        results.PairCount > 0 ? std::optional(results.ScanStarted) : std::nullopt;
    return [visibility = results.Visibility, started, folderPath = folder.Full(), isTarget](
               const std::string& relativePath, const ItemStatus& status) {
        const QString relative = DecodeName(relativePath);
        const QString name = relative.mid(relative.lastIndexOf(u'/') + 1);
        switch (status.kind) {
            case ItemKind::Directory:
                if (started && status.birth && *status.birth >= *started) {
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
