#pragma once

#include <QDialog>
#include <functional>

#include "engine/interaction.h"

class QLabel;
class QPushButton;

namespace velmora {

// TDiffForm: one difference found by the content comparison, with Continue, Cancel, Update,
// Update all, Ignore all, Details (the external compare program on the two files) and Help
// (disabled until the help file is installed). The paths are shortened together, whole in
// tooltips. UI thread only.
class TDiffForm : public QDialog {
public:
    explicit TDiffForm(QWidget* parent);

    // Shows the report modally and returns the choice.
    DifferenceChoice Ask(const DifferenceReport& report);

    // Details is shown for a report that allows it while `offered` says so; a click runs `show`
    // on the report's two files and leaves the dialog open.
    using DetailsAction = std::function<void(const QString& source, const QString& target)>;
    void SetDetails(std::function<bool()> offered, DetailsAction show);

private:
    QLabel* m_source;
    QLabel* m_infoSource;
    QLabel* m_target;
    QLabel* m_infoTarget;
    QPushButton* m_update;
    QPushButton* m_updateAll;
    QPushButton* m_ignoreAll;
    QPushButton* m_details;
    std::function<bool()> m_detailsOffered;
    DetailsAction m_showDetails;
    DifferenceReport m_report;
    DifferenceChoice m_choice = DifferenceChoice::Continue;
};

}  // namespace velmora
