#include "platform/remote/remoteside.h"

#include <cerrno>
#include <unordered_map>

#include "platform/fileitems.h"
#include "platform/namecodec.h"
#include "platform/remote/remoteconnection.h"
#include "platform/remote/treepath.h"

namespace velmora::remote {

namespace {

EntryKind KindOf(WireKind kind) {
    switch (kind) {
        case WireKind::File:
            return EntryKind::File;
        case WireKind::Symlink:
            return EntryKind::Symlink;
        case WireKind::Directory:
            return EntryKind::Directory;
        case WireKind::Other:
            break;
    }
    return EntryKind::Other;
}

class BufferedEntries : public FolderEntries {
public:
    BufferedEntries(const std::vector<Entry>& entries, int error)
        : m_entries(entries), m_error(error) {}

    bool Next(DirEntry& entry) override {
        if (m_next == m_entries.size()) {
            return false;
        }
        const Entry& e = m_entries[m_next++];
        entry.name = e.name;
        entry.kind = KindOf(e.kind);
        entry.mtime = e.mtime;
        entry.ctime = e.ctime;
        entry.size = e.size;
        entry.mode = e.mode;
        entry.identity = {};
        return true;
    }
    int Error() const override { return m_error; }

private:
    const std::vector<Entry>& m_entries;
    int m_error;
    size_t m_next = 0;
};

// Hands each folder of the agent's walk to the visitor once it is complete. The agent walks
// every folder; those the visitor left out, and everything below them, are passed over.
class WalkSink : public ScanSink {
public:
    WalkSink(const WalkRoot& root, WalkClient& client, FolderVisitor& visitor)
        : m_root(root), m_client(client), m_visitor(visitor) {
        m_wanted.emplace(std::string(), QString());
    }

    bool Folder(const std::string& path) override {
        Flush();
        const auto wanted = m_wanted.find(path);
        m_open = wanted != m_wanted.end();
        if (m_open) {
            m_path = path;
            m_relativePath = std::move(wanted->second);
            m_wanted.erase(wanted);
        }
        return !m_client.CancelRequested();
    }

    bool Entries(const std::vector<Entry>& entries) override {
        if (m_open) {
            m_entries.insert(m_entries.end(), entries.begin(), entries.end());
        }
        return !m_client.CancelRequested();
    }

    bool Unreadable(const std::string& path, int error) override {
        if (m_open && path == m_path) {
            // The listing broke off: what was read of it still counts.
            m_error = error;
            Flush();
            return !m_client.CancelRequested();
        }
        // A folder that could not be opened: its parent is complete, and says whether it is
        // walked.
        Flush();
        if (const auto wanted = m_wanted.find(path); wanted != m_wanted.end()) {
            Report(wanted->second, error);
            m_wanted.erase(wanted);
        }
        return !m_client.CancelRequested();
    }

    // Hands over the folder being received.
    void Flush() {
        if (!m_open) {
            return;
        }
        m_open = false;
        BufferedEntries entries(m_entries, m_error);
        m_walkInto.clear();
        m_visitor.Read(m_root.index, m_relativePath, entries, m_walkInto);
        if (m_error != 0) {
            Report(m_relativePath, m_error);
        }
        for (SubFolder& sub : m_walkInto) {
            m_wanted.emplace(JoinTreePath(m_path, sub.name), std::move(sub.relativePath));
        }
        m_entries.clear();
        m_error = 0;
    }

private:
    void Report(const QString& relativePath, int error) {
        m_client.Unreadable(
            m_root.index, relativePath,
            m_root.side->Location(relativePath) + QStringLiteral(": ") + ErrorMessage(error));
    }

    const WalkRoot& m_root;
    WalkClient& m_client;
    FolderVisitor& m_visitor;
    // Folders the visitor walks into that have not come yet, by tree path.
    std::unordered_map<std::string, QString> m_wanted;
    bool m_open = false;
    std::string m_path;
    QString m_relativePath;
    std::vector<Entry> m_entries;
    int m_error = 0;
    std::vector<SubFolder> m_walkInto;
};

}  // namespace

RemoteSide::RemoteSide(const SideRoot& root, const RemoteTransport& transport)
    : m_host(root.host), m_path(root.path), m_error(root.error) {
    m_host.remoteShell = transport.remoteShell;
    m_host.remoteAgent = transport.remoteAgent;
}

QString RemoteSide::Location(const QString& relativePath) const {
    QString full = m_path;
    if (!relativePath.isEmpty()) {
        if (!full.isEmpty() && !full.endsWith(u'/')) {
            full += u'/';
        }
        full += relativePath;
    }
    return m_host.Display() + u':' + full;
}

void RemoteSide::Walk(const std::vector<WalkRoot>& roots, WalkClient& client, unsigned) const {
    const std::unique_ptr<FolderVisitor> visitor = client.NewVisitor();
    for (const WalkRoot& root : roots) {
        const auto& side = static_cast<const RemoteSide&>(*root.side);
        if (!side.m_error.isEmpty()) {
            client.Unreadable(root.index, QString(), side.m_error);
            continue;
        }
        RemoteConnection connection(side.m_host);
        connection.SetInterruption([&client] { return client.CancelRequested(); });
        RemoteResult result = connection.Connect();
        if (result.Succeeded()) {
            result = connection.Serve(EncodeName(side.m_path));
        }
        if (result.Succeeded()) {
            WalkSink sink(root, client, *visitor);
            result = connection.Scan({}, kScanSubfolders | kScanListFolders, sink);
            sink.Flush();
        }
        // A root that is missing has no entries, as on this machine; one that cannot be reached
        // or read must not make the other side look new.
        const bool gone = result.failure == RemoteFailure::System &&
                          (result.error == ENOENT || result.error == ENOTDIR);
        if (!result.Succeeded() && !gone && result.failure != RemoteFailure::Cancelled) {
            client.Unreadable(root.index, QString(), result.message);
        }
    }
    visitor->Finish();
}

}  // namespace velmora::remote
