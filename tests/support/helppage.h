#pragma once

#include <QString>
#include <QStringList>

namespace velmora::test {

// A help page read as text: enough of HTML to find its anchors, links and sections.
struct HelpPage {
    QString html;

    // Reads `file`; the page is empty when it cannot be read.
    static HelpPage Read(const QString& file);
    // The values of every id attribute.
    QStringList Anchors() const;
    // The values of every href and src attribute.
    QStringList References() const;
    // What the element whose id is `id` holds, up to its own closing tag (nested elements of
    // the same name included); empty when there is no such element or it is never closed.
    QString SectionHtml(const QString& id) const;
};

}  // namespace velmora::test
