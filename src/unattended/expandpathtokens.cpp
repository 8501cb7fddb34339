/*
 * Expands the "|…|" tokens of a folder path from left to right. Each token is cut out and replaced
 * either by a serial number, probed against existing folders, or by a formatted date, and the scan
 * resumes after the inserted text.
 */
#include "unattended/expandpathtokens.h"

#include <QLocale>

#include "engine/datetimeformat.h"
#include "platform/dirlisting.h"
#include "platform/namecodec.h"

namespace velmora {

namespace {

constexpr int kMaxSerial = 1000000;

LocalDateTime ToLocal(const QDateTime& moment) {
    const QDate date = moment.date();
    const QTime time = moment.time();
    LocalDateTime local;
    local.year = date.year();
    local.month = date.month();
    local.day = date.day();
    local.hour = time.hour();
    local.minute = time.minute();
    local.second = time.second();
    local.millisecond = time.msec();
    // Qt counts Monday as 1 and Sunday as 7; the modulo makes Sunday 0 and keeps Monday to
    // Saturday as 1 to 6.
    local.dayOfWeek = date.dayOfWeek() % 7;
    return local;
}

}  // namespace

QString ExpandPathTokens(const QString& path, const QDateTime& now) {
    QString text = path;
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = text.indexOf(u'|', from);
        if (open < 0) {
            return text;
        }
        const qsizetype close = text.indexOf(u'|', open + 1);
        if (close < 0) {
            return text;  // an unclosed "|" stays as it is
        }
        const QString token = text.mid(open + 1, close - open - 1);
        text.remove(open, close - open + 1);
        QString expansion;
        if (token.size() == 1 && token[0] >= u'1' && token[0] <= u'9') {
            const int digits = token[0].digitValue();
            // The probe uses the text with later tokens still unexpanded. The loop stops at the
            // first free number, or keeps kMaxSerial when every number up to it exists.
            for (int n = 1; n <= kMaxSerial; ++n) {
                expansion = QStringLiteral("%1").arg(n, digits, 10, QLatin1Char('0'));
                QString candidate = text;
                candidate.insert(open, expansion);
                if (!IsExistingDirectory(EncodeName(candidate))) {
                    break;
                }
            }
        } else if (!token.isEmpty()) {
            expansion = FormatDateTime(token, ToLocal(now), QLocale::system());
        }
        text.insert(open, expansion);
        from = open + expansion.size();
    }
}

}  // namespace velmora
