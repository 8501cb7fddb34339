/*
 * Shared checks that drive a RemoteConnection against a tree built by MakeOddTree and compare each
 * answer with what lstat, readlink and the files show on this side. ScanRecord gathers scan
 * callbacks, ReadInto pulls a whole item, and PatternBytes and SourceOf feed repeatable data to
 * writes. StateOnDisk and Snapshot take the local state to compare against.
 * ExpectEveryRequestOnOddTree runs the checks in a fixed order, since the scan and read checks
 * expect the tree exactly as made, while later checks add files, replace contents and change
 * modes.
 */
#include "remotechecks.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "platform/copytemporary.h"
#include "platform/descriptor.h"
#include "platform/remote/treepath.h"

namespace velmora::remote::test {

namespace {

// Starts with two bytes that are not valid UTF-8; the explicit length 6 covers the whole literal.
const std::string kNotUtf8("\xff\xfe.bin", 6);
// 600 KiB, large enough that the pull read below expects at least three blocks.
constexpr size_t kBigSize = 600 * 1024;
// The one copy temporary MakeOddTree leaves in the root: listed only with kScanTemporaries, and
// the only temporary ExpectNoTemporaryBeside accepts.
constexpr char kUnfinishedCopy[] = ".a b.txt.velmora-Ab12Cd";

FileTime TimeOf(const struct timespec& time) {
    // tv_nsec lies in 0..999999999, so the narrowing to uint32_t keeps its value.
    return {static_cast<int64_t>(time.tv_sec), static_cast<uint32_t>(time.tv_nsec)};
}

// The item's own status on this side, as the agent would send it.
ItemState StateOnDisk(const std::string& path) {
    struct stat st;
    // lstat, so a symlink describes itself; a missing path gives a default ItemState, which the
    // "gone" placement case uses as its expected state.
    if (::lstat(path.c_str(), &st) != 0) {
        return {};
    }
    // FIFOs and every other type besides file, link and folder become Other.
    const WireKind kind = S_ISREG(st.st_mode)   ? WireKind::File
                          : S_ISLNK(st.st_mode) ? WireKind::Symlink
                          : S_ISDIR(st.st_mode) ? WireKind::Directory
                                                : WireKind::Other;
    // The mode keeps its file-type bits, matching the S_IFREG | 0640 style comparisons in the
    // checks.
    return {kind, static_cast<int64_t>(st.st_size), TimeOf(st.st_mtim),
            static_cast<uint32_t>(st.st_mode), TimeOf(st.st_ctim)};
}

// What is at `path`: its kind and bytes or link text.
std::string Snapshot(const std::string& path) {
    // Gives comparable strings: "missing", "link:" plus target, "file:" plus content, or "other".
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) {
        return "missing";
    }
    if (S_ISLNK(st.st_mode)) {
        char target[4096];
        // readlink adds no terminating NUL, so its length is used; a failure's -1 clamps to 0,
        // giving "link:". Targets beyond 4096 bytes are cut.
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
        return "link:" + std::string(target, static_cast<size_t>(std::max<ssize_t>(length, 0)));
    }
    return S_ISREG(st.st_mode) ? "file:" + velmora::test::ReadFile(path) : "other";
}

// No temporary is left in the folder of `path` but the unfinished copy the tree was made with.
void ExpectNoTemporaryBeside(const velmora::test::TempTree& tree, const std::string& path) {
    const FileDescriptor folder(
        ::open(tree.Path(std::string(ParentOfTreePath(path))).c_str(), O_PATH | O_DIRECTORY));
    const std::vector<std::string> temporaries = CopyTemporariesIn(folder.Get());
    // Any name besides kUnfinishedCopy means a write or link left its temporary behind.
    EXPECT_TRUE(temporaries.empty() || temporaries == std::vector<std::string>{kUnfinishedCopy})
        << path << ": " << temporaries.size() << " temporaries";
}

}  // namespace

bool ScanRecord::Folder(const std::string& path) {
    // Returns false once the count reaches a nonzero cancelAtFolder: with 2, the first folder
    // gives size 1 and true, the second size 2 and false. Zero never returns false.
    folders.push_back(path);
    return cancelAtFolder == 0 || folders.size() < cancelAtFolder;
}

bool ScanRecord::Entries(const std::vector<Entry>& batch) {
    for (const Entry& entry : batch) {
        // Keys each entry under the most recent folder, so Folder must have been called first; a
        // repeated path overwrites the earlier entry.
        entries[JoinTreePath(folders.back(), entry.name)] = entry;
    }
    return true;
}

bool ScanRecord::Unreadable(const std::string& path, int error) {
    // A repeated path keeps the last error number.
    unreadable[path] = error;
    return true;
}

RemoteResult ReadInto(RemoteConnection& connection, const std::string& path, ReadRecord& record) {
    // Fills record.state on opening; an open failure is returned with no bytes taken.
    RemoteResult result = connection.OpenRead(path, record.state);
    if (!result.Succeeded()) {
        return result;
    }
    // Closes right after opening without taking data and reports Cancelled with ECANCELED, unless
    // the close itself fails, whose result is returned instead.
    if (record.cancelAtBegin) {
        if (!(result = connection.CloseRead()).Succeeded()) {
            return result;
        }
        return {RemoteFailure::Cancelled, ECANCELED, {}};
    }
    std::string block;
    // An empty block after a success marks the end; a failure ends the loop with that result and
    // keeps the bytes already taken.
    while ((result = connection.ReadNext(block)).Succeeded() && !block.empty()) {
        record.bytes.append(block);
    }
    return result;
}

// Equal sizes always give equal bytes, so a check can rebuild the expected content; each byte
// takes bits 16 to 23 of the state after the step.
std::string PatternBytes(size_t size) {
    std::string bytes(size, '\0');
    uint32_t state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245 + 12345;
        byte = static_cast<char>(state >> 16);
    }
    return bytes;
}

// Holds bytes by reference, so they must outlive the source. The offset sits in a shared_ptr, so
// copies of the function share one position. Each call copies up to capacity and returns the
// count, 0 once exhausted; afterBlock sees the running total. With 10 bytes and capacity 4, calls
// return 4, 4, 2, 0, and afterBlock gets 4, 8, 10, 10.
BlockSource SourceOf(const std::string& bytes, std::function<void(int64_t)> afterBlock) {
    auto offset = std::make_shared<size_t>(0);
    return [&bytes, offset, afterBlock](char* buffer, size_t capacity) -> int64_t {
        const size_t count = std::min(capacity, bytes.size() - *offset);
        std::copy_n(bytes.data() + *offset, count, buffer);
        *offset += count;
        if (afterBlock) {
            afterBlock(static_cast<int64_t>(*offset));
        }
        return static_cast<int64_t>(count);
    };
}

// Builds names with blanks, non-UTF-8 bytes and a leading dash, two folder levels, a symlink to
// "sub", a FIFO, a leftover temporary and a 600 KiB file; one file gets a nanosecond mtime and
// mode 0640 for exact comparison.
void MakeOddTree(velmora::test::TempTree& tree) {
    tree.File("a b.txt", "hello remote").Mtime("a b.txt", 1600000000, 123456789);
    tree.Chmod("a b.txt", 0640);
    tree.File(kNotUtf8, "bytes").File("-lead", "dash");
    tree.File("sub/inner.txt", "inside").File("sub/deeper/leaf", "leaf");
    tree.Symlink("linkdir", "sub").Fifo("pipe");
    tree.File(kUnfinishedCopy, "half a copy");
    tree.File("big.bin", PatternBytes(kBigSize));
}

void ExpectScanOfOddTree(RemoteConnection& connection, const velmora::test::TempTree& tree) {
    struct Case {
        uint8_t flags;
        std::set<std::string> paths;
        std::set<std::string> folders;
    };
    // Neither "sub" nor "pipe" nor the temporary: folders are listed only with kScanListFolders,
    // the FIFO is expected in no case, and "linkdir" stays a symlink entry rather than a folder to
    // descend into.
    const std::set<std::string> top = {"a b.txt", kNotUtf8, "-lead", "linkdir", "big.bin"};
    std::set<std::string> withFiles = top;
    withFiles.insert({"sub/inner.txt", "sub/deeper/leaf"});
    std::set<std::string> withFolders = withFiles;
    withFolders.insert({"sub", "sub/deeper"});
    std::set<std::string> topAndSub = top;
    topAndSub.insert("sub");
    // What an interrupted copy left is listed only on request.
    std::set<std::string> withTemporary = top;
    withTemporary.insert(".a b.txt.velmora-Ab12Cd");
    // Without kScanSubfolders only the root "" is visited; with it, each folder must be reported
    // once, which the vector-size check below enforces against the set.
    const Case cases[] = {
        {0, top, {""}},
        {kScanTemporaries, withTemporary, {""}},
        {kScanListFolders, topAndSub, {""}},
        {kScanSubfolders, withFiles, {"", "sub", "sub/deeper"}},
        {kScanSubfolders | kScanListFolders, withFolders, {"", "sub", "sub/deeper"}},
    };
    for (const Case& c : cases) {
        ScanRecord record;
        const RemoteResult result = connection.Scan("", c.flags, record);
        ASSERT_TRUE(result.Succeeded()) << result.message.toStdString();
        std::set<std::string> paths;
        for (const auto& [path, entry] : record.entries) {
            paths.insert(path);
        }
        EXPECT_EQ(paths, c.paths) << int(c.flags);
        EXPECT_EQ(std::set<std::string>(record.folders.begin(), record.folders.end()), c.folders);
        EXPECT_EQ(record.folders.size(), c.folders.size()) << "each folder once";
        EXPECT_TRUE(record.unreadable.empty());
        // Whatever the flags, the first file keeps exact size, nanosecond mtime, mode with type
        // bits, and the change time lstat reports here.
        const Entry& file = record.entries.at("a b.txt");
        EXPECT_EQ(file.kind, WireKind::File);
        EXPECT_EQ(file.size, 12);
        EXPECT_EQ(file.mtime, (FileTime{1600000000, 123456789}));
        EXPECT_EQ(file.mode, S_IFREG | 0640);
        EXPECT_EQ(file.ctime, StateOnDisk(tree.Path("a b.txt")).ctime);
        EXPECT_EQ(record.entries.at("linkdir").kind, WireKind::Symlink);
        EXPECT_EQ(record.entries.at("linkdir").ctime, StateOnDisk(tree.Path("linkdir")).ctime);
        if ((c.flags & kScanListFolders) != 0) {
            EXPECT_EQ(record.entries.at("sub").kind, WireKind::Directory);
        }
    }
    // A scan may start in a subfolder.
    ScanRecord sub;
    // Paths stay relative to the tree's root, the first folder reported is "sub", and without
    // kScanListFolders only the two files count as entries.
    ASSERT_TRUE(connection.Scan("sub", kScanSubfolders, sub).Succeeded());
    EXPECT_EQ(sub.folders.front(), "sub");
    EXPECT_EQ(sub.entries.count("sub/deeper/leaf"), 1u);
    EXPECT_EQ(sub.entries.size(), 2u);
}

void ExpectReadOfOddTree(RemoteConnection& connection, const velmora::test::TempTree& tree) {
    ReadRecord big;
    // Goes through ReadInto, so the whole 600 KiB must arrive in order, checked against
    // PatternBytes.
    RemoteResult result = ReadInto(connection, "big.bin", big);
    ASSERT_TRUE(result.Succeeded()) << result.message.toStdString();
    EXPECT_EQ(big.state.size, static_cast<int64_t>(kBigSize));
    EXPECT_TRUE(big.bytes == PatternBytes(kBigSize));
    ReadRecord odd;
    result = ReadInto(connection, kNotUtf8, odd);
    ASSERT_TRUE(result.Succeeded()) << result.message.toStdString();
    EXPECT_EQ(odd.bytes, "bytes");
    ReadRecord timed;
    ASSERT_TRUE(ReadInto(connection, "a b.txt", timed).Succeeded());
    EXPECT_EQ(timed.state.mtime, (FileTime{1600000000, 123456789}));
    EXPECT_EQ(timed.state.mode, S_IFREG | 0640);
    EXPECT_EQ(timed.state.ctime, StateOnDisk(tree.Path("a b.txt")).ctime);
    ItemState status;
    // Stat must report the same change time as the state given when opening a read.
    ASSERT_TRUE(connection.Stat("a b.txt", status).Succeeded());
    EXPECT_EQ(status.ctime, StateOnDisk(tree.Path("a b.txt")).ctime);
    // A link is read as its target text, never followed.
    ReadRecord link;
    result = ReadInto(connection, "linkdir", link);
    ASSERT_TRUE(result.Succeeded()) << result.message.toStdString();
    EXPECT_EQ(link.state.kind, WireKind::Symlink);
    EXPECT_EQ(link.state.size, 3);
    EXPECT_EQ(link.state.ctime, StateOnDisk(tree.Path("linkdir")).ctime);
    EXPECT_EQ(link.bytes, "sub");
}

void ExpectPullReadOfOddTree(RemoteConnection& connection, velmora::test::TempTree& tree) {
    // Whole, block by block; closing after the end changes nothing.
    ItemState state;
    RemoteResult result = connection.OpenRead("big.bin", state);
    ASSERT_TRUE(result.Succeeded()) << result.message.toStdString();
    EXPECT_EQ(state.kind, WireKind::File);
    EXPECT_EQ(state.size, static_cast<int64_t>(kBigSize));
    std::string whole;
    std::string block;
    size_t blocks = 0;
    // No block may exceed kDataBlock, and the loop ends on the empty block that marks the end.
    while ((result = connection.ReadNext(block)).Succeeded() && !block.empty()) {
        EXPECT_LE(block.size(), kDataBlock);
        whole += block;
        ++blocks;
    }
    ASSERT_TRUE(result.Succeeded()) << result.message.toStdString();
    EXPECT_TRUE(whole == PatternBytes(kBigSize));
    EXPECT_GE(blocks, 3u);
    EXPECT_TRUE(connection.CloseRead().Succeeded());
    // A link reads as one block of its target text, followed by the empty end block.
    ASSERT_TRUE(connection.OpenRead("linkdir", state).Succeeded());
    EXPECT_EQ(state.kind, WireKind::Symlink);
    ASSERT_TRUE(connection.ReadNext(block).Succeeded());
    EXPECT_EQ(block, "sub");
    ASSERT_TRUE(connection.ReadNext(block).Succeeded());
    EXPECT_TRUE(block.empty());
    // A FIFO is refused without being opened.
    EXPECT_EQ(connection.OpenRead("pipe", state).error, EINVAL);

    // Closed half-way: no other request goes out while the read is open, every one after it works.
    ASSERT_TRUE(connection.OpenRead("big.bin", state).Succeeded());
    ASSERT_TRUE(connection.ReadNext(block).Succeeded());
    EXPECT_FALSE(block.empty());
    ItemState other;
    // While a read is open any other request is refused as Protocol with EBUSY, and the read stays
    // open, so CloseRead still succeeds.
    result = connection.Stat("a b.txt", other);
    EXPECT_EQ(result.failure, RemoteFailure::Protocol);
    EXPECT_EQ(result.error, EBUSY);
    result = connection.CloseRead();
    ASSERT_TRUE(result.Succeeded()) << result.message.toStdString();
    ASSERT_TRUE(connection.Stat("a b.txt", other).Succeeded());
    EXPECT_EQ(other.size, 12);

    // A file that grows while it is read: larger than what every buffer on the way holds, so the
    // agent is still reading when it changes.
    tree.File("grows.bin", PatternBytes(32 << 20));
    ASSERT_TRUE(connection.OpenRead("grows.bin", state).Succeeded());
    ASSERT_TRUE(connection.ReadNext(block).Succeeded());
    {
        // The inner scope closes the stream, so the 4 appended bytes are on disk before reading
        // goes on.
        std::ofstream grow(tree.Path("grows.bin"), std::ios::app | std::ios::binary);
        grow << "more";
    }
    // Drains until the end or a failure; the growth must surface as Changed rather than as a short
    // or padded copy.
    while ((result = connection.ReadNext(block)).Succeeded() && !block.empty()) {
    }
    EXPECT_EQ(result.failure, RemoteFailure::Changed) << result.message.toStdString();
    EXPECT_TRUE(connection.CloseRead().Succeeded());
    ASSERT_TRUE(connection.Stat("grows.bin", other).Succeeded());
    // The failed read changed nothing, so the file keeps its grown size, 33554436 bytes.
    EXPECT_EQ(other.size, (32 << 20) + 4);
}

void ExpectWriteIntoOddTree(RemoteConnection& connection, const velmora::test::TempTree& tree) {
    struct Case {
        std::string path;
        std::string bytes;
        FileTime mtime;
        uint32_t mode;
    };
    // A new file in a subfolder with a size not a multiple of 1024, a replacement, an empty file,
    // a negative mtime and a non-UTF-8 name.
    const Case cases[] = {
        {"sub/new.bin", PatternBytes(700 * 1024 + 3), {1234567890, 987654321}, 0604},
        {"a b.txt", "replaced", {1500000000, 1}, 0600},
        {"-lead", "", {1, 0}, 0755},
        {std::string("\xfe new", 5), "x", {-1000, 5}, 0644},
    };
    for (const Case& c : cases) {
        const RemoteResult result = connection.Write(c.path, static_cast<int64_t>(c.bytes.size()),
                                                     c.mtime, c.mode, {}, SourceOf(c.bytes));
        ASSERT_TRUE(result.Succeeded()) << result.message.toStdString();
        EXPECT_TRUE(velmora::test::ReadFile(tree.Path(c.path)) == c.bytes) << c.path;
        struct stat st;
        ASSERT_EQ(::lstat(tree.Path(c.path).c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        // Only permission bits are compared, and the mtime must match to the nanosecond.
        EXPECT_EQ(st.st_mode & 07777, c.mode) << c.path;
        EXPECT_EQ(st.st_mtim.tv_sec, c.mtime.seconds) << c.path;
        EXPECT_EQ(st.st_mtim.tv_nsec, c.mtime.nanoseconds) << c.path;
        ExpectNoTemporaryBeside(tree, c.path);
    }
}

void ExpectPlacementIntoOddTree(RemoteConnection& connection, velmora::test::TempTree& tree) {
    using Kind = Expectation::Kind;
    // Each alters the expected state so it no longer matches the item on disk.
    const auto sizeOff = [](ItemState& state) { state.size += 1; };
    const auto nanosecondOff = [](ItemState& state) { state.mtime.nanoseconds += 1; };
    struct Case {
        const char* why;
        std::string path;
        std::string link;  // the target of a MakeLink; "" for a Write
        Kind kind;
        std::function<void(ItemState&)> alter;  // Same: how the expected state differs
        bool appears = false;  // a file takes the path while the Write's data goes out
        RemoteFailure failure = RemoteFailure::None;
        int error = 0;
    };
    // Cases run in order on one tree, so later cases see earlier ones: "linkdir" already points to
    // "../elsewhere" when the changed-link case expects Changed.
    const Case cases[] = {
        {"missing, and it is", "fresh.txt", "", Kind::Missing, {}},
        {"missing, but a file is there",
         "a b.txt",
         "",
         Kind::Missing,
         {},
         false,
         RemoteFailure::Changed},
        {"missing, but a file appears meanwhile",
         "appears.txt",
         "",
         Kind::Missing,
         {},
         true,
         RemoteFailure::Changed},
        {"the same as seen", "-lead", "", Kind::Same, {}},
        {"the same, but the size differs", "sub/inner.txt", "", Kind::Same, sizeOff, false,
         RemoteFailure::Changed},
        {"the same, but the time differs", "sub/inner.txt", "", Kind::Same, nanosecondOff, false,
         RemoteFailure::Changed},
        {"the same, but it is gone", "gone.txt", "", Kind::Same, {}, false, RemoteFailure::Changed},
        {"anything", "sub/deeper/leaf", "", Kind::Any, {}},
        {"a new link where nothing is", "sub/newlink", "inner.txt", Kind::Missing, {}},
        {"a link where a file is, but nothing was expected",
         "a b.txt",
         "x",
         Kind::Missing,
         {},
         false,
         RemoteFailure::Changed},
        {"a link over the link seen", "linkdir", "../elsewhere", Kind::Same, {}},
        {"a link over a file, whatever is there", kNotUtf8, "sub", Kind::Any, {}},
        {"a link over a link that changed", "linkdir", "x", Kind::Same, sizeOff, false,
         RemoteFailure::Changed},
        {"a link where a folder is",
         "sub",
         "x",
         Kind::Any,
         {},
         false,
         RemoteFailure::System,
         EISDIR},
        {"a file where a folder is",
         "sub/deeper",
         "",
         Kind::Any,
         {},
         false,
         RemoteFailure::System,
         EISDIR},
    };
    const std::string bytes = PatternBytes(300 * 1024);
    const FileTime mtime{1400000000, 424242};
    for (const Case& c : cases) {
        const std::string full = tree.Path(c.path);
        // The expected state is read from disk just before the request; a missing path gives a
        // default state.
        Expectation expect{c.kind, StateOnDisk(full)};
        if (c.alter) {
            c.alter(expect.state);
        }
        const std::string before = Snapshot(full);
        RemoteResult result;
        if (c.link.empty()) {
            bool appeared = false;
            // Creates the file once, at the first block handed out, so it appears while the
            // Write's data is still going out.
            const auto appear = [&](int64_t) {
                if (c.appears && !appeared) {
                    appeared = true;
                    tree.File(c.path, "appeared");
                }
            };
            result = connection.Write(c.path, static_cast<int64_t>(bytes.size()), mtime, 0640,
                                      expect, SourceOf(bytes, appear));
        } else {
            result = connection.MakeLink(c.path, c.link, mtime, expect);
        }
        EXPECT_EQ(result.failure, c.failure) << c.why << ": " << result.message.toStdString();
        EXPECT_EQ(result.error, c.error) << c.why;
        if (c.failure == RemoteFailure::None) {
            // On success the item holds the new content or link text and carries the requested
            // mtime.
            EXPECT_TRUE(Snapshot(full) == (c.link.empty() ? "file:" + bytes : "link:" + c.link))
                << c.why;
            EXPECT_EQ(StateOnDisk(full).mtime, mtime) << c.why;
        } else {
            // On failure the item is exactly as before, or holds the file that appeared meanwhile.
            EXPECT_TRUE(Snapshot(full) == (c.appears ? std::string("file:appeared") : before))
                << c.why;
        }
        // Success or failure, no temporary may remain beside the target.
        ExpectNoTemporaryBeside(tree, c.path);
    }
}

void ExpectModesSetInOddTree(RemoteConnection& connection, const velmora::test::TempTree& tree) {
    struct Case {
        std::string path;
        uint32_t mode;
        int error;
    };
    // "linkdir" points to "sub": the link is left alone, and so is the folder.
    const Case cases[] = {
        {"a b.txt", 0604, 0},          {"sub", 0750, 0},
        {"sub/deeper", 0700, 0},       {"linkdir", 0700, 0},
        {"missing.txt", 0644, ENOENT},
    };
    for (const Case& c : cases) {
        const RemoteResult result = connection.SetMode(c.path, c.mode);
        EXPECT_EQ(result.error, c.error) << c.path << ": " << result.message.toStdString();
    }
    // After "sub" is set to 0750, setting "linkdir" to 0700 must leave "sub" at 0750, showing the
    // link was not followed.
    EXPECT_EQ(StateOnDisk(tree.Path("a b.txt")).mode, S_IFREG | 0604);
    EXPECT_EQ(StateOnDisk(tree.Path("sub")).mode, S_IFDIR | 0750);
    EXPECT_EQ(StateOnDisk(tree.Path("sub/deeper")).mode, S_IFDIR | 0700);
}

void ExpectEveryRequestOnOddTree(RemoteConnection& connection, velmora::test::TempTree& tree) {
    // Scans and reads run first, while the tree is exactly as MakeOddTree made it; the pull read
    // adds "grows.bin" and the writes replace "a b.txt", either of which would break the scan or
    // read expectations.
    ExpectScanOfOddTree(connection, tree);
    ExpectReadOfOddTree(connection, tree);
    ExpectPullReadOfOddTree(connection, tree);
    ExpectWriteIntoOddTree(connection, tree);
    ExpectModesSetInOddTree(connection, tree);
    ExpectPlacementIntoOddTree(connection, tree);
}

}  // namespace velmora::remote::test
