/*
 * Makes one temporary folder per process, under TMPDIR or under /tmp when TMPDIR is unset or
 * empty, on the first call to ScratchFolder. It removes the folder and the files in it when static
 * objects are destroyed at exit. ScratchPath only joins a name onto that folder.
 */
#include "scratchfolder.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace velmora::fuzz {

namespace {

class Folder {
public:
    Folder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern =
            std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/velmora-fuzz-XXXXXX";
        // mkdtemp rewrites the X's in place, so it needs a writable, NUL-terminated buffer.
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data()) != nullptr) {
            m_path = buffer.data();
        }
    }
    ~Folder() {
        // An empty path means mkdtemp failed, and there is nothing to remove.
        if (m_path.empty()) {
            return;
        }
        // The targets make plain files only.
        if (DIR* dir = ::opendir(m_path.c_str())) {
            while (const dirent* entry = ::readdir(dir)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..") {
                    ::unlink((m_path + "/" + name).c_str());
                }
            }
            ::closedir(dir);
        }
        ::rmdir(m_path.c_str());
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

}  // namespace

const std::string& ScratchFolder() {
    // The function-local static is built once, on the first call, and destroyed at exit; an empty
    // path aborts every call.
    static const Folder folder;
    if (folder.Path().empty()) {
        std::abort();  // nothing can be tested without it
    }
    return folder.Path();
}

std::string ScratchPath(const std::string& name) {
    return ScratchFolder() + "/" + name;
}

}  // namespace velmora::fuzz
