/*
 * Turns a Difference into the caption that the difference dialog shows.
 */
#include "fileops/difference.h"

namespace velmora {

// Example: a Contents difference at offset 255 gives "Files different at offset 255 = 0xFF". The
// offset is printed unsigned, in decimal and in upper-case hex.
QString DifferenceText(const Difference& difference) {
    switch (difference.kind) {
        // "exits" (sic): the captions stay as users have always read them.
        case DifferenceKind::SourceMissing:
            return QStringLiteral("Source does not exits");
        case DifferenceKind::TargetMissing:
            return QStringLiteral("Target does not exits");
        case DifferenceKind::Attributes:
            return QStringLiteral("Different attributes");
        case DifferenceKind::TimeStamps:
            return QStringLiteral("Different time stamps");
        case DifferenceKind::Sizes:
            return QStringLiteral("Different sizes");
        case DifferenceKind::SourceNotOpened:
            return QStringLiteral("Could not open source");
        case DifferenceKind::TargetNotOpened:
            return QStringLiteral("Could not open target");
        case DifferenceKind::Contents: {
            const auto offset = static_cast<qulonglong>(difference.offset);
            return QStringLiteral("Files different at offset %1 = 0x%2")
                .arg(offset)
                .arg(QString::number(offset, 16).toUpper());
        }
    }
    // A value outside the listed kinds gives an empty caption.
    return {};
}

}  // namespace velmora
