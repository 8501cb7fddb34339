#pragma once

#include <QDialog>

#include "settings/historylists.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace velmora {

// "Clean up history lists": the recent settings files and the filter, source and target
// histories, each in a quarter of the window, from which the user can only remove rows. OK is
// offered once something was removed. UI thread only.
class TClearForm : public QDialog {
public:
    explicit TClearForm(QWidget* parent);

    // Fills the four lists; nothing is removed yet.
    void Load(const HistoryLists& lists);
    // The rows that remain.
    HistoryLists Rows() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    // One quarter: its label (bound to its list), its "Delete selected" button and its list.
    struct Quarter {
        QLabel* label;
        QPushButton* remove;
        QListWidget* list;
    };
    Quarter MakeQuarter(const QString& caption, const QString& buttonName, const QString& listName);
    // A quarter's button is offered while its list has a selection.
    void vmpListSelectItem(const Quarter& quarter);
    // Removes the selected rows of the quarter's list.
    void DelVMPClick(const Quarter& quarter);

    Quarter m_vmp;
    Quarter m_fil;
    Quarter m_sou;
    Quarter m_tar;
    QPushButton* m_ok;
};

}  // namespace velmora
