/*
 * Helpers that work through any ItemFolder: reading an item whole, explaining why an item could
 * not be opened, copying between two folders and comparing two readers. CopyBetween hands the work
 * to CopyFileAt when both folders have local handles. Otherwise it streams a reader from
 * OpenReader into Write, and opens the source again once if it changed during the copy. The
 * readers given to ReadWhole and FirstDifference are consumed, so each call leaves them further
 * along.
 */
#include "platform/itemfolder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/fileio.h"

namespace velmora {

namespace {

// Maps S_IFMT bits to the words Reason shows; any other value, a regular file or link included, is
// "unknown type".
const char* TypeName(uint32_t type) {
    switch (type) {
        case S_IFIFO:
            return "FIFO";
        case S_IFSOCK:
            return "socket";
        case S_IFCHR:
            return "character device";
        case S_IFBLK:
            return "block device";
        case S_IFDIR:
            return "directory";
        default:
            return "unknown type";
    }
}

// Reads until `size` bytes are in `buffer` or the item ends; -1 on an error or a change.
int64_t ReadBlock(ItemReader& reader, char* buffer, int64_t size) {
    int64_t done = 0;
    int error = 0;
    // Loops because one Read may return fewer bytes than asked. A result below `size` means the
    // reader reached its end.
    while (done < size) {
        const int64_t got = reader.Read(buffer + done, static_cast<size_t>(size - done), error);
        if (got < 0) {
            return -1;
        }
        if (got == 0) {
            break;
        }
        done += got;
    }
    return done;
}

}  // namespace

int ReadWhole(ItemReader& reader, std::string& text) {
    // The buffer is sized from the status taken at open; for a link that is the length of its
    // target text.
    text.assign(static_cast<size_t>(reader.Status().size), '\0');
    for (size_t done = 0; done < text.size();) {
        int error = 0;
        const int64_t got = reader.Read(text.data() + done, text.size() - done, error);
        if (got <= 0) {
            text.resize(done);
            // An early end is ESTALE as well. For example, with size 10, 4 bytes and then 0 leave
            // `text` 4 long and return ESTALE. A failed read returns its errno unless the reader
            // reports a change.
            return got < 0 && !reader.Changed() ? error : ESTALE;
        }
        done += static_cast<size_t>(got);
    }
    return 0;
}

QString ReaderOpening::Reason() const {
    if (kind == ReadableKind::Special) {
        return QStringLiteral("Not a regular file (%1)").arg(QLatin1String(TypeName(type)));
    }
    return error != 0 ? ErrorMessage(error) : QString();
}

CopyResult CopyBetween(ItemFolder& from, const std::string& fromName, ItemFolder& to,
                       const std::string& toName, const CopyChecks& checks) {
    if (from.LocalHandle() >= 0 && to.LocalHandle() >= 0) {
        // With both folders on this machine, the local copy works on the handles directly and no
        // reader is opened.
        return CopyFileAt(from.LocalHandle(), fromName, to.LocalHandle(), toName, checks);
    }
    // A change seen while writing opens the source again and repeats the copy. A second change
    // gives up with ChangedWhileCopying.
    for (int attempt = 0; attempt < 2; ++attempt) {
        ReaderOpening opened = from.OpenReader(fromName);
        if (!opened.IsReadable()) {
            if (opened.kind == ReadableKind::Special) {
                // Something else in the place of what was seen (a FIFO, a folder) is a change.
                if (checks.source && !checks.source(from.Stat(fromName))) {
                    return {CopyFailure::SourceRefused, 0};
                }
                // A directory is EISDIR; any other special item is EINVAL.
                return {CopyFailure::System, opened.type == S_IFDIR ? EISDIR : EINVAL, true};
            }
            return {CopyFailure::System, opened.error, true};
        }
        // The check sees the status captured at open, before anything is written to `to`.
        if (checks.source && !checks.source(opened.reader->Status())) {
            return {CopyFailure::SourceRefused, 0};
        }
        const CopyResult result = to.Write(toName, *opened.reader, checks);
        if (result.failure != CopyFailure::ChangedWhileCopying) {
            return result;
        }
    }
    return {CopyFailure::ChangedWhileCopying, 0};
}

int64_t FirstDifference(ItemReader& a, ItemReader& b, int64_t size, char* blockA, char* blockB,
                        int64_t blockSize, const std::function<bool()>& proceed) {
    int64_t remaining = size;
    while (remaining > 0) {
        const int64_t blockStart = size - remaining;
        const int64_t n = ReadBlock(a, blockA, std::min(blockSize, remaining));
        // `b` is asked for exactly as many bytes as `a` gave. When `a` failed (-1) or ended (0),
        // `b` is not read.
        const int64_t m = n <= 0 ? 0 : ReadBlock(b, blockB, n);
        if (n <= 0 || n != m) {
            // A length difference, or a read that failed or ended early: they differ where the
            // shorter stopped.
            return blockStart + std::max<int64_t>(0, std::min(n, m));
        }
        if (std::memcmp(blockA, blockB, static_cast<size_t>(n)) != 0) {
            int64_t at = 0;
            // memcmp already found a difference within the first n bytes, so this scan stops
            // inside the block.
            while (blockA[at] == blockB[at]) {
                ++at;
            }
            return blockStart + at;
        }
        remaining -= n;
        if (proceed && !proceed()) {
            // A stop after the last block still counts as no difference, since every byte was
            // compared.
            return remaining == 0 ? kNoDifference : kComparisonStopped;
        }
    }
    return kNoDifference;
}

}  // namespace velmora
