#pragma once

#include <QDialog>
#include <QStringList>
#include <array>
#include <variant>
#include <vector>

#include "settings/programsettings.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace velmora {

// The options dialog ("Options"): seven pages of controls, each editing one program setting.
// It lives for the whole run: every opening refills it from the settings (Load), OK copies the
// controls back (Store), Cancel leaves the settings alone. The page shown last stays the page
// shown next. The style list and the animations box act at once and are not part of OK/Cancel:
// they report through StyleChosen and AnimationsChanged. UI thread only.
class TOptionsDlg : public QDialog {
    Q_OBJECT

public:
    explicit TOptionsDlg(QWidget* parent);

    // The names the Styles list offers (sorted here); the first entry always follows the desktop.
    void SetStyles(const QStringList& names);
    // Every setting into its control; the style entry equal to `activeStyle` (case ignored) is
    // selected, the desktop entry when `settings.Style` is empty.
    void Load(const ProgramSettings& settings, const QString& activeStyle);
    // Every control back into its setting, with the conversions and fallbacks of the fields.
    void Store(ProgramSettings& settings) const;
    // The folder context-menu entries (for `program`) added or removed where a box was changed
    // since Load; the texts of the boxes that report the failures.
    QStringList StoreContextMenuEntries(const QString& program) const;

signals:
    // A style was picked in the Styles list (empty: follow the desktop).
    void StyleChosen(const QString& name);
    void AnimationsChanged(bool on);

protected:
    // The dialog takes the activation back when another window of the program takes it while
    // the dialog is shown.
    void changeEvent(QEvent* event) override;

private:
    using BoolField = std::variant<bool ProgramSettings::*, bool ComparisonOptions::*>;
    struct BoxField {
        QCheckBox* box;
        BoolField field;
    };

    QWidget* DifferentFilesPage();
    QWidget* UnattendedPage();
    QWidget* MainListPage();
    QWidget* ColorsPage();
    QWidget* DoubleClickPage();
    QWidget* ExternalComparePage();
    QWidget* MiscellaneousPage();
    QCheckBox* Check(QWidget* parent, const char* name, const char* caption, BoolField field);
    // The folder context-menu boxes show whether the entries exist, as found at every opening.
    void ShowContextMenuEntries();

    void UseAPIClick();
    void LogFileBrowseClick();
    void SelectAppClick();
    void ChangeForeClick();
    void ChangeBackClick();
    void ChangeColor(std::array<int, 21>& colors, const QString& title);
    void PaintLineType(int slot);
    void StylesChange(int index);

    QTabWidget* m_pages;
    std::vector<BoxField> m_boxes;
    bool m_expView = false;  // which file chooser to show, as the settings said at opening
    // Page 1
    QLineEdit* m_seconds = nullptr;
    QLineEdit* m_daylight = nullptr;
    // Page 2
    QCheckBox* m_useAPI = nullptr;
    QLineEdit* m_logFile = nullptr;
    QRadioButton* m_logAll = nullptr;
    QRadioButton* m_logError = nullptr;
    QList<QWidget*> m_apiControls;  // enabled exactly when UseAPI is checked
    // Page 3
    QLineEdit* m_listOrd = nullptr;
    QLineEdit* m_formatDT = nullptr;
    QComboBox* m_sizeFormat = nullptr;
    QLineEdit* m_sizeSep = nullptr;
    // Page 4
    std::array<QRadioButton*, 21> m_lineTypes{};
    std::array<int, 21> m_textColors{};
    std::array<int, 21> m_backColors{};
    QComboBox* m_styles = nullptr;
    QCheckBox* m_useAVI = nullptr;
    // Page 5
    std::array<QRadioButton*, 7> m_dblClick{};
    QRadioButton* m_openExe = nullptr;
    QRadioButton* m_openView = nullptr;
    // Page 6
    QLineEdit* m_diffProg = nullptr;
    // Page 7
    QCheckBox* m_contextSource = nullptr;
    QCheckBox* m_contextTarget = nullptr;
    bool m_contextExisted[2] = {false, false};  // source, target: as found at opening
    QLineEdit* m_minDele = nullptr;
    QLineEdit* m_maxMRU = nullptr;
    QLineEdit* m_maxHis = nullptr;
    QComboBox* m_updateFrequency = nullptr;
};

}  // namespace velmora
