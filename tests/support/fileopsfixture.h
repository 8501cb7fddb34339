#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "fileops/commandset.h"
#include "platform/fileio.h"
#include "platform/namecodec.h"
#include "scriptedinteraction.h"
#include "settings/programsettings.h"
#include "temptree.h"

namespace velmora::test {

// A source tree "src" and a target tree "tgt" in a temporary folder, with the scan driver and
// every file-operation command wired to a scripted user.
struct FileOpsFixture {
    FileOpsFixture() {
        tree.Dir("src").Dir("tgt");
        job.Source = Q("src");
        job.Target = Q("tgt");
        ReachSidesAsTheRunAsks();
    }

    // A run with VELMORA_TEST_REMOTE_SIDES set to "source", "target" or "both" reaches those
    // sides as trees of another machine: the same folders through velmo-agent, started by the
    // stand-in for ssh that VELMORA_TEST_FAKE_SSH names (the agent: VELMORA_TEST_AGENT).
    void ReachSidesAsTheRunAsks() {
        const char* sides = std::getenv("VELMORA_TEST_REMOTE_SIDES");
        const char* ssh = std::getenv("VELMORA_TEST_FAKE_SSH");
        const char* agent = std::getenv("VELMORA_TEST_AGENT");
        if (sides == nullptr || ssh == nullptr || agent == nullptr) {
            return;
        }
        ReachThroughAgent(std::string_view(sides) != "target", std::string_view(sides) != "source",
                          BesideThisProgram(ssh), BesideThisProgram(agent));
    }

    // A bare program name is the copy beside the test program (a run as user nobody puts the
    // programs it starts there).
    static QString BesideThisProgram(const char* program) {
        if (std::string_view(program).find('/') != std::string_view::npos) {
            return QString::fromLocal8Bit(program);
        }
        std::string self(4096, '\0');
        const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size());
        self.resize(length > 0 ? static_cast<size_t>(length) : 0);
        return QString::fromLocal8Bit(self.substr(0, self.rfind('/') + 1) + program);
    }

    // Reaches the source and/or the target through velmo-agent started by `ssh` (a stand-in
    // that runs it here), as roots "ssh://testhost/...".
    void ReachThroughAgent(bool source, bool target, const QString& ssh, const QString& agent) {
        settings.Comparison.RemoteShell = u'"' + ssh + u'"';
        settings.Comparison.RemoteAgent = agent;
        if (source) {
            job.Source = QStringLiteral("ssh://testhost") + Q("src");
        }
        if (target) {
            job.Target = QStringLiteral("ssh://testhost") + Q("tgt");
        }
        commands.ApplySettings();
    }

    QString Q(const std::string& relative) const { return DecodeName(tree.Path(relative)); }
    // An item of "src" or "tgt" as messages name it: below its side's root as the job writes it
    // (another machine's root included).
    QString Shown(const std::string& relative) const {
        for (const auto& [side, root] : {std::pair{"src", &job.Source}, {"tgt", &job.Target}}) {
            const bool inSide =
                relative.starts_with(side) && (relative.size() == 3 || relative[3] == '/');
            if (inSide && root->endsWith(Q(side))) {
                return *root + DecodeName(relative.substr(3));
            }
        }
        return Q(relative);
    }
    // An item below the temporary folder, which plays the tree's root.
    ItemLocation At(const std::string& relative) const {
        return {DecodeName(tree.Root()), DecodeName(relative)};
    }
    std::string Read(const std::string& relative) const {
        std::string bytes;
        ReadWholeFile(tree.Path(relative), bytes);
        return bytes;
    }
    bool Exists(const std::string& relative) const {
        struct stat st;
        return ::lstat(tree.Path(relative).c_str(), &st) == 0;
    }
    int64_t MtimeNs(const std::string& relative) const {
        struct stat st;
        ::lstat(tree.Path(relative).c_str(), &st);
        return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    }
    unsigned Mode(const std::string& relative) const {
        struct stat st;
        ::lstat(tree.Path(relative).c_str(), &st);
        return st.st_mode & 07777;
    }
    // The scan with the settings in force.
    void Scan() {
        commands.ApplySettings();
        driver.CompareClick(job);
    }
    TMyListItem* Row(const QString& key) {
        for (TMyListItem& row : driver.Results.RowList) {
            if (row.Key() == key) {
                return &row;
            }
        }
        return nullptr;
    }
    void SelectOnly(const QStringList& keys) {
        for (TMyListItem& row : driver.Results.RowList) {
            row.Selected = keys.contains(row.Key().toString());
        }
    }

    TempTree tree;
    ScriptedInteraction ui;
    ProgramSettings settings;
    CommandSet commands{settings, ui};
    // The commands by their short names.
    CompareJob& job = commands.Job;
    ScanDriver& driver = commands.Driver;
    FileOperationContext& context = commands.Operations;
    FilePrimitives& primitives = commands.Primitives;
    DeleteCommands& deletion = commands.Deletion;
    UpdateCommands& update = commands.Update;
    ContentComparison& comparison = commands.Comparison;
};

}  // namespace velmora::test
