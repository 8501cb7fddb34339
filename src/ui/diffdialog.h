#pragma once

#include <QDialog>

#include "engine/interaction.h"

class QLabel;
class QPushButton;

namespace velmora {

// TDiffForm: one difference found by the content comparison, with Continue, Cancel, Update,
// Update all, Ignore all and Help (disabled until the help file is installed). Details arrives
// with the shell integration. The paths are shortened together, whole in tooltips. UI thread
// only.
class TDiffForm : public QDialog {
public:
    explicit TDiffForm(QWidget* parent);

    // Shows the report modally and returns the choice.
    DifferenceChoice Ask(const DifferenceReport& report);

private:
    QLabel* m_source;
    QLabel* m_infoSource;
    QLabel* m_target;
    QLabel* m_infoTarget;
    QPushButton* m_update;
    QPushButton* m_updateAll;
    QPushButton* m_ignoreAll;
    DifferenceChoice m_choice = DifferenceChoice::Continue;
};

}  // namespace velmora
