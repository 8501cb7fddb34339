#pragma once

#include <QString>

#include "engine/rows.h"

namespace velmora {

// The folder verbs "Source for Velmora" and "Target for Velmora": one desktop entry per side in
// the user's applications folder ($XDG_DATA_HOME/applications, default
// ~/.local/share/applications), offered for folders (inode/directory), plus one KDE service-menu
// file ($XDG_DATA_HOME/kio/servicemenus/velmora.desktop) that holds the actions of the entries
// that exist. UI thread or any thread; nothing is cached.

// Where the side's desktop entry and the service-menu file live; empty without a home folder.
QString ContextEntryPath(Side side);
QString ServiceMenuPath();

// The desktop entry that starts `program` with the folder as the side's root ("/s" or "/t").
QString ContextEntryText(Side side, const QString& program);
// The service-menu file with the actions of the sides asked for (at least one).
QString ServiceMenuText(bool source, bool target, const QString& program);

// Whether the side's desktop entry exists.
bool ContextEntryExists(Side side);

// Writes (wanted) or removes the side's entry when `wanted` differs from `existed`, then brings
// the service-menu file in line with the entries that exist (removed when none does). Every
// file is replaced atomically. Returns the text of the box that reports a failure (naming the
// file and the system's reason), empty when all went well or nothing was to do.
QString SetContextEntry(Side side, bool wanted, bool existed, const QString& program);

}  // namespace velmora
