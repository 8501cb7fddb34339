#pragma once

#include <QDialog>

#include "engine/comparejob.h"
#include "ui/droppeditems.h"

class QCheckBox;
class QPushButton;
class QTreeWidget;

namespace velmora {

// "Directories dropped": the dropped folders, checked, to be added to the sources, the targets
// or either excluded list of the job. Closing (however) writes the job's texts back normalised.
// UI thread only.
class TDropDirs : public QDialog {
public:
    explicit TDropDirs(QWidget* parent);

    // Shows the folders modally; `towardsTarget` makes "&Target" the default button. The job is
    // changed in place.
    void Ask(const QStringList& directories, bool towardsTarget, CompareJob& job);

private:
    void Add(DropTarget target);
    void SetChecks(bool onlySelected, bool checked);

    QTreeWidget* m_dropList;
    QPushButton* m_addSource;
    QPushButton* m_addTarget;
    QCheckBox* m_replace;
    CompareJob m_job;
    int m_sortDirection = 0;
};

}  // namespace velmora
