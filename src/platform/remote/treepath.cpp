/*
 * Checks, splits and joins relative tree paths made of names and single "/" separators, with ""
 * standing for the root.
 */
#include "platform/remote/treepath.h"

namespace velmora::remote {

bool IsTreeName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

bool IsTreePath(std::string_view path) {
    if (path.empty()) {
        return true;
    }
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find('/', start);
        // When no "/" is left, slash is npos, so substr takes the rest; "a//b" fails on its empty
        // middle name.
        if (!IsTreeName(path.substr(start, slash - start))) {
            return false;
        }
        if (slash == std::string_view::npos) {
            return true;
        }
        start = slash + 1;
    }
}

std::string_view ParentOfTreePath(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

std::string_view NameOfTreePath(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Nothing is checked here: callers pass names that are valid already.
std::string JoinTreePath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (!path.empty()) {
        path.push_back('/');
    }
    path.append(name);
    return path;
}

}  // namespace velmora::remote
