#pragma once

#include <QString>

namespace velmora {

// The number in `text` (blanks around it allowed), or `fallback` when the text is not an
// integer. No range is checked: zero and negative numbers are taken as typed.
int IntegerOr(const QString& text, int fallback);

// The external compare command for `program`: the path, in double quotes when it holds a
// blank, followed by the source and target placeholders, each quoted.
QString CompareCommandFor(const QString& program);

}  // namespace velmora
