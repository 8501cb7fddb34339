/*
 * Builds the default text and background colours for the result list's 21 colour slots from three
 * colours per symbol group.
 */
#include "settings/programsettings.h"

namespace velmora {

namespace {

constexpr int kRed = 0x0000FF;
constexpr int kGreen = 0x008000;
constexpr int kBlack = 0x000000;
constexpr int kWhite = 0xFFFFFF;
constexpr int kNavy = 0x800000;
constexpr int kSilver = 0xC0C0C0;

// Slots 0..6 normal rows, 7..13 selected, 14..20 selected without focus; within each group the
// symbols > < ? - ! # =.
std::array<int, 21> ByGroup(const std::array<int, 3>& greaterThan,
                            const std::array<int, 3>& lessThan, const std::array<int, 3>& others) {
    // ByGroup writes every slot, so the zero start is never seen.
    std::array<int, 21> colors{};
    for (int group = 0; group < 3; ++group) {
        colors[group * 7] = greaterThan[group];
        colors[group * 7 + 1] = lessThan[group];
        // The five symbols after > and < share one colour per group; slot 9, for example, is the
        // selected group's colour for ?.
        for (int k = 2; k < 7; ++k) {
            colors[group * 7 + k] = others[group];
        }
    }
    return colors;
}

}  // namespace

std::array<int, 21> ProgramSettings::DefaultTextColors() {
    return ByGroup({kRed, kWhite, kRed}, {kGreen, kWhite, kGreen}, {kBlack, kWhite, kBlack});
}

std::array<int, 21> ProgramSettings::DefaultBackColors() {
    return ByGroup({kWhite, kRed, kSilver}, {kWhite, kGreen, kSilver}, {kWhite, kNavy, kSilver});
}

}  // namespace velmora
