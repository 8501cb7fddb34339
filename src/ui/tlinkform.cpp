#include "ui/tlinkform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "unattended/desktopentryexec.h"
#include "unattended/launcherfile.h"
#include "unattended/pathsafeformat.h"

namespace velmora {

namespace {

constexpr int kFieldWidth = 360;

template <typename T>
T* Named(T* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QFileDialog::Options ChooserOptions(const ProgramSettings& settings) {
    return settings.ExpView ? QFileDialog::DontUseNativeDialog : QFileDialog::Options();
}

}  // namespace

TLinkForm::TLinkForm(const ProgramSettings& settings, QWidget* parent)
    : QDialog(parent),
      m_settings(settings),
      m_program(QCoreApplication::applicationFilePath()),
      m_unitPlace(DefaultUnitPlace()),
      m_linkFile(Named(new QLineEdit(this), "LinkFile")),
      m_linkVmp(Named(new QLineEdit(this), "LinkVmp")),
      m_linkSource(Named(new QLineEdit(this), "LinkSource")),
      m_linkFilter(Named(new QLineEdit(this), "LinkFilter")),
      m_linkTarget(Named(new QLineEdit(this), "LinkTarget")),
      m_linkLog(Named(new QLineEdit(this), "LinkLog")),
      m_linkArchive(Named(new QLineEdit(this), "LinkArchive")),
      m_linkBackup(Named(new QLineEdit(this), "LinkBackup")),
      m_linkSourceBrowse(
          Named(new QPushButton(QStringLiteral("S&ource..."), this), "LinkSourceBrowse")),
      m_linkTargetBrowse(
          Named(new QPushButton(QStringLiteral("&Target..."), this), "LinkTargetBrowse")),
      m_linkLogBrowse(
          Named(new QPushButton(QStringLiteral("&Log file..."), this), "LinkLogBrowse")),
      m_linkUpdate(Named(new QRadioButton(QStringLiteral("&Update"), this), "LinkUpdate")),
      m_linkSynchronize(
          Named(new QRadioButton(QStringLiteral("S&ynchronize"), this), "LinkSynchronize")),
      m_linkMirror(Named(new QRadioButton(QStringLiteral("&Mirror"), this), "LinkMirror")),
      m_linkNone(Named(new QRadioButton(QStringLiteral("None"), this), "LinkNone")),
      m_recurseSub(Named(new QCheckBox(QStringLiteral("Subdi&rectories"), this), "RecurseSub")),
      m_linkAPI(Named(new QCheckBox(QStringLiteral("&API calls"), this), "LinkAPI")),
      m_linkHidden(Named(new QCheckBox(QStringLiteral("Run &hidden"), this), "LinkHidden")),
      m_linkForget(Named(new QCheckBox(QStringLiteral("For&get changes"), this), "LinkForget")),
      m_linkQuit(
          Named(new QCheckBox(QStringLiteral("&Quit after action completed"), this), "LinkQuit")),
      m_linkExecute(Named(new QComboBox(this), "LinkExecute")),
      m_linkSchedule(Named(new QComboBox(this), "LinkSchedule")),
      m_linkLine(Named(new QLineEdit(this), "LinkLine")),
      m_linkOK(Named(new QPushButton(QStringLiteral("OK"), this), "LinkOK")) {
    setObjectName(QStringLiteral("TLinkForm"));
    setWindowTitle(QStringLiteral("Create shortcut"));
    auto* fileBrowse =
        Named(new QPushButton(QStringLiteral("&Shortcut..."), this), "LinkFileBrowse");
    auto* vmpBrowse =
        Named(new QPushButton(QStringLiteral("&.vmp file..."), this), "LinkVmpBrowse");
    auto* archiveBrowse =
        Named(new QPushButton(QStringLiteral("Archive..."), this), "LinkArchiveBrowse");
    auto* backupBrowse =
        Named(new QPushButton(QStringLiteral("Backup..."), this), "LinkBackupBrowse");
    auto* filterLabel = new QLabel(QStringLiteral("&Filter:             "), this);
    filterLabel->setBuddy(m_linkFilter);
    auto* archiveTokens = Named(new QToolButton(this), "LinkArchiveTokens");
    auto* backupTokens = Named(new QToolButton(this), "LinkBackupTokens");
    for (auto [button, menu] :
         {std::pair{archiveTokens,
                    TokenMenu(m_linkArchive, "FormatSerial", "FormatDate", "FormatDateTime")},
          std::pair{backupTokens, TokenMenu(m_linkBackup, "MenuItem1", "Date1", "Dateandtime1")}}) {
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
        button->setText(QStringLiteral("|...|"));
        button->setToolTip(QStringLiteral("Insert a serial number or the date"));
    }
    m_linkArchive->setToolTip(
        QStringLiteral("Folder that receives the target files about to be replaced"));
    m_linkBackup->setToolTip(
        QStringLiteral("Folder that receives the source files about to be copied"));
    m_linkLog->setToolTip(QStringLiteral("File that receives the list after the scan"));
    m_linkFile->setMinimumWidth(kFieldWidth);
    m_linkLine->setPlaceholderText(QStringLiteral("Arguments of the shortcut"));

    auto* actions = Named(new QGroupBox(QStringLiteral("Action"), this), "LinkAction");
    auto* actionRow = new QHBoxLayout(actions);
    for (QRadioButton* radio : {m_linkUpdate, m_linkSynchronize, m_linkMirror, m_linkNone}) {
        actionRow->addWidget(radio);
    }
    actionRow->addStretch();
    m_linkUpdate->setChecked(true);

    for (const PostAction& action : PostActions(CurrentUserName())) {
        m_linkExecute->addItem(action.item, action.command);
    }
    m_linkExecute->setEditable(true);
    m_linkExecute->setInsertPolicy(QComboBox::NoInsert);
    auto* executeLabel = new QLabel(QStringLiteral("&Execute:"), this);
    executeLabel->setBuddy(m_linkExecute);
    m_linkSchedule->addItems({QStringLiteral("None"), QStringLiteral("Hourly"),
                              QStringLiteral("Daily"), QStringLiteral("Weekly")});
    m_linkSchedule->setToolTip(QStringLiteral("Also run the shortcut from a systemd user timer"));
    auto* scheduleLabel = new QLabel(QStringLiteral("Sche&dule:"), this);
    scheduleLabel->setBuddy(m_linkSchedule);
    auto* showLine = Named(new QPushButton(QStringLiteral("&Command line"), this), "LinkShowLine");
    auto* cancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "LinkCancel");
    auto* help = Named(new QPushButton(QStringLiteral("Help"), this), "LinkHelp");
    // Help topic 1700 arrives with the help pages; until then the button says so.
    help->setEnabled(false);
    help->setToolTip(QStringLiteral("Help is not installed"));
    m_linkOK->setDefault(true);

    auto* layout = new QGridLayout(this);
    int row = 0;
    const auto fieldRow = [&](QWidget* left, QLineEdit* field, QWidget* right = nullptr) {
        layout->addWidget(left, row, 0);
        layout->addWidget(field, row, 1, 1, right != nullptr ? 3 : 4);
        if (right != nullptr) {
            layout->addWidget(right, row, 4);
        }
        ++row;
    };
    fieldRow(fileBrowse, m_linkFile);
    fieldRow(vmpBrowse, m_linkVmp);
    fieldRow(m_linkSourceBrowse, m_linkSource);
    fieldRow(filterLabel, m_linkFilter);
    fieldRow(m_linkTargetBrowse, m_linkTarget);
    fieldRow(m_linkLogBrowse, m_linkLog);
    fieldRow(archiveBrowse, m_linkArchive, archiveTokens);
    fieldRow(backupBrowse, m_linkBackup, backupTokens);
    layout->addWidget(actions, row++, 0, 1, 5);
    auto* options = new QGridLayout;
    options->addWidget(m_recurseSub, 0, 0);
    options->addWidget(m_linkAPI, 0, 1);
    options->addWidget(m_linkHidden, 0, 2);
    options->addWidget(m_linkForget, 1, 0);
    options->addWidget(m_linkQuit, 1, 1, 1, 2);
    layout->addLayout(options, row++, 0, 1, 5);
    layout->addWidget(executeLabel, row, 0);
    layout->addWidget(m_linkExecute, row, 1);
    layout->addWidget(scheduleLabel, row, 2, Qt::AlignRight);
    layout->addWidget(m_linkSchedule, row++, 3, 1, 2);
    fieldRow(showLine, m_linkLine);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_linkOK);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons, row, 0, 1, 5);
    layout->setColumnStretch(1, 1);
    setMinimumSize(layout->sizeHint());

    const QList<QWidget*> chain = {fileBrowse,
                                   m_linkFile,
                                   vmpBrowse,
                                   m_linkVmp,
                                   m_linkSourceBrowse,
                                   m_linkSource,
                                   m_linkFilter,
                                   m_linkTargetBrowse,
                                   m_linkTarget,
                                   m_linkLogBrowse,
                                   m_linkLog,
                                   archiveBrowse,
                                   m_linkArchive,
                                   archiveTokens,
                                   backupBrowse,
                                   m_linkBackup,
                                   backupTokens,
                                   m_linkUpdate,
                                   m_linkSynchronize,
                                   m_linkMirror,
                                   m_linkNone,
                                   m_recurseSub,
                                   m_linkAPI,
                                   m_linkHidden,
                                   m_linkForget,
                                   m_linkQuit,
                                   m_linkExecute,
                                   m_linkSchedule,
                                   showLine,
                                   m_linkLine,
                                   m_linkOK,
                                   cancel,
                                   help};
    for (qsizetype i = 1; i < chain.size(); ++i) {
        setTabOrder(chain[i - 1], chain[i]);
    }

    connect(m_linkFile, &QLineEdit::textChanged, this, [this] { LinkFileChange(); });
    connect(m_linkVmp, &QLineEdit::textChanged, this, [this] { LinkVmpChange(); });
    connect(showLine, &QPushButton::clicked, this, [this] { LinkShowLineClick(); });
    connect(m_linkOK, &QPushButton::clicked, this, [this] { LinkOKClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(fileBrowse, &QPushButton::clicked, this, [this] {
        BrowseFile(m_linkFile, QStringLiteral("Select shortcut"),
                   QStringLiteral("Shortcuts (*.desktop);;All files (*)"),
                   QStringLiteral("desktop"), false);
    });
    connect(vmpBrowse, &QPushButton::clicked, this, [this] {
        BrowseFile(m_linkVmp, QStringLiteral("Select options file"),
                   QStringLiteral("Option files (*.vmp);;All files (*)"), QStringLiteral("vmp"),
                   true);
    });
    connect(m_linkLogBrowse, &QPushButton::clicked, this, [this] {
        BrowseFile(m_linkLog, QStringLiteral("Select log file"),
                   QStringLiteral("Text files (*.txt);;All files (*)"), QStringLiteral("txt"),
                   false);
    });
    connect(m_linkSourceBrowse, &QPushButton::clicked, this, [this] {
        BrowseFolder(m_linkSource, QStringLiteral("Source directory"), m_linkSource->text());
    });
    connect(m_linkTargetBrowse, &QPushButton::clicked, this, [this] {
        BrowseFolder(m_linkTarget, QStringLiteral("Target directory"), m_linkTarget->text());
    });
    // Archive and backup folders usually sit beside the target.
    connect(archiveBrowse, &QPushButton::clicked, this, [this] {
        BrowseFolder(m_linkArchive, QStringLiteral("Archive directory"), m_linkTarget->text());
    });
    connect(backupBrowse, &QPushButton::clicked, this, [this] {
        BrowseFolder(m_linkBackup, QStringLiteral("Backup directory"), m_linkTarget->text());
    });
    LinkFileChange();
}

QMenu* TLinkForm::TokenMenu(QLineEdit* field, const char* serial, const char* date,
                            const char* dateTime) {
    auto* menu = new QMenu(this);
    const auto item = [this, menu, field](const char* name, const QString& caption, auto token) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this,
                [field, token] { field->setText(field->text() + token()); });
    };
    item(serial, QStringLiteral("(Serial number)"), [] { return QStringLiteral("|1|"); });
    item(date, QStringLiteral("(Date)"), [] { return u'|' + PathSafeDateFormat() + u'|'; });
    item(dateTime, QStringLiteral("(Date and time)"),
         [] { return u'|' + PathSafeDateFormat() + u' ' + PathSafeTimeFormat() + u'|'; });
    return menu;
}

void TLinkForm::Fill(const CompareJob& job, bool useApi, const QString& settingsFile) {
    m_linkSource->setText(job.Source);
    m_linkTarget->setText(job.Target);
    m_linkFilter->setText(job.Filter);
    m_recurseSub->setChecked(job.IncSubDir);
    m_linkAPI->setChecked(useApi);
    m_linkLine->clear();
    m_linkVmp->setText(settingsFile);
}

void TLinkForm::Open(const CompareJob& job, bool useApi, const QString& settingsFile) {
    Fill(job, useApi, settingsFile);
    exec();
}

ShortcutFields TLinkForm::Fields() const {
    ShortcutFields fields;
    fields.SettingsFile = m_linkVmp->text();
    fields.Source = m_linkSource->text();
    fields.Filter = m_linkFilter->text();
    fields.Target = m_linkTarget->text();
    fields.UseAPI = m_linkAPI->isChecked();
    fields.RecurseSub = m_recurseSub->isChecked();
    fields.Archive = m_linkArchive->text();
    fields.Backup = m_linkBackup->text();
    fields.Action = m_linkUpdate->isChecked()        ? LinkActionKind::Update
                    : m_linkMirror->isChecked()      ? LinkActionKind::Mirror
                    : m_linkSynchronize->isChecked() ? LinkActionKind::Synchronize
                                                     : LinkActionKind::None;
    fields.Forget = m_linkForget->isChecked();
    fields.Quit = m_linkQuit->isChecked();
    fields.Hidden = m_linkHidden->isChecked();
    fields.Log = m_linkLog->text();
    // An item stands for its command; any other text is the command itself.
    const QString typed = m_linkExecute->currentText();
    const int item = m_linkExecute->findText(typed, Qt::MatchExactly);
    fields.Command = item >= 0 ? m_linkExecute->itemData(item).toString() : typed;
    return fields;
}

Schedule TLinkForm::ChosenSchedule() const {
    return static_cast<Schedule>(m_linkSchedule->currentIndex());
}

QString TLinkForm::BuildLine() {
    const QStringList arguments = ShortcutArguments(Fields());
    const QString refusal = UnwritableTextReason(arguments);
    m_linkLine->setText(refusal.isEmpty() ? DesktopEntryExec(QString(), arguments) : QString());
    return refusal;
}

void TLinkForm::ShowError(const QString& text) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error in Velmora"), text,
                    QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("LinkError"));
    box.exec();
}

void TLinkForm::LinkShowLineClick() {
    const QString refusal = BuildLine();
    if (!refusal.isEmpty()) {
        ShowError(QStringLiteral("A shortcut cannot hold this line:\n") + refusal);
    }
}

void TLinkForm::LinkOKClick() {
    BuildLine();
    const QString path = LauncherPath(m_linkFile->text());
    const QStringList arguments = ShortcutArguments(Fields());
    const QString failure = WriteLauncher(path, m_program, arguments);
    if (!failure.isEmpty()) {
        ShowError(QStringLiteral("Couldn't create shortcut to\n") + path + u'\n' + failure);
    } else {
        const QString scheduleFailure =
            ApplySchedule(m_unitPlace, LauncherName(path), ChosenSchedule(), m_program, arguments);
        if (!scheduleFailure.isEmpty()) {
            ShowError(scheduleFailure);
        }
    }
    accept();
}

void TLinkForm::LinkFileChange() {
    m_linkOK->setEnabled(!m_linkFile->text().isEmpty());
}

void TLinkForm::LinkVmpChange() {
    // The settings file brings these itself.
    const bool own = m_linkVmp->text().isEmpty();
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_linkSource, m_linkTarget, m_linkLog, m_linkSourceBrowse, m_linkTargetBrowse,
             m_linkLogBrowse, m_linkFilter, m_linkAPI, m_recurseSub}) {
        widget->setEnabled(own);
    }
}

void TLinkForm::BrowseFile(QLineEdit* field, const QString& title, const QString& filter,
                           const QString& suffix, bool mustExist) {
    QFileDialog chooser(this, title, field->text(), filter);
    chooser.setOptions(ChooserOptions(m_settings) | QFileDialog::DontConfirmOverwrite);
    chooser.setDefaultSuffix(suffix);
    chooser.setFileMode(mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    chooser.setAcceptMode(mustExist ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    if (chooser.exec() == QDialog::Accepted && !chooser.selectedFiles().isEmpty()) {
        field->setText(chooser.selectedFiles().constFirst());
    }
}

void TLinkForm::BrowseFolder(QLineEdit* field, const QString& title, const QString& start) {
    const QString chosen = QFileDialog::getExistingDirectory(
        this, title, start, QFileDialog::ShowDirsOnly | ChooserOptions(m_settings));
    if (!chosen.isEmpty()) {
        field->setText(chosen);
    }
}

}  // namespace velmora
