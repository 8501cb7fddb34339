// Date patterns and size cells: any pattern, date and locale formats without a crash, a
// default date never holds an invisible mark, and a size cell reads back as its size.
#include <QLocale>

#include "engine/cellformat.h"
#include "engine/datetimeformat.h"
#include "engine/localepattern.h"
#include "fuzzcheck.h"
#include "fuzzinput.h"

namespace {

const char* const kLocales[] = {"en_US", "de_DE", "zh_TW", "ca_ES", "fa_IR", "ar_EG",
                                "ko_KR", "ja_JP", "th_TH", "he_IL", "my_MM", "C"};

bool HasInvisibleMark(const QString& text) {
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Format) {
            return true;
        }
    }
    return false;
}

// The digits of a cell without its separator and unit.
QString Digits(const QString& cell) {
    QString digits;
    for (const QChar c : cell) {
        if (c.isDigit() || c == u'-') {
            digits += c;
        }
    }
    return digits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velmora::fuzz::FuzzInput input(data, size);
    const QLocale locale(QString::fromLatin1(kLocales[input.Byte() % std::size(kLocales)]));
    velmora::LocalDateTime t;
    t.year = input.Int64() % 20000 - 5000;
    t.month = 1 + input.Byte() % 12;
    t.day = 1 + input.Byte() % 28;
    t.hour = input.Byte() % 24;
    t.minute = input.Byte() % 60;
    t.second = input.Byte() % 60;
    t.millisecond = (input.Byte() << 8 | input.Byte()) % 1000;
    const int64_t bytes = input.Int64();
    velmora::ComparisonOptions options;
    options.SizeFormat = input.Byte() % 6;
    options.SizeEven = input.Byte() % 2 == 1;
    options.SizeSep = input.Byte() % 2 == 0 ? QString() : QStringLiteral(".");
    const QString pattern = input.Text();

    velmora::FormatDateTime(pattern, t, locale);
    const QString shown = velmora::DefaultDateTimeText(t, locale);
    FUZZ_CHECK(!shown.isEmpty());
    FUZZ_CHECK(!HasInvisibleMark(shown));
    // A readable pattern is readable again unchanged.
    const QString readable = velmora::ReadableLocalePattern(pattern);
    FUZZ_CHECK(velmora::ReadableLocalePattern(readable) == readable);

    const velmora::EntryData entry{0, bytes, 0, 0};
    const QString cell = velmora::FormatSize(bytes, &entry, nullptr, options);
    if (options.SizeFormat == 0 || options.SizeFormat > 4 ||
        (options.SizeFormat == 4 && bytes < 1024)) {
        FUZZ_CHECK(Digits(cell) == QString::number(bytes));
    } else if (bytes > 0) {
        FUZZ_CHECK(!Digits(cell).isEmpty() && Digits(cell).front() != u'-');
    }
    return 0;
}
