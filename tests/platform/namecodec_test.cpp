#include "platform/namecodec.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(NameCodec, EveryByteStringSurvivesTheRoundTrip) {
    const std::string cases[] = {
        "plain.txt",
        "caf\xc3\xa9.txt",         // valid two-byte sequence
        "\xf0\x9f\x98\x80 smile",  // four-byte sequence: a surrogate pair in UTF-16
        "latin1-\xe9t\xe9",        // Latin-1 bytes: invalid UTF-8
        "\xc3",                    // truncated sequence
        "\xc0\xaf",                // overlong "/"
        "\xed\xa0\x80",            // an encoded surrogate is not valid UTF-8
        "\xf4\x90\x80\x80",        // beyond U+10FFFF
        std::string("\x80\xff", 2),
    };
    for (const std::string& bytes : cases) {
        EXPECT_EQ(EncodeName(DecodeName(bytes)), bytes) << bytes;
    }
}

TEST(NameCodec, InvalidBytesBecomeLoneSurrogatesAndValidTextStaysText) {
    EXPECT_EQ(DecodeName("caf\xc3\xa9"), QStringLiteral("caf\u00e9"));
    const QString decoded = DecodeName("a\xe9z");
    ASSERT_EQ(decoded.size(), 3);
    EXPECT_EQ(decoded[1].unicode(), 0xDCE9);
    EXPECT_EQ(DecodeName("\xf0\x9f\x98\x80").size(), 2);
}

TEST(NameCodec, AppendKeepsWhatWasThere) {
    QString out = QStringLiteral("dir/");
    AppendDecodedName("x\xff", out);
    EXPECT_EQ(EncodeName(out), std::string("dir/x\xff"));
}

}  // namespace
}  // namespace velmora
