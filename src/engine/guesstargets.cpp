#include "engine/guesstargets.h"

#include <optional>
#include <vector>

#include "engine/pathlists.h"
#include "engine/unicodestringi.h"

namespace velmora {

namespace {

struct GuessRule {
    QString sourcePrefix;
    QString targetPrefix;
};

QString LineAt(const QStringList& lines, qsizetype row) {
    return row < lines.size() ? lines[row] : QString();
}

// The text after the last "/"; empty for the root "/", whose text ends in it.
QStringView LastComponent(QStringView path) {
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// The text up to and including the last "/"; empty when there is none.
QString Parent(const QString& path) {
    return path.left(path.lastIndexOf(u'/') + 1);
}

// Strips the trailing folder names that the source and target of one row share. A rule is
// learned when at least one name was shared or a root was reached.
std::optional<GuessRule> Learn(const QString& sourceLine, const QString& targetLine) {
    const UnicodeStringI& names = UnicodeStringI::Instance();
    QString source = NormalizeRoot(sourceLine);
    QString target = NormalizeRoot(targetLine);
    bool learned = false;
    while (!source.isEmpty() && !target.isEmpty()) {
        const QStringView a = LastComponent(source);
        const QStringView b = LastComponent(target);
        if (a.isEmpty() || b.isEmpty()) {
            learned = true;
            break;
        }
        if (!names.Equal(a, b)) {
            break;
        }
        learned = true;
        source = NormalizeRoot(Parent(source));
        target = NormalizeRoot(Parent(target));
    }
    if (!learned) {
        return std::nullopt;
    }
    return GuessRule{source, target};
}

// A prefix matches whole folder names only: "/data" matches "/data" and "/data/x", not
// "/data2/x".
bool Matches(const QString& source, const QString& prefix) {
    const qsizetype e = prefix.size();
    if (source.size() < e || !UnicodeStringI::Instance().StartsWith(source, prefix)) {
        return false;
    }
    return source[e - 1] == u'/' || source.size() == e || source[e] == u'/';
}

QString Apply(const GuessRule& rule, const QString& source) {
    const qsizetype e = rule.sourcePrefix.size();
    const QString q =
        rule.targetPrefix.endsWith(u'/') ? rule.targetPrefix : rule.targetPrefix + u'/';
    if (source.size() == e) {
        return NormalizeRoot(q);
    }
    const bool skipSlash = source[e] == u'/' && source.size() > e + 1;
    return q + source.mid(skipSlash ? e + 1 : e);
}

}  // namespace

QStringList GuessTargets(const QStringList& sourceLines, const QStringList& targetLines) {
    QStringList targets = targetLines;
    const qsizetype rows = sourceLines.size();
    if (rows < 2 || targetLines.isEmpty()) {
        return targets;
    }
    std::vector<GuessRule> rules;
    for (qsizetype row = 0; row < rows; ++row) {
        std::optional<GuessRule> rule = Learn(sourceLines[row], LineAt(targetLines, row));
        // A rule without a prefix on either side would turn relative names into paths from the
        // root (or back): such rules are not used.
        if (rule && !rule->sourcePrefix.isEmpty() && !rule->targetPrefix.isEmpty()) {
            rules.push_back(std::move(*rule));
        }
    }
    for (qsizetype row = 0; row < rows && !rules.empty(); ++row) {
        const QString source = NormalizeRoot(sourceLines[row]);
        if (source.isEmpty() || !NormalizeRoot(LineAt(targets, row)).isEmpty()) {
            continue;
        }
        const GuessRule* best = nullptr;
        for (const GuessRule& rule : rules) {
            if ((best == nullptr || rule.sourcePrefix.size() > best->sourcePrefix.size()) &&
                Matches(source, rule.sourcePrefix)) {
                best = &rule;
            }
        }
        if (best == nullptr) {
            continue;
        }
        while (targets.size() <= row) {
            targets.append(QString());
        }
        targets[row] = Apply(*best, source);
    }
    return targets;
}

}  // namespace velmora
