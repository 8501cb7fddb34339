#pragma once

#include <QStringList>

namespace velmora {

// Asks the desktop's file manager over the session bus (org.freedesktop.FileManager1) to show
// `folder` with `items` (paths inside it) selected, or the folder alone when `items` is empty.
// False when no file manager answered; the caller then opens the folder another way. Blocks
// until the file manager answers (a few seconds at most). UI thread.
bool ShowInFileManager(const QString& folder, const QStringList& items);

}  // namespace velmora
