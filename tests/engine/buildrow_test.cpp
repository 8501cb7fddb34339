/*
 * Tests of BuildRow, which turns one source/target entry pair into at most one list row and adds
 * to the newer-source, newer-target and equal counters of ScanResults. Decide wraps a pair in
 * one-entry EntryMaps and builds RowRules from a CompareJob (the inclusion flags),
 * ComparisonOptions and a Tolerance. It then reduces the result to an Outcome. The table test
 * checks symbol, selection and counters against these flags. Further tests cover directory rows
 * and how a row's key splits into its name and path cells.
 */
#include "engine/rows.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/scanresults.h"
#include "platform/attributes.h"

namespace velmora {
namespace {

// Entry times are day counts, so kSecond and kHour are one second and one hour as fractions of a
// day; kT + kHour / 2, for example, is half an hour after kT.
constexpr double kT = 45000.5;
constexpr double kSecond = 1.0 / 86400;
constexpr double kHour = 1.0 / 24;

// When listed is false, no row was added and symbol and selected hold placeholders; the counters
// are filled either way.
struct Outcome {
    bool listed;
    QChar symbol;
    bool selected;
    int newerSource, newerTarget, equal;
};

// The cases show what Tolerance{2, 1} means. Under it, a one-second gap still counts as equal, and
// a gap of exactly one hour gives '#'. Under {0, 0}, a one-second gap already makes the target
// newer.
struct RowSetup {
    bool incSource = true, incTarget = true, incEqual = true;
    bool onlyName = false, difSizeNew = false, difAttrNew = false;
    Tolerance tolerance{2, 1};
};

// The same key goes into both maps, so element 0 of each is the pair; a missing side is passed as
// nullptr rather than an empty map.
Outcome Decide(std::optional<EntryData> src, std::optional<EntryData> tgt, const RowSetup& s,
               const char16_t* key = u"f.txt") {
    EntryMap sourceMap;
    EntryMap targetMap;
    if (src)
        sourceMap.Insert(QStringView(key), *src);
    if (tgt)
        targetMap.Insert(QStringView(key), *tgt);
    CompareJob job;
    job.IncSource = s.incSource;
    job.IncTarget = s.incTarget;
    job.IncEqual = s.incEqual;
    ComparisonOptions options;
    options.OnlyName = s.onlyName;
    options.DifSizeNew = s.difSizeNew;
    options.DifAttrNew = s.difAttrNew;
    // The results start empty apart from PairCount, so the counters read back afterwards are this
    // one call's contribution.
    ScanResults results;
    results.PairCount = 1;
    BuildRow(results, src ? &sourceMap[0] : nullptr, tgt ? &targetMap[0] : nullptr,
             RowRules(job, options, s.tolerance));
    // RowCount must follow RowList after every call, listed or not.
    EXPECT_EQ(results.RowCount, static_cast<int>(results.RowList.size()));
    // An unlisted pair returns the counters too, so the table can check that a dropped row was not
    // counted.
    if (results.RowList.empty()) {
        return {false,
                u' ',
                false,
                results.NewerSourceCount,
                results.NewerTargetCount,
                results.EqualCount};
    }
    // One pair adds at most one row, so the front is the only one.
    const TMyListItem& row = results.RowList.front();
    return {true,
            SymbolGlyph(row.Symbol),
            row.Selected,
            results.NewerSourceCount,
            results.NewerTargetCount,
            results.EqualCount};
}

// kFile is the common reference entry; With changes time and size and keeps kFile's attribute word
// unless a third argument is given.
const EntryData kFile{kT, 100, 0x1A40000};
EntryData With(double time, int64_t size, uint32_t attr = 0x1A40000) {
    return {time, size, attr};
}

// The table shows how BuildRow chooses a symbol. A gap of one hour is forgiven as '#' and counted
// as equal, while two hours gives '<'. A size difference shows as '?' and still counts as equal,
// unless DifSizeNew turns it into '>', even when the target is the larger file.
TEST(BuildRow, SymbolAndInclusionTable) {
    const RowSetup all;
    RowSetup noEqual;
    noEqual.incEqual = false;
    RowSetup noSource;
    noSource.incSource = false;
    RowSetup noTarget;
    noTarget.incTarget = false;
    RowSetup onlyName;
    onlyName.onlyName = true;
    RowSetup difSize;
    difSize.difSizeNew = true;
    RowSetup difAttr;
    difAttr.difAttrNew = true;
    // Each combined setup copies a simpler one and clears one more flag, so neighbouring cases
    // differ in one flag only.
    RowSetup difAttrNoEqual = difAttr;
    difAttrNoEqual.incEqual = false;
    RowSetup difSizeNoEqual = difSize;
    difSizeNoEqual.incEqual = false;
    RowSetup difSizeNoEqualNoSource = difSizeNoEqual;
    difSizeNoEqualNoSource.incSource = false;
    RowSetup noTolerance;
    noTolerance.tolerance = {0, 0};

    struct Case {
        std::optional<EntryData> src, tgt;
        RowSetup setup;
        Outcome expected;
        const char* why;
    };
    const Case cases[] = {
        {std::nullopt, kFile, all, {true, u'<', true, 0, 1, 0}, "only the target"},
        {kFile, std::nullopt, all, {true, u'>', true, 1, 0, 0}, "only the source"},
        {With(kT + kHour / 2, 100), kFile, all, {true, u'>', true, 1, 0, 0}, "source newer"},
        {kFile, With(kT + kHour / 2, 100), all, {true, u'<', true, 0, 1, 0}, "target newer"},
        {kFile, kFile, all, {true, u'=', false, 0, 0, 1}, "equal"},
        {kFile, With(kT + kSecond, 100), all, {true, u'=', false, 0, 0, 1}, "within 2 s"},
        {kFile,
         With(kT + kSecond, 100),
         noTolerance,
         {true, u'<', true, 0, 1, 0},
         "no tolerance in force"},
        {kFile, With(kT + kHour, 100), all, {true, u'#', false, 0, 0, 1}, "one hour apart"},
        {kFile, With(kT + 2 * kHour, 100), all, {true, u'<', true, 0, 1, 0}, "two hours apart"},
        {kFile, With(kT, 100, 0x1), all, {true, u'-', false, 0, 0, 1}, "attributes differ"},
        {kFile, With(kT, 100, 0x1), difAttr, {true, u'>', true, 1, 0, 0}, "DifAttrNew"},
        {kFile, With(kT, 99), all, {true, u'?', false, 0, 0, 1}, "sizes differ"},
        {kFile,
         With(kT, 101),
         difSize,
         {true, u'>', true, 1, 0, 0},
         "DifSizeNew even when the target is larger"},
        {kFile,
         With(kT, 99, 0x1),
         difAttrNoEqual,
         {true, u'?', false, 0, 0, 1},
         "DifAttrNew lists it, sizes decide the symbol"},
        {kFile,
         With(kT, 99),
         difSizeNoEqual,
         {true, u'>', true, 1, 0, 0},
         "DifSizeNew lists it without IncEqual"},
        {kFile,
         With(kT, 99),
         difSizeNoEqualNoSource,
         {false, u' ', false, 0, 0, 0},
         "without IncSource no equal-time pair is listed"},
        {kFile, kFile, noEqual, {false, u' ', false, 0, 0, 0}, "equal rows need IncEqual"},
        {kFile, With(kT, 99), noEqual, {false, u' ', false, 0, 0, 0}, "? rows need IncEqual"},
        {kFile, std::nullopt, noSource, {false, u' ', false, 0, 0, 0}, "no source-only rows"},
        {With(kT + kHour / 2, 1),
         kFile,
         noSource,
         {false, u' ', false, 0, 0, 0},
         "no source-newer rows"},
        {std::nullopt, kFile, noSource, {true, u'<', true, 0, 1, 0}, "target rows stay"},
        {std::nullopt, kFile, noTarget, {false, u' ', false, 0, 0, 0}, "no target-only rows"},
        {kFile,
         With(kT + kHour / 2, 1),
         noTarget,
         {false, u' ', false, 0, 0, 0},
         "no target-newer rows"},
        {kFile,
         With(kT + kHour / 2, 100),
         onlyName,
         {true, u'!', false, 0, 0, 0},
         "OnlyName: different times"},
        {kFile, With(kT, 7), onlyName, {true, u'!', false, 0, 0, 0}, "OnlyName: sizes"},
        {kFile,
         With(kT + kHour, 100),
         onlyName,
         {true, u'#', false, 0, 0, 1},
         "OnlyName: a forgiven hour"},
        {kFile, std::nullopt, onlyName, {true, u'>', true, 1, 0, 0}, "OnlyName: one-sided"},
    };
    // Each case is decided from scratch, and its why text goes into every failure message.
    for (const Case& c : cases) {
        const Outcome got = Decide(c.src, c.tgt, c.setup);
        EXPECT_EQ(got.listed, c.expected.listed) << c.why;
        // Symbol and selection are compared only for listed rows, because an unlisted row returns
        // the blank placeholder.
        if (c.expected.listed) {
            EXPECT_EQ(QChar(got.symbol), QChar(c.expected.symbol)) << c.why;
            EXPECT_EQ(got.selected, c.expected.selected) << c.why;
        }
        // The counters are compared in every case, including unlisted ones, which must leave all
        // three at zero.
        EXPECT_EQ(got.newerSource, c.expected.newerSource) << c.why;
        EXPECT_EQ(got.newerTarget, c.expected.newerTarget) << c.why;
        EXPECT_EQ(got.equal, c.expected.equal) << c.why;
    }
}

// The two directory entries differ only in the bits shifted above bit 16 of the attribute word.
// Equal bits give '=', and differing bits give '-', even under OnlyName, where a differing file
// would get '!'.
TEST(BuildRow, DirectoryRowsAreEqualOrDashAndNeverBang) {
    RowSetup onlyName;
    onlyName.onlyName = true;
    const EntryData dir{0, -1, kAttrDirectory | (0755u << 16)};
    const EntryData otherMode{0, -1, kAttrDirectory | (0700u << 16)};
    EXPECT_EQ(QChar(Decide(dir, dir, RowSetup{}, u"sub/ <DIR>").symbol), QChar(u'='));
    EXPECT_EQ(QChar(Decide(dir, otherMode, RowSetup{}, u"sub/ <DIR>").symbol), QChar(u'-'));
    EXPECT_EQ(QChar(Decide(dir, otherMode, onlyName, u"sub/ <DIR>").symbol), QChar(u'-'));
}

// Caption is the text after the last slash. PathCell takes the rest without that slash. With more
// than one pair, a leading number folder keeps its slash, so "2/a.txt" gives "2/" with two pairs
// and a plain "2" with one.
TEST(BuildRow, KeySplitsIntoNameAndPathCells) {
    struct Case {
        const char16_t* key;
        int pairs;
        const char16_t* caption;
        const char16_t* path;
    };
    const Case cases[] = {
        {u"a.txt", 1, u"a.txt", u""},
        {u"sub/dir/a.txt", 1, u"a.txt", u"sub/dir"},
        {u"sub/dir/ <DIR>", 1, u" <DIR>", u"sub/dir"},
        {u"2/a.txt", 2, u"a.txt", u"2/"},
        {u"2/sub/a.txt", 2, u"a.txt", u"2/sub"},
        {u"2/sub/dir/ <DIR>", 3, u" <DIR>", u"2/sub/dir"},
        {u"2/a.txt", 1, u"a.txt", u"2"},  // one pair: "2" is a folder
    };
    // Only the key matters here, so the entry data is default and the row has no target entry.
    for (const Case& c : cases) {
        EntryMap map;
        map.Insert(QStringView(c.key), {});
        TMyListItem row;
        row.SourceEntry = &map[0];
        EXPECT_EQ(row.Caption(), QStringView(c.caption));
        EXPECT_EQ(PathCell(row.Key(), c.pairs), QStringView(c.path));
    }
}

}  // namespace
}  // namespace velmora
