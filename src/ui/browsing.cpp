/*
 * Pure decisions for the main window's job boxes: where a folder chooser opens, and when Scan and
 * Refresh are enabled; none of them touches widgets or disks.
 */
#include "ui/browsing.h"

namespace velmora {

QString BrowseStartFolder(bool forTarget, const QString& sourceText, const QString& targetText,
                          bool fromCurr, bool fromSour) {
    if (!fromCurr) {
        return {};
    }
    QString start = sourceText;
    if (forTarget && (!fromSour || sourceText.isEmpty())) {
        start = targetText;
    }
    // Example: "a;b|c" gives "a", and a text with neither separator is returned whole.
    for (qsizetype i = 0; i < start.size(); ++i) {
        if (start[i] == u';' || start[i] == u'|') {
            return start.left(i);
        }
    }
    return start;
}

bool ScanEnabled(const QString& source, const QString& filter, const QString& target) {
    return !source.isEmpty() && !filter.isEmpty() && !target.isEmpty();
}

bool RefreshEnabled(bool scanEnabled, int rowCount) {
    return scanEnabled && rowCount > 0;
}

}  // namespace velmora
