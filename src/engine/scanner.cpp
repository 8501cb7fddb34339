#include "engine/scanner.h"

#include <QSet>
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

unsigned WalkThreadCount() {
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores, 2u, 8u);
}

}  // namespace

ScanContext::ScanContext(const EntryVisibility& visibility, bool listDirs, int64_t utcOffset,
                         ScanProgress& progress)
    : Visibility(visibility), ListDirs(listDirs), UtcOffset(utcOffset), Progress(progress) {}

// One side's walk: the folders still to read, shared by the pool's threads.
struct Scanner::Walk {
    QString root;
    QString keyPrefix;  // "n/" in a job of several pairs
    bool isTarget = false;
    int64_t utcOffset = 0;

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::pair<std::string, QString>> queue;  // full path, relative path
    int busy = 0;                                       // folders being read right now
    int waiting = 0;                                    // threads asleep in `wake`
};

Scanner::Scanner(const ScanContext& context) : m_context(context) {}

bool Scanner::ScanSide(const QString& root, EntryMap& map, int pairNumber, bool isTarget,
                       Interaction& interaction) {
    const std::string rootBytes = EncodeName(root);
    while (ProbeDirectory(rootBytes) == ENOMEDIUM) {
        Message box;
        box.caption = QStringLiteral("Velmora error");
        box.text = root + QStringLiteral("\nis not ready");
        box.icon = MessageIcon::Warning;
        box.buttons = ButtonRetry | ButtonCancel;
        if (interaction.ShowMessage(box) != ButtonRetry) {
            return false;
        }
    }

    Walk walk;
    walk.root = root;
    walk.keyPrefix = pairNumber == 0 ? QString() : QString::number(pairNumber) + u'/';
    walk.isTarget = isTarget;
    walk.utcOffset = m_context.UtcOffset;
    walk.queue.emplace_back(rootBytes, QString());

    const unsigned threadCount = WalkThreadCount();
    std::vector<EntryCollector> collectors(threadCount);
    {
        std::vector<std::jthread> threads;
        for (unsigned t = 0; t < threadCount; ++t) {
            threads.emplace_back(
                [this, &walk, &collector = collectors[t]] { WalkFolders(walk, collector); });
        }
    }
    if (m_context.Progress.CancelRequested()) {
        // Nobody reads a cancelled walk's entries: they go with their collectors.
        return false;
    }
    for (EntryCollector& collector : collectors) {
        map.Adopt(std::move(collector));
    }
    return true;
}

void Scanner::WalkFolders(Walk& walk, EntryCollector& collector) {
    std::vector<std::pair<std::string, QString>> found;
    for (;;) {
        std::pair<std::string, QString> folder;
        {
            std::unique_lock lock(walk.mutex);
            ++walk.waiting;
            walk.wake.wait(lock, [&] {
                return !walk.queue.empty() || walk.busy == 0 ||
                       m_context.Progress.CancelRequested();
            });
            --walk.waiting;
            if (walk.queue.empty() || m_context.Progress.CancelRequested()) {
                walk.wake.notify_all();
                break;
            }
            // Depth first: the newest folder next keeps the queue short.
            folder = std::move(walk.queue.back());
            walk.queue.pop_back();
            ++walk.busy;
        }
        found.clear();
        ScanTree(walk, folder.first, folder.second, collector, found);
        bool wakeOthers = false;
        {
            const std::lock_guard lock(walk.mutex);
            --walk.busy;
            for (auto it = found.rbegin(); it != found.rend(); ++it) {
                walk.queue.push_back(std::move(*it));
            }
            // Sleepers need to know about new folders, or that the walk is over.
            wakeOthers = walk.waiting > 0 && (!found.empty() || walk.busy == 0);
        }
        if (wakeOthers) {
            walk.wake.notify_all();
        }
    }
    // Each thread puts its own entries into key order, so the sorting runs in
    // parallel and the map only merges. A cancelled walk's entries are thrown away unsorted.
    if (!m_context.Progress.CancelRequested()) {
        collector.Sort();
    }
}

void Scanner::ScanTree(Walk& walk, const std::string& fullPath, const QString& relativePath,
                       EntryCollector& collector,
                       std::vector<std::pair<std::string, QString>>& found) {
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
        if (visibility.IsRoot(entry.identity) ||
            !visibility.WalksFolder(name, JoinPath(walk.root, childRelative), walk.isTarget)) {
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
        found.emplace_back(std::move(childFull), childRelative);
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
    const std::lock_guard lock(m_unreadableMutex);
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

}  // namespace velmora
