// The external compare template: words first, then placeholders inside each word.

#include "shell/comparetemplate.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// In the second case the template is split into words first, so "100%%" becomes "100%" and "%s"
// becomes "/a/x". The unknown "%x" and the bare trailing "%" are kept as they are, which gives the
// program "diff" and four arguments.
TEST(CompareTemplate, PlaceholdersAreReplacedInsideTheTemplatesOwnWords) {
    struct Case {
        const char* why;
        QString compareTemplate;
        QString source;
        QString target;
        // The program and its argument list. An empty ProgramCall ({}) means nothing is run, as
        // the all-blank template in the last case expects.
        ProgramCall expected;
    };
    const Case cases[] = {
        {"quoted program and placeholders",
         R"("/opt/tools/diff" "%s" "%t")",
         "/a/x.txt",
         "/b/x.txt",
         {"/opt/tools/diff", {"/a/x.txt", "/b/x.txt"}}},
        {"%% is one %, %x and a last % stay",
         "diff 100%% %s %x 50%",
         "/a/x",
         "/b/x",
         {"diff", {"100%", "/a/x", "%x", "50%"}}},
        {"%S and %T are the paths themselves",
         "cmp %S %T",
         "/a/x",
         "/b/x",
         {"cmp", {"/a/x", "/b/x"}}},
        {"blanks in a path keep one word, even without quotes",
         "meld %s %t",
         "/home/me/my file.txt",
         "/mnt/b  c/x.txt",
         {"meld", {"/home/me/my file.txt", "/mnt/b  c/x.txt"}}},
        {"double quotes in a path are just characters",
         R"(meld "%s" %t)",
         R"(/a/say "hi".txt)",
         R"(/b/"q)",
         {"meld", {R"(/a/say "hi".txt)", R"(/b/"q)"}}},
        {"inserted text is final: %s, %t and %% in a path stay",
         "d %s %t",
         "/a/%t%%.txt",
         "/b/%s",
         {"d", {"/a/%t%%.txt", "/b/%s"}}},
        {"a leading - stays inside its word",
         "d -- %s %t",
         "-rf",
         "/b/-x",
         {"d", {"--", "-rf", "/b/-x"}}},
        {"non-ASCII paths",
         "d %s %t",
         QString::fromUtf8("/ä/日本.txt"),
         QString::fromUtf8("/b/ü ß.txt"),
         {"d", {QString::fromUtf8("/ä/日本.txt"), QString::fromUtf8("/b/ü ß.txt")}}},
        {"placeholders join other text in their word",
         "d --left=%s --right=%t%%",
         "/a b",
         "/c",
         {"d", {"--left=/a b", "--right=/c%"}}},
        {"a placeholder as the program",
         "%s --version",
         "/opt/my tool",
         "",
         {"/opt/my tool", {"--version"}}},
        {"an empty template runs nothing", "   ", "/a", "/b", {}},
    };
    // The whole ProgramCall is compared at once, and the case's why text is printed with any
    // mismatch, so a failure names the rule that broke.
    for (const Case& c : cases) {
        EXPECT_EQ(SubstituteCompareTemplate(c.compareTemplate, c.source, c.target), c.expected)
            << c.why;
    }
}

// JoinCommandLine and SplitCommandLine must undo each other. A call joined into one shown line and
// split again must give back the same program and arguments, even for arguments made only of
// double quotes, percent signs, tabs or runs of blanks.
TEST(CompareTemplate, TheShownLineSplitsBackIntoTheSameWords) {
    const ProgramCall calls[] = {
        {"/usr/bin/meld", {"/a/x.txt", "/b/x.txt"}},
        {"/opt/my tools/diff", {"/a/my file.txt", "-x"}},
        {"d",
         {R"(/a/say "hi".txt)", R"(")", R"("")", R"(" x)", R"(x ")", R"(""x y)", R"(a"""b c)",
          "100%", QString::fromUtf8("/ä/日 本")}},
        {"d", {"tab\there", "two  blanks"}},
    };
    for (const ProgramCall& call : calls) {
        const QString line = JoinCommandLine(call);
        EXPECT_EQ(SplitCommandLine(line), call) << line.toStdString();
    }
    // This pins the shown form itself and not just the round trip: a word with a blank is wrapped
    // in double quotes and plain words stay bare.
    EXPECT_EQ(JoinCommandLine({"meld", {"/a/x", "/b/y z"}}), R"(meld /a/x "/b/y z")");
}

}  // namespace
}  // namespace velmora
