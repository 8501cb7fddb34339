#include "remotechecks.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <set>

#include "platform/copytemporary.h"
#include "platform/descriptor.h"
#include "platform/remote/treepath.h"

namespace velmora::remote::test {

namespace {

const std::string kNotUtf8("\xff\xfe.bin", 6);
constexpr size_t kBigSize = 600 * 1024;

}  // namespace

bool ScanRecord::Folder(const std::string& path) {
    folders.push_back(path);
    return cancelAtFolder == 0 || folders.size() < cancelAtFolder;
}

bool ScanRecord::Entries(const std::vector<Entry>& batch) {
    for (const Entry& entry : batch) {
        entries[JoinTreePath(folders.back(), entry.name)] = entry;
    }
    return true;
}

bool ScanRecord::Unreadable(const std::string& path, int error) {
    unreadable[path] = error;
    return true;
}

bool ReadRecord::Begin(const ItemState& begin) {
    state = begin;
    return !cancelAtBegin;
}

bool ReadRecord::Data(std::string_view data) {
    bytes.append(data);
    return true;
}

std::string PatternBytes(size_t size) {
    std::string bytes(size, '\0');
    uint32_t state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245 + 12345;
        byte = static_cast<char>(state >> 16);
    }
    return bytes;
}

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

void MakeOddTree(velmora::test::TempTree& tree) {
    tree.File("a b.txt", "hello remote").Mtime("a b.txt", 1600000000, 123456789);
    tree.Chmod("a b.txt", 0640);
    tree.File(kNotUtf8, "bytes").File("-lead", "dash");
    tree.File("sub/inner.txt", "inside").File("sub/deeper/leaf", "leaf");
    tree.Symlink("linkdir", "sub").Fifo("pipe");
    tree.File(".a b.txt.velmora-Ab12Cd", "half a copy");
    tree.File("big.bin", PatternBytes(kBigSize));
}

void ExpectScanOfOddTree(RemoteConnection& connection) {
    struct Case {
        uint8_t flags;
        std::set<std::string> paths;
        std::set<std::string> folders;
    };
    const std::set<std::string> top = {"a b.txt", kNotUtf8, "-lead", "linkdir", "big.bin"};
    std::set<std::string> withFiles = top;
    withFiles.insert({"sub/inner.txt", "sub/deeper/leaf"});
    std::set<std::string> withFolders = withFiles;
    withFolders.insert({"sub", "sub/deeper"});
    std::set<std::string> topAndSub = top;
    topAndSub.insert("sub");
    const Case cases[] = {
        {0, top, {""}},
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
        const Entry& file = record.entries.at("a b.txt");
        EXPECT_EQ(file.kind, WireKind::File);
        EXPECT_EQ(file.size, 12);
        EXPECT_EQ(file.mtime, (FileTime{1600000000, 123456789}));
        EXPECT_EQ(file.mode, S_IFREG | 0640);
        EXPECT_EQ(record.entries.at("linkdir").kind, WireKind::Symlink);
        if ((c.flags & kScanListFolders) != 0) {
            EXPECT_EQ(record.entries.at("sub").kind, WireKind::Directory);
        }
    }
    // A scan may start in a subfolder.
    ScanRecord sub;
    ASSERT_TRUE(connection.Scan("sub", kScanSubfolders, sub).Succeeded());
    EXPECT_EQ(sub.folders.front(), "sub");
    EXPECT_EQ(sub.entries.count("sub/deeper/leaf"), 1u);
    EXPECT_EQ(sub.entries.size(), 2u);
}

void ExpectReadOfOddTree(RemoteConnection& connection) {
    ReadRecord big;
    RemoteResult result = connection.Read("big.bin", big);
    ASSERT_TRUE(result.Succeeded()) << result.message.toStdString();
    EXPECT_EQ(big.state.size, static_cast<int64_t>(kBigSize));
    EXPECT_TRUE(big.bytes == PatternBytes(kBigSize));
    ReadRecord odd;
    result = connection.Read(kNotUtf8, odd);
    ASSERT_TRUE(result.Succeeded()) << result.message.toStdString();
    EXPECT_EQ(odd.bytes, "bytes");
    ReadRecord timed;
    ASSERT_TRUE(connection.Read("a b.txt", timed).Succeeded());
    EXPECT_EQ(timed.state.mtime, (FileTime{1600000000, 123456789}));
    EXPECT_EQ(timed.state.mode, S_IFREG | 0640);
}

void ExpectWriteIntoOddTree(RemoteConnection& connection, const velmora::test::TempTree& tree) {
    struct Case {
        std::string path;
        std::string bytes;
        FileTime mtime;
        uint32_t mode;
    };
    const Case cases[] = {
        {"sub/new.bin", PatternBytes(700 * 1024 + 3), {1234567890, 987654321}, 0604},
        {"a b.txt", "replaced", {1500000000, 1}, 0600},
        {"-lead", "", {1, 0}, 0755},
        {std::string("\xfe new", 5), "x", {-1000, 5}, 0644},
    };
    for (const Case& c : cases) {
        const RemoteResult result = connection.Write(c.path, static_cast<int64_t>(c.bytes.size()),
                                                     c.mtime, c.mode, SourceOf(c.bytes));
        ASSERT_TRUE(result.Succeeded()) << result.message.toStdString();
        EXPECT_TRUE(velmora::test::ReadFile(tree.Path(c.path)) == c.bytes) << c.path;
        struct stat st;
        ASSERT_EQ(::lstat(tree.Path(c.path).c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, c.mode) << c.path;
        EXPECT_EQ(st.st_mtim.tv_sec, c.mtime.seconds) << c.path;
        EXPECT_EQ(st.st_mtim.tv_nsec, c.mtime.nanoseconds) << c.path;
        const FileDescriptor folder(
            ::open(tree.Path(std::string(ParentOfTreePath(c.path))).c_str(), O_PATH | O_DIRECTORY));
        // Only the unfinished copy the tree was made with.
        const std::vector<std::string> temporaries = CopyTemporariesIn(folder.Get());
        EXPECT_TRUE(temporaries.empty() ||
                    temporaries == std::vector<std::string>{".a b.txt.velmora-Ab12Cd"})
            << temporaries.size();
    }
}

}  // namespace velmora::remote::test
