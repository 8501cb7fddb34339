#pragma once

#include <sys/stat.h>

#include <string>

#include "engine/scandriver.h"
#include "fileops/contentcomparison.h"
#include "fileops/deletecommands.h"
#include "fileops/fileprimitives.h"
#include "fileops/updatecommands.h"
#include "platform/fileio.h"
#include "platform/namecodec.h"
#include "scriptedinteraction.h"
#include "settings/programsettings.h"
#include "temptree.h"

namespace velmora::test {

// A source tree "src" and a target tree "tgt" in a temporary folder, with the scan driver and
// every file-operation command wired to a scripted user.
struct FileOpsFixture {
    FileOpsFixture()
        : driver(ui),
          context(driver, job, settings, ui),
          primitives(context),
          deletion(context, primitives),
          update(context, primitives, deletion),
          comparison(context, primitives) {
        tree.Dir("src").Dir("tgt");
        job.Source = Q("src");
        job.Target = Q("tgt");
    }

    QString Q(const std::string& relative) const { return DecodeName(tree.Path(relative)); }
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
        driver.Options = settings.Comparison;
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
    CompareJob job;
    ScanDriver driver;
    FileOperationContext context;
    FilePrimitives primitives;
    DeleteCommands deletion;
    UpdateCommands update;
    ContentComparison comparison;
};

}  // namespace velmora::test
