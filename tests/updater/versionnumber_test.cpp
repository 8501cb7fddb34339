/*
 * Turns version text into a comparable number: the part before the first period times 1000, plus
 * the part after it read as a whole number. Two versions are compared by these numbers.
 */
#include "updater/versionnumber.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(VersionNumber, TheNumberAfterThePeriodCountsWhole) {
    const struct {
        const char* text;
        double number;
    } cases[] = {
        {"3.50", 3050}, {"3.5", 3005},  {"4.1", 4001},   {"3.51", 3051},
        {"3.6", 3006},  {"0.1.0", 1},   {" 2.07", 2007}, {"3.5 beta", 3005},
        {"+1.2", 1002}, {"-1.5", -995}, {"10.0", 10000}, {"3.5e1", 3050},
    };
    // So 3.5 gives 3005, -1.5 gives -1000 plus 5, and in 3.5e1 the part 5e1 reads as 50; text
    // after the number is ignored.
    for (const auto& c : cases) {
        const std::optional<double> number = VersionNumber(QString::fromLatin1(c.text));
        ASSERT_TRUE(number.has_value()) << c.text;
        EXPECT_DOUBLE_EQ(*number, c.number) << c.text;
    }
}

TEST(VersionNumber, ATextWithoutIntegerPeriodNumberHasNone) {
    // These are refused: no period, nothing on one side of it, a leading letter, a comma,
    // non-finite parts, and a part before the period that is too large.
    for (const char* text :
         {"", "3", "3.", "v3.5", ".5", "3,5", "3.x", "3.inf", "3.nan", "99999999999.1"}) {
        EXPECT_FALSE(VersionNumber(QString::fromLatin1(text)).has_value()) << text;
    }
}

// Newer needs both texts to parse and the last version to be strictly larger.
TEST(VersionNumber, OnlyAComparableLaterVersionIsNewer) {
    const struct {
        const char* own;
        const char* last;
        bool newer;
    } cases[] = {
        {"3.50", "3.51", true},  {"3.50", "3.6", false},  // 3050 against 3006
        {"3.50", "3.50", false}, {"3.50", "4.1", true},  {"4.1", "3.99", false},
        {"", "3.51", false},     {"3.50", "", false},    {"3", "4.0", false},
        {"3.50", "soon", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsNewerVersion(QString::fromLatin1(c.own), QString::fromLatin1(c.last)), c.newer)
            << c.own << " / " << c.last;
    }
}

}  // namespace
}  // namespace velmora
