#include "engine/sortkeystore.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/unicodestringi.h"

namespace velmora {
namespace {

TEST(SortKeyStore, KeysStayWholeAcrossBlockEnds) {
    // Blocks of 32 bytes: most keys end a block or do not fit the rest of one; the long text's
    // key is larger than a block.
    SortKeyStore store(32);
    const QString texts[] = {
        "a", "Readme.TXT", "b", QString(100, u'x'), "", "r\u00e9sum\u00e9", "c", "zz", "Makefile"};
    std::vector<const char*> keys;
    for (const QString& text : texts) {
        keys.push_back(store.Add(text));
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        std::string expected;
        UnicodeStringI::Instance().AppendSortKey(texts[i], expected);
        EXPECT_EQ(std::string(keys[i]) + '\0', expected) << texts[i].toStdString();
    }
}

}  // namespace
}  // namespace velmora
