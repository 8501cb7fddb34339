// Times the file operations against their peers, in one run, medians of three:
//   1. Update of every ">" row (scan, then update) on a fresh copy of the target against
//      `rsync -a --update SRC/ TGT/` (the same work: copy what is newer or missing in the target),
//   2. a content comparison of two identical 2 GiB files against `cmp`.
// Fresh copies of the target are hard-linked copies (cp -al): both programs replace files by
// renaming new ones into place, so the original tree is never changed.
//
//   velmo-bench-ops TREE        (TREE holds src/ and tgt/ as bench/gen-tree makes them)

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "benchinteraction.h"
#include "fileops/commandset.h"
#include "settings/programsettings.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs a program (no shell) with its output discarded; returns its exit status.
int Run(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Fail(const char* what) {
    std::fprintf(stderr, "velmo-bench-ops: %s\n", what);
    std::exit(1);
}

struct Operations {
    explicit Operations(const velmora::CompareJob& job) {
        settings.AutoScan = false;  // rsync does not look again either
        settings.UseAPI = true;
        commands.Operations.Hidden = true;
        commands.Job = job;
        commands.ApplySettings();
    }
    BenchInteraction ui;
    velmora::ProgramSettings settings;
    velmora::CommandSet commands{settings, ui};
};

void MakeBigFile(const std::string& path, int64_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        Fail("cannot write the 2 GiB files");
    std::vector<uint64_t> block(1 << 17);  // 1 MiB of pseudo-random words
    uint64_t state = 88172645463325252ull;
    for (int64_t written = 0; written < size;) {
        for (uint64_t& word : block) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            word = state;
        }
        const size_t bytes = block.size() * sizeof(uint64_t);
        if (::write(fd, block.data(), bytes) != static_cast<ssize_t>(bytes))
            Fail("write failed");
        written += static_cast<int64_t>(bytes);
    }
    ::close(fd);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: velmo-bench-ops TREE\n");
        return 2;
    }
    const std::string tree = argv[1];
    const std::string src = tree + "/src";
    const std::string pristine = tree + "/tgt";
    const std::string work = tree + "/ops-run";
    Run({"rm", "-rf", work});
    if (::mkdir(work.c_str(), 0755) != 0)
        Fail("cannot make the work folder");
    const std::string copy = work + "/tgt";

    std::vector<double> velmoraUpdate, velmoraScan, velmoraTotal, rsyncUpdate;
    int copied = 0;
    for (int run = 0; run < 3; ++run) {
        if (Run({"cp", "-al", pristine, copy}) != 0)
            Fail("cp -al failed");
        velmora::CompareJob job;
        job.Source = QString::fromStdString(src);
        job.Target = QString::fromStdString(copy);
        Operations ops(job);
        const Clock::time_point start = Clock::now();
        ops.commands.Driver.CompareClick(ops.commands.Job);
        const double scanned = Since(start);
        const Clock::time_point updating = Clock::now();
        ops.commands.Update.UpdateAllClick();
        velmoraUpdate.push_back(Since(updating));
        velmoraScan.push_back(scanned);
        velmoraTotal.push_back(Since(start));
        copied = ops.commands.Operations.Log.CopiedCount;
        Run({"rm", "-rf", copy});

        if (Run({"cp", "-al", pristine, copy}) != 0)
            Fail("cp -al failed");
        const Clock::time_point rsyncStart = Clock::now();
        if (Run({"rsync", "-a", "--update", src + "/", copy + "/"}) != 0)
            Fail("rsync failed");
        rsyncUpdate.push_back(Since(rsyncStart));
        Run({"rm", "-rf", copy});
    }
    std::printf("update: %d files copied a run\n", copied);
    std::printf("velmora scan + update  median %.3f s (scan %.3f s, update %.3f s)\n",
                Median(velmoraTotal), Median(velmoraScan), Median(velmoraUpdate));
    std::printf("rsync -a --update      median %.3f s\n", Median(rsyncUpdate));
    std::printf("velmora / rsync = %.2f (update alone: %.2f)\n",
                Median(velmoraTotal) / Median(rsyncUpdate),
                Median(velmoraUpdate) / Median(rsyncUpdate));

    const std::string big = work + "/big";
    // A folder that cannot be made shows when the file in it is written.
    std::error_code ignored;
    std::filesystem::create_directories(big + "/a", ignored);
    std::filesystem::create_directories(big + "/b", ignored);
    constexpr int64_t kTwoGiB = int64_t{2} << 30;
    MakeBigFile(big + "/a/file", kTwoGiB);
    if (Run({"cp", "-p", big + "/a/file", big + "/b/file"}) != 0)
        Fail("cp failed");
    Run({"cmp", big + "/a/file", big + "/b/file"});  // warm the cache for both
    std::vector<double> velmoraCompare, cmpCompare;
    for (int run = 0; run < 3; ++run) {
        velmora::CompareJob job;
        job.Source = QString::fromStdString(big + "/a");
        job.Target = QString::fromStdString(big + "/b");
        job.IncEqual = true;
        Operations ops(job);
        ops.commands.Driver.CompareClick(ops.commands.Job);
        const Clock::time_point start = Clock::now();
        ops.commands.Comparison.CompareAllClick();
        velmoraCompare.push_back(Since(start));
        if (ops.ui.differences != 0)
            Fail("the identical files were reported as different");
        const Clock::time_point cmpStart = Clock::now();
        if (Run({"cmp", big + "/a/file", big + "/b/file"}) != 0)
            Fail("cmp failed");
        cmpCompare.push_back(Since(cmpStart));
    }
    std::printf("content comparison of two identical 2 GiB files\n");
    std::printf("velmora compare  median %.3f s (runs %.3f %.3f %.3f)\n", Median(velmoraCompare),
                velmoraCompare[0], velmoraCompare[1], velmoraCompare[2]);
    std::printf("cmp              median %.3f s (runs %.3f %.3f %.3f)\n", Median(cmpCompare),
                cmpCompare[0], cmpCompare[1], cmpCompare[2]);
    std::printf("velmora / cmp = %.2f\n", Median(velmoraCompare) / Median(cmpCompare));
    Run({"rm", "-rf", work});
    return 0;
}
