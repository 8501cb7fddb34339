#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace velmora {

// Starts `program` (looked up in PATH when it has no "/") with `arguments`, exactly these bytes,
// without a shell, and does not wait for it: it is reparented so that no zombie is left.
// Returns 0 once it runs, else the errno of the failed start (ENOENT, EACCES, ...).
int StartDetached(const std::string& program, const std::vector<std::string>& arguments);

// The same for names as the program holds them (DecodeName): each goes out as its own bytes.
int StartDetached(const QString& program, const QStringList& arguments);

}  // namespace velmora
