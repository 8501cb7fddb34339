#include "ui/listedit.h"

namespace velmora {

QPlainTextEdit* NewListEdit(QWidget* parent, const QString& name) {
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(name);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Entries hold no tabs: Tab goes on, as everywhere else in a dialog.
    edit->setTabChangesFocus(true);
    return edit;
}

QStringList ListLines(const QPlainTextEdit& edit) {
    QString text = edit.toPlainText();
    if (text.isEmpty()) {
        return {};
    }
    if (text.endsWith(u'\n')) {
        text.chop(1);
    }
    return text.split(u'\n');
}

}  // namespace velmora
