#include "engine/scanner.h"

#include <QSet>

#include <algorithm>
#include <cerrno>
#include <deque>

#include "engine/pathchecks.h"
#include "engine/pathlists.h"
#include "engine/rows.h"
#include "platform/attributes.h"
#include "platform/copytemporary.h"
#include "platform/daycount.h"
#include "platform/namecodec.h"
#include "platform/remote/openside.h"

namespace velmora {

namespace {

// Measured on a virtual disk with 2 cores, 2 x 1,000,000 files, cold: 2 threads 16.6 s, 4 12.2 s,
// 8 9.8 s, 16 8.9 s, 32 8.9 s; warm all within 3.0-3.3 s.
constexpr unsigned kScanThreadsPerDevice = 16;
constexpr int kMaxScanThreads = 64;

}  // namespace

ScanContext::ScanContext(const EntryVisibility& visibility, bool listDirs, int64_t utcOffset,
                         ScanProgress& progress, int scanThreads)
    : Visibility(visibility),
      ListDirs(listDirs),
      ScanThreads(scanThreads),
      UtcOffset(utcOffset),
      Progress(progress) {}

// One root's walk: what every folder of it shares.
struct Scanner::Walk {
    QString root;
    QString keyPrefix;  // "n/" in a job of several pairs
    bool isTarget = false;
    int64_t utcOffset = 0;
    size_t mapIndex = 0;  // which of a thread's collectors its entries go to
};

// Turns the folders one thread of a walk reads into entries of its own collectors, one per map,
// so that no entry is ever locked for.
class Scanner::SideReader : public FolderVisitor {
public:
    SideReader(Scanner& scanner, const std::vector<Walk>& walks,
               std::vector<EntryCollector>& collectors)
        : m_scanner(scanner), m_walks(walks), m_collectors(collectors) {}

    void Read(size_t root, const QString& relativePath, FolderEntries& entries,
              std::vector<SubFolder>& walkInto) override;

    void Finish() override {
        if (m_scanner.m_context.Progress.CancelRequested()) {
            // A cancelled walk's entries are thrown away: sorting them would only keep the user
            // waiting.
            return;
        }
        // Each thread puts its own entries into key order, so the sorting runs in parallel and
        // the maps only merge.
        for (EntryCollector& collector : m_collectors) {
            collector.Sort();
        }
    }

private:
    Scanner& m_scanner;
    const std::vector<Walk>& m_walks;
    std::vector<EntryCollector>& m_collectors;
    QString m_name;
    QString m_key;
    QString m_lastFile;
};

// The scan's side of a walk: a reader and collectors for each thread, and the folders that
// could not be read.
class Scanner::SideWalks : public WalkClient {
public:
    SideWalks(Scanner& scanner, const std::vector<Walk>& walks, size_t maps)
        : m_scanner(scanner), m_walks(walks), m_maps(maps) {}

    std::unique_ptr<FolderVisitor> NewVisitor() override {
        const std::lock_guard lock(m_mutex);
        m_collectors.emplace_back(m_maps);
        return std::make_unique<SideReader>(m_scanner, m_walks, m_collectors.back());
    }

    void Unreadable(size_t root, const QString& relativePath, const QString& message) override {
        m_scanner.RecordUnreadable(m_walks[root], relativePath, message);
    }

    bool CancelRequested() const override { return m_scanner.m_context.Progress.CancelRequested(); }

    // The threads' collectors, once the walk is over.
    std::deque<std::vector<EntryCollector>>& Collectors() { return m_collectors; }

private:
    Scanner& m_scanner;
    const std::vector<Walk>& m_walks;
    size_t m_maps;
    std::mutex m_mutex;
    std::deque<std::vector<EntryCollector>> m_collectors;
};

Scanner::Scanner(const ScanContext& context) : m_context(context) {}

bool Scanner::WaitUntilReady(const SideFileSystem& side, const QString& root,
                             Interaction& interaction) const {
    while (side.ProbeRoot() == ENOMEDIUM) {
        Message box;
        box.caption = QStringLiteral("Velmora error");
        box.text = root + QStringLiteral("\nis not ready");
        box.icon = MessageIcon::Warning;
        box.buttons = ButtonRetry | ButtonCancel;
        if (interaction.ShowMessage(box) != ButtonRetry) {
            return false;
        }
    }
    return true;
}

bool Scanner::ScanSide(const QString& root, EntryMap& map, int pairNumber, bool isTarget,
                       Interaction& interaction) {
    return ScanSides({{root, &map, pairNumber, isTarget}}, interaction);
}

bool Scanner::ScanSides(const std::vector<SideToScan>& sides, Interaction& interaction) {
    std::vector<std::unique_ptr<SideFileSystem>> fileSystems;
    std::vector<const SideFileSystem*> walked;
    for (const SideToScan& side : sides) {
        fileSystems.push_back(OpenSide(side.Root, m_context.Transport));
        walked.push_back(fileSystems.back().get());
        if (!WaitUntilReady(*fileSystems.back(), side.Root, interaction)) {
            return false;
        }
    }

    std::vector<EntryMap*> maps;
    std::vector<Walk> walks(sides.size());
    for (size_t i = 0; i < sides.size(); ++i) {
        const SideToScan& side = sides[i];
        Walk& walk = walks[i];
        walk.root = side.Root;
        walk.keyPrefix = side.PairNumber == 0 ? QString() : QString::number(side.PairNumber) + u'/';
        walk.isTarget = side.IsTarget;
        walk.utcOffset = m_context.UtcOffset;
        const auto known = std::find(maps.begin(), maps.end(), side.Map);
        walk.mapIndex = static_cast<size_t>(known - maps.begin());
        if (known == maps.end()) {
            maps.push_back(side.Map);
        }
    }

    const unsigned perDevice =
        m_context.ScanThreads > 0
            ? static_cast<unsigned>(std::min(m_context.ScanThreads, kMaxScanThreads))
            : kScanThreadsPerDevice;
    SideWalks client(*this, walks, maps.size());
    WalkSides(walked, client, perDevice);
    if (m_context.Progress.CancelRequested()) {
        // Nobody reads a cancelled walk's entries: they go with their collectors.
        return false;
    }
    for (std::vector<EntryCollector>& mine : client.Collectors()) {
        for (size_t m = 0; m < maps.size(); ++m) {
            maps[m]->Adopt(std::move(mine[m]));
        }
    }
    return true;
}

void Scanner::SideReader::Read(size_t root, const QString& relativePath, FolderEntries& entries,
                               std::vector<SubFolder>& walkInto) {
    const ScanContext& c = m_scanner.m_context;
    const EntryVisibility& visibility = c.Visibility;
    const Walk& walk = m_walks[root];
    EntryCollector& collector = m_collectors[walk.mapIndex];
    c.Progress.SetCurDir(JoinPath(walk.root, relativePath));

    // Keys of this folder's files: the pair prefix, the relative path and "/", then the name.
    QString keyDirectory = walk.keyPrefix + relativePath;
    if (!relativePath.isEmpty()) {
        keyDirectory += u'/';
    }
    QString& name = m_name;
    QString& key = m_key;
    QString& lastFile = m_lastFile;
    lastFile.resize(0);
    DirEntry entry;
    // The dialog's counters and file move every few entries, so that they stay live inside a big
    // folder on a slow disk, without a shared write per entry.
    constexpr int64_t kPublishedBatch = 64;
    int64_t unpublished = 0;
    const auto publish = [&] {
        c.Progress.EntriesFound.fetch_add(std::exchange(unpublished, 0), std::memory_order_relaxed);
        if (!lastFile.isEmpty()) {
            c.Progress.SetCurFile(lastFile);
        }
    };
    while (!c.Progress.CancelRequested() && entries.Next(entry)) {
        if (entry.kind == EntryKind::Other) {
            continue;
        }
        const bool isDirectory = entry.kind == EntryKind::Directory;
        if (!isDirectory && !visibility.ListsFiles()) {
            continue;
        }
        // What a killed copy left behind is no item of the tree: listed, it would be copied to
        // the other side or counted as a difference.
        if (!isDirectory && IsCopyTemporaryName(entry.name)) {
            continue;
        }
        name.resize(0);  // keeps the capacity, unlike clear()
        AppendDecodedName(entry.name, name);
        if (!isDirectory) {
            if (!visibility.SeesFile(name)) {
                continue;
            }
            // Views copy into the reused buffers; assigning strings would share them and cost
            // an allocation per file when they are changed next.
            key.resize(0);
            key.append(QStringView(keyDirectory)).append(QStringView(name));
            collector.Insert(
                key, {DayCountFromFileTime(entry.mtime, walk.utcOffset), entry.size,
                      AttributeBits(entry.name, entry.kind, entry.mode), entry.mtime.nanoseconds});
            lastFile.resize(0);
            lastFile.append(QStringView(name));
            if (++unpublished == kPublishedBatch) {
                publish();
            }
            continue;
        }
        QString childRelative = JoinPath(relativePath, name);
        if (!visibility.WalksFolder(name, JoinPath(walk.root, childRelative), walk.isTarget)) {
            continue;
        }
        // Another root of the job is no part of this tree (a target inside its source would
        // copy into itself). It is left out here, and the folder at its place on the other side
        // later too, so that neither looks one-sided and neither is copied or deleted.
        if (entry.identity != ItemIdentity{} && visibility.IsRoot(entry.identity)) {
            m_scanner.RecordNestedRoot(walk.keyPrefix + childRelative + u'/');
            continue;
        }
        if (c.ListDirs) {
            collector.Insert(JoinPath(walk.keyPrefix + childRelative, kDirMarker.toString()),
                             {0, -1, AttributeBits(entry.name, entry.kind, entry.mode)});
            if (++unpublished == kPublishedBatch) {
                publish();
            }
        }
        walkInto.push_back({std::string(entry.name), std::move(childRelative)});
    }
    publish();
    if (entries.Error() == 0) {
        c.Progress.FoldersRead.fetch_add(1, std::memory_order_relaxed);
    }
}

void Scanner::RecordNestedRoot(const QString& keyPrefix) {
    const std::lock_guard lock(m_foldersMutex);
    m_nestedRootPrefixes.append(keyPrefix);
}

void Scanner::RecordUnreadable(const Walk& walk, const QString& relativePath,
                               const QString& message) {
    const QString prefix =
        relativePath.isEmpty() ? walk.keyPrefix : walk.keyPrefix + relativePath + u'/';
    const std::lock_guard lock(m_foldersMutex);
    m_unreadablePaths.append(message);
    if (!m_unreadablePrefixes.contains(prefix)) {
        m_unreadablePrefixes.append(prefix);
    }
}

void RemoveEntriesInside(EntryMap& map, const QStringList& prefixes) {
    if (prefixes.isEmpty()) {
        return;
    }
    QSet<QString> set(prefixes.begin(), prefixes.end());
    const bool everything = set.contains(QString());
    map.RemoveIf([&](const EntryRecord& record) {
        if (everything) {
            return true;
        }
        const QStringView key = record.Key();
        for (qsizetype slash = key.indexOf(u'/'); slash >= 0;
             slash = key.indexOf(u'/', slash + 1)) {
            if (slash + 1 + kDirMarker.size() == key.size() && key.endsWith(kDirMarker)) {
                // The folder's own entry: "prefix/ <DIR>".
                return false;
            }
            if (set.contains(key.left(slash + 1).toString())) {
                return true;
            }
        }
        return false;
    });
}

void RemoveFolders(EntryMap& map, const QStringList& prefixes) {
    if (prefixes.isEmpty()) {
        return;
    }
    map.RemoveIf([&](const EntryRecord& record) {
        const QStringView key = record.Key();
        for (const QString& prefix : prefixes) {
            if (key.startsWith(prefix)) {
                return true;
            }
        }
        return false;
    });
}

}  // namespace velmora
