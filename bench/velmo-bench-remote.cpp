// Scans a tree through velmo-agent over ssh to this machine as a scan does (the remote side's
// walk), and for comparison with this process's sequential folder reader, with the local side's
// walk (a pool of threads) and with `rsync -an` over the same ssh; prints one JSON line with the
// entries and seconds of each and the ratios.
//
//   velmo-bench-remote [TREE] [--ssh [USER@]HOST] [--agent PATH]
// Without --ssh a throwaway sshd on 127.0.0.1 is started (needs openssh-server); with it the
// user's own ssh setup is used. TREE defaults to /work/benchdata/tgt.

#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "localsshd.h"
#include "platform/dirlisting.h"
#include "platform/localside.h"
#include "platform/namecodec.h"
#include "platform/remote/openside.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace velmora;

// The folders a scan reads at the same time per device.
constexpr unsigned kWalkThreads = 16;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Files, links and folders below `root`, FIFOs and the like left out, links not followed.
int64_t SequentialWalk(const std::string& root) {
    int64_t entries = 0;
    std::vector<std::string> pending{root};
    while (!pending.empty()) {
        const std::string folder = std::move(pending.back());
        pending.pop_back();
        DirectoryReader reader(folder, folder == root);
        DirEntry entry;
        while (reader.Next(entry)) {
            if (entry.kind == EntryKind::Other) {
                continue;
            }
            ++entries;
            if (entry.kind == EntryKind::Directory) {
                pending.push_back(folder + '/' + std::string(entry.name));
            }
        }
    }
    return entries;
}

// Counts what a side's walk gives, with the name decoding a scan does for every entry, and walks
// into every folder.
class CountingClient : public WalkClient {
public:
    class Visitor : public FolderVisitor {
    public:
        explicit Visitor(CountingClient& client) : m_client(client) {}
        void Read(size_t, const QString& relativePath, FolderEntries& entries,
                  std::vector<SubFolder>& walkInto) override {
            DirEntry entry;
            while (entries.Next(entry)) {
                if (entry.kind == EntryKind::Other) {
                    continue;
                }
                ++m_entries;
                m_name.resize(0);
                AppendDecodedName(entry.name, m_name);
                if (entry.kind == EntryKind::Directory) {
                    walkInto.push_back(
                        {std::string(entry.name),
                         relativePath.isEmpty() ? m_name : relativePath + u'/' + m_name});
                }
            }
        }
        void Finish() override { m_client.entries += m_entries; }

    private:
        CountingClient& m_client;
        int64_t m_entries = 0;
        QString m_name;
    };

    std::unique_ptr<FolderVisitor> NewVisitor() override {
        return std::make_unique<Visitor>(*this);
    }
    void Unreadable(size_t, const QString&, const QString& message) override {
        std::fprintf(stderr, "velmo-bench-remote: %s\n", qPrintable(message));
        failed = true;
    }
    bool CancelRequested() const override { return false; }

    std::atomic<int64_t> entries{0};
    std::atomic<bool> failed{false};
};

int64_t SideWalk(const QString& root, const remote::RemoteTransport& transport, bool& failed) {
    const std::unique_ptr<SideFileSystem> side = OpenSide(root, transport);
    CountingClient client;
    WalkSides({side.get()}, client, kWalkThreads);
    failed = client.failed;
    return client.entries;
}

// Runs a program to its end; true when it succeeded.
bool Run(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return false;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string tree = "/work/benchdata/tgt";
    QString sshHost;
    QString agent = QStringLiteral(VELMO_AGENT_PATH);
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--ssh" && i + 1 < argc) {
            sshHost = QString::fromLocal8Bit(argv[++i]);
        } else if (option == "--agent" && i + 1 < argc) {
            agent = QString::fromLocal8Bit(argv[++i]);
        } else if (!option.empty() && option[0] != '-') {
            tree = option;
        } else {
            std::fprintf(stderr,
                         "usage: velmo-bench-remote [TREE] [--ssh [USER@]HOST] [--agent PATH]\n");
            return 2;
        }
    }

    remote::RemoteTransport transport;
    transport.remoteAgent = agent;
    QString login;  // "[user@]host"
    int port = 0;
    velmora::test::LocalSshd sshd;
    if (sshHost.isEmpty()) {
        if (!sshd.Start()) {
            std::fprintf(stderr, "velmo-bench-remote: %s\n", sshd.Reason().c_str());
            return 1;
        }
        login = QString::fromStdString(sshd.User()) + QStringLiteral("@127.0.0.1");
        port = sshd.Port();
        transport.remoteShell = sshd.RemoteShell();
    } else {
        login = sshHost;
    }
    const QString treeText = QString::fromLocal8Bit(tree.c_str());
    const QString remoteRoot = QStringLiteral("ssh://") + login +
                               (port > 0 ? u':' + QString::number(port) : QString()) + treeText;

    // The first walk fills the page cache, so every measured scan reads a warm tree.
    SequentialWalk(tree);
    const Clock::time_point sequentialStart = Clock::now();
    const int64_t sequentialEntries = SequentialWalk(tree);
    const double sequentialSeconds = Seconds(sequentialStart, Clock::now());

    bool failed = false;
    const Clock::time_point localStart = Clock::now();
    const int64_t localEntries = SideWalk(treeText, transport, failed);
    const double localSeconds = Seconds(localStart, Clock::now());

    const Clock::time_point remoteStart = Clock::now();
    const int64_t remoteEntries = SideWalk(remoteRoot, transport, failed);
    const double remoteSeconds = Seconds(remoteStart, Clock::now());
    if (failed) {
        return 1;
    }

    // rsync lists the same tree over the same ssh into an empty folder and writes nothing (-n).
    const std::filesystem::path empty =
        std::filesystem::temp_directory_path() / ("velmo-bench-rsync-" + std::to_string(getpid()));
    std::filesystem::create_directory(empty);
    std::string shell = transport.remoteShell.toStdString();
    if (port > 0) {
        shell += " -p " + std::to_string(port);
    }
    const Clock::time_point rsyncStart = Clock::now();
    const bool rsynced = Run({"rsync", "-an", "-e", shell, login.toStdString() + ':' + tree + '/',
                              empty.string() + '/'});
    const double rsyncSeconds = Seconds(rsyncStart, Clock::now());
    std::filesystem::remove(empty);
    if (!rsynced) {
        std::fprintf(stderr, "velmo-bench-remote: rsync failed\n");
        return 1;
    }

    std::printf(
        "{\"tree\":\"%s\",\"entries\":%lld,\"local_sequential_s\":%.3f,\"local_s\":%.3f,"
        "\"remote_entries\":%lld,\"remote_s\":%.3f,\"rsync_s\":%.3f,"
        "\"remote_over_local_sequential\":%.2f,\"remote_over_local\":%.2f,"
        "\"remote_over_rsync\":%.2f}\n",
        tree.c_str(), static_cast<long long>(sequentialEntries), sequentialSeconds, localSeconds,
        static_cast<long long>(remoteEntries), remoteSeconds, rsyncSeconds,
        remoteSeconds / sequentialSeconds, remoteSeconds / localSeconds,
        remoteSeconds / rsyncSeconds);
    return sequentialEntries == localEntries && localEntries == remoteEntries ? 0 : 1;
}
