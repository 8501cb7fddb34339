#pragma once

#include <QStringList>

namespace velmora {

// A filter as the filter dialog edits it: one mask per line.
struct FilterLines {
    QStringList include;
    QStringList exclude;
};

// The filter cut at its first "|" (later bars stay in the exclude masks); each part split at
// ";" into lines, empty masks giving no line. Blanks stay.
FilterLines SplitFilterLines(const QString& filter);

// The non-empty include lines joined by ";" ("*" when there are none), then "|" and the
// non-empty exclude lines joined by ";" when there are any. Lines are not trimmed: a line of
// blanks is a mask.
QString JoinFilterLines(const QStringList& include, const QStringList& exclude);

}  // namespace velmora
