// The bash completion, sourced into a real bash and asked as bash asks it at a Tab press.

#include <gtest/gtest.h>

#include <QProcess>
#include <string>

#include "helpswitches.h"
#include "temptree.h"

namespace velmora {
namespace {

// Sources the completion, sets the words of the command line with the cursor in the last one,
// calls the function and prints its offers one a line.
constexpr char kAskCompletion[] = R"(
source "$1"
shift
COMP_WORDS=("$@")
COMP_CWORD=$(($# - 1))
COMP_LINE="$*"
COMP_POINT=${#COMP_LINE}
_velmo velmo "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
printf '%s\n' "${COMPREPLY[@]}"
)";

// Each test gets its own temporary tree: under jobs, a settings file, a plain text file and a
// subfolder, so the offers show which kinds a switch admits.
class Completion : public ::testing::Test {
protected:
    void SetUp() override {
        tree.File("jobs/daily.vmp", "").File("jobs/notes.txt", "").Dir("jobs/sub");
    }
    // The offers for the command line `words` (the last one being typed), sorted, one a line.
    std::string Offers(const QStringList& words) const {
        QProcess bash;
        // Bash runs in the tree's root, so the offers are paths relative to it.
        bash.setWorkingDirectory(QString::fromStdString(tree.Root()));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A fixed locale keeps bash's behaviour the same whatever locale the machine uses.
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        bash.setProcessEnvironment(environment);
        // After -c, "completion-test" becomes $0 and the completion file $1; the script sources
        // it, shifts it away and keeps the rest as the command line's words.
        bash.start(
            QStringLiteral("bash"),
            QStringList{QStringLiteral("--norc"), QStringLiteral("--noprofile"),
                        QStringLiteral("-c"), QString::fromLatin1(kAskCompletion),
                        QStringLiteral("completion-test"), QStringLiteral(VELMO_COMPLETION)} +
                words);
        EXPECT_TRUE(bash.waitForFinished(60000));
        EXPECT_EQ(bash.exitCode(), 0);
        // Any output on standard error fails the test, so a completion that prints warnings is
        // caught even when its offers are right.
        EXPECT_EQ(bash.readAllStandardError().toStdString(), "");
        QStringList offers =
            QString::fromLocal8Bit(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        // The offers are sorted here and the expected lists are written sorted, so the comparison
        // ignores the order in which the completion offers them.
        offers.sort();
        return offers.join(u'\n').toStdString();
    }
    test::TempTree tree;
};

TEST_F(Completion, EmptyFirstWordOffersEverySwitchOfTheUsageTextAndFolders) {
    QStringList expected = test::HelpSwitches();
    // Without /s the list from the usage text would be empty or wrong, and the comparison below
    // would prove little.
    ASSERT_TRUE(expected.contains("/s")) << "no usage text";
    // The tree's root holds only jobs, which is offered as a folder alongside the switches.
    expected.append("jobs");
    expected.sort();
    EXPECT_EQ(Offers({"velmo", ""}), expected.join(u'\n').toStdString());
}

struct Case {
    const char* name;
    QStringList words;
    QStringList offers;
};

TEST_F(Completion, OffersWhatTheSwitchBeforeTakes) {
    const Case cases[] = {
        {"settings files and folders", {"velmo", "jobs/"}, {"jobs/daily.vmp", "jobs/sub"}},
        {"folders for a source", {"velmo", "/s", "jobs/"}, {"jobs/sub"}},
        {"folders for a target in capitals", {"velmo", "/T", "jobs/"}, {"jobs/sub"}},
        {"folders for the archive", {"velmo", "/a", "jobs/"}, {"jobs/sub"}},
        {"folders for the backup", {"velmo", "/b", "jobs/"}, {"jobs/sub"}},
        {"any file for the export",
         {"velmo", "/e", "jobs/"},
         {"jobs/daily.vmp", "jobs/notes.txt", "jobs/sub"}},
        {"a value that looks like a switch is a value",
         {"velmo", "/x", "/s", "jobs/"},
         {"jobs/daily.vmp", "jobs/sub"}},
        {"nothing for a filter", {"velmo", "/f", ""}, {}},
        {"switches after the first argument",
         {"velmo", "/s", "jobs", ""},
         {"/a", "/b", "/d", "/e", "/f", "/h", "/m", "/n", "/p", "/q", "/r", "/s", "/t", "/u", "/w",
          "/x", "/y", "jobs"}},
        {"--help only as the first argument", {"velmo", "/r", "--"}, {}},
        {"--help as the first argument", {"velmo", "--h"}, {"--help"}},
        {"a whole switch is that switch, not a folder like /sys", {"velmo", "/s"}, {"/s"}},
    };
    for (const Case& c : cases) {
        // c.name tells which case failed, since every case runs in this one test.
        EXPECT_EQ(Offers(c.words), c.offers.join(u'\n').toStdString()) << c.name;
    }
}

}  // namespace
}  // namespace velmora
