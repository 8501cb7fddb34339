#include "settings/tini.h"

#include <unistd.h>
#include <QStringDecoder>

#include <cstdlib>

#include "engine/pathtext.h"
#include "platform/fileio.h"
#include "platform/namecodec.h"

namespace velmora {

namespace {

// Windows-1252 bytes 0x80..0x9F; the rest of the code page is Latin-1.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString DecodeWindows1252(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        text[i] = QChar(byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80] : char16_t(byte));
    }
    return text;
}

// UTF-16 text may hold unpaired surrogates, which no file name has: in the UTF-8 rewrite the
// codec would turn U+DC80..U+DCFF into raw bytes that could join their neighbours into other
// characters. They become U+FFFD, as in any other invalid text.
QString WithoutLoneSurrogates(QString text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            ++i;
        } else if (QChar::isSurrogate(u)) {
            text[i] = QChar::ReplacementCharacter;
        }
    }
    return text;
}

// A byte-order mark decides; without one, UTF-8 when the bytes are valid UTF-8, else the
// Windows code page that such files were written in. The files this store writes carry the
// UTF-8 mark and are read with the name codec, so the bytes of a name that is not UTF-8 come
// back exactly as they were saved.
QString DecodeIniText(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        return DecodeName(std::string_view(bytes.constData() + 3, bytes.size() - 3));
    }
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder decoder(QStringConverter::Utf16LE);
        return WithoutLoneSurrogates(decoder(bytes.mid(2)));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(QStringConverter::Utf16BE);
        return WithoutLoneSurrogates(decoder(bytes.mid(2)));
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8(bytes);
    if (!utf8.hasError()) {
        return text;
    }
    return DecodeWindows1252(bytes);
}

// Lines end at CR LF, CR or LF.
QStringList SplitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            lines.append(text.mid(start, i - start));
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    if (start < text.size()) {
        lines.append(text.mid(start));
    }
    return lines;
}

// An "=" in a key name would break the key=value syntax.
QString KeyName(const QString& key) {
    QString name = key;
    name.replace(u'=', u'"');
    return name;
}

bool HasLineBreak(const QString& text) {
    return text.contains(u'\r') || text.contains(u'\n');
}

// Why a write could not be read back as written, or an empty text when it can. A line break
// would end the line early and turn the rest into lines of their own (a folder named
// "x\nTarget=/other" would set Target); a key line in brackets would read as a section.
QString WhyUnreadable(const QString& section, const QString& keyName, const QString& value) {
    if (section.isEmpty()) {
        return QStringLiteral("the section has no name");
    }
    if (HasLineBreak(section)) {
        return QStringLiteral("the section name holds a line break");
    }
    if (HasLineBreak(keyName)) {
        return QStringLiteral("the key holds a line break");
    }
    if (HasLineBreak(value)) {
        return QStringLiteral("the value holds a line break");
    }
    if (keyName.startsWith(u'[') && value.endsWith(u']')) {
        return QStringLiteral("the line would read as a section header");
    }
    return {};
}

// Decimal with an optional sign, nothing else (no blanks).
bool ParseInteger(const QString& text, int& value) {
    qsizetype i = (!text.isEmpty() && (text[0] == u'-' || text[0] == u'+')) ? 1 : 0;
    if (i == text.size()) {
        return false;
    }
    for (qsizetype k = i; k < text.size(); ++k) {
        if (text[k] < u'0' || text[k] > u'9') {
            return false;
        }
    }
    bool ok = false;
    const int parsed = text.toInt(&ok, 10);
    if (ok) {
        value = parsed;
    }
    return ok;
}

}  // namespace

QString ProgramFolder() {
    std::string bytes(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", bytes.data(), bytes.size());
    if (length <= 0) {
        return QStringLiteral(".");
    }
    bytes.resize(static_cast<size_t>(length));
    // The link holds an absolute path: its folder is never empty.
    return ParentFolder(DecodeName(bytes));
}

QString ProgramIniPath(const QString& programFolder) {
    const QString portable = programFolder + QStringLiteral("/velmo.ini");
    if (FileExists(EncodeName(portable))) {
        return portable;
    }
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    QString configHome = DecodeName(xdg != nullptr ? xdg : "");
    // A relative folder is no valid XDG_CONFIG_HOME: it would depend on where the run started.
    if (!configHome.startsWith(u'/')) {
        configHome.clear();
    }
    if (configHome.isEmpty()) {
        const char* home = std::getenv("HOME");
        if (home == nullptr || *home == '\0') {
            // Never beside the program: every later user would share that file.
            return {};
        }
        configHome = DecodeName(home) + QStringLiteral("/.config");
    }
    // The per-user folder itself is made when missing, as the desktop would; then ours in it.
    for (qsizetype slash = configHome.indexOf(u'/', 1); slash > 0;
         slash = configHome.indexOf(u'/', slash + 1)) {
        MakeDirectory(EncodeName(configHome.left(slash)));
    }
    MakeDirectory(EncodeName(configHome));
    const QString folder = configHome + QStringLiteral("/Tessaline");
    MakeDirectory(EncodeName(folder));
    return folder + QStringLiteral("/velmo.ini");
}

TINI::TINI() : TINI(ProgramIniPath(ProgramFolder())) {}

TINI::TINI(const QString& fileName) : m_fileName(fileName) {
    Read();
}

TINI::~TINI() {
    if (m_modified && !m_fileName.isEmpty()) {
        Write();
    }
}

void TINI::Read() {
    std::string bytes;
    if (!ReadWholeFile(EncodeName(m_fileName), bytes)) {
        return;
    }
    Section* current = nullptr;
    for (const QString& line : SplitLines(DecodeIniText(QByteArray::fromStdString(bytes)))) {
        if (line.size() < 3) {
            continue;
        }
        if (line.front() == u'[' && line.back() == u']') {
            if (m_sectionCount == kMaxSections) {
                // The rest of the file is beyond what the store holds.
                return;
            }
            current = &m_sections[m_sectionCount++];
            current->Name = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (current != nullptr && equals >= 0) {
            current->Keys.append(line.left(equals));
            current->Values.append(line.mid(equals + 1));
        }
    }
}

void TINI::Write() const {
    QString text;
    for (int i = 0; i < m_sectionCount; ++i) {
        const Section& section = m_sections[i];
        text += u'[' + section.Name + QStringLiteral("]\r\n");
        for (qsizetype k = 0; k < section.Keys.size(); ++k) {
            text += section.Keys[k] + u'=' + section.Values[k] + QStringLiteral("\r\n");
        }
    }
    // A failed write loses the changes, as a full disk would; the old file stays whole.
    WriteFileAtomically(EncodeName(m_fileName), "\xEF\xBB\xBF" + EncodeName(text));
}

int TINI::IndexOf(const QString& section) const {
    for (int i = 0; i < m_sectionCount; ++i) {
        if (m_sections[i].Name == section) {
            return i;
        }
    }
    return -1;
}

QString TINI::ReadText(const QString& section, const QString& key,
                       const QString& defaultValue) const {
    const int found = IndexOf(section);
    if (found < 0) {
        return defaultValue;
    }
    const qsizetype index = m_sections[found].Keys.indexOf(KeyName(key));
    return index < 0 ? defaultValue : m_sections[found].Values[index];
}

int TINI::ReadNumber(const QString& section, const QString& key, int defaultValue) const {
    int value = defaultValue;
    ParseInteger(ReadText(section, key, QString()), value);
    return value;
}

bool TINI::ReadFlag(const QString& section, const QString& key, bool defaultValue) const {
    return ReadNumber(section, key, defaultValue ? 1 : 0) != 0;
}

bool TINI::WriteText(const QString& section, const QString& key, const QString& value) {
    const QString name = KeyName(key);
    const QString why = WhyUnreadable(section, name, value);
    if (!why.isEmpty()) {
        m_refused.append(QStringLiteral("[%1] %2: %3").arg(section, name, why));
        return false;
    }
    int found = IndexOf(section);
    if (found < 0) {
        if (m_sectionCount == kMaxSections) {
            return false;
        }
        found = m_sectionCount++;
        m_sections[found] = Section{section, {}, {}};
    }
    Section& target = m_sections[found];
    const qsizetype index = target.Keys.indexOf(name);
    if (index < 0) {
        target.Keys.append(name);
        target.Values.append(value);
    } else {
        target.Values[index] = value;
    }
    m_modified = true;
    return true;
}

bool TINI::WriteNumber(const QString& section, const QString& key, int value) {
    return WriteText(section, key, QString::number(value));
}

bool TINI::WriteFlag(const QString& section, const QString& key, bool value) {
    return WriteText(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TINI::RemoveSection(const QString& section) {
    const int found = IndexOf(section);
    if (found < 0) {
        return false;
    }
    for (int j = found; j + 1 < m_sectionCount; ++j) {
        m_sections[j] = std::move(m_sections[j + 1]);
    }
    m_sections[--m_sectionCount] = Section{};
    m_modified = true;
    return true;
}

}  // namespace velmora
