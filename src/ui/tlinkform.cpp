/*
 * Collects the settings of a desktop shortcut that starts this program on a job, writes it as a
 * launcher file and can add a timed run. Open fills fields from a job through Fill and runs the
 * dialog modally. Fields gathers the widgets into a ShortcutFields, which ShortcutArguments turns
 * into an argument list. BuildLine shows that list as a command line, and LinkOKClick writes the
 * launcher through WriteLauncher and, only when that succeeded, sets the schedule through
 * ApplySchedule. A non-empty settings file disables the fields it brings, and OK is offered only
 * while the shortcut's name is filled.
 */
#include "ui/tlinkform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QToolButton>

#include "shell/comparetemplate.h"
#include "ui/chooseroptions.h"
#include "ui/helptopic.h"
#include "ui/helptopics.h"
#include "unattended/desktopentryexec.h"
#include "unattended/launcherfile.h"
#include "unattended/pathsafeformat.h"

namespace velmora {

namespace {

// Minimum width of the shortcut's name field, which widens the field column for every row.
constexpr int kFieldWidth = 360;

// Returns its argument so that a widget can be made and named in one expression.
template <typename T>
T* Named(T* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Folder names complete as they are typed.
void CompleteFolders(QObject* owner, const QList<QLineEdit*>& fields) {
    // One model feeds every completer; it lists folders and drives only, without the . and ..
    // entries, and is owned by `owner`.
    auto* folders = new QFileSystemModel(owner);
    folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    folders->setRootPath(QString());
    for (QLineEdit* field : fields) {
        // Each completer is parented to its field, while all of them share the one model.
        auto* completer = new QCompleter(folders, field);
        completer->setCompletionMode(QCompleter::PopupCompletion);
        field->setCompleter(completer);
    }
}

// A launcher named without a folder goes on the desktop, where launchers are looked for.
QString OnTheDesktop(const QString& path) {
    // A bare "sync.desktop" becomes that name inside the user's desktop folder; an absolute path
    // is returned unchanged.
    return QDir::isRelativePath(path)
               ? QDir(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation))
                     .filePath(path)
               : path;
}

}  // namespace

// The launcher always starts the executable that is running now, kept in m_program.
TLinkForm::TLinkForm(const ProgramSettings& settings, QWidget* parent)
    : QDialog(parent),
      m_settings(settings),
      m_program(QCoreApplication::applicationFilePath()),
      m_unitPlace(DefaultUnitPlace()) {
    setObjectName(QStringLiteral("TLinkForm"));
    setWindowTitle(QStringLiteral("Create shortcut"));
    // Widgets are made row by row, left to right: Tab follows the order in which they were made.
    auto* layout = new QGridLayout(this);
    int row = 0;
    const auto button = [this](const char* caption, const char* name) {
        return Named(new QPushButton(QLatin1String(caption), this), name);
    };
    // A row of a button or label and a field; `tokensName` adds the button of the token menu.
    const auto fieldRow = [&](QWidget* left, const char* name, const char* tokensName = nullptr) {
        // The field takes columns 1 to 3 when a token button follows in column 4, otherwise
        // columns 1 to 4, so every field ends at the same right edge.
        auto* field = Named(new QLineEdit(this), name);
        layout->addWidget(left, row, 0);
        layout->addWidget(field, row, 1, 1, tokensName != nullptr ? 3 : 4);
        if (tokensName != nullptr) {
            auto* menuButton = Named(new QToolButton(this), tokensName);
            menuButton->setPopupMode(QToolButton::InstantPopup);
            menuButton->setText(QStringLiteral("|...|"));
            menuButton->setToolTip(QStringLiteral("Insert a serial number or the date"));
            layout->addWidget(menuButton, row, 4);
        }
        // `row` is captured by reference, so each call fills the next grid row.
        ++row;
        return field;
    };
    auto* fileBrowse = button("&Shortcut...", "LinkFileBrowse");
    m_linkFile = fieldRow(fileBrowse, "LinkFile");
    auto* vmpBrowse = button("&.vmp file...", "LinkVmpBrowse");
    m_linkVmp = fieldRow(vmpBrowse, "LinkVmp");
    m_linkSourceBrowse = button("S&ource...", "LinkSourceBrowse");
    m_linkSource = fieldRow(m_linkSourceBrowse, "LinkSource");
    auto* filterLabel = new QLabel(QStringLiteral("&Filter:             "), this);
    m_linkFilter = fieldRow(filterLabel, "LinkFilter");
    filterLabel->setBuddy(m_linkFilter);
    m_linkTargetBrowse = button("&Target...", "LinkTargetBrowse");
    m_linkTarget = fieldRow(m_linkTargetBrowse, "LinkTarget");
    m_linkLogBrowse = button("&Log file...", "LinkLogBrowse");
    m_linkLog = fieldRow(m_linkLogBrowse, "LinkLog");
    auto* archiveBrowse = button("Archive...", "LinkArchiveBrowse");
    m_linkArchive = fieldRow(archiveBrowse, "LinkArchive", "LinkArchiveTokens");
    auto* backupBrowse = button("Backup...", "LinkBackupBrowse");
    m_linkBackup = fieldRow(backupBrowse, "LinkBackup", "LinkBackupTokens");
    // fieldRow returns only the field, so the token buttons are looked up by the names given
    // above; each field gets its own menu with its own action names.
    findChild<QToolButton*>(QStringLiteral("LinkArchiveTokens"))
        ->setMenu(TokenMenu(m_linkArchive, "FormatSerial", "FormatDate", "FormatDateTime"));
    findChild<QToolButton*>(QStringLiteral("LinkBackupTokens"))
        ->setMenu(TokenMenu(m_linkBackup, "MenuItem1", "Date1", "Dateandtime1"));
    m_linkArchive->setToolTip(
        QStringLiteral("Folder that receives the target files about to be replaced"));
    m_linkBackup->setToolTip(
        QStringLiteral("Folder that receives the source files about to be copied"));
    m_linkLog->setToolTip(QStringLiteral("File that receives the list after the scan"));
    m_linkFile->setMinimumWidth(kFieldWidth);

    auto* actions = Named(new QGroupBox(QStringLiteral("Action"), this), "LinkAction");
    auto* actionRow = new QHBoxLayout(actions);
    // The radio buttons share the group box as parent, which makes them mutually exclusive; Update
    // starts chosen.
    const auto radio = [&](const char* caption, const char* name) {
        auto* made = Named(new QRadioButton(QLatin1String(caption), actions), name);
        actionRow->addWidget(made);
        return made;
    };
    m_linkUpdate = radio("&Update", "LinkUpdate");
    m_linkSynchronize = radio("S&ynchronize", "LinkSynchronize");
    m_linkMirror = radio("&Mirror", "LinkMirror");
    m_linkNone = radio("None", "LinkNone");
    actionRow->addStretch();
    m_linkUpdate->setChecked(true);
    layout->addWidget(actions, row++, 0, 1, 5);

    auto* options = new QGridLayout;
    const auto check = [&](const char* caption, const char* name, int at, int column) {
        auto* made = Named(new QCheckBox(QLatin1String(caption), this), name);
        options->addWidget(made, at, column);
        return made;
    };
    m_recurseSub = check("Subdi&rectories", "RecurseSub", 0, 0);
    m_linkAPI = check("&API calls", "LinkAPI", 0, 1);
    m_linkHidden = check("Run &hidden", "LinkHidden", 0, 2);
    m_linkForget = check("For&get changes", "LinkForget", 1, 0);
    m_linkQuit = check("&Quit after action completed", "LinkQuit", 1, 1);
    // The check boxes form a small grid of their own that spans all five columns.
    layout->addLayout(options, row++, 0, 1, 5);

    auto* executeLabel = new QLabel(QStringLiteral("&Execute:"), this);
    m_linkExecute = Named(new QComboBox(this), "LinkExecute");
    m_linkExecute->setEditable(true);
    // Typed text is never added as an item; each item keeps its command as item data, which Fields
    // reads back.
    m_linkExecute->setInsertPolicy(QComboBox::NoInsert);
    for (const PostAction& action : PostActions(CurrentUserName())) {
        m_linkExecute->addItem(action.item, action.command);
    }
    executeLabel->setBuddy(m_linkExecute);
    auto* scheduleLabel = new QLabel(QStringLiteral("Sche&dule:"), this);
    m_linkSchedule = Named(new QComboBox(this), "LinkSchedule");
    // ChosenSchedule casts the current index, so this order is read as Schedule values 0 to 3.
    m_linkSchedule->addItems({QStringLiteral("None"), QStringLiteral("Hourly"),
                              QStringLiteral("Daily"), QStringLiteral("Weekly")});
    m_linkSchedule->setToolTip(QStringLiteral("Also run the shortcut from a systemd user timer"));
    scheduleLabel->setBuddy(m_linkSchedule);
    layout->addWidget(executeLabel, row, 0);
    layout->addWidget(m_linkExecute, row, 1);
    layout->addWidget(scheduleLabel, row, 2, Qt::AlignRight);
    layout->addWidget(m_linkSchedule, row++, 3, 1, 2);

    auto* showLine = button("&Command line", "LinkShowLine");
    m_linkLine = fieldRow(showLine, "LinkLine");
    m_linkLine->setPlaceholderText(QStringLiteral("Arguments of the shortcut"));

    m_linkOK = button("OK", "LinkOK");
    m_linkOK->setDefault(true);
    auto* cancel = button("Cancel", "LinkCancel");
    auto* help = button("Help", "LinkHelp");
    ConnectHelpButton(*help, ShortcutHelpTopic);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_linkOK);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons, row, 0, 1, 5);
    // Only the field column grows when the dialog is widened.
    layout->setColumnStretch(1, 1);
    setMinimumSize(layout->sizeHint());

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
    CompleteFolders(this, {m_linkFile, m_linkVmp, m_linkSource, m_linkTarget, m_linkLog,
                           m_linkArchive, m_linkBackup});
    // Sets OK's state for the still empty name field before the dialog is first shown.
    LinkFileChange();
}

QMenu* TLinkForm::TokenMenu(QLineEdit* field, const char* serial, const char* date,
                            const char* dateTime) {
    auto* menu = new QMenu(this);
    // `token` is a function called at each click, so a date token takes the format current at that
    // moment. The text goes to the end of the field, not at the cursor: "/bak" becomes "/bak|1|"
    // for the serial number.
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

// The shortcut's name, archive, backup, log, action, the other check boxes, the command and the
// schedule are not touched and keep what an earlier opening left.
void TLinkForm::Fill(const CompareJob& job, bool useApi, const QString& settingsFile) {
    m_linkSource->setText(job.Source);
    m_linkTarget->setText(job.Target);
    m_linkFilter->setText(job.Filter);
    m_recurseSub->setChecked(job.IncSubDir);
    m_linkAPI->setChecked(useApi);
    m_linkLine->clear();
    // Set last; a changed text here runs LinkVmpChange, which enables or disables the fields just
    // filled.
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
    // Checked in the order Update, Mirror, Synchronize; when none of these is checked, as with
    // None chosen, the action is None.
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
    // Choosing an item's caption gives its stored command; any other text is taken as the command
    // itself.
    fields.Command = item >= 0 ? m_linkExecute->itemData(item).toString() : typed;
    return fields;
}

Schedule TLinkForm::ChosenSchedule() const {
    return static_cast<Schedule>(m_linkSchedule->currentIndex());
}

QString TLinkForm::BuildLine() {
    const QStringList arguments = ShortcutArguments(Fields());
    // An empty reason means the arguments can be written.
    const QString refusal = UnwritableTextReason(arguments);
    // A command line as a user would type it: the launcher's own quoting stays in the file.
    // Without a program the line begins with the blank before the first switch.
    m_linkLine->setText(refusal.isEmpty() ? JoinCommandLine({QString(), arguments}) : QString());
    // The reason goes back to the caller, which decides whether to show it.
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
    // Refreshes the command-line field before the launcher is written; the arguments are then
    // built again from the same fields.
    BuildLine();
    // A bare name is first placed on the desktop, then LauncherPath turns it into the file path
    // written.
    const QString path = LauncherPath(OnTheDesktop(m_linkFile->text()));
    const QStringList arguments = ShortcutArguments(Fields());
    const QString failure = WriteLauncher(path, m_program, arguments);
    if (!failure.isEmpty()) {
        ShowError(QStringLiteral("Couldn't create shortcut to\n") + path + u'\n' + failure);
    } else {
        // The schedule is applied only after the launcher file was written, and its failure is
        // reported on its own.
        const QString scheduleFailure =
            ApplySchedule(m_unitPlace, path, ChosenSchedule(), m_program, arguments);
        if (!scheduleFailure.isEmpty()) {
            ShowError(scheduleFailure);
        }
    }
    // Reached after either outcome, so the dialog closes once any error message has been
    // dismissed.
    accept();
}

void TLinkForm::LinkFileChange() {
    // An empty name leaves nowhere to write the launcher, so OK is disabled.
    m_linkOK->setEnabled(!m_linkFile->text().isEmpty());
}

void TLinkForm::LinkVmpChange() {
    // The settings file brings these itself.
    const bool own = m_linkVmp->text().isEmpty();
    // The explicit initializer_list type is needed because the elements are of different widget
    // types. With a settings file named, source, target, log and filter are disabled together with
    // their browse buttons and both check boxes.
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_linkSource, m_linkTarget, m_linkLog, m_linkSourceBrowse, m_linkTargetBrowse,
             m_linkLogBrowse, m_linkFilter, m_linkAPI, m_recurseSub}) {
        widget->setEnabled(own);
    }
}

void TLinkForm::BrowseFile(QLineEdit* field, const QString& title, const QString& filter,
                           const QString& suffix, bool mustExist) {
    QFileDialog chooser(this, title, field->text(), filter);
    // No overwrite prompt: the chooser only fills the field, and nothing is written when it
    // closes.
    chooser.setOptions(ChooserOptions(m_settings.ExpView) | QFileDialog::DontConfirmOverwrite);
    // The suffix is added when the chosen name has none, so "job" becomes "job.vmp" in the
    // options-file chooser.
    chooser.setDefaultSuffix(suffix);
    // An options file must already exist and is opened; the shortcut and the log are save-style
    // choices that may name a new file.
    chooser.setFileMode(mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    chooser.setAcceptMode(mustExist ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Cancelling, or a result without a file, leaves the field as it was.
    if (chooser.exec() == QDialog::Accepted && !chooser.selectedFiles().isEmpty()) {
        field->setText(chooser.selectedFiles().constFirst());
    }
}

void TLinkForm::BrowseFolder(QLineEdit* field, const QString& title, const QString& start) {
    // `start` is the folder shown first; an empty result means the user cancelled, and the field
    // keeps its text.
    const QString chosen = QFileDialog::getExistingDirectory(
        this, title, start, QFileDialog::ShowDirsOnly | ChooserOptions(m_settings.ExpView));
    if (!chosen.isEmpty()) {
        field->setText(chosen);
    }
}

}  // namespace velmora
