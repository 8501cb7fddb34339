#pragma once

#include <QColor>

class QLabel;

namespace velmora {

// A label's text in a colour of its design (a red warning, the about box's teal name). The
// colour goes into the label's own style sheet, which wins over an application style sheet's
// text colour; a plain palette colour would be overridden by the sheet.
void SetDesignedColour(QLabel* label, const QColor& colour);

// SetDesignedColour with `wanted` made legible on the window's background (LegibleOn), again
// whenever the style or the palette changes.
void KeepDesignedColour(QLabel* label, const QColor& wanted);

}  // namespace velmora
