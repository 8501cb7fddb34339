#pragma once

#include <QString>
#include <cstdint>

namespace velmora {

// What the content comparison found about one pair.
enum class DifferenceKind {
    SourceMissing,
    TargetMissing,
    Attributes,
    TimeStamps,
    Sizes,
    SourceNotOpened,
    TargetNotOpened,
    Contents,
};

struct Difference {
    DifferenceKind kind;
    int64_t offset = 0;  // where the contents first differ; only for Contents
};

// The difference dialog's caption.
QString DifferenceText(const Difference& difference);

}  // namespace velmora
