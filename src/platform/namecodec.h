#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace velmora {

// File names are bytes. They are decoded as UTF-8; every byte that is not part of a valid
// UTF-8 sequence becomes the lone surrogate U+DC80..U+DCFF, so EncodeName(DecodeName(b)) == b
// for every byte string b. Thread-safe.
QString DecodeName(std::string_view bytes);

// DecodeName appended to `out`, reusing its capacity (for loops over many names).
void AppendDecodedName(std::string_view bytes, QString& out);

// The inverse of DecodeName: lone surrogates U+DC80..U+DCFF become their byte again.
std::string EncodeName(QStringView text);

}  // namespace velmora
