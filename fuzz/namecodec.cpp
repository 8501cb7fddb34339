// The name codec: every byte string comes back exactly, and decoded text is its own fixed point.
#include <string_view>

#include "fuzzcheck.h"
#include "platform/namecodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const QString text = velmora::DecodeName(bytes);
    FUZZ_CHECK(velmora::EncodeName(text) == bytes);
    FUZZ_CHECK(velmora::DecodeName(velmora::EncodeName(text)) == text);
    QString appended = QStringLiteral("x");
    velmora::AppendDecodedName(bytes, appended);
    FUZZ_CHECK(appended == u'x' + text);
    // Valid UTF-8 decodes as UTF-8 does.
    const QString strict = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(size));
    if (!text.contains(QChar(0xFFFD)) && strict.toUtf8() == QByteArrayView(bytes)) {
        FUZZ_CHECK(strict == text);
    }
    return 0;
}
