/*
 * Checks WriteFileAtomically, which returns 0 or an errno value. A regular file is replaced
 * through a temporary in the same folder, so a failure leaves the old file and no temporary; it
 * keeps its mode and owner, and a link keeps pointing at its replaced target. FIFOs and character
 * devices are written in place instead, and a FIFO with no reader is refused at once. The file
 * also checks FilesIdentical, which compares whole contents without opening FIFOs, and
 * MakeTemporaryFile with RemoveFile.
 */
#include "platform/fileio.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "hangwatch.h"
#include "temptree.h"

namespace velmora {
namespace {

// The replaced file keeps mode 0640 and is the only entry left. Empty content still creates a
// file, and a missing parent folder gives ENOENT.
TEST(FileIo, AtomicWriteReplacesTheFileKeepsItsModeAndLeavesNothingBehind) {
    test::TempTree tree;
    tree.File("settings.ini", "old").Chmod("settings.ini", 0640);
    const std::string path = tree.Path("settings.ini");
    EXPECT_EQ(WriteFileAtomically(path, "new contents"), 0);
    EXPECT_EQ(test::ReadFile(path), "new contents");
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(test::CountEntries(tree.Root()), 1);
    EXPECT_EQ(WriteFileAtomically(tree.Path("fresh.ini"), ""), 0);
    EXPECT_TRUE(FileExists(tree.Path("fresh.ini")));
    EXPECT_EQ(WriteFileAtomically(tree.Path("missing/x.ini"), "x"), ENOENT);
}

// Writing through a link replaces the file it points to; the link itself stays a link.
TEST(FileIo, AtomicWriteThroughALinkReplacesItsTarget) {
    test::TempTree tree;
    tree.File("real.ini", "old").Symlink("link.ini", "real.ini");
    EXPECT_EQ(WriteFileAtomically(tree.Path("link.ini"), "new"), 0);
    struct stat st;
    ASSERT_EQ(::lstat(tree.Path("link.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(test::ReadFile(tree.Path("real.ini")), "new");
}

TEST(FileIo, AFailedAtomicWriteSaysWhyAndKeepsTheOldFile) {
    struct Case {
        const char* name;
        std::function<void(test::TempTree&)> prepare;  // after the old file exists
        std::string file;
        int error;
    };
    // Each case gives the setup, the file written and the error expected: a folder at the path
    // gives EISDIR, an empty path ENOENT, a read-only file EACCES and a socket EINVAL.
    const Case cases[] = {
        {"a folder in the way", [](test::TempTree& t) { t.Dir("out/list.csv"); }, "out/list.csv",
         EISDIR},
        {"an empty name", [](test::TempTree&) {}, "", ENOENT},
        {"a file we may not write", [](test::TempTree& t) { t.Chmod("out/list.csv", 0444); },
         "out/list.csv", EACCES},
        {"a socket", [](test::TempTree&) {}, "out/socket", EINVAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempTree tree;
        // In the folder case, "out/list.csv" must be made by prepare as a folder, so no file is
        // created first.
        if (std::string(c.name) != "a folder in the way") {
            tree.File("out/list.csv", "old");
        }
        c.prepare(tree);
        // Binding a Unix socket leaves a socket node at "out/socket", which the write must refuse.
        if (c.file == "out/socket") {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::strncpy(address.sun_path, tree.Path("out/socket").c_str(),
                         sizeof address.sun_path - 1);
            ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
            ::close(fd);
        }
        const std::string path = c.file.empty() ? std::string() : tree.Path(c.file);
        EXPECT_EQ(WriteFileAtomically(path, "new"), c.error);
        // The old content is checked only where a regular file stood at the written path.
        if (c.error != EISDIR && !c.file.empty() && c.file != "out/socket") {
            EXPECT_EQ(test::ReadFile(tree.Path(c.file)), "old");
        }
        // "out" holds at most list.csv and the socket, so no temporary was left.
        EXPECT_LE(test::CountEntries(tree.Path("out")), 2);  // no temporary file stays
        tree.Chmod("out", 0755);
    }
}

// SIGXFSZ is ignored so that passing the 1024-byte limit fails the write with EFBIG instead of
// ending the process. The limit and the handler are put back before any expectation, so neither
// outlives this test.
TEST(FileIo, AWriteBeyondTheFileSizeLimitFailsWithTheReason) {
    test::TempTree tree;
    tree.File("list.csv", "old");
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    ::sigaction(SIGXFSZ, &ignore, &previous);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit small{1024, limit.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &small);
    const int error = WriteFileAtomically(tree.Path("list.csv"), std::string(4096, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::sigaction(SIGXFSZ, &previous, nullptr);
    EXPECT_EQ(error, EFBIG);
    EXPECT_EQ(test::ReadFile(tree.Path("list.csv")), "old");
    EXPECT_EQ(test::CountEntries(tree.Root()), 1);
}

// What a write that fills a small file system leaves: its error, what the file holds and how
// many entries the folder has. Nothing when such a file system cannot be mounted (not root).
struct FullDiskOutcome {
    int error = 0;
    // What the file holds after the write.
    std::string kept;
    // Number of entries left in the small file system.
    int left = 0;
};
// Mounts a tmpfs of the given size on a fresh folder, writes "old" there, then runs write on the
// same path. The outcome stays at its defaults if the first write fails, and the file system is
// unmounted before returning.
std::optional<FullDiskOutcome> WriteOnFullDisk(
    const char* size, const std::function<int(const std::string&)>& write) {
    test::TempTree tree;
    tree.Dir("small");
    const std::string small = tree.Path("small");
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, size) != 0) {
        return std::nullopt;
    }
    const std::string path = small + "/list.csv";
    FullDiskOutcome outcome;
    if (WriteFileAtomically(path, "old") == 0) {
        outcome.error = write(path);
        outcome.kept = test::ReadFile(path);
        outcome.left = test::CountEntries(small);
    }
    ::umount(small.c_str());
    return outcome;
}

// 1 MiB cannot fit in 64 KiB: ENOSPC, the old content stays and only the file remains.
TEST(FileIo, AFullDiskFailsTheWriteWithTheReason) {
    const auto outcome = WriteOnFullDisk("size=64k", [](const std::string& path) {
        return WriteFileAtomically(path, std::string(1 << 20, 'x'));
    });
    if (!outcome) {
        GTEST_SKIP() << "mounting a small file system needs root";
    }
    EXPECT_EQ(outcome->error, ENOSPC);
    EXPECT_EQ(outcome->kept, "old");
    EXPECT_EQ(outcome->left, 1);
}

// Content made part by part: the parts land in order, and a disk that fills up half way keeps the
// old file and leaves no temporary.
TEST(FileIo, AtomicWriteOfPartsKeepsTheirOrderAndTheOldFileOnFailure) {
    test::TempTree tree;
    // parts(count) gives a producer that fills chunk with 64 KiB of one letter per call, 'a' for
    // the first, 'b' for the next, and returns false after count parts to end the content.
    const auto parts = [](int count) {
        return [count, n = 0](std::string& chunk) mutable {
            if (n == count) {
                return false;
            }
            chunk.assign(64 * 1024, static_cast<char>('a' + n++ % 26));
            return true;
        };
    };
    ASSERT_EQ(WriteFileAtomically(tree.Path("parts"), parts(3)), 0);
    EXPECT_EQ(test::ReadFile(tree.Path("parts")),
              std::string(65536, 'a') + std::string(65536, 'b') + std::string(65536, 'c'));
    // Sixteen parts are 1 MiB, which fills the 256 KiB file system part way through.
    const auto outcome = WriteOnFullDisk(
        "size=256k", [&](const std::string& path) { return WriteFileAtomically(path, parts(16)); });
    if (!outcome) {
        GTEST_SKIP() << "mounting a small file system needs root";
    }
    EXPECT_EQ(outcome->error, ENOSPC);
    EXPECT_EQ(outcome->kept, "old");
    EXPECT_EQ(outcome->left, 1);
}

TEST(FileIo, FifosTerminalsAndStreamsAreWrittenInPlace) {
    test::TempTree tree;
    tree.Fifo("pipe");
    const std::string fifo = tree.Path("pipe");
    // Nobody reads: refused at once, never waited for, and the FIFO stays a FIFO.
    EXPECT_EQ(WriteFileAtomically(fifo, "lost"), ENXIO);
    std::string received;
    // The reader's open blocks until a writer opens the FIFO, then it reads until the writer
    // closes.
    std::thread reader([&] {
        const int fd = ::open(fifo.c_str(), O_RDONLY);
        char buffer[64];
        for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) {
            received.append(buffer, static_cast<size_t>(got));
        }
        ::close(fd);
    });
    int error = -1;
    // Until the reader thread has opened its end, writes fail with ENXIO, so they are retried up
    // to 200 times 10 ms apart.
    for (int attempt = 0; attempt < 200 && error != 0; ++attempt) {
        error = WriteFileAtomically(fifo, "through the pipe");
        if (error != 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    reader.join();
    EXPECT_EQ(error, 0);
    EXPECT_EQ(received, "through the pipe");
    struct stat st;
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // The same inode before and after shows /dev/null was written in place, not replaced.
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_EQ(WriteFileAtomically("/dev/null", "gone"), 0);
    struct stat after;
    ASSERT_EQ(::stat("/dev/null", &after), 0);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(after.st_ino, st.st_ino);
}

TEST(FileIo, OnlyTheProcessStreamsAreWrittenInPlaceAndReplacingKeepsWhatTheFileWas) {
    test::TempTree tree;
    // A regular file under /dev is replaced like any other, not appended to.
    const std::string shm = "/dev/shm/velmora-test-" + std::to_string(::getpid());
    ASSERT_EQ(WriteFileAtomically(shm, "old"), 0);
    EXPECT_EQ(WriteFileAtomically(shm, "new"), 0);
    EXPECT_EQ(test::ReadFile(shm), "new");
    ::unlink(shm.c_str());
    // A name as long as names go: the temporary name must fit too.
    const std::string longName = tree.Path(std::string(251, 'a') + ".csv");
    EXPECT_EQ(WriteFileAtomically(longName, "x"), 0);
    EXPECT_EQ(WriteFileAtomically(longName, "y"), 0);
    EXPECT_EQ(test::ReadFile(longName), "y");
    // A link whose target does not exist yet: the target is written, the link stays.
    tree.Dir("dotfiles").Symlink("velmo.ini", "dotfiles/velmo.ini");
    EXPECT_EQ(WriteFileAtomically(tree.Path("velmo.ini"), "[S]\n"), 0);
    EXPECT_EQ(test::ReadFile(tree.Path("dotfiles/velmo.ini")), "[S]\n");
    struct stat st;
    ASSERT_EQ(::lstat(tree.Path("velmo.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    if (::geteuid() == 0) {
        // Replaced by root, another user's file stays theirs.
        tree.File("theirs.csv", "old");
        ASSERT_EQ(::chown(tree.Path("theirs.csv").c_str(), 65534, 65534), 0);
        EXPECT_EQ(WriteFileAtomically(tree.Path("theirs.csv"), "new"), 0);
        ASSERT_EQ(::stat(tree.Path("theirs.csv").c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 65534u);
    }
    // Left are the long-named file, "dotfiles" and the link, plus "theirs.csv" when run as root.
    EXPECT_EQ(test::CountEntries(tree.Root()), ::geteuid() == 0 ? 4 : 3);  // no temporary left
}

// Over 3 MiB, differing only in the second-to-last byte, so the files must be compared to their
// ends. A shorter file or a missing one also counts as different.
TEST(FileIo, FilesIdenticalComparesEveryByte) {
    test::TempTree tree;
    std::string big(3 * 1024 * 1024 + 7, 'x');
    tree.File("a", big).File("b", big);
    big[big.size() - 2] = 'y';
    tree.File("c", big).File("short", "xx");
    EXPECT_TRUE(FilesIdentical(tree.Path("a"), tree.Path("b")));
    EXPECT_FALSE(FilesIdentical(tree.Path("a"), tree.Path("c")));
    EXPECT_FALSE(FilesIdentical(tree.Path("a"), tree.Path("short")));
    EXPECT_FALSE(FilesIdentical(tree.Path("a"), tree.Path("missing")));
}

// A settings file may be a link to the one kept elsewhere; a FIFO in its place must not hang.
TEST(FileIo, FilesIdenticalFollowsLinksToFilesButNeverOpensAFifo) {
    test::TempTree tree;
    tree.File("kept", "[Config]").Symlink("link", "kept").File("fresh", "[Config]");
    tree.Fifo("pipe").Symlink("to-pipe", "pipe");
    EXPECT_TRUE(FilesIdentical(tree.Path("fresh"), tree.Path("link")));
    bool withFifo = true;
    bool throughLink = true;
    EXPECT_TRUE(test::FinishesWithoutBlocking(
        [&] {
            withFifo = FilesIdentical(tree.Path("pipe"), tree.Path("pipe"));
            throughLink = FilesIdentical(tree.Path("fresh"), tree.Path("to-pipe"));
        },
        {tree.Path("pipe")}));
    EXPECT_FALSE(withFifo);
    EXPECT_FALSE(throughLink);
}

// MakeTemporaryFile creates its file in the folder named by TMPDIR, with the given prefix and
// suffix, and two calls give different names.
TEST(FileIo, TemporaryFilesAreUniqueAndInTheTemporaryFolder) {
    test::TempTree tree;
    setenv("TMPDIR", tree.Root().c_str(), 1);
    const std::string first = MakeTemporaryFile("velmora-", ".vmp");
    const std::string second = MakeTemporaryFile("velmora-", ".vmp");
    unsetenv("TMPDIR");
    EXPECT_NE(first, second);
    EXPECT_EQ(first.rfind(tree.Root() + "/velmora-", 0), 0u);
    EXPECT_EQ(first.substr(first.size() - 4), ".vmp");
    EXPECT_TRUE(RemoveFile(first));
    EXPECT_TRUE(RemoveFile(second));
}

// A folder with mode 0555 lets no temporary be created beside the file, so the write fails with
// EACCES, the old file is whole and nothing else appears.
TEST(FileIoAsUnprivileged, FailedWriteKeepsTheOldFileWhole) {
    ASSERT_NE(geteuid(), 0u) << "run this test as an unprivileged user";
    test::TempTree tree;
    tree.File("locked/settings.ini", "precious").Chmod("locked", 0555);
    EXPECT_EQ(WriteFileAtomically(tree.Path("locked/settings.ini"), "replacement"), EACCES);
    EXPECT_EQ(test::ReadFile(tree.Path("locked/settings.ini")), "precious");
    EXPECT_EQ(test::CountEntries(tree.Path("locked")), 1);
}

}  // namespace
}  // namespace velmora
