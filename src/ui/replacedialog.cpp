/*
 * Builds a modal replace dialog whose buttons act on the QPlainTextEdit that Run hands in. Run
 * points m_edit at that edit for the length of exec() and clears it afterwards. ReplaceClick and
 * ReplaceAllClick are reached only through the buttons while exec() runs, so they always have an
 * edit to work on. Both read the find text, the replacement and the case box at the moment of the
 * click, and report through the outcome label.
 */
#include "ui/replacedialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

namespace velmora {

ReplaceDialog::ReplaceDialog(QWidget* parent)
    : QDialog(parent),
      m_findWhat(new QLineEdit(this)),
      m_replaceWith(new QLineEdit(this)),
      m_matchCase(new QCheckBox(QStringLiteral("Match &case"), this)),
      m_outcome(new QLabel(this)),
      m_replace(new QPushButton(QStringLiteral("&Replace"), this)),
      m_replaceAll(new QPushButton(QStringLiteral("Replace &all"), this)) {
    setObjectName(QStringLiteral("ReplaceDialog"));
    setWindowTitle(QStringLiteral("Replace"));
    m_findWhat->setObjectName(QStringLiteral("FindWhat"));
    m_replaceWith->setObjectName(QStringLiteral("ReplaceWith"));
    m_matchCase->setObjectName(QStringLiteral("MatchCase"));
    m_outcome->setObjectName(QStringLiteral("Outcome"));
    m_replace->setObjectName(QStringLiteral("ReplaceOne"));
    m_replaceAll->setObjectName(QStringLiteral("ReplaceAll"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelReplace"));
    auto* findLabel = new QLabel(QStringLiteral("Fi&nd what:"), this);
    auto* withLabel = new QLabel(QStringLiteral("Re&place with:"), this);
    findLabel->setBuddy(m_findWhat);
    withLabel->setBuddy(m_replaceWith);
    m_findWhat->setMinimumWidth(260);
    // Enter presses Replace, so pressing Enter again and again steps through the occurrences one
    // replacement at a time.
    m_replace->setDefault(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(findLabel, 0, 0);
    layout->addWidget(m_findWhat, 0, 1);
    layout->addWidget(withLabel, 1, 0);
    layout->addWidget(m_replaceWith, 1, 1);
    layout->addWidget(m_matchCase, 2, 1);
    layout->addWidget(m_outcome, 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_replace);
    buttons->addWidget(m_replaceAll);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 4, 0, 1, 2);
    // The outcome row takes any extra height, which keeps the buttons at the bottom.
    layout->setRowStretch(3, 1);
    const QList<QWidget*> order = {m_findWhat, m_replaceWith, m_matchCase,
                                   m_replace,  m_replaceAll,  cancel};
    // Chains each widget to the next, from Find what to Cancel: five setTabOrder calls for six
    // widgets.
    for (qsizetype i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
    setMinimumSize(layout->sizeHint());

    // Nothing to look for, nothing to replace.
    connect(m_findWhat, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_replace->setEnabled(!text.isEmpty());
        m_replaceAll->setEnabled(!text.isEmpty());
    });
    connect(m_replace, &QPushButton::clicked, this, &ReplaceDialog::ReplaceClick);
    connect(m_replaceAll, &QPushButton::clicked, this, &ReplaceDialog::ReplaceAllClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ReplaceDialog::Run(QPlainTextEdit& edit) {
    m_edit = &edit;
    const QTextCursor cursor = edit.textCursor();
    const QString selected = cursor.selectedText();
    // A selection across lines comes back with ParagraphSeparator at each break, so it is not
    // taken as the find text and the previous text stays.
    if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator)) {
        m_findWhat->setText(selected);
    }
    // Set here as well as in the textChanged handler, because setText with an unchanged text, or
    // no setText at all, emits no textChanged and the buttons would keep their old state.
    m_replace->setEnabled(!m_findWhat->text().isEmpty());
    m_replaceAll->setEnabled(!m_findWhat->text().isEmpty());
    m_outcome->clear();
    m_findWhat->selectAll();
    m_findWhat->setFocus();
    exec();
    // Cleared once the modal loop ends, so the dialog keeps no pointer to the edit between runs.
    m_edit = nullptr;
}

bool ReplaceDialog::IsSought(const QString& text) const {
    const Qt::CaseSensitivity cs =
        m_matchCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Compares the whole string, so a selection that merely contains the sought text, like "cats"
    // when looking for "cat", is not replaced.
    return text.compare(m_findWhat->text(), cs) == 0;
}

void ReplaceDialog::ReplaceClick() {
    const QString what = m_findWhat->text();
    const QTextDocument::FindFlags flags =
        m_matchCase->isChecked() ? QTextDocument::FindCaseSensitively : QTextDocument::FindFlags();
    QTextCursor cursor = m_edit->textCursor();
    // Only a selection equal to the sought text is replaced; otherwise the click just finds the
    // next one. After insertText the cursor sits at the end of the new text with no selection, so
    // the search below starts after the replacement.
    if (cursor.hasSelection() && IsSought(cursor.selectedText())) {
        cursor.insertText(m_replaceWith->text());
    }
    QTextCursor next = m_edit->document()->find(what, cursor, flags);
    if (next.isNull()) {
        // Wraps once to the top of the document; a second miss means no occurrence is left
        // anywhere.
        next = m_edit->document()->find(what, 0, flags);
    }
    if (next.isNull()) {
        // Keeps the cursor where the replacement left it, so the text just replaced stays in view.
        m_edit->setTextCursor(cursor);
        m_outcome->setText(QStringLiteral("Cannot find \"%1\"").arg(what));
        return;
    }
    m_edit->setTextCursor(next);
    m_outcome->clear();
}

void ReplaceDialog::ReplaceAllClick() {
    const QString what = m_findWhat->text();
    const QTextDocument::FindFlags flags =
        m_matchCase->isChecked() ? QTextDocument::FindCaseSensitively : QTextDocument::FindFlags();
    QTextDocument* document = m_edit->document();
    QTextCursor block(document);
    // One step for Undo.
    block.beginEditBlock();
    int count = 0;
    // Each search starts from the previous cursor, which insertText left at the end of the
    // inserted text, so the replacement text itself is never searched again: replacing "a" with
    // "aa" in "a a" makes two replacements and gives "aa aa".
    for (QTextCursor found = document->find(what, 0, flags); !found.isNull();
         found = document->find(what, found, flags)) {
        found.insertText(m_replaceWith->text());
        ++count;
    }
    block.endEditBlock();
    // For example, three matches show "3 replacements"; none shows the same message as Replace.
    m_outcome->setText(count == 0   ? QStringLiteral("Cannot find \"%1\"").arg(what)
                       : count == 1 ? QStringLiteral("1 replacement")
                                    : QStringLiteral("%1 replacements").arg(count));
}

}  // namespace velmora
