#pragma once

#include <QColor>

namespace velmora {

// The contrast ratio of two colours by their relative luminance: 1 (none) to 21.
double ContrastRatio(const QColor& a, const QColor& b);

// `wanted` as it is when it stands out enough from `background` (contrast at least 4.5);
// otherwise mixed towards white on a dark background, towards black on a light one, just far
// enough. So a designed colour keeps its hue and stays readable under a dark style.
QColor LegibleOn(const QColor& wanted, const QColor& background);

}  // namespace velmora
