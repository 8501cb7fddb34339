#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// "|" separates a job text's roots from its excluded entries, and a filter's include masks
// from its exclude masks; ";" separates the entries of each part.
constexpr QChar kListDelimiter = u'|';

// A bare "/" (like any entry shorter than two characters) stays as it is; every other entry
// loses one trailing "/".
QString NormalizeRoot(const QString& entry);

// `left` + "/" + `right`, the "/" added only when `left` is not empty and does not end in "/".
// An empty `right` gives `left`.
QString JoinPath(const QString& left, const QString& right);

struct JobTextLists {
    QStringList roots;
    QStringList excluded;
};

// "root;root|excluded;excluded": cut at the first "|", each part split at ";", empty entries
// dropped, each entry passed through NormalizeRoot. Blanks are kept.
JobTextLists SplitJobText(const QString& text);

// The inverse of SplitJobText: non-empty roots joined by ";", then "|" and the non-empty
// excluded entries when there is at least one.
QString JoinJobText(const QStringList& roots, const QStringList& excluded);

}  // namespace velmora
