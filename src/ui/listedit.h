#pragma once

#include <QPlainTextEdit>
#include <QStringList>

namespace velmora {

// An edit that holds a list, one entry per line (masks, folders): no word wrap, and Tab moves
// on to the next control.
QPlainTextEdit* NewListEdit(QWidget* parent, const QString& name);

// The edit's lines, empty ones included; a final line break ends the last line and does not
// start another, so an empty edit has no lines.
QStringList ListLines(const QPlainTextEdit& edit);

}  // namespace velmora
