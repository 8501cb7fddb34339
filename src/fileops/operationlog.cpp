/*
 * Writes the log of one command run to a file opened for appending. BeginRun resets the counters
 * and opens the file only for direct operations with a log file set. Every entry goes through
 * Write, which drops it while no file is open. EndRun appends statistics, the end line and a
 * separator, then closes; the destructor calls it for a run left open.
 */
#include "fileops/operationlog.h"

#include <unistd.h>

#include <QDateTime>
#include <QLocale>

#include "engine/datetimeformat.h"
#include "platform/fileio.h"
#include "platform/fileitems.h"
#include "platform/namecodec.h"
#include "settings/programsettings.h"

namespace velmora {

std::string LogBytes(const QString& text) {
    std::string bytes;
    // The reserve adds slack for the extra CR of each line end. For example, "é" (0xE9) stays one
    // byte and "€" (0x20AC) becomes "?".
    bytes.reserve(static_cast<size_t>(text.size()) + 16);
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit == u'\n') {
            bytes += "\r\n";
        } else {
            bytes.push_back(unit < 256 ? static_cast<char>(unit) : '?');
        }
    }
    return bytes;
}

OperationLog::OperationLog(const ProgramSettings& settings) : m_settings(settings) {}

OperationLog::~OperationLog() {
    EndRun();
}

bool OperationLog::LogAll() const {
    return m_settings.LogAll;
}

void OperationLog::Write(const QString& text) {
    if (m_fd < 0) {
        return;
    }
    // Write errors are ignored: the operations matter more than their log.
    const std::string bytes = LogBytes(text);
    [[maybe_unused]] const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
}

void OperationLog::WriteTimeLine(const char* label) {
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    const QString date = locale.toString(now.date(), QLocale::ShortFormat);
    const QString time = locale.toString(now.time(), LongTimePattern(locale));
    // A locale that gives an empty date or time leaves the time line out.
    if (date.isEmpty() || time.isEmpty()) {
        return;
    }
    // The label is padded on the right to eight characters, so "Start:" becomes "Start:  " and
    // "End:" becomes "End:    ", and their dates line up.
    Write(QStringLiteral("\n%1%2  %3\n").arg(QLatin1String(label), -8).arg(date, time));
}

void OperationLog::BeginRun() {
    // A run still open is ended first, so its statistics are written before the counters reset.
    EndRun();
    CopiedCount = 0;
    DeletedCount = 0;
    ErrorCount = 0;
    if (!m_settings.UseAPI || m_settings.LogFile.isEmpty()) {
        return;
    }
    // A log that is no regular file (a FIFO, whose open waits for a reader, a device, a folder)
    // is one that cannot be opened: the run goes on without it.
    m_fd = OpenRegularFileForAppending(EncodeName(m_settings.LogFile), 0666);
    if (m_fd >= 0 && m_settings.LogTime) {
        WriteTimeLine("Start:");
    }
}

void OperationLog::EndRun() {
    if (m_fd < 0) {
        return;
    }
    if (m_settings.LogStat) {
        Write(QStringLiteral("\nCopied files and directories:  %1\nDeleted files and directories: "
                             "%2\nErrors:                        %3\n")
                  .arg(CopiedCount)
                  .arg(DeletedCount)
                  .arg(ErrorCount));
    }
    if (m_settings.LogTime) {
        WriteTimeLine("End:");
    }
    Write(QStringLiteral("-----------------------\n"));
    ::close(m_fd);
    // Marking it closed makes a second EndRun, such as the one from the destructor, do nothing.
    m_fd = -1;
}

void OperationLog::LogCopy(const QString& sourceFile, const QString& destinationDirectory) {
    Write(QStringLiteral("\nCopying:  %1\nTo:       %2\n").arg(sourceFile, destinationDirectory));
}

void OperationLog::LogDelete(const QString& path) {
    Write(QStringLiteral("\nDeleting: %1\n").arg(path));
}

void OperationLog::LogError(int error) {
    LogError(ErrorMessage(error));
}

void OperationLog::LogError(const QString& text) {
    if (m_fd < 0) {
        return;
    }
    if (!text.isEmpty()) {
        // The system's texts have no line end of their own here; the entry gets one.
        Write(QStringLiteral("Error:    %1\n").arg(text));
    }
    // Counted even when the text is empty, but only while the log is open.
    ++ErrorCount;
}

}  // namespace velmora
