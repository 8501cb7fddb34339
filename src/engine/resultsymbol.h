#pragma once

#include <QChar>
#include <cstdint>
#include <optional>

namespace velmora {

// What the comparison of a row's two sides found. The values follow the fixed order "><?-!#="
// that numbers the colour slots; the list's sort order is a setting of its own. One byte, since
// every row keeps one.
enum class ResultSymbol : uint8_t {
    SourceNewer,       // ">"
    TargetNewer,       // "<"
    SizesDiffer,       // "?": same time, other size
    AttributesDiffer,  // "-": same time and size, other attributes
    NamesOnly,         // "!": only names are compared and something else differs
    HourShifted,       // "#": equal but for a time shift of whole hours
    Equal,             // "="
};

inline constexpr int kResultSymbolCount = 7;

// The character the list, the exports and the messages show for the symbol.
QChar SymbolGlyph(ResultSymbol symbol);

// The symbol a character of a symbol-order text stands for, if any.
std::optional<ResultSymbol> SymbolOfGlyph(QChar glyph);

}  // namespace velmora
