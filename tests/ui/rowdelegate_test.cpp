/*
 * Pins the slot numbers ColorSlot returns for a symbol and two flags, and the default text and
 * back colours ProgramSettings keeps in slots 7 and 14, so any change to the slot order or to
 * those defaults shows up here.
 */
#include "ui/rowdelegate.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(RowDelegate, ColourSlotsFollowTheFixedSymbolOrder) {
    EXPECT_EQ(ColorSlot(ResultSymbol::SourceNewer, false, true), 0);
    EXPECT_EQ(ColorSlot(ResultSymbol::HourShifted, false, true),
              5);  // whatever the sort order says
    EXPECT_EQ(ColorSlot(ResultSymbol::Equal, false, false), 6);
    // Same symbol as the first case, but with the first flag set: slot 7 instead of 0.
    EXPECT_EQ(ColorSlot(ResultSymbol::SourceNewer, true, true), 7);
    EXPECT_EQ(ColorSlot(ResultSymbol::TargetNewer, true, false), 15);
    EXPECT_EQ(ColorSlot(ResultSymbol::Equal, true, false), 20);
}

TEST(RowDelegate, DefaultColoursOfASelectedNewerSourceRow) {
    const ProgramSettings settings;
    EXPECT_EQ(ColorOf(settings.TextColor[7]), QColor(Qt::white));
    EXPECT_EQ(ColorOf(settings.BackColor[7]), QColor(255, 0, 0));
    EXPECT_EQ(ColorOf(settings.TextColor[14]), QColor(255, 0, 0));
    EXPECT_EQ(ColorOf(settings.BackColor[14]), QColor(192, 192, 192));
}

}  // namespace
}  // namespace velmora
