/*
 * Carries out the engine's Interaction calls with Qt dialogs. Each call wraps its work in a lambda
 * and passes it to OnUiThread. OnUiThread runs the lambda at once on the thread this object lives
 * on; from any other thread it queues the lambda there and blocks the caller until it has run.
 * Results go into locals captured by reference, which stay valid because the caller waits. The
 * scan, progress and difference dialogs are made once and reused; message boxes are built anew for
 * each call.
 */
#include "ui/qtinteraction.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

#include "ui/diffdialog.h"
#include "ui/progressdialog.h"
#include "ui/scandialog.h"

namespace velmora {

namespace {

// Any icon value not listed falls back to no icon.
QMessageBox::Icon IconOf(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
        default:
            return QMessageBox::NoIcon;
    }
}

struct ButtonPair {
    MessageButton ours;
    QMessageBox::StandardButton qt;
};
// Pairs each of our button flags with Qt's standard button. ShowMessage walks this table both to
// add buttons and to map the pressed one back.
constexpr ButtonPair kButtons[] = {
    {ButtonOk, QMessageBox::Ok},         {ButtonCancel, QMessageBox::Cancel},
    {ButtonYes, QMessageBox::Yes},       {ButtonNo, QMessageBox::No},
    {ButtonRetry, QMessageBox::Retry},   {ButtonAbort, QMessageBox::Abort},
    {ButtonIgnore, QMessageBox::Ignore},
};

}  // namespace

QString MessageBoxText(const QString& caption, const QString& message) {
    // Escaping comes before the line breaks are inserted, so the inserted <br> tags are the only
    // markup in the body.
    QString body = message.toHtmlEscaped();
    body.replace(u'\n', QStringLiteral("<br>"));
    // pre-wrap: runs of spaces in a name show as typed, long lines still wrap.
    return QStringLiteral("<b>%1</b><br><span style=\"white-space:pre-wrap\">%2</span>")
        .arg(caption.toHtmlEscaped(), body);
}

// The dialogs are parented to the owner, so Qt deletes them together with it.
QtInteraction::QtInteraction(QWidget* owner)
    : m_owner(owner),
      m_scanDialog(new TScanDlg(owner)),
      m_progressDialog(new ProgressDialog(owner)),
      m_diffForm(new TDiffForm(owner)) {}

QtInteraction::~QtInteraction() = default;

void QtInteraction::SetAnimations(bool on) {
    m_scanDialog->SetAnimations(on);
    m_progressDialog->SetAnimations(on);
}

void QtInteraction::OnUiThread(const std::function<void()>& work) {
    // Runs directly on this object's own thread; a blocking queued call from that same thread
    // would deadlock.
    if (QThread::currentThread() == thread()) {
        work();
    } else {
        // The calling thread waits until the UI thread has run `work`, so the references captured
        // by the lambdas stay alive.
        QMetaObject::invokeMethod(this, work, Qt::BlockingQueuedConnection);
    }
}

MessageButton QtInteraction::ShowMessage(const Message& message) {
    // Stays NoButton unless the value returned by exec matches a button in the table.
    MessageButton answer = NoButton;
    OnUiThread([&] {
        QMessageBox box(
            IconOf(message.icon), message.caption, QString(), QMessageBox::NoButton,
            QApplication::activeWindow() ? QApplication::activeWindow() : m_owner.data());
        box.setObjectName(QStringLiteral("VelmoraMessage"));
        // Rich text, because MessageBoxText returns HTML whose escaping keeps names literal.
        box.setTextFormat(Qt::RichText);
        box.setText(MessageBoxText(message.caption, message.text));
        // `buttons` is a set of flags, and only the flagged buttons are added. The default is set
        // only if its button is among those added.
        for (const ButtonPair& pair : kButtons) {
            if (message.buttons & pair.ours) {
                QPushButton* button = box.addButton(pair.qt);
                if (message.defaultButton == pair.ours) {
                    box.setDefaultButton(button);
                }
            }
        }
        // For standard buttons, exec returns the StandardButton value, which the loop below
        // compares against the table.
        const int pressed = box.exec();
        for (const ButtonPair& pair : kButtons) {
            if (pressed == pair.qt) {
                answer = pair.ours;
            }
        }
    });
    return answer;
}

ExcludedNotFoundAnswer QtInteraction::AskExcludedNotFound(const QString& message) {
    ExcludedNotFoundAnswer answer;
    OnUiThread([&] {
        const QString caption = QStringLiteral("Velmora warning");
        QMessageBox box(QMessageBox::Warning, caption, QString(),
                        QMessageBox::Yes | QMessageBox::No, m_owner.data());
        box.setObjectName(QStringLiteral("TExcludedNotFound"));
        box.setTextFormat(Qt::RichText);
        // The question follows a blank line and is escaped together with the message.
        box.setText(MessageBoxText(caption, message + QStringLiteral("\n\nContinue?")));
        // No is the default, so Enter does not continue by accident.
        box.setDefaultButton(QMessageBox::No);
        auto* remove = new QCheckBox(QStringLiteral("&Remove from the list after pressing Yes"));
        // The message box takes ownership of the check box.
        box.setCheckBox(remove);
        answer.yes = box.exec() == QMessageBox::Yes;
        // Removal counts only with Yes; a ticked box followed by No removes nothing.
        answer.remove = answer.yes && remove->isChecked();
    });
    return answer;
}

void QtInteraction::ShowScanDialog(const ScanDialogState& state, ScanProgress& progress) {
    OnUiThread([&] { m_scanDialog->Apply(state, progress); });
}

void QtInteraction::CloseScanDialog() {
    OnUiThread([&] { m_scanDialog->Finish(); });
}

void QtInteraction::AcceptDrops(bool accept) {
    // Emitted on the UI thread, so slots of objects there run during the emit, before the waiting
    // worker goes on.
    OnUiThread([&] { emit DropsAccepted(accept); });
}

void QtInteraction::SuspendListRepaint(bool suspend) {
    OnUiThread([&] { emit ListRepaintSuspended(suspend); });
}

void QtInteraction::StatusChanged(const StatusTexts& status) {
    OnUiThread([&] { emit StatusShown(status); });
}

void QtInteraction::ShowProgressWindow(const ProgressDialogState& state,
                                       OperationProgress& progress) {
    // The progress dialog keeps a pointer to `progress` and reads it on its timer until
    // CloseProgressWindow unbinds it.
    OnUiThread([&] { m_progressDialog->Apply(state, progress); });
}

void QtInteraction::CloseProgressWindow() {
    OnUiThread([&] { m_progressDialog->Finish(); });
}

void QtInteraction::SetDetails(
    std::function<bool()> offered,
    std::function<void(const QString& source, const QString& target)> show) {
    // Passed straight to the form, without going through OnUiThread.
    m_diffForm->SetDetails(std::move(offered), std::move(show));
}

DifferenceChoice QtInteraction::AskDifference(const DifferenceReport& report) {
    DifferenceChoice choice = DifferenceChoice::Cancel;
    // The form's answer comes back through the captured local. Cancel is its value only until Ask
    // has returned.
    OnUiThread([&] { choice = m_diffForm->Ask(report); });
    return choice;
}

}  // namespace velmora
