#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>

namespace velmora {

// Whole-file helpers for the files the program owns (settings, lists, exports), and the block
// comparison of two open files. Paths are bytes.

// 0 when `path` is a regular file (links followed) that we may read, else the errno of the failed
// check (ENOENT, EACCES, ...), EISDIR for a folder or EINVAL for a device, FIFO or socket.
int CheckReadableRegularFile(const std::string& path);

// Reads the whole regular file (links followed) into `bytes`; false (and `bytes` empty) when it
// cannot be read or is something else (a device or FIFO is never opened).
bool ReadWholeFile(const std::string& path, std::string& bytes);

// Replaces the file with `bytes` so that it is never seen truncated or empty: the bytes go to a
// temporary file in the same folder, which is flushed to disk and then renamed over the old one.
// A link stays a link: the file it leads to is replaced (or made). An existing file's permission
// bits are kept, and as root its owner too; one without write permission for us is refused
// (EACCES, or EROFS on a read-only file system). An empty path gives ENOENT. Only a regular file is
// replaced: a FIFO or character device (a terminal, /dev/null) takes the bytes in place, and so
// does a stream of the process named under /dev or /proc ("/dev/stdout"); a folder is refused with
// EISDIR, anything else with EINVAL. On failure the old file is untouched and no temporary file is
// left. Returns 0 when the new content is in place, else the errno.
int WriteFileAtomically(const std::string& path, const std::string& bytes);

// Gives the next part of a file's content into `chunk` (empty when called); false when there is
// nothing more, and then `chunk` is not written.
using ChunkSource = std::function<bool(std::string& chunk)>;
// The same, with the content made part by part while it is written: a large file never has to be
// held whole in memory.
int WriteFileAtomically(const std::string& path, const ChunkSource& next);

// Opens a regular file for appending, creating it (with `mode`, less the umask) when nothing is
// there. A link to a regular file is followed; a FIFO, device, socket or folder is refused
// without being opened (opening a FIFO for writing waits for a reader), and O_NONBLOCK keeps one
// put in its place meanwhile from blocking the open. Returns the descriptor, which the caller
// closes, or -1 with errno set (EISDIR for a folder, EINVAL for the other kinds).
int OpenRegularFileForAppending(const std::string& path, mode_t mode);

// True when both files can be read and hold the same bytes. Compares block by block. Links are
// followed; anything but a regular file (a FIFO, socket or device) is never opened and is
// identical to nothing.
bool FilesIdentical(const std::string& first, const std::string& second);

// Compares two open files block by block (blocks of `blockSize` in the two buffers), for `size`
// bytes of `first`; `second` is read only as far as `first` goes. `afterBlock` runs after every
// matching block and may stop the comparison by returning false. Returns the offset of the first
// differing byte (or where a read ended early), -1 when everything matched, -2 when stopped.
constexpr int64_t kNoDifference = -1;
constexpr int64_t kComparisonStopped = -2;
int64_t FirstDifference(int first, int second, int64_t size, char* blockA, char* blockB,
                        size_t blockSize, const std::function<bool()>& afterBlock);

// Creates a new, empty file with a unique name in the user's temporary folder ($TMPDIR, else
// /tmp) and returns its path; empty on failure. `suffix` ends the name (".vmp").
std::string MakeTemporaryFile(const std::string& prefix, const std::string& suffix);

bool RemoveFile(const std::string& path);
// A file or anything else but a folder, links followed.
bool FileExists(const std::string& path);
// True when the folder was made or something of that name is already there.
bool MakeDirectory(const std::string& path);

}  // namespace velmora
