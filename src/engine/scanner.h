#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/comparejob.h"
#include "engine/entrymap.h"
#include "engine/entryvisibility.h"
#include "engine/interaction.h"
#include "engine/wildcard.h"
#include "platform/remote/remotehost.h"
#include "platform/sidefilesystem.h"

namespace velmora {

// What a walk reads: the job's filter and subdirectory box and the parsed lists, fixed when
// the scan starts, the ListDirs setting, and where to report and ask whether to stop.
struct ScanContext {
    ScanContext(const EntryVisibility& visibility, bool listDirs, int64_t utcOffset,
                ScanProgress& progress, int scanThreads = 0);

    const EntryVisibility& Visibility;
    bool ListDirs;
    // Threads that read folders of one device at the same time; 0 lets the scanner choose.
    int ScanThreads;
    // The UTC offset every time stamp of the scan gets, read once when the scan starts.
    int64_t UtcOffset;
    ScanProgress& Progress;
    // How the agent of a side on another machine is started.
    remote::RemoteTransport Transport;
};

// One root to walk: a side of one pair, into that side's map.
struct SideToScan {
    QString Root;
    EntryMap* Map = nullptr;
    int PairNumber = 0;  // 0 in a job of one pair
    bool IsTarget = false;
};

// Walks directory trees into entry maps, all at the same time, each through its side
// (platform/sidefilesystem.h): a folder of this machine or of another one. Regular files and
// symbolic links that pass the filter become file entries, directories are walked (links to them
// are not), FIFOs, sockets and devices are left out, and so are the temporary files of copies that
// never finished (platform/copytemporary.h).
class Scanner {
public:
    explicit Scanner(const ScanContext& context);

    // Walks one side of one pair (pairNumber 0 in a job of one pair). Asks Retry/Cancel while the
    // root's medium is missing. False when the user gave up on the root or the walk was
    // cancelled; the entries found so far stay in `map` either way.
    bool ScanSide(const QString& root, EntryMap& map, int pairNumber, bool isTarget,
                  Interaction& interaction);
    // Walks all `sides` at once, after asking Retry/Cancel for each root whose medium is missing,
    // in their order. False when the user gave up on a root (nothing is walked then) or the walk
    // was cancelled (the maps then hold an unfinished part of the trees).
    bool ScanSides(const std::vector<SideToScan>& sides, Interaction& interaction);

    // Folders that exist but could not be listed: their full paths with the reason
    // ("/data/x: Permission denied", "host:/data/x: Permission denied"), and their key prefixes
    // ("sub/dir/", "2/sub/", "2/" for the root of pair 2, "" for the root of a one-pair job).
    // Read them after the walks have returned.
    const QStringList& UnreadablePaths() const { return m_unreadablePaths; }
    const QStringList& UnreadablePrefixes() const { return m_unreadablePrefixes; }
    // The key prefixes of folders that are other roots of the job, found inside a tree and left
    // out there ("sub/dir/"). RemoveFolders takes the same folders out of the other side.
    const QStringList& NestedRootPrefixes() const { return m_nestedRootPrefixes; }

private:
    class SideWalks;
    class SideReader;
    struct Walk;
    // Asks Retry/Cancel while the root's medium is missing; false when the user gave up.
    bool WaitUntilReady(const SideFileSystem& side, const QString& root,
                        Interaction& interaction) const;
    void RecordUnreadable(const Walk& walk, const QString& relativePath, const QString& message);
    void RecordNestedRoot(const QString& keyPrefix);

    const ScanContext& m_context;
    std::mutex m_foldersMutex;
    QStringList m_unreadablePaths;
    QStringList m_unreadablePrefixes;
    QStringList m_nestedRootPrefixes;
};

// Drops every entry of `map` whose key starts with one of `prefixes` (as UnreadablePrefixes
// gives them); the folders' own entries ("sub/dir/ <DIR>") stay.
void RemoveEntriesInside(EntryMap& map, const QStringList& prefixes);
// Drops every entry of `map` whose key starts with one of `prefixes`, the folders' own entries
// ("sub/dir/ <DIR>") included.
void RemoveFolders(EntryMap& map, const QStringList& prefixes);

}  // namespace velmora
