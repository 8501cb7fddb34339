/*
 * Splits and joins job texts, whose parts are cut by kListDelimiter and whose entries are cut by
 * ";", normalizing each entry it reads; also joins path pieces with a single "/".
 */
#include "engine/pathlists.h"

namespace velmora {

namespace {

QStringList SplitEntries(QStringView part) {
    QStringList entries;
    // SkipEmptyParts drops only empty pieces; a piece of blanks stays an entry.
    for (const QStringView piece : part.split(u';', Qt::SkipEmptyParts)) {
        entries.append(NormalizeRoot(piece.toString()));
    }
    return entries;
}

QString JoinNonEmpty(const QStringList& entries) {
    QStringList kept;
    for (const QString& entry : entries) {
        if (!entry.isEmpty()) {
            kept.append(entry);
        }
    }
    return kept.join(u';');
}

}  // namespace

QString NormalizeRoot(const QString& entry) {
    if (entry.size() < 2 || !entry.endsWith(u'/')) {
        return entry;
    }
    return entry.left(entry.size() - 1);
}

QString JoinPath(const QString& left, const QString& right) {
    if (right.isEmpty()) {
        return left;
    }
    if (left.isEmpty()) {
        return right;
    }
    if (left.endsWith(u'/')) {
        return left + right;
    }
    return left + u'/' + right;
}

JobTextLists SplitJobText(const QString& text) {
    // Only the first delimiter cuts: in "a|b|c" the excluded part is "b|c", which stays one entry,
    // since it is split only at ";".
    const qsizetype cut = text.indexOf(kListDelimiter);
    if (cut < 0) {
        return {SplitEntries(text), {}};
    }
    return {SplitEntries(QStringView(text).left(cut)),
            SplitEntries(QStringView(text).mid(cut + 1))};
}

QString JoinJobText(const QStringList& roots, const QStringList& excluded) {
    QString text = JoinNonEmpty(roots);
    const QString tail = JoinNonEmpty(excluded);
    if (!tail.isEmpty()) {
        // With no excluded entry left, no delimiter is written, and SplitJobText reads the text
        // back as roots only.
        text += kListDelimiter + tail;
    }
    return text;
}

}  // namespace velmora
