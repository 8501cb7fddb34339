/*
 * Moves an item into a freedesktop-style trash. FindTrash picks the home trash when the item is on
 * the same device as the data folder, else a per-user folder under the item's mount point.
 * MoveToTrash then reserves a unique name by creating its .trashinfo exclusively, and renames the
 * item into files/ under that name, removing the info file again if the rename fails.
 */
#include "platform/trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/filesystemtype.h"

namespace velmora {

namespace {

struct TrashPlace {
    std::string folder;  // holds files/ and info/
    std::string base;    // paths in info files are relative to it; empty: absolute paths
};

bool MakeFolder(const std::string& path) {
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

// Folder by folder rather than std::filesystem::create_directories: the trash's folders are
// private (0700), which that cannot give.
bool MakeFolderTree(const std::string& path) {
    // Starting at index 1 skips a leading slash, and each prefix's failure is ignored, so only the
    // final folder's result counts: "/a/b" makes "/a", then "/a/b".
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        MakeFolder(path.substr(0, slash));
    }
    return MakeFolder(path);
}

bool PrepareTrash(const std::string& folder) {
    return MakeFolderTree(folder) && MakeFolder(folder + "/files") && MakeFolder(folder + "/info");
}

std::string HomeTrash() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && *dataHome != '\0') {
        return std::string(dataHome) + "/Trash";
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
        return {};
    }
    return std::string(home) + "/.local/share/Trash";
}

std::string ParentOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    // Both "/x" and a path without a slash give "/"; "/a/b" gives "/a".
    return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}

bool SameDevice(const std::string& a, int folder, const std::string& name) {
    struct stat sa;
    struct stat sb;
    return ::stat(a.c_str(), &sa) == 0 &&
           ::fstatat(folder, name.c_str(), &sb, AT_SYMLINK_NOFOLLOW) == 0 && sa.st_dev == sb.st_dev;
}

bool FindTrash(int folder, const std::string& name, const std::string& path, TrashPlace& place) {
    const std::string home = HomeTrash();
    if (!home.empty()) {
        std::string dataFolder = ParentOf(home);
        // The data folder is made first so that the stat in SameDevice can succeed when it does
        // not exist yet.
        MakeFolderTree(dataFolder);
        if (SameDevice(dataFolder, folder, name) && PrepareTrash(home)) {
            place = {home, {}};
            return true;
        }
    }
    const std::string top = MountPointOf(ParentOf(path));
    if (top.empty()) {
        return false;
    }
    const std::string uid = std::to_string(::getuid());
    const std::string topPrefix = top == "/" ? "" : top;
    struct stat st;
    const std::string shared = topPrefix + "/.Trash";
    // The shared .Trash is used only when it is a real folder (lstat does not follow a link) with
    // the sticky bit set.
    if (::lstat(shared.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) != 0 &&
        PrepareTrash(shared + "/" + uid)) {
        place = {shared + "/" + uid, top};
        return true;
    }
    const std::string own = topPrefix + "/.Trash-" + uid;
    // The checks run after PrepareTrash, so a folder in that place owned by someone else, or a
    // link there, is refused.
    if (PrepareTrash(own) && ::lstat(own.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
        st.st_uid == ::getuid()) {
        place = {own, top};
        return true;
    }
    return false;
}

// Percent-encoding of a path's bytes; "/" and the unreserved characters stay.
std::string EncodePath(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
            (byte >= '0' && byte <= '9') || byte == '/' || byte == '-' || byte == '_' ||
            byte == '.' || byte == '~') {
            out.push_back(c);
        } else {
            out.push_back('%');
            // High nibble first, then low: a space (0x20) becomes "%20".
            out.push_back(hex[byte >> 4]);
            out.push_back(hex[byte & 0xF]);
        }
    }
    return out;
}

std::string DeletionDate() {
    const time_t now = ::time(nullptr);
    struct tm local {};
    // Falls back to UTC when local time cannot be worked out.
    if (::localtime_r(&now, &local) == nullptr) {
        ::gmtime_r(&now, &local);
    }
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

}  // namespace

int MoveToTrash(int folder, const std::string& name, const std::string& path) {
    TrashPlace place;
    if (!FindTrash(folder, name, path, place)) {
        return EXDEV;
    }
    std::string recorded = path;
    // For a mount trash, Path= is relative to the mount: base "/mnt" and path "/mnt/a/b" record
    // "a/b", and base "/" just drops the leading slash. The home trash (empty base), or a path not
    // under the base, keeps the path absolute.
    if (!place.base.empty() && place.base != "/" &&
        path.compare(0, place.base.size() + 1, place.base + "/") == 0) {
        recorded = path.substr(place.base.size() + 1);
    } else if (place.base == "/") {
        recorded = path.substr(1);
    }
    const std::string info =
        "[Trash Info]\nPath=" + EncodePath(recorded) + "\nDeletionDate=" + DeletionDate() + "\n";
    // The info file is made first and exclusively: its name reserves the name in files/.
    for (int n = 1; n < 10000; ++n) {
        // Names go "x", "x.2", "x.3" and so on up to "x.9999"; once all are taken the loop ends
        // with EEXIST.
        const std::string unique = n == 1 ? name : name + "." + std::to_string(n);
        const std::string infoPath = place.folder + "/info/" + unique + ".trashinfo";
        const int fd = ::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return errno;
        }
        const bool written =
            ::write(fd, info.data(), info.size()) == static_cast<ssize_t>(info.size());
        ::close(fd);
        const std::string target = place.folder + "/files/" + unique;
        if (!written || ::renameat(folder, name.c_str(), AT_FDCWD, target.c_str()) != 0) {
            // A short write is reported as EIO, since errno need not be set then. In either case
            // the info file is removed, so no record is left pointing at an item that was not
            // moved.
            const int error = written ? errno : EIO;
            ::unlink(infoPath.c_str());
            return error;
        }
        return 0;
    }
    return EEXIST;
}

}  // namespace velmora
