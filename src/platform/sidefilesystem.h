#pragma once

#include <QString>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/dirlisting.h"

namespace velmora {

// The entries of one folder of a walk, in no particular order.
class FolderEntries {
public:
    virtual ~FolderEntries() = default;
    // The next entry; false at the end of the listing or when reading failed. `entry.name`
    // stays valid until the next call.
    virtual bool Next(DirEntry& entry) = 0;
    // errno of the failure that ended the listing; 0 after a complete listing.
    virtual int Error() const = 0;
};

// A folder to walk into, found in the listing of its parent.
struct SubFolder {
    std::string name;      // as the listing gave it
    QString relativePath;  // the path below the root the reader gives it ("sub/dir")
};

// Reads the folders of a walk on one thread: every thread of a walk gets one of its own, so
// that what it collects needs no lock.
class FolderVisitor {
public:
    virtual ~FolderVisitor() = default;
    // One folder of root `root` ("" for the root itself). The folders put into `walkInto` (found
    // in `entries`) are walked next; the others are left out with everything below them.
    virtual void Read(size_t root, const QString& relativePath, FolderEntries& entries,
                      std::vector<SubFolder>& walkInto) = 0;
    // The thread reads no more folders.
    virtual void Finish() = 0;
};

// The reader of a walk, called from all its threads at once.
class WalkClient {
public:
    virtual ~WalkClient() = default;
    virtual std::unique_ptr<FolderVisitor> NewVisitor() = 0;
    // A folder that exists but could not be read; `message` names it and the reason the way
    // the program shows them ("/data/x: Permission denied", "host:/data/x: Permission denied").
    virtual void Unreadable(size_t root, const QString& relativePath, const QString& message) = 0;
    virtual bool CancelRequested() const = 0;
};

class SideFileSystem;

// A side in a walk of several, and the number its folders are reported with.
struct WalkRoot {
    const SideFileSystem* side = nullptr;
    size_t index = 0;
};

// One side of a comparison: a tree on this machine or on another one, as far as walking it
// goes. Nothing outside platform/ knows which kind it has.
class SideFileSystem {
public:
    virtual ~SideFileSystem() = default;
    // errno of opening the root as a folder, 0 when that works or cannot be known before the
    // walk; ENOMEDIUM when its medium is missing.
    virtual int ProbeRoot() const = 0;
    // A path below the root as messages show it.
    virtual QString Location(const QString& relativePath) const = 0;
    // Sides of the same non-empty group are walked together by one Walk call (the folders of
    // one disk share its threads); a side of an empty group is walked alone.
    virtual std::string WalkGroup() const = 0;
    // Walks the trees of `roots` (sides of this one's WalkGroup, in their order) with `threads`
    // threads where this kind of side reads folders in parallel. Missing roots and folders that
    // vanish during the walk have no entries. Returns when the walk is over or cancelled.
    virtual void Walk(const std::vector<WalkRoot>& roots, WalkClient& client,
                      unsigned threads) const = 0;
};

// Walks all `sides` at once, root i being sides[i]: each group of sides on a thread of its own.
void WalkSides(const std::vector<const SideFileSystem*>& sides, WalkClient& client,
               unsigned threads);

}  // namespace velmora
