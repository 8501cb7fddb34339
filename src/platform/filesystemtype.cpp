/*
 * Finds the mount that holds a path. It walks up to the nearest ancestor that exists, resolves it
 * with realpath and scans /proc/self/mountinfo for the longest mount point that contains it.
 * FileSystemType and MountPointOf run the same search and return different fields of the winning
 * line. Both return empty when the path is empty, cannot be resolved, or no line matches (also
 * when mountinfo cannot be opened).
 */
#include "platform/filesystemtype.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

namespace velmora {

namespace {

// mountinfo writes blanks, tabs, newlines and backslashes of mount points as \ooo.
std::string UnescapeMountField(const std::string& field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        // Three characters must follow the backslash. For example, "\040" reads digits "040",
        // which is 32 in base 8, a blank.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string digits = field.substr(i + 1, 3);
            if (digits.find_first_not_of("01234567") == std::string::npos) {
                out.push_back(static_cast<char>(std::stoi(digits, nullptr, 8)));
                // Skips the three digits; the loop's ++i steps past the last one.
                i += 3;
                continue;
            }
        }
        out.push_back(field[i]);
    }
    return out;
}

bool IsUnderMountPoint(const std::string& path, const std::string& mountPoint) {
    if (mountPoint == "/") {
        return true;
    }
    // The next character must be '/' or the end, so "/mnt/data" is under "/mnt" but "/mntx" is
    // not. "/" is handled above because that test would fail for it.
    return path.compare(0, mountPoint.size(), mountPoint) == 0 &&
           (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

std::string NearestExistingAncestor(std::string path) {
    struct stat st;
    while (!path.empty()) {
        // stat follows links, so a dangling link counts as missing and its folder is tried.
        if (::stat(path.c_str(), &st) == 0) {
            return path;
        }
        const size_t slash = path.find_last_of('/');
        if (slash == std::string::npos) {
            // A relative name with no slash left falls back to ".", which realpath resolves
            // against the working directory.
            return ".";
        }
        path = slash == 0 ? std::string("/") : path.substr(0, slash);
    }
    return ".";
}

struct Mount {
    std::string point;
    std::string type;
};

// The mount that holds the path (or its nearest existing ancestor); empty when unknown.
Mount FindMount(const std::string& path) {
    if (path.empty()) {
        return {};
    }
    const std::string existing = NearestExistingAncestor(path);
    const std::unique_ptr<char, decltype(&std::free)> resolved(
        ::realpath(existing.c_str(), nullptr), &std::free);
    if (!resolved) {
        return {};
    }
    const std::string real(resolved.get());
    std::ifstream mountinfo("/proc/self/mountinfo");
    std::string line;
    Mount best;
    bool found = false;
    while (std::getline(mountinfo, line)) {
        // id parent major:minor root mount-point options [optional fields] - type source ...
        std::istringstream fields(line);
        std::string id, parent, device, root, mountPoint;
        fields >> id >> parent >> device >> root >> mountPoint;
        std::string field;
        // Skips the optional fields, whose number varies, up to the "-" separator; a line without
        // one leaves `type` empty and is ignored below.
        while (fields >> field && field != "-") {
        }
        std::string type;
        fields >> type;
        if (type.empty()) {
            continue;
        }
        mountPoint = UnescapeMountField(mountPoint);
        // Later lines are mounted over earlier ones at the same place, so ">=" lets them win.
        if (IsUnderMountPoint(real, mountPoint) &&
            (!found || mountPoint.size() >= best.point.size())) {
            best = {mountPoint, type};
            found = true;
        }
    }
    return best;
}

}  // namespace

std::string FileSystemType(const std::string& path) {
    return FindMount(path).type;
}

std::string MountPointOf(const std::string& path) {
    return FindMount(path).point;
}

}  // namespace velmora
