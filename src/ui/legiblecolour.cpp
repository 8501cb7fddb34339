/*
 * Measures the contrast between colours by relative luminance. When a wanted colour is too faint
 * on its background, it is blended in small steps towards white or black until it reaches the
 * readable ratio.
 */
#include "ui/legiblecolour.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

constexpr double kReadableContrast = 4.5;

// Undoes the sRGB transfer curve: at or below 0.04045 a channel is scaled linearly, and above that
// the power curve is inverted.
double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// Weights the linearised channels, with green counting most. Black gives 0 and white gives 1.
double Luminance(const QColor& colour) {
    return 0.2126 * Linear(colour.redF()) + 0.7152 * Linear(colour.greenF()) +
           0.0722 * Linear(colour.blueF());
}

// A share of 0 gives `from` and 1 gives `to`. Alpha is not mixed, so the result is opaque.
QColor Mixed(const QColor& from, const QColor& to, double share) {
    const auto mix = [share](float a, float b) { return a + (b - a) * share; };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
                            mix(from.blueF(), to.blueF()));
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // The 0.05 offsets keep the division finite for black. White on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor LegibleOn(const QColor& wanted, const QColor& background) {
    if (ContrastRatio(wanted, background) >= kReadableContrast) {
        return wanted;
    }
    // Whichever of white and black stands out more from the background reaches the ratio.
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    const QColor end =
        ContrastRatio(white, background) > ContrastRatio(black, background) ? white : black;
    constexpr int kSteps = 40;
    // Tries shares 1/40 to 39/40 in order, so the first candidate that passes is the least
    // changed. If none passes, the pure end colour is returned.
    for (int step = 1; step < kSteps; ++step) {
        const QColor candidate = Mixed(wanted, end, static_cast<double>(step) / kSteps);
        if (ContrastRatio(candidate, background) >= kReadableContrast) {
            return candidate;
        }
    }
    return end;
}

}  // namespace velmora
