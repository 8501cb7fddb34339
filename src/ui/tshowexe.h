#pragma once

#include <QDialog>
#include <optional>

class QLineEdit;

namespace velmora {

// "Execute the following command": the finished external compare command line, for the user
// to run as it is, edit, or not run at all. UI thread only.
class TShowExe : public QDialog {
public:
    explicit TShowExe(QWidget* parent);

    // Shows `line` modally in the Command field; the line as the user left it on OK, nothing
    // on Cancel or Esc.
    std::optional<QString> Confirm(const QString& line);

protected:
    // Takes the activation back when another window of the program takes it while shown.
    void changeEvent(QEvent* event) override;

private:
    QLineEdit* m_command;
};

}  // namespace velmora
