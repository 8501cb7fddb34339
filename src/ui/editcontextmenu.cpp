/*
 * Builds a text-editing pop-up menu that a dialog owns and all of its plain text edits share. When
 * an item is triggered, it looks up the edit that has the dialog's focus at that moment and calls
 * one of that edit's methods, so the menu keeps no edit of its own. Attach gives an edit the focus
 * before opening the menu so that this lookup finds it. As the menu opens, PopupMenuPopup enables
 * each item from that edit's undo and redo state, its selection, its text and the clipboard. The
 * Pairs kind adds a Replace item backed by a ReplaceDialog.
 */
#include "ui/editcontextmenu.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QMimeData>
#include <QPlainTextEdit>

#include "ui/replacedialog.h"

namespace velmora {

// The menu is a child of the dialog, so the dialog deletes it. Redo and Delete get access keys
// only in the Pairs kind.
EditContextMenu::EditContextMenu(QDialog& dialog, Kind kind)
    : QMenu(&dialog),
      m_dialog(dialog),
      m_undo(Item(QStringLiteral("Undo"), QStringLiteral("&Undo"), QKeySequence::Undo,
                  &QPlainTextEdit::undo)),
      m_redo(Item(QStringLiteral("Redo"),
                  kind == Kind::Pairs ? QStringLiteral("&Redo") : QStringLiteral("Redo"),
                  QKeySequence(QStringLiteral("Ctrl+Shift+Z")), &QPlainTextEdit::redo)),
      m_cut(Item(QStringLiteral("Cut"), QStringLiteral("Cu&t"), QKeySequence::Cut,
                 &QPlainTextEdit::cut)),
      m_copy(Item(QStringLiteral("Copy"), QStringLiteral("&Copy"), QKeySequence::Copy,
                  &QPlainTextEdit::copy)),
      m_paste(Item(QStringLiteral("Paste"), QStringLiteral("&Paste"), QKeySequence::Paste,
                   &QPlainTextEdit::paste)),
      m_delete(Item(QStringLiteral("DelMenu"),
                    kind == Kind::Pairs ? QStringLiteral("&Delete") : QStringLiteral("Delete"),
                    QKeySequence(QStringLiteral("Ctrl+Del")), nullptr)),
      m_selectAll(Item(QStringLiteral("SelectAll"), QStringLiteral("Select &all"),
                       QKeySequence::SelectAll, &QPlainTextEdit::selectAll)) {
    setObjectName(QStringLiteral("PopupMenu"));
    // Delete has no edit method to call, because its Item got nullptr. It removes the selection
    // through a copy of the cursor and then hands that cursor back to the edit.
    connect(m_delete, &QAction::triggered, this, [this] {
        if (QPlainTextEdit* edit = FocusedEdit()) {
            QTextCursor cursor = edit->textCursor();
            cursor.removeSelectedText();
            edit->setTextCursor(cursor);
        }
    });
    if (kind == Kind::Pairs) {
        // Created once here as a child of the dialog and kept for the menu's life. Each Replace
        // runs it on whichever edit has focus at that time.
        m_replaceDialog = new ReplaceDialog(&dialog);
        m_replace = addAction(QStringLiteral("&Replace"));
        m_replace->setObjectName(QStringLiteral("rep"));
        connect(m_replace, &QAction::triggered, this, [this] {
            if (QPlainTextEdit* edit = FocusedEdit()) {
                m_replaceDialog->Run(*edit);
            }
        });
    }
    connect(this, &QMenu::aboutToShow, this, &EditContextMenu::PopupMenuPopup);
}

QAction* EditContextMenu::Item(const QString& name, const QString& caption, const QKeySequence& key,
                               void (QPlainTextEdit::*act)()) {
    // The edit itself answers these keys; the menu only names them. Real shortcuts here would
    // also take the keys from the main window's boxes, which watch every shortcut it owns.
    QAction* item = addAction(caption + u'\t' + key.toString(QKeySequence::NativeText));
    item->setObjectName(name);
    if (act != nullptr) {
        // act is a pointer to a QPlainTextEdit member function. It is captured and called on
        // whichever edit has focus when the item is triggered, and nothing happens when focus is
        // on another kind of widget.
        connect(item, &QAction::triggered, this, [this, act] {
            if (QPlainTextEdit* edit = FocusedEdit()) {
                (edit->*act)();
            }
        });
    }
    return item;
}

void EditContextMenu::Attach(QPlainTextEdit& edit) {
    edit.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&edit, &QWidget::customContextMenuRequested, this, [this, &edit](const QPoint& at) {
        // Focus must come first: FocusedEdit reads the dialog's focus widget while aboutToShow
        // runs inside exec. Without this, the items would be enabled by, and act on, the edit that
        // had focus before. exec blocks until the menu closes.
        edit.setFocus(Qt::PopupFocusReason);
        exec(edit.viewport()->mapToGlobal(at));
    });
}

QPlainTextEdit* EditContextMenu::FocusedEdit() const {
    // qobject_cast gives null when nothing has focus or the focused widget is no plain text edit,
    // and every caller treats null as "do nothing".
    return qobject_cast<QPlainTextEdit*>(m_dialog.focusWidget());
}

void EditContextMenu::PopupMenuPopup() {
    const QPlainTextEdit* edit = FocusedEdit();
    const bool selection = edit != nullptr && edit->textCursor().hasSelection();
    const bool text = edit != nullptr && !edit->document()->isEmpty();
    const QMimeData* clipboard = QApplication::clipboard()->mimeData();
    m_undo->setEnabled(edit != nullptr && edit->document()->isUndoAvailable());
    m_redo->setEnabled(edit != nullptr && edit->document()->isRedoAvailable());
    m_cut->setEnabled(selection);
    m_copy->setEnabled(selection);
    // Paste needs only an edit and text on the clipboard, not a selection.
    m_paste->setEnabled(edit != nullptr && clipboard != nullptr && clipboard->hasText());
    m_delete->setEnabled(selection);
    m_selectAll->setEnabled(text);
    if (m_replace != nullptr) {
        m_replace->setEnabled(text);
    }
}

}  // namespace velmora
