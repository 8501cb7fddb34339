// The command line: any arguments are taken without a crash, and the path tokens of archive
// and backup folders always expand to an end.
#include <QDateTime>
#include <QStringList>

#include "fuzzcheck.h"
#include "fuzzinput.h"
#include "silentinteraction.h"
#include "unattended/commandline.h"
#include "unattended/expandpathtokens.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velmora::fuzz::FuzzInput input(data, size);
    const QString path = input.Text();
    const QDateTime now(QDate(2024, 2, 29), QTime(23, 59, 58, 7));
    const QString expanded = velmora::ExpandPathTokens(path, now);
    // Without a "|" there is nothing to expand.
    if (!path.contains(u'|')) {
        FUZZ_CHECK(expanded == path);
    }
    QStringList arguments;
    for (int i = 0; i < 16 && !input.AtEnd(); ++i) {
        QString argument = input.Text();
        // Settings files named on the line are read: keep them to the scratch names, never a
        // file of the machine that happens to exist.
        if (!velmora::IsSwitch(argument)) {
            argument = QStringLiteral("/nonexistent/velmora-fuzz/") + argument;
        }
        arguments.append(argument);
    }
    velmora::ProgramSettings settings;
    velmora::MainWindowModel model;
    model.RecentFiles = QStringList({"", "", "", ""});
    velmora::UnattendedRun run;
    velmora::fuzz::SilentInteraction ui;
    velmora::CommandLineContext context{settings, model, run, ui};
    const velmora::CommandLineOutcome outcome = velmora::ProcessCommandLine(arguments, context);
    FUZZ_CHECK(outcome.unusableArguments >= 0);
    FUZZ_CHECK(outcome.unusableArguments <= arguments.size());
    return 0;
}
