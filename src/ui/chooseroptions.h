#pragma once

#include <QFileDialog>

namespace velmora {

// The file and folder choosers: the desktop's own dialog, or Qt's with the ExpView setting.
inline QFileDialog::Options ChooserOptions(bool expView) {
    return expView ? QFileDialog::DontUseNativeDialog : QFileDialog::Options();
}

}  // namespace velmora
