#pragma once

#include <QString>
#include <functional>

class QFontMetrics;

namespace velmora {

struct ShortPair {
    QString from;
    QString to;
    bool operator==(const ShortPair&) const = default;
};

// Two paths shown one above the other ("From:" and "To:", "Source:" and "Target:"), each
// shortened to fit `width` as measured by `textWidth` so that they still differ: folders the two
// share are replaced by "..." first (the shared leading folders from the left, then the shared
// trailing folders before the last name), then the folders after the first one in which they
// differ; the last name always stays. So "/home/me/src/proj/sub/deep" beside
// "/mnt/backup/proj/sub/deep" becomes "/home/me/src/.../deep" and "/mnt/backup/.../deep". Only
// when even that does not fit does the text lose its distinct part and, at last, characters
// from its middle. A path that fits is shown whole. Only the display is shortened.
ShortPair ShortenPair(const QString& from, const QString& to, int width,
                      const std::function<int(const QString&)>& textWidth);

ShortPair ShortenPair(const QString& from, const QString& to, const QFontMetrics& metrics,
                      int width);

}  // namespace velmora
