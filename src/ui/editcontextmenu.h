#pragma once

#include <QMenu>

class QDialog;
class QPlainTextEdit;

namespace velmora {

class ReplaceDialog;

// The pop-up menu of a dialog's text edits: Undo, Redo, Cut, Copy, Paste, Delete, Select all
// and, in the multiple-pairs dialog, Replace. Every item acts on the dialog's focused edit; the
// keys named are the edits' own. UI thread only.
class EditContextMenu : public QMenu {
public:
    // The filter dialog's captions of Redo and Delete have no access key, and it has no Replace.
    enum class Kind { Filter, Pairs };

    EditContextMenu(QDialog& dialog, Kind kind);

    // A right click on `edit` focuses it and opens this menu there.
    void Attach(QPlainTextEdit& edit);
    // Each item enabled as the focused edit allows: run whenever the menu opens.
    void PopupMenuPopup();

private:
    QPlainTextEdit* FocusedEdit() const;
    QAction* Item(const QString& name, const QString& caption, const QKeySequence& key,
                  void (QPlainTextEdit::*act)());

    QDialog& m_dialog;
    QAction* m_undo;
    QAction* m_redo;
    QAction* m_cut;
    QAction* m_copy;
    QAction* m_paste;
    QAction* m_delete;
    QAction* m_selectAll;
    QAction* m_replace = nullptr;
    ReplaceDialog* m_replaceDialog = nullptr;
};

}  // namespace velmora
