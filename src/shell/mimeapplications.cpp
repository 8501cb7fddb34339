/*
 * Uses GIO to find the files' content types and the applications registered for them, and starts
 * one of those applications on the files. ItemMimeType feeds ApplicationsForItems, which keeps
 * only the applications that all the types share. LaunchApplication later takes one of their
 * desktop ids back. GIO objects and strings are held by the deleters below, so they are released
 * on return.
 */
#include "shell/mimeapplications.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <algorithm>
#include <memory>

#include "platform/namecodec.h"

namespace velmora {

namespace {

struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, Unref>;

struct Free {
    void operator()(gpointer memory) const { g_free(memory); }
};
using GText = std::unique_ptr<char, Free>;

// Frees the list and drops one reference on each application in it.
struct FreeAppList {
    void operator()(GList* list) const { g_list_free_full(list, g_object_unref); }
};

QString Text(const char* utf8) {
    return utf8 != nullptr ? QString::fromUtf8(utf8) : QString();
}

// Only a themed icon yields a name, namely its first one; any other icon, or none, gives an empty
// name.
QString IconName(GAppInfo* app) {
    GIcon* icon = g_app_info_get_icon(app);
    if (icon != nullptr && G_IS_THEMED_ICON(icon)) {
        const gchar* const* names = g_themed_icon_get_names(G_THEMED_ICON(icon));
        return names != nullptr ? Text(names[0]) : QString();
    }
    return {};
}

std::vector<MimeApplication> Registered(const QString& type) {
    std::vector<MimeApplication> found;
    const std::unique_ptr<GList, FreeAppList> all(
        g_app_info_get_all_for_type(type.toUtf8().constData()));
    for (GList* at = all.get(); at != nullptr; at = at->next) {
        GAppInfo* app = G_APP_INFO(at->data);
        // Applications that ask to be hidden are left out.
        if (g_app_info_should_show(app)) {
            found.push_back(
                {Text(g_app_info_get_id(app)), Text(g_app_info_get_name(app)), IconName(app)});
        }
    }
    // FALSE: the default need not support URIs. The default is rotated to the front while the rest
    // keep GIO's order; a hidden default is not added.
    const GObjectPtr<GAppInfo> preferred(
        g_app_info_get_default_for_type(type.toUtf8().constData(), FALSE));
    if (preferred) {
        const QString id = Text(g_app_info_get_id(preferred.get()));
        const auto at = std::find_if(found.begin(), found.end(),
                                     [&](const MimeApplication& app) { return app.id == id; });
        if (at != found.end()) {
            std::rotate(found.begin(), at, at + 1);
        }
    }
    return found;
}

}  // namespace

QString ItemMimeType(const QString& path) {
    const std::string bytes = EncodeName(path);
    const GObjectPtr<GFile> file(g_file_new_for_path(bytes.c_str()));
    const GObjectPtr<GFileInfo> info(g_file_query_info(file.get(),
                                                       G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE,
                                                       G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
    GText guessed;
    const char* type =
        info ? g_file_info_get_attribute_string(info.get(), G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE)
             : nullptr;
    // When the file can't be queried or has no content type, the type is guessed from the name
    // alone, with no data.
    if (type == nullptr) {
        guessed.reset(g_content_type_guess(bytes.c_str(), nullptr, 0, nullptr));
        type = guessed.get();
    }
    // The content type is turned into a MIME type; when GIO gives none, the content type itself is
    // returned.
    const GText mime(g_content_type_get_mime_type(type));
    return Text(mime ? mime.get() : type);
}

std::vector<MimeApplication> ApplicationsForItems(const QStringList& paths) {
    if (paths.isEmpty()) {
        return {};
    }
    // Distinct types are kept in first-seen order, so ten PNG files give one type and one lookup.
    QStringList types;
    for (const QString& path : paths) {
        const QString type = ItemMimeType(path);
        if (!types.contains(type)) {
            types.append(type);
        }
    }
    // The offer is the intersection by id: each further type removes the applications it does not
    // list. The first type's order, and with it the default in front, is kept.
    std::vector<MimeApplication> offered = Registered(types.front());
    for (qsizetype index = 1; index < types.size(); ++index) {
        const std::vector<MimeApplication> also = Registered(types[index]);
        std::erase_if(offered, [&](const MimeApplication& app) {
            return std::none_of(also.begin(), also.end(),
                                [&](const MimeApplication& other) { return other.id == app.id; });
        });
    }
    return offered;
}

QString LaunchApplication(const QString& id, const QStringList& paths) {
    const GObjectPtr<GDesktopAppInfo> app(g_desktop_app_info_new(id.toUtf8().constData()));
    if (!app) {
        return QStringLiteral("the application %1 is no longer installed").arg(id);
    }
    GList* files = nullptr;
    for (const QString& path : paths) {
        // Each path is passed as its encoded bytes, so names that are not UTF-8 reach the
        // application unchanged.
        files = g_list_append(files, g_file_new_for_path(EncodeName(path).c_str()));
    }
    GError* error = nullptr;
    // No launch context is passed. The list and its GFile references are freed whether or not the
    // launch started.
    const bool started = g_app_info_launch(G_APP_INFO(app.get()), files, nullptr, &error);
    g_list_free_full(files, g_object_unref);
    QString reason;
    // The result is empty on success; otherwise it is GIO's message, or a plain reason when GIO
    // gave none.
    if (!started) {
        reason =
            error != nullptr ? Text(error->message) : QStringLiteral("it could not be started");
    }
    g_clear_error(&error);
    return reason;
}

}  // namespace velmora
