#include "engine/scanner.h"

#include <sys/stat.h>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <thread>

#include "engine/pathchecks.h"
#include "engine/pathlists.h"
#include "engine/rows.h"
#include "platform/attributes.h"
#include "platform/copytemporary.h"
#include "platform/daycount.h"
#include "platform/dirlisting.h"
#include "platform/fileitems.h"
#include "platform/namecodec.h"

namespace velmora {

namespace {

// Measured on a virtual disk with 2 cores, 2 x 1,000,000 files, cold: 2 threads 16.6 s, 4 12.2 s,
// 8 9.8 s, 16 8.9 s, 32 8.9 s; warm all within 3.0-3.3 s.
constexpr unsigned kScanThreadsPerDevice = 16;
constexpr int kMaxScanThreads = 64;

// Roots that cannot be examined go with each other; their walks find nothing anyway.
uint64_t DeviceOf(const std::string& root) {
    struct stat status;
    return ::stat(root.c_str(), &status) == 0 ? static_cast<uint64_t>(status.st_dev) : 0;
}

}  // namespace

unsigned DefaultScanThreads() {
    return kScanThreadsPerDevice;
}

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

// A folder still to read.
struct Scanner::Folder {
    const Walk* walk = nullptr;
    std::string fullPath;
    QString relativePath;
};

// The folders still to read on one device, shared by its pool's threads.
struct Scanner::DeviceQueue {
    uint64_t device = 0;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Folder> folders;
    int busy = 0;     // folders being read right now
    int waiting = 0;  // threads asleep in `wake`
};

Scanner::Scanner(const ScanContext& context) : m_context(context) {}

bool Scanner::WaitUntilReady(const QString& root, Interaction& interaction) const {
    while (ProbeDirectory(EncodeName(root)) == ENOMEDIUM) {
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
    for (const SideToScan& side : sides) {
        if (!WaitUntilReady(side.Root, interaction)) {
            return false;
        }
    }

    std::vector<EntryMap*> maps;
    std::vector<Walk> walks(sides.size());
    std::vector<std::unique_ptr<DeviceQueue>> queues;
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
        std::string rootBytes = EncodeName(side.Root);
        const uint64_t device = DeviceOf(rootBytes);
        auto queue = std::find_if(queues.begin(), queues.end(),
                                  [&](const auto& q) { return q->device == device; });
        if (queue == queues.end()) {
            queues.push_back(std::make_unique<DeviceQueue>());
            queues.back()->device = device;
            queue = std::prev(queues.end());
        }
        // The roots go in their order: the first folders read are those of the first side.
        (*queue)->folders.push_back({&walk, std::move(rootBytes), QString()});
    }

    const unsigned perDevice =
        m_context.ScanThreads > 0
            ? static_cast<unsigned>(std::min(m_context.ScanThreads, kMaxScanThreads))
            : DefaultScanThreads();
    // One collector per thread and map, so that no entry is ever locked for.
    std::vector<std::vector<EntryCollector>> collectors;
    {
        std::vector<std::jthread> threads;
        collectors.reserve(queues.size() * perDevice);
        for (const auto& queue : queues) {
            for (unsigned t = 0; t < perDevice; ++t) {
                collectors.emplace_back(maps.size());
                threads.emplace_back([this, &queue = *queue, &mine = collectors.back()] {
                    WalkFolders(queue, mine);
                });
            }
        }
    }
    if (m_context.Progress.CancelRequested()) {
        // Nobody reads a cancelled walk's entries: they go with their collectors.
        return false;
    }
    for (std::vector<EntryCollector>& mine : collectors) {
        for (size_t m = 0; m < maps.size(); ++m) {
            maps[m]->Adopt(std::move(mine[m]));
        }
    }
    return true;
}

void Scanner::WalkFolders(DeviceQueue& queue, std::vector<EntryCollector>& collectors) {
    std::vector<Folder> found;
    for (;;) {
        Folder folder;
        {
            std::unique_lock lock(queue.mutex);
            ++queue.waiting;
            queue.wake.wait(lock, [&] {
                return !queue.folders.empty() || queue.busy == 0 ||
                       m_context.Progress.CancelRequested();
            });
            --queue.waiting;
            if (queue.folders.empty() || m_context.Progress.CancelRequested()) {
                queue.wake.notify_all();
                break;
            }
            // Depth first: the newest folder next keeps the queue short.
            folder = std::move(queue.folders.back());
            queue.folders.pop_back();
            ++queue.busy;
        }
        found.clear();
        ScanTree(*folder.walk, folder.fullPath, folder.relativePath,
                 collectors[folder.walk->mapIndex], found);
        bool wakeOthers = false;
        {
            const std::lock_guard lock(queue.mutex);
            --queue.busy;
            for (auto it = found.rbegin(); it != found.rend(); ++it) {
                queue.folders.push_back(std::move(*it));
            }
            // Sleepers need to know about new folders, or that the walk is over.
            wakeOthers = queue.waiting > 0 && (!found.empty() || queue.busy == 0);
        }
        if (wakeOthers) {
            queue.wake.notify_all();
        }
    }
    if (m_context.Progress.CancelRequested()) {
        // A cancelled walk's entries are thrown away: sorting them would only keep the user
        // waiting.
        return;
    }
    // Each thread puts its own entries into key order, so the sorting runs in parallel and the
    // maps only merge.
    for (EntryCollector& collector : collectors) {
        collector.Sort();
    }
}

void Scanner::ScanTree(const Walk& walk, const std::string& fullPath, const QString& relativePath,
                       EntryCollector& collector, std::vector<Folder>& found) {
    const ScanContext& c = m_context;
    const EntryVisibility& visibility = c.Visibility;
    c.Progress.SetCurDir(JoinPath(walk.root, relativePath));

    DirectoryReader reader(fullPath, relativePath.isEmpty());
    if (reader.OpenError() != 0) {
        // A folder that is missing, vanished since its parent was listed or was replaced by a
        // file or a link simply has no entries; one that exists but cannot be read must not make
        // the other side look new.
        const int error = reader.OpenError();
        if (error != ENOENT && error != ENOTDIR && error != ELOOP) {
            RecordUnreadable(walk, relativePath, error);
        }
        return;
    }
    // Keys of this folder's files: the pair prefix, the relative path and "/", then the name.
    QString keyDirectory = walk.keyPrefix + relativePath;
    if (!relativePath.isEmpty()) {
        keyDirectory += u'/';
    }
    QString name;
    QString key;
    QString lastFile;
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
    while (!c.Progress.CancelRequested() && reader.Next(entry)) {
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
        const QString childRelative = JoinPath(relativePath, name);
        if (!visibility.WalksFolder(name, JoinPath(walk.root, childRelative), walk.isTarget)) {
            continue;
        }
        // Another root of the job is no part of this tree (a target inside its source would
        // copy into itself). It is left out here, and the folder at its place on the other side
        // later too, so that neither looks one-sided and neither is copied or deleted.
        if (visibility.IsRoot(entry.identity)) {
            const std::lock_guard lock(m_foldersMutex);
            m_nestedRootPrefixes.append(walk.keyPrefix + childRelative + u'/');
            continue;
        }
        if (c.ListDirs) {
            collector.Insert(JoinPath(walk.keyPrefix + childRelative, kDirMarker.toString()),
                             {0, -1, AttributeBits(entry.name, entry.kind, entry.mode)});
            if (++unpublished == kPublishedBatch) {
                publish();
            }
        }
        std::string childFull = fullPath;
        if (childFull.empty() || childFull.back() != '/') {
            childFull.push_back('/');
        }
        childFull.append(entry.name);
        found.push_back({&walk, std::move(childFull), childRelative});
    }
    publish();
    if (reader.Error() != 0) {
        RecordUnreadable(walk, relativePath, reader.Error());
    } else {
        c.Progress.FoldersRead.fetch_add(1, std::memory_order_relaxed);
    }
}

void Scanner::RecordUnreadable(const Walk& walk, const QString& relativePath, int error) {
    const QString prefix =
        relativePath.isEmpty() ? walk.keyPrefix : walk.keyPrefix + relativePath + u'/';
    const QString reason = ErrorMessage(error);
    const std::lock_guard lock(m_foldersMutex);
    m_unreadablePaths.append(JoinPath(walk.root, relativePath) + QStringLiteral(": ") + reason);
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
