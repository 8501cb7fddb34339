#pragma once

namespace velmora {

// The cells of a result row. A column's tag, as the settings keep it and the header reports
// it, is the value; the list's columns can be shown in any order.
enum class Column : int {
    Name,
    Path,
    SourceSize,
    SourceDate,
    Symbol,
    TargetDate,
    TargetSize,
};

inline constexpr int kColumnCount = 7;

inline constexpr Column ColumnOfTag(int tag) {
    return static_cast<Column>(tag);
}

inline constexpr int TagOf(Column column) {
    return static_cast<int>(column);
}

}  // namespace velmora
