// Makes a source and a target tree for the benchmarks: N files a side (default 1,000,000),
// 20 files a folder, and a target that differs from the source in about 2.5% of the files, in
// four ways: newer in the source, newer in the target, only in the source, only in the target.
// Files are sparse (their size is set, no blocks are written), so a million of them are cheap.
//
//   gen-tree OUTDIR [N] [--files-per-dir K]
//
// Prints one JSON line with the number of files of each kind.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/fileitems.h"

namespace {

constexpr int64_t kBaseTime = 1704067200;  // 2024-01-01 00:00:00 UTC
constexpr int64_t kNewer = 100;            // seconds: outside every tolerance and hour shift

enum class Kind { Equal, NewerSource, NewerTarget, OnlySource, OnlyTarget };

Kind KindOf(int64_t i) {
    const uint64_t r = (static_cast<uint64_t>(i) * 2654435761u) % 1000;
    if (r < 6)
        return Kind::NewerSource;
    if (r < 12)
        return Kind::NewerTarget;
    if (r < 19)
        return Kind::OnlySource;
    if (r < 25)
        return Kind::OnlyTarget;
    return Kind::Equal;
}

void Fail(const std::string& what) {
    std::fprintf(stderr, "gen-tree: %s: %s\n", what.c_str(), velmora::ErrorText(errno).c_str());
    std::exit(1);
}

void MakeDir(const std::string& path) {
    if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST)
        Fail(path);
}

void MakeFile(const std::string& path, int64_t size, int64_t mtime) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        Fail(path);
    if (::ftruncate(fd, size) != 0)
        Fail(path);
    const struct timespec times[2] = {{mtime, 0}, {mtime, 0}};
    if (::futimens(fd, times) != 0)
        Fail(path);
    ::close(fd);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: gen-tree OUTDIR [N] [--files-per-dir K]\n");
        return 2;
    }
    const std::string out = argv[1];
    int64_t n = 1000000;
    int64_t perDir = 20;
    for (int a = 2; a < argc; ++a) {
        if (std::strcmp(argv[a], "--files-per-dir") == 0 && a + 1 < argc) {
            perDir = std::atoll(argv[++a]);
        } else {
            n = std::atoll(argv[a]);
        }
    }
    if (n <= 0 || perDir <= 0) {
        std::fprintf(stderr, "gen-tree: N and K must be positive\n");
        return 2;
    }
    MakeDir(out);
    const std::string src = out + "/src";
    const std::string tgt = out + "/tgt";
    MakeDir(src);
    MakeDir(tgt);
    int64_t counts[5] = {0, 0, 0, 0, 0};
    int64_t folders = 0;
    char name[64];
    std::string currentDir;
    for (int64_t i = 0; i < n; ++i) {
        const int64_t leaf = i / perDir;
        if (i % perDir == 0) {
            std::snprintf(name, sizeof name, "g%03lld", static_cast<long long>(leaf / 100));
            const std::string group = name;
            std::snprintf(name, sizeof name, "/d%05lld", static_cast<long long>(leaf));
            currentDir = group + name;
            if (leaf % 100 == 0) {
                MakeDir(src + "/" + group);
                MakeDir(tgt + "/" + group);
                ++folders;
            }
            MakeDir(src + "/" + currentDir);
            MakeDir(tgt + "/" + currentDir);
            ++folders;
        }
        std::snprintf(name, sizeof name, "/f%07lld.dat", static_cast<long long>(i));
        const std::string rel = currentDir + name;
        const int64_t size = (i * 37) % 4000;
        const int64_t time = kBaseTime + i;
        const Kind kind = KindOf(i);
        ++counts[static_cast<int>(kind)];
        switch (kind) {
            case Kind::Equal:
                MakeFile(src + "/" + rel, size, time);
                MakeFile(tgt + "/" + rel, size, time);
                break;
            case Kind::NewerSource:
                MakeFile(src + "/" + rel, size, time + kNewer);
                MakeFile(tgt + "/" + rel, size, time);
                break;
            case Kind::NewerTarget:
                MakeFile(src + "/" + rel, size, time);
                MakeFile(tgt + "/" + rel, size, time + kNewer);
                break;
            case Kind::OnlySource:
                MakeFile(src + "/" + rel, size, time);
                break;
            case Kind::OnlyTarget:
                MakeFile(tgt + "/" + rel, size, time);
                break;
        }
    }
    std::printf(
        "{\"source\":\"%s\",\"target\":\"%s\",\"files\":%lld,\"folders_per_side\":%lld,"
        "\"equal\":%lld,\"newer_source\":%lld,\"newer_target\":%lld,\"only_source\":%lld,"
        "\"only_target\":%lld,\"expected_rows\":{\">\":%lld,\"<\":%lld,\"=\":%lld}}\n",
        src.c_str(), tgt.c_str(), static_cast<long long>(n), static_cast<long long>(folders),
        static_cast<long long>(counts[0]), static_cast<long long>(counts[1]),
        static_cast<long long>(counts[2]), static_cast<long long>(counts[3]),
        static_cast<long long>(counts[4]), static_cast<long long>(counts[1] + counts[3]),
        static_cast<long long>(counts[2] + counts[4]), static_cast<long long>(counts[0] + folders));
    return 0;
}
