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

#include "app/datafolderreport.h"
#include "app/display.h"
#include "app/usage.h"
#include "fileops/commandset.h"
#include "platform/namecodec.h"
#include "settings/refusedwrites.h"
#include "settings/settingsstore.h"
#include "settings/tini.h"
#include "ui/singleinstance.h"
#include "ui/tmainform.h"
#include "ui/tmyaboutbox.h"
#include "ui/visualstyles.h"
#include "unattended/argumentcheck.h"
#include "unattended/commandline.h"
#include "unattended/diagnostics.h"
#include "unattended/headlessinteraction.h"
#include "unattended/sequencer.h"

namespace {

constexpr int kFailed = 1;
constexpr int kUnusableArguments = 2;

// The summary of an unattended run on standard error; its exit status.
int ReportRun(const velmora::SequenceResult& result) {
    using velmora::PrintDiagnostic;
    using velmora::Severity;
    for (const QString& failure : result.failures) {
        PrintDiagnostic(Severity::Error, failure);
    }
    for (const QString& note : result.notes) {
        PrintDiagnostic(Severity::Note, note);
    }
    if (!result.problems.isEmpty()) {
        PrintDiagnostic(Severity::Error, result.problems.join(QStringLiteral("; ")));
        return kFailed;
    }
    return 0;
}

// The window: settings loaded before it is made, the command line applied, the unattended
// sequence (when there are arguments) at the first idle moment, the settings saved at close
// unless /d.
int RunWindow(int argc, char** argv, const QStringList& arguments) {
    using namespace velmora;
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QGuiApplication::setDesktopFileName(QStringLiteral(VELMORA_APP_ID));
    QApplication::setWindowIcon(ApplicationIcon());
    // The settings file is read once: the instance rule, the style and the settings.
    const TINI ini;
    // A start without arguments goes to a running instance when only one is allowed.
    if (arguments.isEmpty() &&
        ini.ReadFlag(QStringLiteral("Config"), QStringLiteral("OneInst"), false) &&
        ActivatePreviousInstance()) {
        return 0;
    }
    // The saved style, before the first window exists.
    const QString style = ini.ReadText(QStringLiteral("Color"), QStringLiteral("Style"), QString());
    if (!ApplyStyleSetting(style)) {
        PrintDiagnostic(
            Severity::Warning,
            QStringLiteral("the style \"%1\" is unknown: the default style stays").arg(style));
    }
    ProgramSettings settings;
    MainWindowModel model;
    UnattendedRun run;
    TMainForm window(settings, model);
    const InstanceServer instanceServer(&window);
    Interaction& user = window.User();
    LoadProgramSettings(ini, settings, model, user);
    CommandLineContext commandLine{settings, model, run, user};
    const CommandLineOutcome outcome = ProcessCommandLine(arguments, commandLine);
    window.SetSaveAtClose(!run.NoSave);
    window.Reload();
    if (outcome.showWindow) {
        window.show();
    }
    UnattendedSequencer sequencer(commandLine, window.Commands());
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
    return run.SequencerInstalled ? ReportRun(result) : 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace velmora;
    // A file growing past the size limit is a failed write to report, not a reason to die.
    std::signal(SIGXFSZ, SIG_IGN);
    // A reader that goes away (velmo /e /dev/stdout | head) makes the export fail with the
    // reason instead of ending the program. A handler rather than SIG_IGN: programs started from
    // here get the default back when they start.
    std::signal(SIGPIPE, [](int) {});
    // Arguments are bytes: a path that is not valid UTF-8 keeps its exact bytes.
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.append(DecodeName(argv[i]));
    }
    // Only as the first argument: "/x --version" runs a command of that name.
    const QString first = arguments.isEmpty() ? QString() : arguments.front();
    if (first == u"--help") {
        std::fputs(UsageText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (first == u"--version") {
        std::printf("velmo (Velmora) %s\n", VELMORA_VERSION);
        return 0;
    }
    if (first == u"--data-folders") {
        const QCoreApplication application(argc, argv);
        std::fputs(DataFolderReport().toLocal8Bit().constData(), stdout);
        return 0;
    }
    // Nothing happens with an argument that cannot be used: not even the last saved job.
    const QStringList unusable = UnusableArguments(arguments);
    for (const QString& problem : unusable) {
        PrintDiagnostic(Severity::Error, problem);
    }
    if (!unusable.isEmpty()) {
        return kUnusableArguments;
    }
    for (const QString& unknown : UnknownSwitches(arguments)) {
        PrintDiagnostic(Severity::Warning,
                        QStringLiteral("unknown switch %1 ignored").arg(unknown));
    }
    const DisplayChoice display = FindDisplay();
    if (display.usable) {
        if (!display.platform.empty()) {
            ::setenv("QT_QPA_PLATFORM", display.platform.c_str(), 1);
        }
        return RunWindow(argc, argv, arguments);
    }
    if (!display.name.empty() && !AsksHidden(arguments)) {
        PrintDiagnostic(
            Severity::Error,
            QStringLiteral("cannot open the display %1").arg(QString::fromStdString(display.name)));
        return kUnusableArguments;
    }
    if (arguments.isEmpty()) {
        std::fputs(UsageText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    // The toolkit must not try the display that does not answer.
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    if (ProgramIniPath(ProgramFolder()).isEmpty()) {
        PrintDiagnostic(Severity::Note,
                        QStringLiteral("no home folder (HOME is not set): the settings are "
                                       "defaults and are not saved"));
    }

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

    CommandSet commands(settings, user);
    UnattendedSequencer sequencer(commandLine, commands);

    SequenceResult result;
    // The first idle moment of the event loop; nobody could reach a window, so the run ends
    // with its sequence, with or without /q.
    QTimer::singleShot(0, &application, [&] {
        commands.Configure(model);
        result = sequencer.RunUnattended();
        commands.TakeResults(model, settings.MaxHis);
        QCoreApplication::quit();
    });
    QCoreApplication::exec();

    if (!run.NoSave) {
        TINI ini;
        SaveProgramSettings(ini, settings, model);
        ReportRefusedWrites(ini, user);
    }
    if (outcome.unusableArguments > 0) {
        return kUnusableArguments;
    }
    return ReportRun(result);
}
