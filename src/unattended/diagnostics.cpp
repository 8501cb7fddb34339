/*
 * Prints a diagnostic as one labelled line on standard error, with one mutex serializing the
 * writes so lines from different threads never interleave.
 */
#include "unattended/diagnostics.h"

#include <cstdio>
#include <mutex>

namespace velmora {

namespace {

std::mutex g_output;

const char* Label(Severity severity) {
    switch (severity) {
        case Severity::Error:
            return "error";
        case Severity::Warning:
            return "warning";
        case Severity::Note:
            return "note";
    }
    return "note";
}

}  // namespace

void PrintDiagnostic(Severity severity, const QString& text) {
    QString line = text;
    // "\r\n" is replaced first, so a Windows line break becomes one blank rather than a stray
    // carriage return followed by a blank.
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(u'\n', u' ');
    const std::lock_guard lock(g_output);
    std::fprintf(stderr, "velmo: %s: %s\n", Label(severity), line.toLocal8Bit().constData());
}

}  // namespace velmora
