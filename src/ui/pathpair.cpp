/*
 * Shortens two paths so that each fits a width and the two still tell apart. ShortenPair splits
 * both into names and counts the leading and trailing names they share. ShortenOne then hides the
 * names of one path in a fixed priority order, rendering and measuring after each step. Render
 * collapses each run of hidden names into one "...". ElideMiddle cuts characters only when hiding
 * names is not enough.
 */
#include "ui/pathpair.h"

#include <QFontMetrics>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace velmora {

namespace {

const QString kEllipsis = QStringLiteral("...");

// A path split at its slashes: whether it began with one, and its non-empty names.
struct Parts {
    bool absolute = false;
    QStringList names;
};

Parts Split(const QString& path) {
    return {path.startsWith(u'/'), path.split(u'/', Qt::SkipEmptyParts)};
}

// `kept` holds one flag per name. Adjacent hidden names share a single ellipsis, so the flags
// keep, drop, drop, keep over a, b, c, d render as "a/.../d".
QString Render(const Parts& parts, const std::vector<bool>& kept) {
    QStringList out;
    bool previousRemoved = false;
    for (qsizetype i = 0; i < parts.names.size(); ++i) {
        if (kept[static_cast<size_t>(i)]) {
            out.append(parts.names[i]);
            previousRemoved = false;
        } else if (!previousRemoved) {
            out.append(kEllipsis);
            previousRemoved = true;
        }
    }
    return (parts.absolute ? QStringLiteral("/") : QString()) + out.join(u'/');
}

// Characters taken from the middle of `text` until it fits.
QString ElideMiddle(const QString& text, int width,
                    const std::function<int(const QString&)>& textWidth) {
    // `keep` counts the original characters that stay: half on the left, the rest on the right.
    // For "abcdef" the first try is "ab...def". The loop goes down to one kept character and then
    // falls back to the ellipsis alone.
    for (qsizetype keep = text.size() - 1; keep > 0; --keep) {
        const qsizetype left = keep / 2;
        const QString candidate = text.left(left) + kEllipsis + text.right(keep - left);
        if (textWidth(candidate) <= width) {
            return candidate;
        }
    }
    return kEllipsis;
}

// `prefix` leading and `suffix` trailing names are shared with the other path.
QString ShortenOne(const QString& path, qsizetype prefix, qsizetype suffix, int width,
                   const std::function<int(const QString&)>& textWidth) {
    if (textWidth(path) <= width) {
        return path;
    }
    const Parts parts = Split(path);
    const qsizetype count = parts.names.size();
    // A path with no names, such as "/" alone, has no folders to hide.
    if (count == 0) {
        return ElideMiddle(path, width, textWidth);
    }
    // None of the loops below adds `last`, so the final name always stays until ElideMiddle.
    const qsizetype last = count - 1;
    std::vector<qsizetype> order;
    // The hiding order is: the shared leading folders, the shared trailing folders, the distinct
    // folders after the first distinct one, and the first distinct folder last. So the place where
    // the paths part stays visible longest. With six names, prefix 2 and suffix 1, the order is 0,
    // 1, 3, 4, 2.
    for (qsizetype i = 0; i < prefix && i < last; ++i) {  // shared leading folders
        order.push_back(i);
    }
    for (qsizetype i = count - suffix; i < last; ++i) {  // shared trailing folders
        order.push_back(i);
    }
    for (qsizetype i = prefix + 1; i < count - suffix && i < last; ++i) {  // after the first
        order.push_back(i);                                                // distinct one
    }
    if (prefix < count - suffix && prefix < last) {  // the first distinct folder itself
        order.push_back(prefix);
    }
    std::vector<bool> kept(static_cast<size_t>(count), true);
    QString shortened = path;
    for (const qsizetype index : order) {
        kept[static_cast<size_t>(index)] = false;
        shortened = Render(parts, kept);
        if (textWidth(shortened) <= width) {
            return shortened;
        }
    }
    // Every hideable name is gone and the text is still too wide. The rendered text, not the
    // original path, is then cut in the middle.
    return ElideMiddle(shortened, width, textWidth);
}

}  // namespace

ShortPair ShortenPair(const QString& from, const QString& to, int width,
                      const std::function<int(const QString&)>& textWidth) {
    const Parts a = Split(from);
    const Parts b = Split(to);
    const qsizetype shorter = std::min(a.names.size(), b.names.size());
    qsizetype prefix = 0;
    // Leading names are compared only when both paths are absolute or both are relative, so "/a/b"
    // and "a/c" share no prefix.
    if (a.absolute == b.absolute) {
        while (prefix < shorter && a.names[prefix] == b.names[prefix]) {
            ++prefix;
        }
    }
    qsizetype suffix = 0;
    // The bound keeps the shared tail from overlapping the shared head within the shorter path.
    // For two identical paths "/a/b", prefix is 2 and suffix stays 0.
    while (suffix < shorter - prefix &&
           a.names[a.names.size() - 1 - suffix] == b.names[b.names.size() - 1 - suffix]) {
        ++suffix;
    }
    // Both paths get the same counts, but each one is shortened only if it does not fit on its
    // own.
    return {ShortenOne(from, prefix, suffix, width, textWidth),
            ShortenOne(to, prefix, suffix, width, textWidth)};
}

ShortPair ShortenPair(const QString& from, const QString& to, const QFontMetrics& metrics,
                      int width) {
    // Widths are the font's horizontal advance in pixels.
    return ShortenPair(from, to, width,
                       [&metrics](const QString& text) { return metrics.horizontalAdvance(text); });
}

}  // namespace velmora
