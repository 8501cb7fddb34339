#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace velmora {

// "File filters": the include and the exclude masks of the job's filter, one mask per line,
// with the edit menu. The window makes it once and refills it at every opening, so a cancelled
// dialog leaves nothing behind. UI thread only.
class TFilterSelect : public QDialog {
public:
    explicit TFilterSelect(QWidget* parent);

    // The masks of `filter`, one per line: include masks above the first "|", exclude masks
    // after it.
    void Load(const QString& filter);
    // The lines joined back into a filter; no include mask means every file ("*").
    QString Filter() const;

    // Shows `filter` modally; true, with `filter` the edited one, when the user chose Ok.
    bool Edit(QString& filter);

private:
    QPlainTextEdit* m_filterInclude;
    QPlainTextEdit* m_filterExclude;
};

}  // namespace velmora
