#include <sys/stat.h>
#include <sys/vfs.h>

#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <tuple>
#include <vector>

#include "engine/cellformat.h"
#include "engine/scandriver.h"
#include "output/exportlist.h"
#include "platform/filetime.h"
#include "platform/namecodec.h"
#include "scriptedinteraction.h"
#include "temptree.h"

namespace velmora {
namespace {

constexpr int64_t k2020 = 1592224496;  // 2020-06-15 12:34:56 UTC
constexpr long kTmpfsMagic = 0x01021994;

// Sets TZ for the test and puts the old value back.
class ZoneForTest {
public:
    explicit ZoneForTest(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            m_old = old;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneForTest() {
        if (m_old) {
            setenv("TZ", m_old->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> m_old;
};

// tmpfs keeps every 64-bit second count; ext4 keeps only 1901 to 2446.
std::string FolderKeepingEveryTime() {
    struct statfs fs;
    if (::statfs("/dev/shm", &fs) == 0 && fs.f_type == kTmpfsMagic &&
        ::access("/dev/shm", W_OK) == 0) {
        return "/dev/shm";
    }
    const char* base = std::getenv("TMPDIR");
    return base && *base ? base : "/tmp";
}

FileTime StoredTime(const std::string& path) {
    struct stat st;
    EXPECT_EQ(::lstat(path.c_str(), &st), 0);
    return {st.st_mtim.tv_sec, static_cast<uint32_t>(st.st_mtim.tv_nsec)};
}

// The UTC date of a second count, worked out apart from the program: the C library's gmtime
// within 1970 to 2370, moved by whole 400-year cycles, which repeat the calendar exactly.
QString UtcDateOf(int64_t seconds) {
    constexpr int64_t kCycle = 146097LL * 86400;
    int64_t cycles = seconds / kCycle;
    int64_t rest = seconds % kCycle;
    if (rest < 0) {
        rest += kCycle;
        --cycles;
    }
    const time_t t = static_cast<time_t>(rest);
    struct tm date;
    ::gmtime_r(&t, &date);
    const int64_t year = date.tm_year + 1900 + cycles * 400;
    const QString yearText = QStringLiteral("%1").arg(std::abs(year), 4, 10, QLatin1Char('0'));
    const QString prefix = year >= 1 && year <= 9999 ? QString() : year < 0 ? "-" : "+";
    return QStringLiteral("%1%2-%3-%4")
        .arg(prefix, yearText)
        .arg(date.tm_mon + 1, 2, 10, QLatin1Char('0'))
        .arg(date.tm_mday, 2, 10, QLatin1Char('0'));
}

// Every file is compared with a 2020 target of the same size and mode, so the symbol is the
// time rules' verdict alone.
TEST(FileTimes, TimesFarFromTodayKeepTheirDateAndTheirOrderFromScanToExport) {
    const ZoneForTest utc("UTC");
    test::TempTree tree(FolderKeepingEveryTime());
    struct Case {
        std::string name;
        FileTime time;
        double dayCount;  // days since 1899-12-30
        QString cell;     // the date cell and export text
        bool wholeCell;   // false: the time of day is as precise as a far day count
        QString symbol;   // against the 2020 target
    };
    std::vector<Case> cases = {
        {"1601.txt", {-11644473600, 0}, -109205.0, "1601-01-01 00:00:00.000", true, "<"},
        {"1969.txt", {-1, 500000000}, 25569.0 - 0.5 / 86400, "1969-12-31 23:59:59.500", true, "<"},
        {"2300.txt", {10413792000, 0}, 146099.0, "2300-01-01 00:00:00.000", true, ">"},
    };
    // The extremes of what this file system stores: ask for the extremes of 64 bits and take
    // what was kept.
    for (const auto& [name, asked, symbol] :
         {std::tuple{"largest.txt", std::numeric_limits<int64_t>::max(), ">"},
          std::tuple{"smallest.txt", std::numeric_limits<int64_t>::min(), "<"}}) {
        tree.File(std::string("src/") + name, "x")
            .Mtime(std::string("src/") + name, asked, 999999999);
        const FileTime kept = StoredTime(tree.Path(std::string("src/") + name));
        const long double days = static_cast<long double>(kept.seconds) / 86400 +
                                 static_cast<long double>(kept.nanoseconds) / 86400e9L;
        cases.push_back({name, kept, static_cast<double>(25569 + days),
                         UtcDateOf(kept.seconds) + u' ', false, symbol});
    }
    for (const Case& c : cases) {
        const std::string source = "src/" + c.name;
        tree.File(source, "x").Mtime(source, c.time.seconds, c.time.nanoseconds);
        tree.File("tgt/" + c.name, "x").Mtime("tgt/" + c.name, k2020);
        if (StoredTime(tree.Path(source)) != c.time) {
            GTEST_SKIP() << tree.Root() << " cannot store the time of " << c.name;
        }
    }

    test::ScriptedInteraction ui;
    ScanDriver driver(ui);
    driver.Options.DTFormat = "yyyy-mm-dd hh:nn:ss.zzz";
    CompareJob job;
    job.Source = DecodeName(tree.Path("src"));
    job.Target = DecodeName(tree.Path("tgt"));
    driver.CompareClick(job);
    const ScanResults& results = driver.Results;
    ASSERT_EQ(results.RowCount, static_cast<int>(cases.size()));
    const QStringList exported = ExportText(results, driver.Options, false).split("\r\n");

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromStdString(c.name);
        const auto row = std::find_if(results.RowList.begin(), results.RowList.end(),
                                      [&](const TMyListItem& r) { return r.Caption() == name; });
        ASSERT_NE(row, results.RowList.end());
        EXPECT_DOUBLE_EQ(row->SourceTime(), c.dayCount);
        EXPECT_EQ(QString(SymbolGlyph(row->Symbol)), c.symbol);

        const QString cell = CellText(results, *row, Column::SourceDate, driver.Options);
        const QString target = CellText(results, *row, Column::TargetDate, driver.Options);
        EXPECT_EQ(target, "2020-06-15 12:34:56.000");
        if (c.wholeCell) {
            EXPECT_EQ(cell, c.cell);
        } else {
            EXPECT_TRUE(cell.startsWith(c.cell)) << cell.toStdString();
        }

        const auto found = std::find_if(exported.begin(), exported.end(), [&](const QString& l) {
            return l.startsWith(name + u'\t');
        });
        ASSERT_NE(found, exported.end());
        const QString& line = *found;
        EXPECT_TRUE(line.startsWith(name + "\t\t1\t" + c.cell)) << line.toStdString();
        EXPECT_TRUE(line.endsWith(u'\t' + c.symbol + u'\t' + target + "\t1")) << line.toStdString();
    }
}

}  // namespace
}  // namespace velmora
