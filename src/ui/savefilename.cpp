/*
 * Runs a save-mode file dialog modally and returns the first chosen path, or an empty string when
 * the dialog is not accepted or gives no file.
 */
#include "ui/savefilename.h"

#include <QFileDialog>

namespace velmora {

QString AskSaveFileName(QWidget* parent, const QString& nameFilters, const QString& suffix) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(nameFilters);
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().front();
}

}  // namespace velmora
