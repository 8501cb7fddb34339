/*
 * Checks the arguments before a run uses them, walking them by the same rules as
 * ProcessCommandLine. IsSwitch tells a switch from a settings file, and a switch whose letter
 * TakesValue skips the next argument, so a value is never read as a switch or a file.
 * UnusableArguments collects one problem text per bad argument, AsksHidden looks for /h, and
 * UnknownSwitches collects switches whose letter is neither a value switch nor in kPlainSwitches.
 */
#include "unattended/argumentcheck.h"

#include <cerrno>

#include "platform/fileio.h"
#include "platform/fileitems.h"
#include "platform/namecodec.h"
#include "settings/tini.h"
#include "unattended/commandline.h"

namespace velmora {

namespace {

// Letters of the switches without a value, in lower case; the switch letter is lowered before
// lookup, so "/Q" is known and "/z" is not.
const QString kPlainSwitches = QStringLiteral("rnwuymqhd");

QString SettingsFileProblem(const QString& argument) {
    // Zero means readable and regular; any other code is named here, with ENOENT and EISDIR/EINVAL
    // given their own texts and the rest passed to ErrorMessage.
    const int error = CheckReadableRegularFile(EncodeName(argument));
    switch (error) {
        case 0: {
            // A file without a job would let the run act on the last saved one.
            const TINI file(argument);
            // Both Source and Target in [Options] must be non-empty; one alone is reported as no
            // job.
            const bool hasJob =
                !file.ReadText(QStringLiteral("Options"), QStringLiteral("Source"), {}).isEmpty() &&
                !file.ReadText(QStringLiteral("Options"), QStringLiteral("Target"), {}).isEmpty();
            return hasJob ? QString()
                          : QStringLiteral("no job in it (no Source and Target in [Options])");
        }
        case ENOENT:
            return QStringLiteral("no such settings file");
        case EISDIR:
        case EINVAL:
            return QStringLiteral("not a settings file (not a regular file)");
        default:
            return ErrorMessage(error);
    }
}

}  // namespace

QStringList UnusableArguments(const QStringList& arguments) {
    QStringList problems;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // For example, if a file "/job" exists, the argument "/job" is a switch by its form; the
        // message suggests "/./job", whose second '/' makes it a file.
        if (IsSwitch(argument) && argument.size() > 2 && FileExists(EncodeName(argument))) {
            problems.append(argument +
                            QStringLiteral(": both a switch and a file; write /.%1 to load the "
                                           "file")
                                .arg(argument));
            continue;
        }
        if (!IsSwitch(argument)) {
            const QString problem = SettingsFileProblem(argument);
            if (!problem.isEmpty()) {
                // An empty argument is shown as "" so the message still names something.
                problems.append((argument.isEmpty() ? QStringLiteral("\"\"") : argument) +
                                QStringLiteral(": ") + problem);
            }
            continue;
        }
        // IsSwitch guarantees at least two characters, so the letter at index 1 exists.
        if (TakesValue(argument[1])) {
            if (i + 1 >= arguments.size()) {
                problems.append(argument + QStringLiteral(": needs a value"));
            }
            // The value is skipped even when it is missing; the loop then simply ends.
            ++i;
        }
    }
    return problems;
}

bool AsksHidden(const QStringList& arguments) {
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!IsSwitch(argument)) {
            continue;
        }
        // Only the second character counts, so "/hidden" also asks for a hidden run.
        if (argument[1].toLower() == u'h') {
            return true;
        }
        if (TakesValue(argument[1])) {
            ++i;
        }
    }
    return false;
}

QStringList UnknownSwitches(const QStringList& arguments) {
    QStringList unknown;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!IsSwitch(argument)) {
            continue;
        }
        // A value switch is never reported, whatever follows its letter: "/sx" takes a value like
        // "/s".
        if (TakesValue(argument[1])) {
            ++i;
        } else if (!kPlainSwitches.contains(argument[1].toLower())) {
            unknown.append(argument);
        }
    }
    return unknown;
}

}  // namespace velmora
