/*
 * Holds the fixed help text that main prints for --help and for a run with neither a display nor
 * arguments. It lists every switch with its value, the exit statuses and the forms a remote root
 * may take.
 */
#include "app/usage.h"

namespace velmora {

// The text is fixed at compile time, and callers convert it to the local encoding before printing.
QString UsageText() {
    // The switches, their values and the exit statuses stated here are what users and scripts rely
    // on; for example, main returns 2 when an argument is unusable and does nothing then. Any
    // change to those must keep this text in step.
    return QStringLiteral(
        "Usage: velmo [SWITCH [VALUE]]... [SETTINGS-FILE.vmp]...\n"
        "Compares two directory trees and brings them into line.\n"
        "\n"
        "  /s SOURCE   source folders: root;root|excluded;excluded\n"
        "  /t TARGET   target folders, in the same form\n"
        "  /f FILTER   file filter: include masks|exclude masks (default *)\n"
        "  /r          include subfolders\n"
        "  /n          do not include subfolders\n"
        "  /w          copy and delete with direct calls (and write the operation log)\n"
        "  /u          update the target after the scan\n"
        "  /y          synchronize both sides after the scan\n"
        "  /m          mirror the source onto the target after the scan\n"
        "  /a FOLDER   copy the selected target files there first (tokens |1|..|9|, |yyyy-mm-dd|)\n"
        "  /b FOLDER   copy the selected source files there first (same tokens)\n"
        "  /e FILE     export the list after the scan (.csv: CSV, else tab-separated text)\n"
        "  /x COMMAND  start this command when the run ends; it is split into program and\n"
        "              arguments at blanks, double quotes keep blanks together (\"a b\"),\n"
        "              and no shell is involved\n"
        "  /q          quit when the run ends\n"
        "  /h          hidden: no window\n"
        "  /d          do not save the settings at the end\n"
        "  /p VALUE    ignored\n"
        "  --help      this text (only as the first argument)\n"
        "  --version   the version (only as the first argument)\n"
        "  --data-folders\n"
        "              the folders where the help pages and style sheets were found, one a\n"
        "              line (only as the first argument)\n"
        "\n"
        "Any other argument is a settings file, loaded where it stands. A run without a display\n"
        "ends when its work is done. Exit status: 0 all done, 1 a scan, copy, deletion, export or\n"
        "the command failed, folders could not be read or deletions were not confirmed, 2\n"
        "unusable arguments (nothing is done then) or a display that does not answer.\n"
        "\n"
        "A root may be a folder of another machine, reached with ssh and velmo-agent there:\n"
        "ssh://[user@]host[:port]/path or [user@]host:path. A local path that holds \":\"\n"
        "must then start with \"/\" or \"./\". Their items are copied, deleted and compared\n"
        "through the agent; opening them in programs here is not supported yet. The [Config]\n"
        "keys RemoteShell (default \"ssh -o BatchMode=yes\", split like /x) and RemoteAgent\n"
        "(default \"velmo-agent\") of velmo.ini say how the agent is started.\n");
}

}  // namespace velmora
