/*
 * Checks which update addresses may be fetched, how a setting becomes the description file's
 * address, and which file name is proposed for a download address.
 */
#include "updater/updateaddress.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Plain http passes only for loopback: any 127.x address, [::1], or localhost in any letter case.
// A host that merely starts with localhost does not pass, nor do other schemes or an https address
// without a host.
TEST(UpdateAddress, OnlyHttpsOrThisComputerIsFetched) {
    const struct {
        const char* address;
        bool allowed;
    } cases[] = {
        {"https://example.org/VelmoUpdates.txt", true},
        {"HTTPS://example.org/x", true},
        {"http://example.org/VelmoUpdates.txt", false},
        {"http://127.0.0.1:8080/x", true},
        {"http://127.1.2.3/x", true},
        {"http://[::1]:8080/x", true},
        {"http://localhost/x", true},
        {"http://LocalHost:80/x", true},
        {"http://localhost.example.org/x", false},
        {"http://128.0.0.1/x", false},
        {"ftp://localhost/x", false},
        {"file:///etc/passwd", false},
        {"https:///nohost", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FetchAllowed(QUrl(QString::fromLatin1(c.address))), c.allowed) << c.address;
    }
}

// Surrounding blanks are trimmed. An address with no path, or one ending in a slash, gets
// VelmoUpdates.txt appended, while a path without a trailing slash is used as it stands.
TEST(UpdateAddress, AFolderAddressGetsTheDescriptionFileName) {
    const struct {
        const char* setting;
        const char* address;
    } cases[] = {
        {"https://example.org/velmora/", "https://example.org/velmora/VelmoUpdates.txt"},
        {"https://example.org", "https://example.org/VelmoUpdates.txt"},
        {" https://example.org/u/latest.txt ", "https://example.org/u/latest.txt"},
        {"https://example.org/velmora", "https://example.org/velmora"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DescriptionAddress(QString::fromLatin1(c.setting)).toString(),
                  QString::fromLatin1(c.address))
            << c.setting;
    }
    // Empty or blank settings give an invalid URL rather than a default address.
    EXPECT_FALSE(DescriptionAddress(QString()).isValid());
    EXPECT_FALSE(DescriptionAddress(QStringLiteral("   ")).isValid());
}

// The name is the text after the last separating slash: the query stays, and a trailing slash
// stays with its segment. Text without a slash comes back whole, and "/" and the empty string map
// to themselves.
TEST(UpdateAddress, TheProposedNameIsTheAddresssLastPart) {
    const struct {
        const char* address;
        const char* name;
    } cases[] = {
        {"https://example.org/files/setup.exe", "setup.exe"},
        {"https://example.org/files/dir/", "dir/"},
        {"https://example.org/velmora-3.51.tar.gz?mirror=2", "velmora-3.51.tar.gz?mirror=2"},
        {"setup.exe", "setup.exe"},
        {"/", "/"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DefaultFileName(QString::fromLatin1(c.address)), QString::fromLatin1(c.name))
            << c.address;
    }
}

}  // namespace
}  // namespace velmora
