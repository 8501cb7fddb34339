#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

class QPalette;

namespace velmora {

// The program's visual styles: Qt's built-in styles and the Qt style sheets ("*.qss") found in
// style folders, a sheet named after its file's base name and drawn on top of Fusion; the
// images a sheet names by a relative url() are found beside its file. The
// style is the application's: these functions act on the one QApplication, on the UI thread.

// "styles" beside the program and the installed data folder's "share/velmora/styles".
QStringList StyleFolders();

// Every sheet in `folders` and their subfolders, by name; the first folder wins a name.
QMap<QString, QString> FindStyleSheets(const QStringList& folders);

// The built-in styles and the sheets, sorted with case ignored.
QStringList StyleNames(const QStringList& folders = StyleFolders());

// The style Qt chose before the program set one: it takes the place of "Windows".
QString DefaultStyleName();
// The style in force: the last one set, else the default.
QString ActiveStyleName();

// Makes `name` the style in force (case ignored); false, with nothing changed, when no
// built-in style or sheet has that name.
bool SetActiveStyle(const QString& name, const QStringList& folders = StyleFolders());

// Puts the [Color] Style setting in force, at start-up (before any window exists) and when the
// user picks a style. A name equal to the style in force (case ignored) is not set again, so the
// default style is never set explicitly; an empty setting follows the desktop: velmora-dark when
// it prefers dark colours, else the default. False, with the style unchanged, for an unknown
// name.
bool ApplyStyleSetting(const QString& setting, const QStringList& folders = StyleFolders());

// Whether the desktop prefers dark colours: the portal's color-scheme value (1 dark, 2 light,
// 0 or none: no preference) decides, else the palette's lightness.
bool PrefersDark(std::optional<uint> portalColorScheme, const QPalette& palette);
// The freedesktop portal's org.freedesktop.appearance color-scheme, asked with a short timeout;
// nothing when there is no session bus or no answer.
std::optional<uint> PortalColorScheme();

}  // namespace velmora
