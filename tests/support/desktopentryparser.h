#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace velmora::test {

// Reads a desktop entry's Exec value back into the program and its arguments the way a desktop
// does: the string escapes of the value first (\s \n \t \r \\), then the split on blanks outside
// double quotes, the escapes \" \` \$ \\ inside them, and "%%" as one "%". Strict: a reserved
// character outside quotes, an unknown escape, a field code or an unclosed quote gives nothing.
std::optional<QStringList> ParseDesktopEntryExec(const QString& exec);

// The value of `key` in the [Desktop Entry] group of a desktop entry's text, as written.
std::optional<QString> DesktopEntryValue(const QString& content, const QString& key);

}  // namespace velmora::test
