/*
 * Keeps the recent settings files, the current settings file and the window title in step.
 */
#include "settings/recentfiles.h"

#include "engine/pathtext.h"

namespace velmora {

void AddRecentFile(MainWindowModel& model, const QString& path, bool setTitle) {
    QStringList& recent = model.RecentFiles;
    if (recent.isEmpty()) {
        return;
    }
    // With no match and no empty slot, k stays on the last slot, whose path drops out; for [a, b,
    // c, d] and c, k is 2 and the list becomes [c, a, b, d].
    qsizetype k = recent.size() - 1;
    for (qsizetype i = 0; i < recent.size(); ++i) {
        if (recent[i].isEmpty() || recent[i].compare(path, Qt::CaseInsensitive) == 0) {
            k = i;
            break;
        }
    }
    for (qsizetype j = k; j >= 1; --j) {
        recent[j] = recent[j - 1];
    }
    recent[0] = path;
    model.CurrentSettingsFile = path;
    if (setTitle) {
        // Recorded only once, so each later file replaces the previous name in the title instead
        // of adding to it.
        if (model.BaseTitleLength < 0) {
            model.BaseTitleLength = static_cast<int>(model.Title.size());
        }
        model.Title = model.Title.left(model.BaseTitleLength) + QStringLiteral(" - ") +
                      FileName(path).toString();
    }
}

void RebuildRecentFiles(MainWindowModel& model, const QStringList& rows) {
    const QString current = model.CurrentSettingsFile;
    for (QString& slot : model.RecentFiles) {
        slot.clear();
    }
    // Last row first, so rows[0] ends on top.
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        if (!rows[i].isEmpty()) {
            AddRecentFile(model, rows[i], false);
        }
    }
    model.CurrentSettingsFile = current;
}

}  // namespace velmora
