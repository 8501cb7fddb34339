// The velmo program. On a desktop it runs with its main window (hidden with /h). Without a
// display it runs headless: it loads the settings, applies the command line, runs the unattended
// sequence once the event loop is idle, saves the settings (unless /d) and ends with an exit
// status that tells whether all went well; a start without arguments prints the usage.

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "app/usage.h"
#include "engine/scandriver.h"
#include "fileops/deletecommands.h"
#include "fileops/fileprimitives.h"
#include "fileops/updatecommands.h"
#include "platform/namecodec.h"
#include "settings/settingsstore.h"
#include "settings/tini.h"
#include "ui/singleinstance.h"
#include "ui/tmainform.h"
#include "unattended/commandline.h"
#include "unattended/headlessinteraction.h"
#include "unattended/sequencer.h"

namespace {

constexpr int kFailed = 1;
constexpr int kUnusableArguments = 2;

bool HasDisplay() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

// The window: settings loaded before it is made, the command line applied, the unattended
// sequence (when there are arguments) at the first idle moment, the settings saved at close
// unless /d.
int RunWindow(int argc, char** argv, const QStringList& arguments) {
    using namespace velmora;
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    // A start without arguments goes to a running instance when only one is allowed.
    if (arguments.isEmpty()) {
        const TINI ini;
        if (ini.ReadFlag(QStringLiteral("Config"), QStringLiteral("OneInst"), false) &&
            ActivatePreviousInstance()) {
            return 0;
        }
    }
    ProgramSettings settings;
    MainWindowModel model;
    UnattendedRun run;
    TMainForm window(settings, model);
    const InstanceServer instanceServer(&window);
    Interaction& user = window.User();
    {
        const TINI ini;
        LoadProgramSettings(ini, settings, model, user);
    }
    CommandLineContext commandLine{settings, model, run, user};
    const CommandLineOutcome outcome = ProcessCommandLine(arguments, commandLine);
    window.SetSaveAtClose(!run.NoSave);
    window.Reload();
    if (outcome.showWindow) {
        window.show();
    }
    UnattendedSequencer sequencer(commandLine, window.Operations(), window.Update());
    SequenceResult result;
    if (run.SequencerInstalled) {
        QTimer::singleShot(0, &window, [&] {
            window.RunCommand([&] { result = sequencer.RunUnattended(); },
                              [&] {
                                  // A hidden window closing is not the last visible
                                  // window closing: the loop is ended here.
                                  if (result.quit && window.close()) {
                                      QApplication::quit();
                                  }
                              });
        });
    }
    QApplication::exec();
    if (outcome.unusableArguments > 0) {
        return kUnusableArguments;
    }
    return result.problems.isEmpty() ? 0 : kFailed;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace velmora;
    // A file growing past the size limit is a failed write to report, not a reason to die.
    std::signal(SIGXFSZ, SIG_IGN);
    // Arguments are bytes: a path that is not valid UTF-8 keeps its exact bytes.
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.append(DecodeName(argv[i]));
    }
    if (HasDisplay() && !arguments.contains(QStringLiteral("--help")) &&
        !arguments.contains(QStringLiteral("--version"))) {
        return RunWindow(argc, argv, arguments);
    }
    if (arguments.contains(QStringLiteral("--help")) || arguments.isEmpty()) {
        std::fputs(UsageText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (arguments.contains(QStringLiteral("--version"))) {
        std::printf("velmo (Velmora) %s\n", VELMORA_VERSION);
        return 0;
    }
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Velmora"));

    HeadlessInteraction user;
    ProgramSettings settings;
    MainWindowModel model;
    {
        const TINI ini;
        LoadProgramSettings(ini, settings, model, user);
    }
    UnattendedRun run;
    CommandLineContext commandLine{settings, model, run, user};
    const CommandLineOutcome outcome = ProcessCommandLine(arguments, commandLine);

    ScanDriver driver(user);
    FileOperationContext operations(driver, model.Job, settings, user);
    FilePrimitives primitives(operations);
    DeleteCommands deletion(operations, primitives);
    UpdateCommands update(operations, primitives, deletion);
    UnattendedSequencer sequencer(commandLine, operations, update);

    SequenceResult result;
    // The first idle moment of the event loop; nobody could reach a window, so the run ends
    // with its sequence, with or without /q.
    QTimer::singleShot(0, &application, [&] {
        result = sequencer.RunUnattended();
        QCoreApplication::quit();
    });
    QCoreApplication::exec();

    if (!run.NoSave) {
        TINI ini;
        SaveProgramSettings(ini, settings, model);
    }
    if (outcome.unusableArguments > 0) {
        std::fprintf(stderr, "velmo: %d argument(s) could not be used\n",
                     outcome.unusableArguments);
        return kUnusableArguments;
    }
    for (const QString& detail : result.details) {
        std::fprintf(stderr, "velmo: %s\n", detail.toLocal8Bit().constData());
    }
    if (!result.problems.isEmpty()) {
        std::fprintf(stderr, "velmo: %s\n",
                     result.problems.join(QStringLiteral("; ")).toLocal8Bit().constData());
        return kFailed;
    }
    return 0;
}
