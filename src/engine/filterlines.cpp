/*
 * Converts a filter between its one-line text, include masks and exclude masks separated by the
 * list delimiter, and the one-mask-per-line form the dialog edits.
 */
#include "engine/filterlines.h"

#include "engine/pathlists.h"
#include "engine/wildcard.h"

namespace velmora {

namespace {

QString JoinNonEmpty(const QStringList& lines) {
    QStringList masks;
    for (const QString& line : lines) {
        if (!line.isEmpty()) {
            masks.append(line);
        }
    }
    return masks.join(u';');
}

}  // namespace

FilterLines SplitFilterLines(const QString& filter) {
    // Without a delimiter, the whole text is include masks and the exclude part is empty.
    const qsizetype cut = filter.indexOf(kListDelimiter);
    const QString include = cut < 0 ? filter : filter.left(cut);
    const QString exclude = cut < 0 ? QString() : filter.mid(cut + 1);
    return {include.split(u';', Qt::SkipEmptyParts), exclude.split(u';', Qt::SkipEmptyParts)};
}

QString JoinFilterLines(const QStringList& include, const QStringList& exclude) {
    QString filter = JoinNonEmpty(include);
    // An include list with no non-empty lines falls back to FilterPatterns::DefaultText().
    if (filter.isEmpty()) {
        filter = FilterPatterns::DefaultText();
    }
    const QString excluded = JoinNonEmpty(exclude);
    if (!excluded.isEmpty()) {
        filter += kListDelimiter + excluded;
    }
    return filter;
}

}  // namespace velmora
