// Scans a tree through velmo-agent over ssh to this machine and, for comparison, with the local
// folder reader in this process (the same sequential walk the agent does), and prints one JSON
// line with the entries, seconds and entries per second of each and the ratio.
//
//   velmo-bench-remote [TREE] [--ssh [USER@]HOST] [--agent PATH]
// Without --ssh a throwaway sshd on 127.0.0.1 is started (needs openssh-server); with it the
// user's own ssh setup is used. TREE defaults to /work/benchdata/tgt.

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "localsshd.h"
#include "platform/dirlisting.h"
#include "platform/remote/remoteconnection.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace velmora;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Files, links and folders below `root`, FIFOs and the like left out, links not followed.
int64_t LocalWalk(const std::string& root) {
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

struct CountingSink : remote::ScanSink {
    int64_t entries = 0;
    bool Folder(const std::string&) override { return true; }
    bool Entries(const std::vector<remote::Entry>& batch) override {
        entries += static_cast<int64_t>(batch.size());
        return true;
    }
    bool Unreadable(const std::string&, int) override { return true; }
};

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

    remote::RemoteHost host;
    host.remoteAgent = agent;
    velmora::test::LocalSshd sshd;
    if (sshHost.isEmpty()) {
        if (!sshd.Start()) {
            std::fprintf(stderr, "velmo-bench-remote: %s\n", sshd.Reason().c_str());
            return 1;
        }
        host.host = QStringLiteral("127.0.0.1");
        host.user = QString::fromStdString(sshd.User());
        host.port = sshd.Port();
        host.remoteShell = sshd.RemoteShell();
    } else {
        const qsizetype at = sshHost.lastIndexOf(u'@');
        host.user = at < 0 ? QString() : sshHost.left(at);
        host.host = sshHost.mid(at + 1);
    }

    // The first walk fills the page cache, so both measured scans read a warm tree.
    LocalWalk(tree);
    const Clock::time_point localStart = Clock::now();
    const int64_t localEntries = LocalWalk(tree);
    const double localSeconds = Seconds(localStart, Clock::now());

    const Clock::time_point remoteStart = Clock::now();
    remote::RemoteConnection connection(host);
    remote::RemoteResult result = connection.Connect();
    if (result.Succeeded()) {
        result = connection.Serve(tree);
    }
    CountingSink sink;
    if (result.Succeeded()) {
        result = connection.Scan("", remote::kScanSubfolders | remote::kScanListFolders, sink);
    }
    const double remoteSeconds = Seconds(remoteStart, Clock::now());
    if (!result.Succeeded()) {
        std::fprintf(stderr, "velmo-bench-remote: %s\n", qPrintable(result.message));
        return 1;
    }
    std::printf(
        "{\"tree\":\"%s\",\"local_entries\":%lld,\"local_s\":%.3f,\"local_entries_per_s\":%.0f,"
        "\"remote_entries\":%lld,\"remote_s\":%.3f,\"remote_entries_per_s\":%.0f,"
        "\"remote_over_local\":%.2f}\n",
        tree.c_str(), static_cast<long long>(localEntries), localSeconds,
        static_cast<double>(localEntries) / localSeconds, static_cast<long long>(sink.entries),
        remoteSeconds, static_cast<double>(sink.entries) / remoteSeconds,
        remoteSeconds / localSeconds);
    return 0;
}
