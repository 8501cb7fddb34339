/*
 * Converts file-name bytes to and from QString. Decoding walks the bytes and takes each valid
 * UTF-8 sequence as its code point, split into a surrogate pair above U+FFFF. Any other byte b
 * becomes the lone surrogate 0xDC00 + b. Encoding reverses both steps, so an escaped byte comes
 * back as that same byte.
 */
#include "platform/namecodec.h"

namespace velmora {

namespace {

// Length of the valid UTF-8 sequence starting at s[i], or 0 when the bytes there are not one.
// Overlong forms, surrogates and code points above U+10FFFF are invalid.
int ValidSequenceLength(std::string_view s, size_t i, char32_t& codePoint) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    int length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        // A lead of 0xC0 or 0xC1 could only start an overlong two-byte form, so the two-byte range
        // begins at 0xC2.
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        // Leads from 0xF5 up could only start code points past U+10FFFF, so they are refused here
        // already.
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the name is invalid: its lead byte is escaped and the bytes
    // after it are decoded on their own.
    if (i + length > s.size()) {
        return 0;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char c = byte(i + k);
        if ((c & 0xC0) != 0x80) {
            return 0;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    // E0 80 80 builds cp 0, below the minimum 0x800, so it is an overlong form and is refused; ED
    // A0 80 builds 0xD800, a surrogate, and is refused too.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    codePoint = cp;
    return length;
}

}  // namespace

QString DecodeName(std::string_view bytes) {
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    AppendDecodedName(bytes, out);
    return out;
}

void AppendDecodedName(std::string_view bytes, QString& out) {
    size_t i = 0;
    while (i < bytes.size()) {
        char32_t cp = 0;
        const int length = ValidSequenceLength(bytes, i, cp);
        if (length == 0) {
            // Every ASCII byte is valid alone, so only bytes from 0x80 up reach this point and the
            // escape always lies in U+DC80..U+DCFF; byte 0xFF becomes U+DCFF.
            out.append(QChar(static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(bytes[i]))));
            ++i;
            continue;
        }
        // Code points past U+FFFF take two UTF-16 units: U+1F600 becomes D83D DE00.
        if (cp >= 0x10000) {
            out.append(QChar(QChar::highSurrogate(cp)));
            out.append(QChar(QChar::lowSurrogate(cp)));
        } else {
            out.append(QChar(static_cast<char16_t>(cp)));
        }
        i += length;
    }
}

std::string EncodeName(QStringView text) {
    std::string out;
    // One byte per UTF-16 unit is only a first guess; longer sequences grow the string.
    out.reserve(static_cast<size_t>(text.size()));
    const auto append = [&out](char32_t cp) {
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        // Decoding refuses UTF-8-encoded surrogates, so these units only come from escaped bytes
        // and never from a real character.
        if (u >= 0xDC80 && u <= 0xDCFF) {
            // An escaped byte: it goes back out unchanged.
            out.push_back(static_cast<char>(u - 0xDC00));
        } else if (QChar::isHighSurrogate(u) && i + 1 < text.size() &&
                   QChar::isLowSurrogate(text[i + 1].unicode())) {
            append(QChar::surrogateToUcs4(u, text[i + 1].unicode()));
            ++i;
        } else if (QChar::isSurrogate(u)) {
            // A lone surrogate outside the escape range has no byte form; U+FFFD stands in.
            append(0xFFFD);
        } else {
            append(u);
        }
    }
    return out;
}

}  // namespace velmora
