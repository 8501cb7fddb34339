#pragma once

#include <QString>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class QWidget;

namespace velmora {

// The options dialog's controls as its pages make them: named, with their captions.

// A caption as plain text (captions hold "<" and ">").
QLabel* Text(QWidget* parent, const char* name, const QString& text);
QLineEdit* Edit(QWidget* parent, const char* name);
QRadioButton* Radio(QWidget* parent, const char* name, const QString& caption);
QPushButton* Button(QWidget* parent, const char* name, const char* caption);
// A short field for a number, with its caption in front and its unit behind.
QHBoxLayout* NumberRow(QLabel* caption, QLineEdit* number, QLabel* unit = nullptr);
// Controls that belong to the line above them.
QVBoxLayout* Indented(QVBoxLayout* outer);
// A page with its column of controls.
QWidget* NewPage(QVBoxLayout*& layout);

}  // namespace velmora
