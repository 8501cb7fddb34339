/*
 * Builds the context menu for the files of result rows. ContextMenuPaths turns selected row
 * indexes into local full paths on one side. FileContextMenu offers the applications for those
 * paths, opening their folders and copying the paths. Show creates the menu on the stack and runs
 * it modally, so a triggered action runs while the menu and its own list of paths still exist.
 * Errors and questions go through the Interaction passed in, which must outlive the menu.
 */
#include "ui/filecontextmenu.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

#include "engine/interaction.h"
#include "engine/pathchecks.h"
#include "engine/pathtext.h"
#include "engine/rowpaths.h"
#include "engine/scanresults.h"
#include "shell/mimeapplications.h"

namespace velmora {

QStringList ContextMenuPaths(const ScanResults& results, const std::vector<int>& rows, Side side) {
    QStringList paths;
    for (const int index : rows) {
        // Each index must lie within RowList; it is used as given.
        const TMyListItem& row = results.RowList[static_cast<size_t>(index)];
        if ((side == Side::Source ? !row.HasSource() : !row.HasTarget()) ||
            IsRemoteRoot(RowRoot(results, row, side))) {
            continue;
        }
        const QString path = RowFullPath(results, row, side);
        // An empty full path is dropped, so the result can be shorter than rows, or empty; Show
        // then shows nothing.
        if (!path.isEmpty()) {
            paths.append(path);
        }
    }
    return paths;
}

FileContextMenu::FileContextMenu(const QStringList& paths, Interaction& user, QWidget* parent)
    : QMenu(parent), m_paths(paths), m_user(user) {
    setObjectName(QStringLiteral("FileContextMenu"));
    for (const MimeApplication& app : ApplicationsForItems(paths)) {
        QAction* item = addAction(QIcon::fromTheme(app.iconName), app.name);
        // An application's name may hold "&": it is no access key here.
        item->setText(QString(app.name).replace(u'&', QStringLiteral("&&")));
        item->setData(app.id);
        // The id is captured by value, so each item launches its own application with all of
        // m_paths.
        connect(item, &QAction::triggered, this, [this, id = app.id] { OpenWith(id); });
    }
    addSeparator();
    QAction* folder = addAction(QIcon::fromTheme(QStringLiteral("folder-open")),
                                QStringLiteral("Open containing folder"));
    folder->setObjectName(QStringLiteral("OpenContainingFolder"));
    connect(folder, &QAction::triggered, this, &FileContextMenu::OpenContainingFolder);
    QAction* copy =
        addAction(QIcon::fromTheme(QStringLiteral("edit-copy")), QStringLiteral("Copy path"));
    copy->setObjectName(QStringLiteral("CopyPath"));
    connect(copy, &QAction::triggered, this, &FileContextMenu::CopyPath);
}

void FileContextMenu::Show(const QStringList& paths, const QPoint& at, Interaction& user,
                           QWidget* parent) {
    if (paths.isEmpty()) {
        return;
    }
    FileContextMenu menu(paths, user, parent);
    menu.exec(at);
}

void FileContextMenu::OpenWith(const QString& id) {
    // A non-empty text means the launch failed and says why; an empty one ends the call silently.
    const QString reason = LaunchApplication(id, m_paths);
    if (!reason.isEmpty()) {
        m_user.ShowMessage(ErrorBox(QStringLiteral("Velmora error"), reason));
    }
}

void FileContextMenu::OpenContainingFolder() {
    QStringList folders;
    for (const QString& path : m_paths) {
        const QString folder = ParentFolder(path);
        if (!folder.isEmpty() && !folders.contains(folder)) {
            folders.append(folder);
        }
    }
    // The parents are de-duplicated and then sorted. For example, /b/x, /a/y and /b/z open /a and
    // then /b, each once.
    folders.sort();
    // As opening the rows' directories: many windows at once are asked for first.
    if (folders.size() > 2) {
        Message question;
        question.caption = QStringLiteral("Velmora");
        question.text = QStringLiteral("OK to open %1 directories?").arg(folders.size());
        question.icon = MessageIcon::Question;
        question.buttons = ButtonYes | ButtonNo;
        if (m_user.ShowMessage(question) != ButtonYes) {
            return;
        }
    }
    for (const QString& folder : folders) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    }
}

void FileContextMenu::CopyPath() {
    // One path per line, in the order of m_paths, with no newline at the end.
    QGuiApplication::clipboard()->setText(m_paths.join(u'\n'));
}

}  // namespace velmora
