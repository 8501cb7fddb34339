#pragma once

#include <QDialog>

#include "engine/rows.h"
#include "settings/programsettings.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace velmora {

// "Multiple Source/Target pairs": the source roots, the target roots and both excluded lists of
// the job, one entry per line; line i of the sources and line i of the targets form a pair. OK
// is offered only when the pairs are complete; "&Guess" fills missing targets from the pairs
// given. The window makes it once and refills it at every opening. UI thread only.
class TMultiple : public QDialog {
public:
    TMultiple(const ProgramSettings& settings, QWidget* parent);

    // The four lists from the job's source and target texts, one normalised entry per line.
    void Load(const QString& sourceText, const QString& targetText);
    // The lists joined back into job texts.
    QString SourceText() const;
    QString TargetText() const;

    // Shows the texts modally, the focus on the browse button of the side the dialog was opened
    // from; true, with the texts as edited, when the user chose OK.
    bool Edit(QString& sourceText, QString& targetText, Side openedFrom);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The pair rule: the message and OK's enabling, after every change of the two root lists.
    void SourceListChange();
    // A folder chosen for `list` is appended to it as its last line.
    void SourceBrowseClick(QPlainTextEdit* list, const QString& title, const QPlainTextEdit* start);
    void AutoCompleteClick();

    const ProgramSettings& m_settings;
    QPlainTextEdit* m_sourceList;
    QPlainTextEdit* m_targetList;
    QPlainTextEdit* m_excludeList;
    QPlainTextEdit* m_excludeListT;
    QPushButton* m_sourceBrowse;
    QPushButton* m_targetBrowse;
    QPushButton* m_okBut;
    QLabel* m_msg;
};

}  // namespace velmora
