#pragma once

#include <QDialog>
#include <optional>

#include "ui/busycursor.h"
#include "updater/filedownload.h"

class QFileDialog;
class QLabel;
class QPushButton;

namespace velmora {

class LinkLabel;
struct UpdateDescription;

// The update dialog: the versions line and the links to the newer version (with and without a
// setup program) and to the program's home page (hidden when the build has none). A click on a
// download link asks for a destination file and downloads into it while the dialog shows the
// progress; Close reads Cancel meanwhile and stops the download. Made once, refilled by Fill
// before each showing.
class TUpdateForm : public QDialog {
public:
    // `homePage`: the build's home-page address; empty hides the Program page line.
    TUpdateForm(QWidget* parent, const QString& homePage);

    void Fill(const UpdateDescription& description, const QString& versionsLine);
    bool Downloading() const { return m_download.Running(); }

    // Escape and the title bar's close button cancel a running download instead of closing.
    void reject() override;

protected:
    // Each showing starts without a download status.
    void showEvent(QShowEvent* event) override;

private:
    void InstallerClick(const LinkLabel& link);
    void PageClick();
    void UpdaterCloseClick();
    void DownloadProgress(qint64 received, qint64 total);
    void DownloadFinished(DownloadOutcome outcome, const QString& reason);
    void ShowReceived(const QString& text, bool ended);

    QLabel* m_versions;
    LinkLabel* m_installer;
    LinkLabel* m_portable;
    LinkLabel* m_page;
    QLabel* m_received;
    QPushButton* m_close;
    QFileDialog* m_saveDialog;
    FileDownload m_download;
    QString m_destination;  // the chosen file of the running download
    std::optional<BusyCursor> m_busy;
};

}  // namespace velmora
