/*
 * Tests ParentFolder, FileName and Extension on one table of path shapes. A trailing slash gives
 * an empty name, and the path without that slash is the parent. The extension keeps its period and
 * takes only the last suffix. For a name starting with a period, such as ".profile", the extension
 * is the whole name.
 */
#include "engine/pathtext.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(PathText, OneRuleForEveryShapeOfPath) {
    struct Case {
        const char* path;
        const char* parent;
        const char* name;
        const char* extension;
    };
    const Case cases[] = {
        {"/a/b.txt", "/a", "b.txt", ".txt"},
        {"/a", "/", "a", ""},  // right below the root
        {"/", "", "", ""},
        {"a", "", "a", ""},
        {"a/", "a", "", ""},
        {"/a/b/", "/a/b", "", ""},
        {"", "", "", ""},
        {"a/b", "a", "b", ""},
        {"/a.d/b", "/a.d", "b", ""},  // a folder's period is not the file's
        {"/a/.profile", "/a", ".profile", ".profile"},
        {"/a/b.tar.gz", "/a", "b.tar.gz", ".gz"},
    };
    // SCOPED_TRACE tags all three checks with the path, so a failure shows which shape broke.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(ParentFolder(path), QString::fromUtf8(c.parent));
        EXPECT_EQ(FileName(path).toString(), QString::fromUtf8(c.name));
        EXPECT_EQ(Extension(path).toString(), QString::fromUtf8(c.extension));
    }
}

}  // namespace
}  // namespace velmora
