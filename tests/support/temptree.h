#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace velmora::test {

// A directory tree in a fresh temporary folder, removed with everything in it (unreadable
// folders included) when the object goes. Paths are relative to the root, as bytes, so names
// that are not valid UTF-8 can be made. Every call asserts its own success.
class TempTree {
public:
    TempTree();
    // The temporary folder inside `baseFolder` instead of $TMPDIR or /tmp.
    explicit TempTree(const std::string& baseFolder);
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::string& Root() const { return m_root; }
    std::string Path(const std::string& relative) const;

    // Parents are created as needed.
    TempTree& Dir(const std::string& relative, mode_t mode = 0755);
    TempTree& File(const std::string& relative, const std::string& contents = {});
    // A sparse file of the given size.
    TempTree& SizedFile(const std::string& relative, int64_t size);
    TempTree& Symlink(const std::string& relative, const std::string& target);
    TempTree& Fifo(const std::string& relative);
    TempTree& Chmod(const std::string& relative, mode_t mode);
    // Modification time in seconds (and nanoseconds) since the epoch; links keep their own.
    TempTree& Mtime(const std::string& relative, int64_t seconds, long nanoseconds = 0);

private:
    void MakeParents(const std::string& relative);
    std::string m_root;
};

// The whole file, empty when it cannot be read.
std::string ReadFile(const std::string& path);
// Entries of a folder, "." and ".." not counted.
int CountEntries(const std::string& folder);

}  // namespace velmora::test
