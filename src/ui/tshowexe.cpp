/*
 * Shows one command line in an editable field and lets the user run it as it is, edit it, or not
 * run it. Confirm loads the line, gives the field focus and runs the dialog modally through exec,
 * returning the field's text only when the dialog ends accepted. The window flags ask for a title
 * bar without the usual system buttons, so the ways out are OK, Cancel or Esc. changeEvent pulls
 * the activation back while this dialog is the application's active modal widget.
 */
#include "ui/tshowexe.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

constexpr int kCommandWidth = 480;

}  // namespace

TShowExe::TShowExe(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_command(new QLineEdit(this)) {
    setObjectName(QStringLiteral("TShowExe"));
    setWindowTitle(QStringLiteral("Execute the following command"));
    m_command->setObjectName(QStringLiteral("Command"));
    m_command->setToolTip(QStringLiteral("Command line to be executed"));
    m_command->setMinimumWidth(kCommandWidth);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    ok->setObjectName(QStringLiteral("OKBtn"));
    cancel->setObjectName(QStringLiteral("Cancel"));
    ok->setToolTip(QStringLiteral("Execute command"));
    cancel->setToolTip(QStringLiteral("Don't execute command"));
    // OK is the default button, so Enter in the field accepts and runs the command.
    ok->setDefault(true);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_command);
    layout->addWidget(buttons);
    // Tab goes from the field to OK and then to Cancel.
    setTabOrder(m_command, ok);
    setTabOrder(ok, cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

std::optional<QString> TShowExe::Confirm(const QString& line) {
    m_command->setText(line);
    m_command->setFocus();
    if (exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return m_command->text();
}

void TShowExe::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Only when a window of the program took it, not another program.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow() &&
        QApplication::activeWindow() != nullptr && QApplication::activeModalWidget() == this) {
        // A non-null activeWindow means the activation went to another of the program's windows.
        // The modal-widget test limits this to times when this dialog is the modal one on top.
        activateWindow();
    }
}

}  // namespace velmora
