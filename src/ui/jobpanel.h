#pragma once

#include <QWidget>

#include "engine/comparejob.h"
#include "engine/rows.h"
#include "settings/mainwindowmodel.h"
#include "settings/programsettings.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace velmora {

// The job panel above the list: the source, filter and target boxes with their histories and
// folder choosers, the include boxes and Scan. It holds what the user is typing; the job itself
// lives in the window's model and is copied in and out.
class JobPanel : public QWidget {
    Q_OBJECT

public:
    JobPanel(const ProgramSettings& settings, QWidget* parent);

    void JobFromWidgets(CompareJob& job) const;
    void WidgetsFromJob(const MainWindowModel& model);
    // After a command: the boxes take what the command changed in the job (`before` is the job
    // as the command began with it); what was typed into them meanwhile stays.
    void WidgetsFromChangedJob(const MainWindowModel& model, const CompareJob& before);

    // Scan needs the three texts.
    bool ScanEnabled() const;
    void SetScanEnabled(bool enabled);
    // Swap: the source and target texts change places.
    void SwapRoots();
    // The texts that the filter and multiple-pairs dialogs edit; a text set here is a change of
    // its box like a typed one.
    QString FilterText() const;
    void SetFilterText(const QString& text);
    QString SourceText() const;
    QString TargetText() const;
    void SetRootTexts(const QString& source, const QString& target);

signals:
    // The Scan button, or Enter in the source or target box.
    void ScanRequested();
    // A text changed: Scan and Refresh may change their enabling.
    void JobTextChanged();
    // A click on one of the include boxes for newer and equal files.
    void IncludeClicked();
    // "Fi&lter": the filter dialog.
    void FilterClicked();
    // "&Multiple..." beside the source box, or "Multiple..." beside the target box.
    void MultipleClicked(Side side);

private:
    void Browse(QComboBox* box);

    const ProgramSettings& m_settings;
    QComboBox* m_comboSource;
    QComboBox* m_filter;
    QComboBox* m_comboTarget;
    QCheckBox* m_incSubDir;
    QCheckBox* m_incSource;
    QCheckBox* m_incTarget;
    QCheckBox* m_incEqual;
    QPushButton* m_compare;
};

}  // namespace velmora
