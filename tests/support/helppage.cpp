/*
 * Finds anchors, links and sections in a help page with regular expressions over its raw text, not
 * a parsed document. Read loads the file as UTF-8. Anchors and References collect attribute values
 * through one shared pattern. SectionHtml finds the opening tag by its id, then counts tags of the
 * same name to reach the matching close.
 */
#include "helppage.h"

#include <QFile>
#include <QRegularExpression>

namespace velmora::test {

namespace {

QStringList AttributeValues(const QString& html, const QString& attribute) {
    // Only double-quoted values are found, and whitespace must come before the attribute, so
    // "data-id" is not taken as "id".
    const QRegularExpression pattern(QStringLiteral("\\s%1\\s*=\\s*\"([^\"]*)\"").arg(attribute));
    QStringList values;
    for (const QRegularExpressionMatch& match : pattern.globalMatch(html)) {
        values.append(match.captured(1));
    }
    return values;
}

}  // namespace

HelpPage HelpPage::Read(const QString& file) {
    QFile page(file);
    if (!page.open(QIODevice::ReadOnly)) {
        return {};
    }
    return {QString::fromUtf8(page.readAll())};
}

QStringList HelpPage::Anchors() const {
    return AttributeValues(html, QStringLiteral("id"));
}

QStringList HelpPage::References() const {
    return AttributeValues(html, QStringLiteral("href")) +
           AttributeValues(html, QStringLiteral("src"));
}

QString HelpPage::SectionHtml(const QString& id) const {
    const QRegularExpression opening(
        QStringLiteral("<([a-zA-Z][a-zA-Z0-9]*)[^>]*\\sid\\s*=\\s*\"%1\"[^>]*>")
            .arg(QRegularExpression::escape(id)));
    const QRegularExpressionMatch start = opening.match(html);
    if (!start.hasMatch()) {
        return {};
    }
    const QString element = start.captured(1);
    // The character class after the name keeps "<div" from matching "<divider". The captured slash
    // tells a closing tag from an opening one.
    const QRegularExpression tag(QStringLiteral("<(/?)%1[\\s>]").arg(element),
                                 QRegularExpression::CaseInsensitiveOption);
    int depth = 1;
    for (qsizetype at = start.capturedEnd();;) {
        const QRegularExpressionMatch next = tag.match(html, at);
        if (!next.hasMatch()) {
            return {};  // never closed
        }
        // For <div id="a"><div></div></div>, depth goes 1, 2, 1, 0, and the text between the first
        // tag's end and the last closing tag is returned.
        depth += next.captured(1).isEmpty() ? 1 : -1;
        if (depth == 0) {
            const qsizetype from = start.capturedEnd();
            return html.mid(from, next.capturedStart() - from);
        }
        at = next.capturedEnd();
    }
}

}  // namespace velmora::test
