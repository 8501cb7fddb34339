#include "unattended/headlessinteraction.h"

#include <cstdio>
#include <mutex>

namespace velmora {

namespace {

std::mutex g_output;

void PrintLine(const char* prefix, const QString& text) {
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(u'\n', u' ');
    const std::lock_guard lock(g_output);
    std::fprintf(stderr, "%s%s\n", prefix, line.toLocal8Bit().constData());
}

}  // namespace

MessageButton SafeAnswer(unsigned buttons) {
    for (const MessageButton safe : {ButtonNo, ButtonCancel, ButtonOk}) {
        if (buttons & safe) {
            return safe;
        }
    }
    return NoButton;
}

MessageButton HeadlessInteraction::ShowMessage(const Message& message) {
    const char* prefix = message.icon == MessageIcon::Error     ? "Velmora error: "
                         : message.icon == MessageIcon::Warning ? "Velmora warning: "
                                                                : "Velmora: ";
    PrintLine(prefix, message.caption + QStringLiteral(": ") + message.text);
    return SafeAnswer(message.buttons);
}

ExcludedNotFoundAnswer HeadlessInteraction::AskExcludedNotFound(const QString& message) {
    PrintLine("Velmora warning: ", message);
    return {};
}

DifferenceChoice HeadlessInteraction::AskDifference(const DifferenceReport& report) {
    PrintLine("Velmora: ", report.text + QStringLiteral(": ") + report.source);
    return DifferenceChoice::Cancel;
}

}  // namespace velmora
