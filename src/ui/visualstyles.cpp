/*
 * Keeps the application's style choice in two function-local names: the style Qt created before
 * any change, captured lazily by RememberDefault, and the name set by the last successful
 * SetActiveStyle. A name is first matched case-insensitively against the QStyleFactory keys.
 * Otherwise it is looked up among the .qss files that FindStyleSheets gathers; the sheet's text is
 * rewritten so relative url() images point beside its file, and it is applied over Fusion.
 * ApplyStyleSetting resolves an empty setting through PortalColorScheme and PrefersDark, and
 * changes nothing when the wanted name already equals ActiveStyleName. Every function that reads
 * or changes the style calls RememberDefault first, so the default is captured before the program
 * sets any style.
 */
#include "ui/visualstyles.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPalette>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleFactory>
#include <algorithm>

#include "platform/datafolders.h"

namespace velmora {

namespace {

// The sheet chosen for an empty setting, but only when the desktop prefers dark colours and a
// sheet of this name exists in the folders.
const QString kDarkSheet = QStringLiteral("velmora-dark");
// The built-in style every sheet is drawn on; SetActiveStyle sets it before it applies the sheet's
// text.
const QString kSheetBase = QStringLiteral("Fusion");
// The portal call blocks for at most this long, so a desktop without a portal delays start-up by
// no more than 250 ms.
constexpr int kPortalTimeoutMs = 250;

// Set once, before the first change; the name of the style in force after that.
QString& DefaultName() {
    static QString name;
    return name;
}

// Stays empty until a SetActiveStyle call succeeds; ActiveStyleName falls back to the default
// while it is empty.
QString& ActiveName() {
    static QString name;
    return name;
}

void RememberDefault() {
    // Only the first call captures a name; later calls see it set, so a style the program set
    // later is never taken for the default.
    if (DefaultName().isEmpty()) {
        const QString created = QApplication::style()->name();
        // The factory's spelling of it ("Fusion", not "fusion").
        const QStringList keys = QStyleFactory::keys();
        const auto key = std::find_if(keys.begin(), keys.end(), [&](const QString& k) {
            return k.compare(created, Qt::CaseInsensitive) == 0;
        });
        // For example, a created style named "fusion" is stored as the key "Fusion"; when no key
        // matches, the style's own name is kept.
        DefaultName() = key != keys.end() ? *key : created;
    }
}

// Returns the factory's spelling of `name` (for example "WINDOWS" becomes "Windows" when that key
// exists), or an empty string, which callers read as "not built in".
QString BuiltInKey(const QString& name) {
    const QStringList keys = QStyleFactory::keys();
    const auto key = std::find_if(keys.begin(), keys.end(), [&](const QString& k) {
        return k.compare(name, Qt::CaseInsensitive) == 0;
    });
    return key != keys.end() ? *key : QString();
}

// A sheet's images are named relative to its own file; Qt would look in the working folder.
QString WithImagesBeside(const QString& text, const QString& folder) {
    // Group 1 is the optional quote and group 2 is the path. The path's first character may not be
    // ':', '/', a quote, white space or ')', so paths starting with '/' or ':' are left as they
    // are.
    static const QRegularExpression kRelativeUrl(
        QStringLiteral(R"(url\(\s*(["']?)([^:/"'\s)][^"')]*)\1\s*\))"));
    QString resolved = text;
    qsizetype from = 0;
    QRegularExpressionMatch match;
    // The search resumes after the inserted text. For example, url(img/a.png) in folder /s becomes
    // url("/s/img/a.png"), and matching continues after its closing parenthesis.
    while ((match = kRelativeUrl.match(resolved, from)).hasMatch()) {
        const QString url =
            QStringLiteral("url(\"%1\")").arg(QDir(folder).absoluteFilePath(match.captured(2)));
        resolved.replace(match.capturedStart(), match.capturedLength(), url);
        from = match.capturedStart() + url.size();
    }
    return resolved;
}

// Rescans the folders on every call; the name is compared with case ignored, and the result is
// empty when no sheet matches.
QString SheetPath(const QString& name, const QStringList& folders) {
    const QMap<QString, QString> sheets = FindStyleSheets(folders);
    for (auto sheet = sheets.cbegin(); sheet != sheets.cend(); ++sheet) {
        if (sheet.key().compare(name, Qt::CaseInsensitive) == 0) {
            return sheet.value();
        }
    }
    return {};
}

}  // namespace

QStringList StyleFolders() {
    return DataFolders(QStringLiteral("styles"));
}

// Folders are taken in order, so a name found in an earlier folder is kept. Within one folder the
// sorted paths decide, so a/x.qss beats b/x.qss. The name is the complete base name:
// "dark.blue.qss" gives "dark.blue".
QMap<QString, QString> FindStyleSheets(const QStringList& folders) {
    QMap<QString, QString> sheets;
    for (const QString& folder : folders) {
        QDirIterator files(folder, {QStringLiteral("*.qss")}, QDir::Files | QDir::Readable,
                           QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        QStringList found;
        while (files.hasNext()) {
            found.append(files.next());
        }
        // The listing order is the file system's: sorted, the same sheet wins every time.
        found.sort();
        for (const QString& path : found) {
            const QString name = QFileInfo(path).completeBaseName();
            // The map's keys are case-sensitive, so "Dark" and "dark" are kept as two entries.
            if (!sheets.contains(name)) {
                sheets.insert(name, path);
            }
        }
    }
    return sheets;
}

// A sheet whose name equals a built-in key (case ignored) is left out, because SetActiveStyle
// would pick the built-in style for that name anyway.
QStringList StyleNames(const QStringList& folders) {
    QStringList names = QStyleFactory::keys();
    for (const QString& sheet : FindStyleSheets(folders).keys()) {
        if (BuiltInKey(sheet).isEmpty()) {
            names.append(sheet);
        }
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

QString DefaultStyleName() {
    RememberDefault();
    return DefaultName();
}

QString ActiveStyleName() {
    RememberDefault();
    return ActiveName().isEmpty() ? DefaultName() : ActiveName();
}

bool SetActiveStyle(const QString& name, const QStringList& folders) {
    RememberDefault();
    const QString builtIn = BuiltInKey(name);
    if (!builtIn.isEmpty()) {
        // The sheet is cleared before the style changes, so the built-in style is drawn without
        // the earlier sheet on top.
        qApp->setStyleSheet(QString());
        QApplication::setStyle(builtIn);
        ActiveName() = builtIn;
        return true;
    }
    const QString path = SheetPath(name, folders);
    QFile sheet(path);
    // Fails with nothing changed when no sheet has the name or its file cannot be opened.
    if (path.isEmpty() || !sheet.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return false;
    }
    const QString text =
        WithImagesBeside(QString::fromUtf8(sheet.readAll()), QFileInfo(path).absolutePath());
    // The order is: clear the old sheet, set Fusion, then apply the new text. The stored name is
    // the file's spelling, so asking for "Velmora-Dark" records "velmora-dark".
    qApp->setStyleSheet(QString());
    QApplication::setStyle(kSheetBase);
    qApp->setStyleSheet(text);
    ActiveName() = QFileInfo(path).completeBaseName();
    return true;
}

bool ApplyStyleSetting(const QString& setting, const QStringList& folders) {
    RememberDefault();
    QString wanted = setting;
    if (setting.isEmpty()) {
        const bool dark = PrefersDark(PortalColorScheme(), QApplication::palette());
        // For example: empty setting, portal answers 1 and the sheet is found, so "velmora-dark"
        // is wanted. If the portal answers 1 but no such sheet exists, the default is wanted.
        wanted = dark && !SheetPath(kDarkSheet, folders).isEmpty() ? kDarkSheet : DefaultName();
    }
    // The style in force is not set again: the default one is never set explicitly.
    if (wanted.compare(ActiveStyleName(), Qt::CaseInsensitive) == 0) {
        return true;
    }
    // Returns false for a name that is neither built in nor a sheet.
    return SetActiveStyle(wanted, folders);
}

bool PrefersDark(std::optional<uint> portalColorScheme, const QPalette& palette) {
    // An empty optional equals neither value, so no answer, 0 or any other number falls through to
    // the palette.
    if (portalColorScheme == 1U) {
        return true;
    }
    if (portalColorScheme == 2U) {
        return false;
    }
    // Lightness runs from 0 to 255; a window colour of #303030 has lightness 48, so it counts as
    // dark.
    return palette.color(QPalette::Window).lightness() < 128;
}

std::optional<uint> PortalColorScheme() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return std::nullopt;
    }
    QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"),
        QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
    ask << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
    // Blocks without an event loop until the reply arrives or the timeout passes; an error reply
    // counts as no answer.
    const QDBusMessage answer = bus.call(ask, QDBus::Block, kPortalTimeoutMs);
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty()) {
        return std::nullopt;
    }
    // Read answers a variant that holds the variant with the value.
    QVariant value = answer.arguments().constFirst();
    // Unwraps any number of nested QDBusVariant layers down to the plain value.
    while (value.userType() == qMetaTypeId<QDBusVariant>()) {
        value = value.value<QDBusVariant>().variant();
    }
    bool ok = false;
    const uint scheme = value.toUInt(&ok);
    // A value that does not convert to an unsigned number gives nothing, just as no answer does.
    return ok ? std::optional<uint>(scheme) : std::nullopt;
}

}  // namespace velmora
