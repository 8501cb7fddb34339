/*
 * Converts between a ResultSymbol and its glyph: the enum's value indexes one string, and a
 * glyph's place in that string gives the value back.
 */
#include "engine/resultsymbol.h"

#include <QStringView>

namespace velmora {

namespace {

// Indexed by the enum's values.
constexpr QStringView kGlyphs = u"><?-!#=";

}  // namespace

QChar SymbolGlyph(ResultSymbol symbol) {
    return kGlyphs[static_cast<qsizetype>(symbol)];
}

std::optional<ResultSymbol> SymbolOfGlyph(QChar glyph) {
    const qsizetype place = kGlyphs.indexOf(glyph);
    if (place < 0) {
        return std::nullopt;
    }
    return static_cast<ResultSymbol>(place);
}

}  // namespace velmora
