#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace velmora {

// "Replace": replaces a text in one edit, one occurrence at a time or all of them, with or
// without regard to case. Every replacement can be undone in the edit (Replace all as one
// step). UI thread only.
class ReplaceDialog : public QDialog {
public:
    explicit ReplaceDialog(QWidget* parent);

    // Shows the dialog modally for `edit`; "Find what" starts with the edit's selection when
    // that lies on one line.
    void Run(QPlainTextEdit& edit);

private:
    // The selection, when it is the text sought, is replaced; then the next occurrence is
    // selected, from the top again after the last one.
    void ReplaceClick();
    void ReplaceAllClick();
    bool IsSought(const QString& text) const;

    QPlainTextEdit* m_edit = nullptr;
    QLineEdit* m_findWhat;
    QLineEdit* m_replaceWith;
    QCheckBox* m_matchCase;
    QLabel* m_outcome;
    QPushButton* m_replace;
    QPushButton* m_replaceAll;
};

}  // namespace velmora
