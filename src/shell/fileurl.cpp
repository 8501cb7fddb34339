#include "shell/fileurl.h"

#include "platform/namecodec.h"

namespace velmora {

QUrl FileUrl(const QString& path) {
    const std::string bytes = EncodeName(path);
    const QByteArray encoded =
        QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())).toPercentEncoding("/");
    return QUrl::fromEncoded("file://" + encoded, QUrl::StrictMode);
}

}  // namespace velmora
