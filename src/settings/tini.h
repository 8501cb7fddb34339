#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace velmora {

// The program's INI-file store: sections of key=value lines, at most 32 sections, names
// compared exactly (case matters), nothing trimmed, duplicates kept, no comments. A TINI reads
// its file once when made and, when something was changed, rewrites the whole file (UTF-8 with
// a byte-order mark, CR LF) when it goes. Short-lived: make one for each task. Not thread-safe.
// Texts carry file names as the name codec decodes them (platform/namecodec.h): bytes that are
// not UTF-8 are written back exactly, so a path survives a save and a load whatever its bytes.
class TINI {
public:
    static constexpr int kMaxSections = 32;

    // The program's own INI file: ProgramIniPath().
    TINI();
    // The named file, exactly as given.
    explicit TINI(const QString& fileName);
    ~TINI();
    TINI(const TINI&) = delete;
    TINI& operator=(const TINI&) = delete;

    QString ReadText(const QString& section, const QString& key, const QString& defaultValue) const;
    int ReadNumber(const QString& section, const QString& key, int defaultValue) const;
    bool ReadFlag(const QString& section, const QString& key, bool defaultValue) const;

    // False, storing nothing, when the section is new and 32 sections are in use, or when the
    // line could not be read back as written (a CR or LF in the section, key or value, an
    // empty section name, a key line that would read as a section header); such a refusal is
    // also recorded in RefusedWrites().
    bool WriteText(const QString& section, const QString& key, const QString& value);
    bool WriteNumber(const QString& section, const QString& key, int value);
    bool WriteFlag(const QString& section, const QString& key, bool value);
    // Removes the first section of that name; false when there is none.
    bool RemoveSection(const QString& section);

    const QString& FileName() const { return m_fileName; }
    bool Modified() const { return m_modified; }
    // One description per refused write, in the order they were made, for the caller to show.
    const QStringList& RefusedWrites() const { return m_refused; }

private:
    struct Section {
        QString Name;
        QStringList Keys;
        QStringList Values;
    };
    void Read();
    void Write() const;
    // The first section of that name (exact match), -1 when there is none.
    int IndexOf(const QString& section) const;

    QString m_fileName;
    int m_sectionCount = 0;
    std::array<Section, kMaxSections> m_sections;
    bool m_modified = false;
    QStringList m_refused;
};

// Where the program's INI file lives: "velmo.ini" in `programFolder` when it exists there (a
// portable installation), else $XDG_CONFIG_HOME/Tessaline/velmo.ini (default ~/.config), whose
// Tessaline folder is created when missing. Empty without HOME and XDG_CONFIG_HOME: there is no
// place for it, and the settings are then not saved.
QString ProgramIniPath(const QString& programFolder);
// The folder of the running program.
QString ProgramFolder();

}  // namespace velmora
