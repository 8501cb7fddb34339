#pragma once

#include <QString>
#include <string>

namespace velmora {

struct ProgramSettings;

// The append-only operation log of direct file operations. A run (one command) appends one
// block: start line, entries, statistics, end line, separator. Text is written 8-bit (code units
// above 255 become "?") with CR LF line ends. Used by one command at a time, on its thread.
class OperationLog {
public:
    explicit OperationLog(const ProgramSettings& settings);
    ~OperationLog();
    OperationLog(const OperationLog&) = delete;
    OperationLog& operator=(const OperationLog&) = delete;

    // Opens the log (only with UseAPI and a LogFile) and writes the start line; resets the
    // counters in every case. A log that cannot be opened, or is not a regular file (a link to
    // one is), is silently left closed.
    void BeginRun();
    // Statistics, end line and separator, then closes. Does nothing when the log is closed.
    void EndRun();
    void LogCopy(const QString& sourceFile, const QString& destinationDirectory);
    void LogDelete(const QString& path);
    // An error entry with the system's text for `error` (errno); counts it while a run is open.
    void LogError(int error);
    // An error entry with the given text (the item's path and the reason).
    void LogError(const QString& text);

    bool LogOpen() const { return m_fd >= 0; }
    bool LogAll() const;

    int CopiedCount = 0;
    int DeletedCount = 0;
    int ErrorCount = 0;

private:
    void Write(const QString& text);
    void WriteTimeLine(const char* label);

    const ProgramSettings& m_settings;
    int m_fd = -1;
};

// Text as the log writes it: one byte per UTF-16 code unit, "?" above 255, "\n" as CR LF.
std::string LogBytes(const QString& text);

}  // namespace velmora
