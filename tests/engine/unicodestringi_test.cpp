#include "engine/unicodestringi.h"

#include <gtest/gtest.h>

#include <cstring>

namespace velmora {
namespace {

int CompareBySortKeys(QStringView a, QStringView b) {
    std::string keyA;
    std::string keyB;
    UnicodeStringI::Instance().AppendSortKey(a, keyA);
    UnicodeStringI::Instance().AppendSortKey(b, keyB);
    const int order = std::memcmp(keyA.data(), keyB.data(), std::min(keyA.size(), keyB.size()));
    return order != 0 ? order : static_cast<int>(keyA.size()) - static_cast<int>(keyB.size());
}

// The checks that must hold under every locale the program may start in.
void ExpectCaseIgnoredOrder() {
    const UnicodeStringI& c = UnicodeStringI::Instance();
    EXPECT_EQ(c.Compare(u"a.txt", u"A.TXT"), 0);
    EXPECT_LT(c.Compare(u"a", u"B"), 0);
    EXPECT_LT(c.Compare(u"B", u"c"), 0);
    EXPECT_NE(c.Compare(u"resume", u"r\u00e9sum\u00e9"), 0);  // accents count
    EXPECT_TRUE(c.StartsWith(u"/DATA/x", u"/data"));
    EXPECT_FALSE(c.StartsWith(u"/da", u"/data"));
    // Sort keys order exactly as the comparison does and end with their only zero byte.
    EXPECT_EQ(CompareBySortKeys(u"Makefile", u"makefile"), 0);
    EXPECT_LT(CompareBySortKeys(u"a", u"B"), 0);
    EXPECT_GT(CompareBySortKeys(u"b/x", u"a/z"), 0);
    std::string key;
    c.AppendSortKey(u"abc", key);
    ASSERT_FALSE(key.empty());
    EXPECT_EQ(key.back(), '\0');
    EXPECT_EQ(key.find('\0'), key.size() - 1);
}

TEST(Collation, IgnoresCaseUnderTheUserLocale) {
    EXPECT_EQ(UnicodeStringI::Instance().LocaleName(), "en_US");
    ExpectCaseIgnoredOrder();
}

TEST(CollationInCLocale, UsesTheRootCollationNotThePosixOne) {
    EXPECT_EQ(UnicodeStringI::Instance().LocaleName(), "");
    ExpectCaseIgnoredOrder();
}

}  // namespace
}  // namespace velmora
