/*
 * Groups sides by WalkGroup and walks each group with one Walk call. With a single group the walk
 * runs on the calling thread; otherwise each group gets a jthread, and the vector's destruction
 * joins them, so WalkSides returns only after every walk has ended.
 */
#include "platform/sidefilesystem.h"

#include <thread>

namespace velmora {

void WalkSides(const std::vector<const SideFileSystem*>& sides, WalkClient& client,
               unsigned threads) {
    std::vector<std::vector<WalkRoot>> groups;
    std::vector<std::string> names;
    for (size_t i = 0; i < sides.size(); ++i) {
        const std::string name = sides[i]->WalkGroup();
        size_t g = 0;
        // An empty group name never matches, so each such side gets a group of its own.
        while (g < names.size() && (name.empty() || names[g] != name)) {
            ++g;
        }
        if (g == names.size()) {
            names.push_back(name);
            groups.emplace_back();
        }
        groups[g].push_back({sides[i], i});
    }
    if (groups.size() == 1) {
        groups.front().front().side->Walk(groups.front(), client, threads);
        return;
    }
    std::vector<std::jthread> walks;
    walks.reserve(groups.size());
    for (const std::vector<WalkRoot>& group : groups) {
        walks.emplace_back(
            [&group, &client, threads] { group.front().side->Walk(group, client, threads); });
    }
}

}  // namespace velmora
