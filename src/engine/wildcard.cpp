/*
 * Matches file names against wildcard masks. A filter text is split at its first "|" into an
 * include part and an exclude part. Each part is a ";"-separated list of masks, trimmed, unquoted
 * and upper-cased once. A name passes when some include mask matches and no exclude mask does.
 * MatchPrepared walks name and mask together, backtracking to the last star, and FilterList
 * accepts a name that any of its filters accepts.
 */
#include "engine/wildcard.h"

namespace velmora {

namespace {

QStringView TrimBlanks(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Only spaces are trimmed, not tabs or other white space.
    while (begin < end && text[begin] == u' ') {
        ++begin;
    }
    while (end > begin && text[end - 1] == u' ') {
        --end;
    }
    return text.mid(begin, end - begin);
}

QStringView Unquote(QStringView text) {
    if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"') {
        return text.mid(1, text.size() - 2);
    }
    return text;
}

// Per code unit, so that lengths stay as they are and "?" still counts characters one by one.
QString UpperCase(QStringView text) {
    QString out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        out[i] = text[i].toUpper();
    }
    return out;
}

QString PrepareMask(QStringView mask) {
    return UpperCase(Unquote(TrimBlanks(mask)));
}

// `name` as it stands (only trimmed and unquoted), `mask` already prepared.
bool MatchPrepared(QStringView name, QStringView mask) {
    // Greedy matching with one saved star. On a mismatch the last star absorbs one more name
    // character and matching resumes just after it. Example: "A*B" on "axb" matches "a", the star
    // first takes nothing, "x" fails against "B", the star takes "x", then "b" matches.
    qsizetype n = 0;
    qsizetype m = 0;
    qsizetype starMask = -1;  // mask position just after the last star run
    qsizetype starName = 0;   // name position where that star began absorbing
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == u'*') {
            while (m < mask.size() && mask[m] == u'*') {
                ++m;
            }
            // A star run at the end of the mask takes the rest of the name, whatever it is.
            if (m == mask.size()) {
                return true;
            }
            starMask = m;
            starName = n;
            continue;
        }
        const QChar c = name[n];
        // Only the name character is upper-cased here, because the mask already is.
        const bool matched =
            m < mask.size() && (mask[m] == u'?' ? c != u'.' : mask[m] == c.toUpper());
        if (matched) {
            ++n;
            ++m;
            continue;
        }
        if (starMask < 0) {
            return false;
        }
        n = ++starName;
        m = starMask;
    }
    // Stars left at the end of the mask match the empty rest of the name.
    while (m < mask.size() && mask[m] == u'*') {
        ++m;
    }
    return m == mask.size();
}

std::vector<QString> PrepareMasks(QStringView part) {
    std::vector<QString> masks;
    // Empty entries, as in "a;;b", are dropped.
    for (const QStringView mask : part.split(u';', Qt::SkipEmptyParts)) {
        masks.push_back(PrepareMask(mask));
    }
    return masks;
}

}  // namespace

bool MatchesMask(QStringView name, QStringView mask) {
    return MatchPrepared(Unquote(TrimBlanks(name)), PrepareMask(mask));
}

FilterPatterns::FilterPatterns(QStringView filter) : m_empty(filter.isEmpty()) {
    // Only the first "|" splits. A later one stays in the exclude part as an ordinary mask
    // character.
    const qsizetype cut = filter.indexOf(u'|');
    const QStringView include = cut < 0 ? filter : filter.left(cut);
    const QStringView exclude = cut < 0 ? QStringView() : filter.mid(cut + 1);
    // A filter of spaces alone is blank but not empty. Its only mask trims to nothing and matches
    // no name.
    m_blank = TrimBlanks(filter).isEmpty();
    m_hasIncludePart = !include.isEmpty();
    m_excludePartNonEmpty = !exclude.isEmpty();
    m_include = PrepareMasks(include);
    m_exclude = PrepareMasks(exclude);
    // The common "*" filter admits every name without walking the masks.
    for (const QString& mask : m_include) {
        // A bare "*" anywhere among the include masks admits every name, so the other masks need
        // not be tried.
        m_matchesAll = m_matchesAll || (mask == u"*" && !m_excludePartNonEmpty);
    }
}

bool FilterPatterns::Matches(QStringView name) const {
    // An empty name never matches, not even "*".
    if (name.isEmpty() || m_empty) {
        return false;
    }
    if (m_matchesAll) {
        return true;
    }
    const QStringView prepared = Unquote(TrimBlanks(name));
    bool result = false;
    if (m_hasIncludePart) {
        for (const QString& mask : m_include) {
            // A mask that trimmed to nothing matches no name.
            if (!mask.isEmpty() && MatchPrepared(prepared, mask)) {
                result = true;
                break;
            }
        }
    } else {
        // With an empty include part, as in "|*.tmp", every name is included and only the
        // exclusions apply; "|" alone matches nothing.
        result = m_excludePartNonEmpty;
    }
    if (!result) {
        return false;
    }
    for (const QString& mask : m_exclude) {
        if (!mask.isEmpty() && MatchPrepared(prepared, mask)) {
            return false;
        }
    }
    return true;
}

bool MatchesFilter(QStringView name, QStringView filter) {
    return FilterPatterns(filter).Matches(name);
}

bool MatchesAny(const QStringList& list, QStringView text) {
    return FilterList(list).Matches(text);
}

FilterList::FilterList(const QStringList& list) {
    m_filters.reserve(static_cast<size_t>(list.size()));
    for (const QString& filter : list) {
        m_filters.emplace_back(filter);
    }
}

bool FilterList::Matches(QStringView text) const {
    for (const FilterPatterns& filter : m_filters) {
        if (filter.Matches(text)) {
            return true;
        }
    }
    return false;
}

}  // namespace velmora
