#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/rows.h"
#include "fileops/difference.h"
#include "fileops/fileoperationcontext.h"
#include "fileops/fileprimitives.h"

namespace velmora {

// "Read-only Hidden ..." for the set bits, each name followed by a blank; bits 16..27 carry the
// POSIX permission names, other unnamed bits "Bit#n".
QString AttributeNames(uint32_t bits);

// Compare selected / Compare all: every pair is checked for presence, attributes, time stamps,
// sizes and then byte by byte (links by their target texts, never followed; FIFOs, sockets and
// devices are never opened); each difference goes to the difference dialog, whose choices
// can stop reporting a kind of difference or update the target. Nothing is logged, the rows are
// not changed, no rescan follows. Run on a worker thread; the comparison window's Cancel sets
// the scan driver's CancelRequested.
class ContentComparison {
public:
    static constexpr int64_t CompareBlockSize = 1 << 20;

    ContentComparison(FileOperationContext& context, FilePrimitives& primitives);

    // Both do nothing while a scan runs.
    void CompareSelClick();
    void CompareAllClick();
    void RunCompare(bool allRows);
    // False when the command is to stop.
    bool ComparePair(const ItemLocation& source, const ItemLocation& target);

private:
    // An item of the pair: its folder, opened once for the looks at it, and its status.
    struct PairItem {
        FolderOpening parent;
        std::string name;
        ItemStatus status;
        int error = 0;
    };
    PairItem Look(const ItemLocation& location);
    ReaderOpening Open(PairItem& item);

    bool Report(const QString& source, const QString& target, const Difference& difference,
                const QString& sourceInfo, const QString& targetInfo, bool* kindFlag,
                bool updateAllowed, bool detailsAllowed);
    // Acts on a difference of the current row: its attributes, or a copy of the source.
    void UpdateTarget(DifferenceKind kind);
    // "Could not open source" or "... target" with the reason: a system error, or a special
    // item (FIFO, socket, device) that is never opened.
    bool ReportNotOpened(const QString& source, const QString& target, Side side,
                         const ReaderOpening& item);
    // The report for the first of the two items that cannot be read (its result), or nothing
    // when both can.
    std::optional<bool> ReportUnreadable(const QString& source, const QString& target,
                                         const ReaderOpening& from, const ReaderOpening& to);
    bool ReportContentDifference(const QString& source, const QString& target, int64_t offset,
                                 bool detailsAllowed);
    // The content comparison: byte by byte for two files, the target texts for two links, and
    // a link against a file differs at offset 0. False when the command is to stop.
    bool CompareBlocks(const QString& source, const QString& target, const ReaderOpening& from,
                       const ReaderOpening& to, int64_t size);

    FileOperationContext& m_context;
    FilePrimitives& m_primitives;
    // The row being compared: an update goes to its items, with the scan's check.
    const TMyListItem* m_row = nullptr;
    std::unique_ptr<char[]> m_sourceBlock;
    std::unique_ptr<char[]> m_targetBlock;

    bool m_checkTime = true;
    bool m_checkSize = true;
    bool m_checkAttributes = true;
    bool m_checkContents = true;
    bool m_reportMissingSource = true;
    bool m_reportMissingTarget = true;
    bool m_updateAllMode = false;
};

}  // namespace velmora
