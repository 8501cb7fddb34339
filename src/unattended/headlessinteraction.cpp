/*
 * Answers the engine's boxes and questions without a display. Each message becomes one
 * standard-error line whose severity follows its notice flag and icon, and each question returns
 * the answer that changes nothing.
 */
#include "unattended/headlessinteraction.h"

#include "unattended/diagnostics.h"

namespace velmora {

namespace {

// The box's own title says more than the program's name does ("Error copying a file").
QString LineOf(const Message& message) {
    static const QStringList generic = {QStringLiteral("Velmora"), QStringLiteral("Velmora error"),
                                        QStringLiteral("Velmora warning")};
    if (message.caption.isEmpty() || generic.contains(message.caption)) {
        return message.text;
    }
    return message.caption + QStringLiteral(": ") + message.text;
}

Severity SeverityOf(const Message& message) {
    if (message.notice) {
        return Severity::Note;
    }
    switch (message.icon) {
        case MessageIcon::Error:
            return Severity::Error;
        case MessageIcon::Warning:
            return Severity::Warning;
        default:
            return Severity::Note;
    }
}

}  // namespace

MessageButton SafeAnswer(unsigned buttons) {
    // The order decides the answer: a box offering Ok and Cancel answers Cancel, one offering only
    // Ok answers Ok, and one with none of the three gets NoButton.
    for (const MessageButton safe : {ButtonNo, ButtonCancel, ButtonOk}) {
        if (buttons & safe) {
            return safe;
        }
    }
    return NoButton;
}

MessageButton HeadlessInteraction::ShowMessage(const Message& message) {
    PrintDiagnostic(SeverityOf(message), LineOf(message));
    return SafeAnswer(message.buttons);
}

ExcludedNotFoundAnswer HeadlessInteraction::AskExcludedNotFound(const QString& message) {
    PrintDiagnostic(Severity::Warning, message);
    return {};
}

DifferenceChoice HeadlessInteraction::AskDifference(const DifferenceReport& report) {
    PrintDiagnostic(Severity::Note, report.text + QStringLiteral(": ") + report.source);
    // Every difference report is answered Cancel, after its text and source are printed as a note.
    return DifferenceChoice::Cancel;
}

}  // namespace velmora
