#pragma once

#include <QString>
#include <functional>

class QLabel;

namespace velmora {

// A path shortened to fit `width` as measured by `textWidth` (the label's font): leading folders
// are replaced one at a time, from the left, by "...", so "/alpha/beta/gamma/file.txt" becomes
// "/.../beta/gamma/file.txt", then "/.../gamma/file.txt", "/.../file.txt" and at last
// "file.txt". Only the display is shortened.
QString SetPathLabel(const QString& path, int width,
                     const std::function<int(const QString&)>& textWidth);

// `path` shortened with "..." to fit the label, measured in the label's own font.
QString PathForLabel(const QLabel* label, const QString& path);

}  // namespace velmora
