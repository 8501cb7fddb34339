/*
 * Offers the newest version of the program: two download links (installer and portable), the
 * program page, and a status line. Fill sets the link texts and the versions line before the
 * dialog is shown. Clicking a download link checks the address with FetchAllowed, asks for a
 * destination in the reused save dialog, and starts m_download. While the download runs, m_busy
 * holds a value, Close reads Cancel, and Close or Esc cancel the transfer instead of closing the
 * dialog. FileDownload reports through Progress and Finished, which update m_received; a finished
 * download, whether received, cancelled or failed, is shown in red.
 */
#include "ui/tupdateform.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>

#include "ui/helptopic.h"
#include "ui/helptopics.h"
#include "ui/linklabel.h"
#include "updater/updateaddress.h"
#include "updater/updatedescription.h"

namespace velmora {

namespace {

constexpr int kLinkWidth = 370;

// A label bound to `buddy`, so its & shortcut moves focus to that link.
QLabel* Caption(const QString& text, const QString& name, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setBuddy(buddy);
    return label;
}

// Links start empty and get their addresses later. The hint's first character is dropped: "|Click
// to load..." becomes "Click to load..." as tooltip and status tip.
LinkLabel* Link(const QString& name, const QString& hint, QWidget* parent) {
    auto* link = new LinkLabel(QString(), parent);
    link->setObjectName(name);
    link->setToolTip(hint.mid(1));
    link->setStatusTip(hint.mid(1));
    link->setMinimumWidth(kLinkWidth);
    return link;
}

}  // namespace

TUpdateForm::TUpdateForm(QWidget* parent, const QString& homePage)
    : QDialog(parent),
      m_versions(new QLabel(this)),
      m_installer(Link(QStringLiteral("Installer"),
                       QStringLiteral("|Click to load the last version with setup program"), this)),
      m_portable(Link(QStringLiteral("Portable"),
                      QStringLiteral("|Click to load the last version without setup program"),
                      this)),
      m_page(Link(QStringLiteral("Page"),
                  QStringLiteral("|Program home page with more information"), this)),
      m_received(new QLabel(this)),
      m_close(new QPushButton(QStringLiteral("Close"), this)),
      m_saveDialog(new QFileDialog(this, QStringLiteral("Choose destination file"))) {
    setObjectName(QStringLiteral("TUpdateForm"));
    setWindowTitle(QStringLiteral("Velmora: an update is available"));
    setStatusTip(QStringLiteral("Update dialog: a newer version is available"));
    m_versions->setObjectName(QStringLiteral("Versions"));
    m_versions->setTextFormat(Qt::PlainText);
    m_versions->setToolTip(QStringLiteral("Your version and the last version"));
    m_page->setText(homePage);
    m_received->setObjectName(QStringLiteral("Received"));
    m_received->setTextFormat(Qt::PlainText);
    // Auto-fill makes the label paint its Window palette colour, which is what lets ShowReceived
    // turn it red.
    m_received->setAutoFillBackground(true);
    auto* help = new QPushButton(QStringLiteral("Help"), this);
    help->setObjectName(QStringLiteral("UpdaterHelpBtn"));
    help->setToolTip(QStringLiteral("Display help on this dialog"));
    // Not auto-default, so Enter still reaches Close, the default button, even after Help had
    // focus.
    help->setAutoDefault(false);
    ConnectHelpButton(*help, UpdateCheckHelpTopic);
    m_close->setObjectName(QStringLiteral("UpdaterClose"));
    m_close->setToolTip(QStringLiteral("Close this dialog"));
    m_close->setDefault(true);
    m_saveDialog->setObjectName(QStringLiteral("SaveDialog"));
    m_saveDialog->setAcceptMode(QFileDialog::AcceptSave);
    m_saveDialog->setFileMode(QFileDialog::AnyFile);
    m_saveDialog->setNameFilter(QStringLiteral("All files (*)"));
    // Qt's own dialog: a desktop's dialog would leave the program's modal state to another one.
    m_saveDialog->setOption(QFileDialog::DontUseNativeDialog);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 16, 12);
    grid->setVerticalSpacing(12);
    grid->addWidget(m_versions, 0, 0, 1, 2);
    const struct {
        const char* caption;
        const char* name;
        LinkLabel* link;
    } lines[] = {{"&Installer version:  ", "Installer0", m_installer},
                 {"&Portable version:  ", "Portable0", m_portable},
                 {"P&rogram page:  ", "Page0", m_page}};
    // Row 0 holds the versions line and rows 1 to 3 the three link lines. `row` ends at 4 for the
    // status line, then 5 for the buttons.
    int row = 1;
    for (const auto& line : lines) {
        QLabel* caption = Caption(QString::fromLatin1(line.caption), QString::fromLatin1(line.name),
                                  line.link, this);
        grid->addWidget(caption, row, 0);
        grid->addWidget(line.link, row, 1, Qt::AlignLeft);
        // No invented address: without the build's home page its line is left out.
        const bool shown = line.link != m_page || !homePage.isEmpty();
        caption->setVisible(shown);
        line.link->setVisible(shown);
        ++row;
    }
    grid->addWidget(m_received, row++, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(help);
    buttons->addWidget(m_close);
    grid->addLayout(buttons, row, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    // Both download links share InstallerClick, which reads the address from the link it is given.
    connect(m_installer, &LinkLabel::clicked, this, [this] { InstallerClick(*m_installer); });
    connect(m_portable, &LinkLabel::clicked, this, [this] { InstallerClick(*m_portable); });
    connect(m_page, &LinkLabel::clicked, this, &TUpdateForm::PageClick);
    connect(m_close, &QPushButton::clicked, this, &TUpdateForm::UpdaterCloseClick);
    connect(&m_download, &FileDownload::Progress, this, &TUpdateForm::DownloadProgress);
    connect(&m_download, &FileDownload::Finished, this, &TUpdateForm::DownloadFinished);
}

void TUpdateForm::Fill(const UpdateDescription& description, const QString& versionsLine) {
    m_installer->setText(description.Installer);
    m_portable->setText(description.Portable);
    m_versions->setText(versionsLine);
}

void TUpdateForm::showEvent(QShowEvent* event) {
    // Reopening while a download still runs keeps its status and the Cancel caption. Otherwise the
    // previous outcome is cleared and the dialog's palette restored.
    if (!Downloading()) {
        m_received->hide();
        m_received->setText(QString());
        m_received->setPalette(palette());
        m_close->setText(QStringLiteral("Close"));
    }
    QDialog::showEvent(event);
}

// Esc and the window's close both go through reject. During a download they cancel it and the
// dialog stays open; Finished then reports the cancellation.
void TUpdateForm::reject() {
    if (Downloading()) {
        m_download.Cancel();
        return;
    }
    QDialog::reject();
}

void TUpdateForm::InstallerClick(const LinkLabel& link) {
    // A click while downloading is ignored, so only one transfer runs at a time.
    if (Downloading()) {
        return;
    }
    const QString address = link.text();
    if (!FetchAllowed(QUrl(address))) {
        QMessageBox::warning(this, QStringLiteral("Velmora error"),
                             QStringLiteral("This address is not downloaded: only https addresses "
                                            "are.\n") +
                                 address);
        return;
    }
    // Proposes a file name taken from the address; the user may still change the folder and name.
    m_saveDialog->selectFile(DefaultFileName(address));
    // Cancelling the save dialog or choosing nothing leaves every state unchanged.
    if (m_saveDialog->exec() != QDialog::Accepted || m_saveDialog->selectedFiles().isEmpty()) {
        return;
    }
    // Kept for the final "received" message, which names the file.
    m_destination = m_saveDialog->selectedFiles().constFirst();
    // A refused start shows the failure in red at once, with FileDownload's error text as tooltip,
    // and sets no busy state.
    if (!m_download.Start(QUrl(address), m_destination)) {
        ShowReceived(QStringLiteral("Failed!"), true);
        m_received->setToolTip(m_download.Error());
        return;
    }
    // m_busy holds a value from here until DownloadFinished resets it.
    m_busy.emplace();
    m_close->setText(QStringLiteral("Cancel"));
    m_received->setToolTip(QString());
    ShowReceived(QStringLiteral("0 bytes"), false);
}

void TUpdateForm::PageClick() {
    QDesktopServices::openUrl(QUrl(m_page->text()));
}

void TUpdateForm::UpdaterCloseClick() {
    if (Downloading()) {
        m_download.Cancel();
    } else {
        accept();
    }
}

// Without a positive total only the count shows: (2048, 10240) gives "2048 of 10240 bytes", and
// (2048, -1) gives "2048 bytes".
void TUpdateForm::DownloadProgress(qint64 received, qint64 total) {
    QString text = QString::number(received);
    if (total > 0) {
        text += QStringLiteral(" of ") + QString::number(total);
    }
    ShowReceived(text + QStringLiteral(" bytes"), false);
}

// Every outcome ends the busy state and restores Close first, so the dialog can be closed again
// whatever the result.
void TUpdateForm::DownloadFinished(DownloadOutcome outcome, const QString& reason) {
    m_busy.reset();
    m_close->setText(QStringLiteral("Close"));
    switch (outcome) {
        case DownloadOutcome::Received:
            ShowReceived(m_destination + QStringLiteral(" received"), true);
            break;
        case DownloadOutcome::Cancelled:
            ShowReceived(QStringLiteral("Cancelled"), true);
            break;
        case DownloadOutcome::Failed:
            ShowReceived(QStringLiteral("Failed!"), true);
            m_received->setToolTip(reason);
            break;
    }
}

// Progress texts use the dialog's own palette, and final ones (`ended`) are white on red. The
// palette is rebuilt from the dialog's palette on every call, so a red state never carries over
// into later progress.
void TUpdateForm::ShowReceived(const QString& text, bool ended) {
    QPalette colours = palette();
    if (ended) {
        colours.setColor(QPalette::Window, Qt::red);
        colours.setColor(QPalette::WindowText, Qt::white);
    }
    m_received->setPalette(colours);
    m_received->setText(text);
    m_received->show();
}

}  // namespace velmora
