/*
 * Turns every ItemFolder operation into requests on the RemoteEndpoint's shared connection to the
 * agent and maps each result to an errno through ErrorOf. Stat keeps its last answer so that a
 * Write of the same name right after it needs no second round trip; each request that changes
 * something drops that answer, and removals also clear the endpoint's set of known folders. Reads
 * go through RemoteReader, which holds back the last block until the agent's end message confirms
 * the item kept its size. Tree removal scans the whole tree into a ListingSink first, then
 * RemoteRemoval deletes from that listing, deepest first. Writes send an Expectation of the
 * destination so that the agent refuses to replace an item that changed after it was looked at.
 */
#include "platform/remote/remoteitemfolder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "platform/attributes.h"
#include "platform/copytemporary.h"
#include "platform/namecodec.h"
#include "platform/remote/treepath.h"
#include "platform/remote/wirekinds.h"

namespace velmora::remote {

namespace {

// Attributes are derived from the name, the kind and the mode, so an entry from a scan and an
// answer to a stat give the same status for the same fields.
ItemStatus StatusOf(std::string_view name, WireKind kind, int64_t size, const FileTime& mtime,
                    const FileTime& ctime, uint32_t mode) {
    ItemStatus status;
    status.kind = ItemKindOf(kind);
    status.size = size;
    status.mtime = mtime;
    status.ctime = ctime;
    status.mode = mode;
    status.attributes = AttributeBits(name, EntryKindOf(status.kind), mode);
    return status;
}

// A copy on another machine never becomes a set-ID program: owners differ between machines.
uint32_t CopiedMode(uint32_t mode) {
    // Keeps only permission bits and drops set-user-ID and set-group-ID: 0104755 becomes 04755
    // after the mask, then 0755.
    return mode & 07777 & ~static_cast<uint32_t>(S_ISUID | S_ISGID);
}

// A file's bytes or a link's text as the agent streams them.
class RemoteReader : public ItemReader {
public:
    // Built only after OpenRead succeeded, so the connection is already streaming this item;
    // `status` fixes how many bytes are expected.
    RemoteReader(RemoteEndpoint& endpoint, const ItemStatus& status)
        : m_endpoint(endpoint), m_status(status) {}
    // A stream that neither reached its end nor failed is still running on the connection and has
    // to be closed there.
    ~RemoteReader() override {
        if (!m_finished) {
            m_endpoint.connection.CloseRead();
        }
    }
    RemoteReader(const RemoteReader&) = delete;
    RemoteReader& operator=(const RemoteReader&) = delete;

    const ItemStatus& Status() const override { return m_status; }
    bool Changed() const override { return m_changed; }

    // Hands out the current block piece by piece and fetches a new one only when it is used up and
    // fewer than size bytes have arrived; once the finished stream's last block is used up it
    // returns 0. Example with size 10 and blocks of 6 and 4: the first call gives up to 6; the
    // next fetches 4, reaches 10, takes the end message and gives the 4; the next returns 0. A
    // block that runs past the size, or one that is empty too early, fails with ESTALE and marks
    // the item changed.
    int64_t Read(char* buffer, size_t capacity, int& error) override {
        if (m_next == m_block.size()) {
            m_block.clear();
            m_next = 0;
            if (!m_finished && m_received < m_status.size && !Fetch(m_block, error)) {
                return -1;
            }
            m_received += static_cast<int64_t>(m_block.size());
            if (m_block.empty() && m_received < m_status.size) {
                return Fail(error, ESTALE, true);
            }
            // The last bytes go out only once the end says the item stayed as it was.
            if (!m_finished && m_received >= m_status.size) {
                std::string end;
                if (!Fetch(end, error)) {
                    return -1;
                }
                m_finished = true;
                if (!end.empty() || m_received != m_status.size) {
                    return Fail(error, ESTALE, true);
                }
            }
        }
        const size_t count = std::min(capacity, m_block.size() - m_next);
        std::copy_n(m_block.data() + m_next, count, buffer);
        m_next += count;
        return static_cast<int64_t>(count);
    }

private:
    // Any failure ends the stream, so the destructor sends no CloseRead; only an agent report of a
    // change marks the item changed.
    bool Fetch(std::string& block, int& error) {
        const RemoteResult result = m_endpoint.connection.ReadNext(block);
        if (result.Succeeded()) {
            return true;
        }
        m_finished = true;
        Fail(error, ErrorOf(m_endpoint, result), result.failure == RemoteFailure::Changed);
        return false;
    }

    // Returns -1 so that callers can return its value directly.
    int64_t Fail(int& error, int value, bool changed) {
        error = value;
        m_changed = changed;
        return -1;
    }

    RemoteEndpoint& m_endpoint;
    ItemStatus m_status;
    std::string m_block;
    // Index in m_block of the next byte to hand out.
    size_t m_next = 0;
    // Bytes in all blocks fetched so far, including the current one.
    int64_t m_received = 0;
    bool m_finished = false;
    bool m_changed = false;
};

class RemoteItemFolder : public ItemFolder {
public:
    // `path` is a tree path below the served root; an empty path is the root itself, because
    // JoinTreePath then gives the name alone.
    RemoteItemFolder(RemoteEndpoint& endpoint, std::string path)
        : m_endpoint(endpoint), m_path(std::move(path)) {}

    QString Location(const std::string& name) const override {
        return m_endpoint.Location(PathOf(name));
    }
    std::string Key() const override { return m_path; }

    // The answer is remembered even when the request failed, together with its errno, so that a
    // Write that follows can take a not-found answer as the absent destination.
    ItemStatus Stat(const std::string& name, int* error) override {
        ItemState state;
        const RemoteResult result = m_endpoint.connection.Stat(PathOf(name), state);
        m_remembered = {name, {}, ErrorOf(m_endpoint, result)};
        if (!result.Succeeded()) {
            if (error != nullptr) {
                *error = m_remembered->error;
            }
            return {};
        }
        m_remembered->status =
            StatusOf(name, state.kind, state.size, state.mtime, state.ctime, state.mode);
        return m_remembered->status;
    }

    int SetPermissionBits(const std::string& name, uint32_t mode) override {
        // A mode change would make a remembered status wrong; only the 07777 bits are sent.
        m_remembered.reset();
        return ErrorOf(m_endpoint, m_endpoint.connection.SetMode(PathOf(name), mode & 07777));
    }
    int RemoveFile(const std::string& name) override {
        m_remembered.reset();
        // A removed folder must not stay in the set of folders known to exist.
        m_endpoint.folders.clear();
        return ErrorOf(m_endpoint, m_endpoint.connection.Remove(PathOf(name)));
    }
    int MoveToTrash(const std::string& name) override {
        m_remembered.reset();
        m_endpoint.folders.clear();
        return ErrorOf(m_endpoint, m_endpoint.connection.Trash(PathOf(name)));
    }

    TreeRemoval RemoveTree(const std::string& name, bool removeReadOnly,
                           const KeepEntryFn& keep) override;
    std::vector<std::string> CopyTemporaries() override;
    ReaderOpening OpenReader(const std::string& name) override;
    CopyResult Write(const std::string& name, ItemReader& source,
                     const CopyChecks& checks) override;

private:
    // What Stat() found last, until another request of this folder changes something.
    struct Remembered {
        std::string name;
        ItemStatus status;
        int error = 0;
    };

    std::string PathOf(const std::string& name) const { return JoinTreePath(m_path, name); }
    CopyResult Written(const RemoteResult& result, const ItemReader& source);
    // The status of `name` for a Write: the one Stat() just found, else asked for now.
    ItemStatus PresentStatus(const std::string& name, int& error);

    RemoteEndpoint& m_endpoint;
    std::string m_path;
    std::optional<Remembered> m_remembered;
};

ItemStatus RemoteItemFolder::PresentStatus(const std::string& name, int& error) {
    // A copy looks at its destination just before it writes: one round trip instead of two. The
    // agent checks at the rename that the item is still what was seen, so an item that changed
    // since only makes the write fail.
    if (m_remembered && m_remembered->name == name) {
        // Taking the answer out of m_remembered means it is used at most once.
        const Remembered remembered = *std::exchange(m_remembered, std::nullopt);
        error = remembered.error;
        return remembered.status;
    }
    return Stat(name, &error);
}

// Everything below a folder as one scan listed it, folder by folder.
class ListingSink : public ScanSink {
public:
    // Entries that follow go to this path's list; a second call for the same path appends to the
    // same list, and entries sent before any folder are dropped.
    bool Folder(const std::string& path) override {
        m_current = &m_folders[path];
        return true;
    }
    bool Entries(const std::vector<Entry>& entries) override {
        if (m_current != nullptr) {
            m_current->insert(m_current->end(), entries.begin(), entries.end());
        }
        return true;
    }
    // A folder the scan could not list is recorded with its errno, so that removal does not go
    // into it.
    bool Unreadable(const std::string& path, int error) override {
        m_unreadable.emplace(path, error);
        return true;
    }

    std::map<std::string, std::vector<Entry>> m_folders;
    std::map<std::string, int> m_unreadable;

private:
    std::vector<Entry>* m_current = nullptr;
};

// Removes a listed tree deepest first, as the local removal does: what `keep` holds stays
// with every folder above it.
struct RemoteRemoval {
    RemoteEndpoint& endpoint;
    const ListingSink& listing;
    bool removeReadOnly;
    const KeepEntryFn& keep;
    TreeRemoval result;

    // ENOENT is no failure here: an item that is already gone counts as removed.
    void Fail(int error, const std::string& path) {
        if (error != 0 && error != ENOENT) {
            result.Fail(error, EncodeName(endpoint.Location(path)));
        }
    }

    // True when the folder `path` is empty afterwards.
    bool Empty(const std::string& path, const std::string& relative) {
        // An unreadable folder reports its error and stays, and because it is reported as not
        // empty, so does every folder above it.
        if (const auto unreadable = listing.m_unreadable.find(path);
            unreadable != listing.m_unreadable.end()) {
            Fail(unreadable->second, path);
            return false;
        }
        const auto folder = listing.m_folders.find(path);
        // A folder the listing does not hold is taken as empty.
        if (folder == listing.m_folders.end()) {
            return true;
        }
        bool empty = true;
        for (const Entry& entry : folder->second) {
            const std::string childPath = JoinTreePath(path, entry.name);
            const std::string childRelative =
                relative.empty() ? entry.name : relative + '/' + entry.name;
            const ItemStatus status =
                StatusOf(entry.name, entry.kind, entry.size, entry.mtime, entry.ctime, entry.mode);
            // A kept entry makes its folder non-empty, so neither that folder nor any folder above
            // it is removed.
            if (keep && keep(childRelative, status)) {
                result.kept = true;
                empty = false;
                continue;
            }
            if (!RemoveEntry(childPath, childRelative, status)) {
                empty = false;
            }
        }
        return empty;
    }

    // True when the item is gone afterwards. A folder is removed only after everything in it; a
    // file without the owner's write bit is refused with EACCES unless removeReadOnly is set,
    // while folders and links are not checked for it.
    bool RemoveEntry(const std::string& path, const std::string& relative,
                     const ItemStatus& status) {
        if (status.kind == ItemKind::Directory && !Empty(path, relative)) {
            return false;
        }
        if (!removeReadOnly && status.kind == ItemKind::File && (status.mode & S_IWUSR) == 0) {
            Fail(EACCES, path);
            return false;
        }
        const int error = ErrorOf(endpoint, endpoint.connection.Remove(path));
        Fail(error, path);
        return error == 0 || error == ENOENT;
    }
};

// One scan lists the whole tree, including temporaries, before anything is removed. `name` itself
// is removed only when everything below it is gone, and a failed scan reports its error against
// `name` and removes nothing.
TreeRemoval RemoteItemFolder::RemoveTree(const std::string& name, bool removeReadOnly,
                                         const KeepEntryFn& keep) {
    m_remembered.reset();
    m_endpoint.folders.clear();
    const std::string path = PathOf(name);
    ListingSink listing;
    RemoteRemoval removal{m_endpoint, listing, removeReadOnly, keep, {}};
    const RemoteResult scanned = m_endpoint.connection.Scan(
        path, kScanSubfolders | kScanListFolders | kScanTemporaries, listing);
    if (!scanned.Succeeded()) {
        removal.Fail(ErrorOf(m_endpoint, scanned), path);
        return removal.result;
    }
    if (removal.Empty(path, {})) {
        removal.Fail(ErrorOf(m_endpoint, m_endpoint.connection.Remove(path)), path);
    }
    return removal.result;
}

// Lists only this folder, because the scan asks for no subfolders. A failed scan gives an empty
// list, the same as a folder without temporaries.
std::vector<std::string> RemoteItemFolder::CopyTemporaries() {
    ListingSink listing;
    std::vector<std::string> names;
    if (m_endpoint.connection.Scan(m_path, kScanTemporaries, listing).Succeeded()) {
        for (const auto& [folder, entries] : listing.m_folders) {
            for (const Entry& entry : entries) {
                if (entry.kind == WireKind::File && IsCopyTemporaryName(entry.name)) {
                    names.push_back(entry.name);
                }
            }
        }
    }
    return names;
}

// On success any item that is not a link is read as a regular file.
ReaderOpening RemoteItemFolder::OpenReader(const std::string& name) {
    ReaderOpening opening;
    ItemState state;
    const RemoteResult result = m_endpoint.connection.OpenRead(PathOf(name), state);
    if (result.Succeeded()) {
        const ItemStatus status =
            StatusOf(name, state.kind, state.size, state.mtime, state.ctime, state.mode);
        opening.kind =
            status.kind == ItemKind::Symlink ? ReadableKind::Symlink : ReadableKind::RegularFile;
        opening.reader = std::make_unique<RemoteReader>(m_endpoint, status);
        return opening;
    }
    opening.error = ErrorOf(m_endpoint, result);
    // The follow-up Stat also leaves its answer in m_remembered; opening.error keeps the refusal,
    // and opening.type gets the file-type bits.
    if (opening.error == EINVAL || opening.error == EISDIR) {
        // FIFOs, sockets, devices and folders are refused unopened: say which it is.
        const ItemStatus status = Stat(name, nullptr);
        if (status.kind == ItemKind::Other || status.kind == ItemKind::Directory) {
            opening.kind = ReadableKind::Special;
            opening.type = status.mode & S_IFMT;
        }
    }
    return opening;
}

// Turns the agent's answer to MakeLink or Write into a copy outcome. A failed source is reported
// as a change while copying only if the reader saw the item change; any other error goes through
// ErrorOf, which also records a lost connection.
CopyResult RemoteItemFolder::Written(const RemoteResult& result, const ItemReader& source) {
    switch (result.failure) {
        case RemoteFailure::None:
            return {};
        case RemoteFailure::Changed:
            // What is at the destination is no longer what the check before the write saw.
            return {CopyFailure::DestinationRefused, 0};
        case RemoteFailure::Source:
            if (source.Changed()) {
                return {CopyFailure::ChangedWhileCopying, 0};
            }
            return {CopyFailure::System, result.error, result.error != ECANCELED};
        default:
            return {CopyFailure::System, ErrorOf(m_endpoint, result)};
    }
}

CopyResult RemoteItemFolder::Write(const std::string& name, ItemReader& source,
                                   const CopyChecks& checks) {
    // Where the scan saw nothing, the write expects nothing: no look first.
    int error = ENOENT;
    // With destinationAbsent, `error` stays ENOENT, so the missing status passes the check that
    // follows.
    const ItemStatus present = checks.destinationAbsent ? ItemStatus{} : PresentStatus(name, error);
    m_remembered.reset();
    // Only a not-found answer means absent; any other failed look stops the copy.
    if (present.kind == ItemKind::Missing && error != ENOENT) {
        return {CopyFailure::System, error};
    }
    if (checks.destination && !checks.destination(present)) {
        return {CopyFailure::DestinationRefused, 0};
    }
    // The agent takes the place only while it still holds what was looked at here.
    Expectation expect;
    if (present.kind == ItemKind::Missing) {
        expect.kind = Expectation::Kind::Missing;
    } else {
        expect.kind = Expectation::Kind::Same;
        expect.state = {WireKindOf(present.kind), present.size, present.mtime, present.mode,
                        present.ctime};
    }
    const ItemStatus& status = source.Status();
    const std::string path = PathOf(name);
    if (status.kind == ItemKind::Symlink) {
        std::string target;
        // A link's target is read whole first; ESTALE from the reader means the source changed.
        if (const int failed = ReadWhole(source, target)) {
            return failed == ESTALE ? CopyResult{CopyFailure::ChangedWhileCopying, 0}
                                    : CopyResult{CopyFailure::System, failed, true};
        }
        return Written(m_endpoint.connection.MakeLink(path, target, status.mtime, expect), source);
    }
    int64_t copied = 0;
    // Called by the connection for each block; a failure goes back through errno. Example with
    // size 100 and reads of 60 then 40: progress sees (60, 100), then (100, 100), and a false
    // answer cancels with ECANCELED.
    const BlockSource blocks = [&](char* buffer, size_t capacity) -> int64_t {
        int readError = 0;
        const int64_t got = source.Read(buffer, capacity, readError);
        if (got < 0) {
            errno = readError;
            return -1;
        }
        copied += got;
        if (checks.progress && !checks.progress(copied, status.size)) {
            errno = ECANCELED;
            return -1;
        }
        return got;
    };
    return Written(m_endpoint.connection.Write(path, status.size, status.mtime,
                                               CopiedMode(status.mode), expect, blocks),
                   source);
}

}  // namespace

// An empty path is the root itself; otherwise one "/" joins the two: root "host:/srv/b/" and path
// "x" give "host:/srv/b/x".
QString RemoteEndpoint::Location(const std::string& path) const {
    if (path.empty()) {
        return rootLocation;
    }
    return rootLocation + (rootLocation.endsWith(u'/') ? QString() : QStringLiteral("/")) +
           DecodeName(path);
}

// Failures of the transport itself all become ENOTCONN. Only the first such message is kept in
// `lost`, so later failures do not replace the reason the connection stopped.
int ErrorOf(RemoteEndpoint& endpoint, const RemoteResult& result) {
    switch (result.failure) {
        case RemoteFailure::None:
            return 0;
        case RemoteFailure::System:
        case RemoteFailure::Source:
            return result.error;
        case RemoteFailure::PathRefused:
            return EINVAL;
        case RemoteFailure::LinkInPath:
            return ELOOP;
        case RemoteFailure::Changed:
            return ESTALE;
        case RemoteFailure::Cancelled:
            return ECANCELED;
        case RemoteFailure::Start:
        case RemoteFailure::ConnectionLost:
        case RemoteFailure::Protocol:
            break;
    }
    if (endpoint.lost.isEmpty()) {
        endpoint.lost = result.message;
    }
    return ENOTCONN;
}

std::unique_ptr<ItemFolder> MakeRemoteItemFolder(RemoteEndpoint& endpoint, std::string path) {
    return std::make_unique<RemoteItemFolder>(endpoint, std::move(path));
}

}  // namespace velmora::remote
