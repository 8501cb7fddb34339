#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace velmora {

// An application that the desktop has registered for a MIME type.
struct MimeApplication {
    QString id;        // its desktop entry's id ("org.gnome.gedit.desktop")
    QString name;      // as menus show it
    QString iconName;  // a theme icon's name, empty when it has none
};

// The MIME type of the item: "inode/directory" for a folder; for a file what its name and, when
// that is not enough, its first bytes say. Links are followed.
QString ItemMimeType(const QString& path);

// The applications registered for the MIME types of all the items (each one can take every
// item), the default application of the first item's type first, then in the desktop's order.
// Applications that ask not to be shown in menus are left out.
std::vector<MimeApplication> ApplicationsForItems(const QStringList& paths);

// Starts the application (by id) with all the items in one go, as files, never through a shell.
// Returns the reason when it could not be started, else an empty text. Does not wait for it.
QString LaunchApplication(const QString& id, const QStringList& paths);

}  // namespace velmora
