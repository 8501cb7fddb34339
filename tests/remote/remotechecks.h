#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/remote/remoteconnection.h"
#include "temptree.h"

namespace velmora::remote::test {

// Everything a scan streamed: entries by tree path, folders in order, unreadable folders.
// With `cancelAtFolder` set, the Folder call of that number (1 for the first) cancels.
struct ScanRecord : ScanSink {
    std::map<std::string, Entry> entries;
    std::vector<std::string> folders;
    std::map<std::string, int> unreadable;
    size_t cancelAtFolder = 0;

    bool Folder(const std::string& path) override;
    bool Entries(const std::vector<Entry>& batch) override;
    bool Unreadable(const std::string& path, int error) override;
};

// A file's status and bytes as a read streamed them; `cancelAtBegin` cancels at once.
struct ReadRecord {
    ItemState state;
    std::string bytes;
    bool cancelAtBegin = false;
};

// Reads `path` whole into `record` through OpenRead/ReadNext (or cancels it at once with
// CloseRead); a cancelled read fails with Cancelled.
RemoteResult ReadInto(RemoteConnection& connection, const std::string& path, ReadRecord& record);

// Bytes that no block boundary hides a mistake in.
std::string PatternBytes(size_t size);
// Hands out `bytes` block by block; `afterBlock` runs with the count handed out so far.
BlockSource SourceOf(const std::string& bytes,
                     std::function<void(int64_t handedOut)> afterBlock = {});

// The tree every remote test serves: odd names (blanks, bytes that are not UTF-8, a leading
// "-"), a subfolder, a link to it, a FIFO, the temporary of an unfinished copy and a file of
// several blocks.
void MakeOddTree(velmora::test::TempTree& tree);

// The checks that hold through any transport; `connection` serves the odd tree.
void ExpectScanOfOddTree(RemoteConnection& connection, const velmora::test::TempTree& tree);
void ExpectReadOfOddTree(RemoteConnection& connection, const velmora::test::TempTree& tree);
// OpenRead, ReadNext and CloseRead: whole reads, reads closed half-way, a file that grows.
void ExpectPullReadOfOddTree(RemoteConnection& connection, velmora::test::TempTree& tree);
void ExpectWriteIntoOddTree(RemoteConnection& connection, const velmora::test::TempTree& tree);
// SetMode on files and folders; "linkdir" must still point to "sub".
void ExpectModesSetInOddTree(RemoteConnection& connection, const velmora::test::TempTree& tree);
// Write and MakeLink put their item in place only where the expectation holds.
void ExpectPlacementIntoOddTree(RemoteConnection& connection, velmora::test::TempTree& tree);
// All of the above, in that order, on one connection.
void ExpectEveryRequestOnOddTree(RemoteConnection& connection, velmora::test::TempTree& tree);

}  // namespace velmora::remote::test
