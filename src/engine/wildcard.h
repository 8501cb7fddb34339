#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace velmora {

// One mask against one name, case ignored; "*" matches any run (periods included), "?" one
// character that is not a period. Blanks around both texts and one pair of enclosing double
// quotes are ignored.
bool MatchesMask(QStringView name, QStringView mask);

// A filter ("include;include|exclude;exclude") prepared once and matched against
// many names. Immutable after construction, so one instance may serve several threads.
class FilterPatterns {
public:
    explicit FilterPatterns(QStringView filter);

    bool Matches(QStringView name) const;
    // Nothing but blanks, or nothing at all: a scan then lists no files, and no hidden folders
    // either.
    bool IsBlank() const { return m_blank; }

    // What a new job starts with and an empty filter becomes before a scan: every file.
    static QString DefaultText() { return QStringLiteral("*"); }

private:
    // Masks prepared as MatchesMask prepares them: trimmed, unquoted, upper case.
    std::vector<QString> m_include;
    std::vector<QString> m_exclude;
    bool m_empty = true;            // an empty filter matches nothing
    bool m_blank = true;            // nothing but blanks, or empty
    bool m_hasIncludePart = false;  // the include part exists and is not empty
    bool m_excludePartNonEmpty = false;
    bool m_matchesAll = false;  // the include part holds a bare "*" and nothing is excluded
};

// `filter` prepared for this one name.
bool MatchesFilter(QStringView name, QStringView filter);

// True when an entry of `list`, used as a filter, matches `text`.
bool MatchesAny(const QStringList& list, QStringView text);

// MatchesAny with the list's filters prepared once.
class FilterList {
public:
    explicit FilterList(const QStringList& list);
    bool Matches(QStringView text) const;
    bool IsEmpty() const { return m_filters.empty(); }

private:
    std::vector<FilterPatterns> m_filters;
};

}  // namespace velmora
