/*
 * Checks IsCopyTemporaryName against hand-written names and against names that mkstemp really
 * makes from CopyTemporaryTemplate. A temporary name is a period, a non-empty middle of arbitrary
 * bytes, ".velmora-" and six characters from mkstemp's alphabet.
 */
#include "platform/copytemporary.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "platform/fileitems.h"
#include "temptree.h"

namespace velmora {
namespace {

// The cases take the marker's case and the period before it literally. A marker inside the middle
// is fine as long as the name ends in the marker and six characters.
TEST(CopyTemporary, OnlyTheExactShapeOfACopysTemporaryNameIsRecognised) {
    // A middle of exactly kCopyTemporaryNameBytes bytes is accepted and one byte more is refused.
    const std::string longest = "." + std::string(kCopyTemporaryNameBytes, 'n') + ".velmora-Zz09aB";
    const std::string tooLong =
        "." + std::string(kCopyTemporaryNameBytes + 1, 'n') + ".velmora-Zz09aB";
    const struct {
        std::string name;
        bool temporary;
        const char* why;
    } cases[] = {
        {".a.txt.velmora-aZ09Qx", true, "the plain case"},
        {".a.velmora-ABCDEF", true, "a one-byte middle"},
        {".\xff\xfe.velmora-000000", true, "a middle that is not UTF-8"},
        {"..hidden.velmora-q1W2e3", true, "the copy of a hidden file"},
        {".x.velmora-abcdef.velmora-ABCDEF", true, "a middle that holds the marker itself"},
        {longest, true, "the longest middle a copy makes"},
        {tooLong, false, "a middle longer than a copy ever makes"},
        {".velmora-12345", false, "no middle and only five characters"},
        {".velmora-123456", false, "no middle"},
        {"..velmora-ABCDEF", false, "an empty middle"},
        {"x.velmora-ABCDEF", false, "no leading period"},
        {".a.velmora-ABCDE!", false, "a character outside mkstemp's alphabet"},
        {".a.velmora-ABCDE", false, "five characters"},
        {".a.velmora-ABCDEFG", false, "seven characters"},
        {".a.velmora-ABC-EF", false, "a dash among the six"},
        {".a.Velmora-ABCDEF", false, "the marker in another case"},
        {".a_velmora-ABCDEF", false, "no period before the marker"},
        {".a.velmora-ABCDEF.txt", false, "something after the six"},
        {"", false, "an empty name"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsCopyTemporaryName(c.name), c.temporary) << c.why << ": " << c.name;
    }
}

// Each destination name is turned into a template, and mkstemp fills in and creates the file. The
// made name must be recognised and the destination itself must not be, including a 250-byte name
// and one with bytes that are not UTF-8.
TEST(CopyTemporary, EveryNameMkstempMakesFromTheTemplateIsRecognised) {
    test::TempTree tree;
    for (const std::string& destination :
         {std::string("a"), std::string("report.txt"), std::string(".profile"),
          std::string("caf\xc3\xa9-\xff"), std::string(250, 'L')}) {
        const std::string name = CopyTemporaryTemplate(destination);
        std::string path = tree.Path(name);
        // mkstemp rewrites the template's X characters inside path's own buffer and creates the
        // file there.
        const int fd = ::mkstemp(path.data());
        ASSERT_GE(fd, 0) << ErrorText(errno);
        ::close(fd);
        // The made name is what follows the last slash of the rewritten path.
        const std::string made = path.substr(path.find_last_of('/') + 1);
        EXPECT_NE(made, name);  // the X were replaced
        EXPECT_TRUE(IsCopyTemporaryName(made)) << made;
        EXPECT_FALSE(IsCopyTemporaryName(destination)) << destination;
    }
}

}  // namespace
}  // namespace velmora
