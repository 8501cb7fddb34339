/*
 * Table tests for name matching. MatchesMask checks one mask against one name. MatchesFilter
 * splits a filter into include masks before a bar and exclude masks after it. FilterPatterns
 * reports whether a filter is blank, and MatchesAny tries a name against each entry of a list.
 * Each row carries its reason, which gtest prints when that row fails.
 */
#include "engine/wildcard.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Masks ignore case even beyond ASCII and must cover the whole name; a star spans any run
// including periods, while ? takes exactly one character other than a period.
TEST(Wildcard, MatchesMaskTable) {
    struct Case {
        const char16_t* name;
        const char16_t* mask;
        bool matches;
        const char* why;
    };
    const Case cases[] = {
        {u"readme.txt", u"*.TXT", true, "case is ignored"},
        {u"readme.txt", u"*.*", true, "star matches periods"},
        {u"readme", u"*.*", false, "*.* needs a period"},
        {u"anything", u"*", true, "a lone star matches all"},
        {u"a.b", u"a?b", false, "? never matches a period"},
        {u"axb", u"a?b", true, "? matches one character"},
        {u"ab", u"a?b", false, "? needs a character"},
        {u"my file.txt", u"\"my file.txt\"", true, "quotes keep inner blanks"},
        {u"report.doc", u"  *.doc  ", true, "blanks around the mask are ignored"},
        {u"abcabd", u"a*d", true, "the star backtracks"},
        {u"abcabe", u"a*d", false, "the whole name must match"},
        {u"x.tar.gz", u"*.gz", true, "the last extension"},
        {u"x", u"**", true, "a run of stars counts as one"},
        {u"\u00e9t\u00e9", u"\u00c9T\u00c9", true, "upper case beyond ASCII"},
        {u"abc", u"abc*", true, "a trailing star may absorb nothing"},
        {u"abc", u"ab", false, "a mask used up early fails"},
    };
    for (const Case& c : cases) {
        // All rows share this one assertion, so the streamed reason is what identifies the failing
        // row.
        EXPECT_EQ(MatchesMask(QStringView(c.name), QStringView(c.mask)), c.matches) << c.why;
    }
}

// Semicolons separate masks and a bar starts the exclude part. A filter with only an exclude part
// lets everything else in, yet a lone bar, blanks or empty masks match nothing.
TEST(Wildcard, MatchesFilterTable) {
    struct Case {
        const char16_t* name;
        const char16_t* filter;
        bool matches;
        const char* why;
    };
    const Case cases[] = {
        {u"report.doc", u"*.txt;*.doc|~*", true, "an include mask matches"},
        {u"~report.doc", u"*.txt;*.doc|~*", false, "the exclude mask wins"},
        {u"image.png", u"*.txt;*.doc|~*", false, "no include mask matches"},
        {u"a.txt", u"   ", false, "a filter of blanks matches nothing"},
        {u"a.txt", u"|", false, "a lone bar matches nothing"},
        {u"a.txt", u"|*.bak", true, "only excludes: everything else is in"},
        {u"a.bak", u"|*.bak", false, "only excludes: the excluded is out"},
        {u"a.txt", u";;", false, "semicolons only give no masks"},
        {u"a.txt", u"", false, "an empty filter"},
        {u"", u"*", false, "an empty name"},
        {u"a.txt", u"*", true, "the usual filter"},
        {u"a.txt", u"*|a.*", false, "star with an exclude part"},
        {u"temp", u"temp", true, "a bare folder name"},
        {u"TEMP", u"temp", true, "folder names ignore case"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchesFilter(QStringView(c.name), QStringView(c.filter)), c.matches) << c.why;
    }
}

// IsBlank holds only for empty text or spaces. A tab, a bar or a semicolon makes a filter
// non-blank, even though the table above shows a lone bar or two semicolons matching nothing.
TEST(Wildcard, BlankFilterTable) {
    struct Case {
        const char16_t* filter;
        bool blank;
        const char* why;
    };
    const Case cases[] = {
        {u"", true, "an empty filter"},         {u"   ", true, "spaces only"},
        {u"  *", false, "a mask after spaces"}, {u"|", false, "a lone bar"},
        {u"  |", false, "spaces before a bar"}, {u"\t", false, "a tab is not a blank"},
        {u";", false, "a semicolon"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FilterPatterns(QStringView(c.filter)).IsBlank(), c.blank) << c.why;
    }
}

// Entries act as masks against the whole text: the path entry matches regardless of case but not a
// longer name starting with it, and an empty list matches nothing.
TEST(Wildcard, MatchesAnyTriesEveryEntry) {
    const QStringList list = {"/data/tmp", "*.cache", "build"};
    EXPECT_TRUE(MatchesAny(list, u"Build"));
    EXPECT_TRUE(MatchesAny(list, u"x.cache"));
    EXPECT_TRUE(MatchesAny(list, u"/DATA/tmp"));
    EXPECT_FALSE(MatchesAny(list, u"/data/tmp2"));
    EXPECT_FALSE(MatchesAny({}, u"x"));
}

}  // namespace
}  // namespace velmora
