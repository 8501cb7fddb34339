/*
 * Makes a private temporary tree for one test and removes it in the destructor, with small helpers
 * to read a file and count a folder's entries. Each builder creates missing parents first, makes
 * one system call, records a failure as a non-fatal test failure and returns the tree for
 * chaining. Removal first opens up folders and then deletes bottom-up. Both walks act on links
 * themselves, not on their targets.
 */
#include "temptree.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/fileio.h"
#include "platform/fileitems.h"

namespace velmora::test {

namespace {

// Adds owner read, write and search to each folder and keeps its other bits: 0000 becomes 0700 and
// 0555 becomes 0755. Other entry types are left alone.
int MakeWritable(const char* path, const struct stat* st, int type, struct FTW*) {
    if (type == FTW_D || type == FTW_DNR) {
        ::chmod(path, (st->st_mode & 07777) | 0700);
    }
    return 0;
}

// Under FTW_DEPTH a folder's contents come before the folder, so each folder is empty when
// remove() reaches it. Returning 0 keeps the walk going past failures.
int RemoveOne(const char* path, const struct stat*, int, struct FTW*) {
    ::remove(path);
    return 0;
}

std::string DefaultBaseFolder() {
    // An unset or empty TMPDIR falls back to /tmp.
    const char* base = std::getenv("TMPDIR");
    return base && *base ? base : "/tmp";
}

}  // namespace

TempTree::TempTree() : TempTree(DefaultBaseFolder()) {}

TempTree::TempTree(const std::string& baseFolder) {
    std::string pattern = baseFolder + "/velmora-test-XXXXXX";
    char* made = ::mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr) << ErrorText(errno);
    m_root = pattern;
    // The tree may be walked by an unprivileged test process.
    ::chmod(m_root.c_str(), 0755);
}

// The second opening pass reaches folders that lie inside one the first pass found unreadable.
// FTW_PHYS removes links instead of the files they point to.
TempTree::~TempTree() {
    // Folders made unreadable by a test must be opened up before they can be emptied.
    ::nftw(m_root.c_str(), MakeWritable, 16, FTW_PHYS);
    ::nftw(m_root.c_str(), MakeWritable, 16, FTW_PHYS);
    ::nftw(m_root.c_str(), RemoveOne, 16, FTW_PHYS | FTW_DEPTH);
}

std::string TempTree::Path(const std::string& relative) const {
    // An empty relative path gives the root itself.
    return relative.empty() ? m_root : m_root + "/" + relative;
}

void TempTree::MakeParents(const std::string& relative) {
    // Only the part before the last slash is created: "a/b/f" makes root/a/b and a bare "f" makes
    // nothing. Folders that already exist are not an error.
    const size_t slash = relative.rfind('/');
    if (slash == std::string::npos) {
        return;
    }
    const std::string parent = Path(relative.substr(0, slash));
    std::error_code error;
    std::filesystem::create_directories(parent, error);
    EXPECT_FALSE(error) << parent << ": " << ErrorText(error.value());
}

TempTree& TempTree::Dir(const std::string& relative, mode_t mode) {
    MakeParents(relative);
    const std::string path = Path(relative);
    // mkdir's mode is reduced by the umask, so the chmod after it sets the exact mode: 0777 stays
    // 0777 instead of becoming 0755 under umask 022.
    EXPECT_EQ(::mkdir(path.c_str(), mode), 0) << path << ": " << ErrorText(errno);
    ::chmod(path.c_str(), mode);
    return *this;
}

TempTree& TempTree::File(const std::string& relative, const std::string& contents) {
    MakeParents(relative);
    const std::string path = Path(relative);
    // O_TRUNC empties an existing file, so calling File again replaces its contents.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    EXPECT_GE(fd, 0) << path << ": " << ErrorText(errno);
    EXPECT_EQ(::write(fd, contents.data(), contents.size()), static_cast<ssize_t>(contents.size()));
    ::close(fd);
    return *this;
}

TempTree& TempTree::SizedFile(const std::string& relative, int64_t size) {
    // File creates the file empty, then truncate extends it to the size without writing any data.
    File(relative);
    EXPECT_EQ(::truncate(Path(relative).c_str(), size), 0);
    return *this;
}

TempTree& TempTree::Symlink(const std::string& relative, const std::string& target) {
    MakeParents(relative);
    EXPECT_EQ(::symlink(target.c_str(), Path(relative).c_str()), 0) << ErrorText(errno);
    return *this;
}

TempTree& TempTree::Fifo(const std::string& relative) {
    MakeParents(relative);
    EXPECT_EQ(::mkfifo(Path(relative).c_str(), 0644), 0) << ErrorText(errno);
    return *this;
}

TempTree& TempTree::Chmod(const std::string& relative, mode_t mode) {
    EXPECT_EQ(::chmod(Path(relative).c_str(), mode), 0) << ErrorText(errno);
    return *this;
}

TempTree& TempTree::Mtime(const std::string& relative, int64_t seconds, long nanoseconds) {
    const struct timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    EXPECT_EQ(::utimensat(AT_FDCWD, Path(relative).c_str(), times, AT_SYMLINK_NOFOLLOW), 0)
        << ErrorText(errno);
    return *this;
}

std::string ReadFile(const std::string& path) {
    std::string bytes;
    ReadWholeFile(path, bytes);
    return bytes;
}

int CountEntries(const std::string& folder) {
    int count = 0;
    DIR* dir = ::opendir(folder.c_str());
    // Returns -1 for a folder that cannot be opened, which keeps it apart from an empty folder
    // (0).
    if (dir == nullptr) {
        return -1;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        count += name == "." || name == ".." ? 0 : 1;
    }
    ::closedir(dir);
    return count;
}

}  // namespace velmora::test
