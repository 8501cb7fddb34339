#pragma once

#include <QSortFilterProxyModel>

namespace velmora {

// Between a file chooser and its file system model: shows folders and, while only programs are
// asked for, only the files one may run. Linux programs carry no extension that a name filter
// could pick, and the model's own permission filter leaves the list empty.
class ExecutableFilter : public QSortFilterProxyModel {
public:
    explicit ExecutableFilter(QObject* parent) : QSortFilterProxyModel(parent) {}

    void SetProgramsOnly(bool programsOnly);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    bool m_programsOnly = true;
};

}  // namespace velmora
