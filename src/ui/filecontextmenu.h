#pragma once

#include <QMenu>
#include <QStringList>
#include <vector>

#include "engine/rows.h"

namespace velmora {

class Interaction;
struct ScanResults;

// The full paths on `side` of the given rows (indexes into the row list, in list order): rows
// on whose side the item exists; a directory row gives its folder. Items of another machine are
// left out: the programs of this one cannot open them.
QStringList ContextMenuPaths(const ScanResults& results, const std::vector<int>& rows, Side side);

// The menu of a side's selected items: the applications registered for their type (the default
// first), "Open containing folder" and "Copy path". Items from different folders are fine: the
// applications take any list of files. UI thread only.
class FileContextMenu : public QMenu {
public:
    FileContextMenu(const QStringList& paths, Interaction& user, QWidget* parent);

    // Shows the menu at `at` and carries out the chosen entry; Esc carries out nothing. Shows
    // nothing when there are no paths.
    static void Show(const QStringList& paths, const QPoint& at, Interaction& user,
                     QWidget* parent);

private:
    void OpenWith(const QString& id);
    void OpenContainingFolder();
    void CopyPath();

    QStringList m_paths;
    Interaction& m_user;
};

}  // namespace velmora
