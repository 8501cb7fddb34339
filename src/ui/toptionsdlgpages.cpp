// The seven pages of the options dialog: their controls, captions and explanation texts.

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <initializer_list>

#include "ui/optionscontrols.h"
#include "ui/toptionsdlg.h"

namespace velmora {

namespace {

using P = ProgramSettings;
using C = ComparisonOptions;

// The explanation above the Seconds and Daylight edits, with its own line breaks.
const char* const kFatText =
    "If you are comparing FAT and NTFS directories, you should enter below\na value of 2 "
    "seconds, because time stamps are stored with different\nprecisions in those file "
    "systems.\nSince daylight savings are also dealed in different ways,\nyou should allow "
    "ignoring differences of just one hour (or more).";
// Explains the order string typed into ListOrd below it: seven symbols, one for each comparison
// result.
const char* const kColumnText =
    " When sorting files by the result of comparing their time stamps,\n list them  according "
    "to the relative order of the following 7 symbols: \n > for newer SOURCE files\n < for "
    "newer TARGET files\n ? for files with the same time stamp but different file sizes\n -  "
    "for files with the same time stamp but different file attributes\n !  for different files "
    "if only names and extensions are compared \n # for FAT/NTFS pairs differing just by 1 hour "
    "(or differences of integer # of hours)\n = for equal files";
// Explains the placeholders of the DiffProg command line on the external compare page.
const char* const kExternalText =
    "  %s, %t and %% will be replaced by source, target and % respectively\n  (%S and %T give "
    "the same paths as %s and %t)\n  Enclose between double quotes the paths and names "
    "with blanks.\n  For instance: \n  \"/opt/my tools/compare\" \"%s\" \"%t\"";

}  // namespace

// Makes a check box and records it in m_boxes with the setting member it edits. The variant tells
// whether that member belongs to ProgramSettings (P) or ComparisonOptions (C). Boxes that match no
// such member, such as the context-menu ones, are made with new directly and stay out of m_boxes.
QCheckBox* TOptionsDlg::Check(QWidget* parent, const char* name, const char* caption,
                              BoolField field) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QLatin1String(name));
    // The box is owned by `parent`; m_boxes keeps only a pointer to it, in creation order.
    m_boxes.push_back({box, field});
    return box;
}

// Builds page 1: the rules for which file is newer, the FAT/NTFS tolerances in m_seconds and
// m_daylight, and the name-only and CD options.
QWidget* TOptionsDlg::DifferentFilesPage() {
    QVBoxLayout* layout = nullptr;
    // NewPage returns the page and hands back, through `layout`, the vertical layout that its
    // controls go into.
    QWidget* page = NewPage(layout);
    layout->addWidget(Text(
        page, "Label8", "If both files have the same time stamp the SOURCE file is NEWER when:"));
    // The two boxes that refine "newer" sit in an indented sub-layout under the label.
    QVBoxLayout* newer = Indented(layout);
    newer->addWidget(Check(page, "DifSizeNew", "&Sizes are different", &C::DifSizeNew));
    newer->addWidget(Check(page, "DifAttrNew", "&Attributes are different", &C::DifAttrNew));
    layout->addWidget(Check(page, "CopyAttr", "&Copy only attributes", &P::CopyAttr));

    auto* volumes = new QGroupBox(QStringLiteral("When comparing FAT and NTFS volumes"), page);
    volumes->setObjectName(QStringLiteral("Label11"));
    auto* inside = new QVBoxLayout(volumes);
    inside->addWidget(Text(volumes, "FAT", QString::fromLatin1(kFatText)));
    m_seconds = Edit(volumes, "Seconds");
    QHBoxLayout* seconds =
        NumberRow(Text(volumes, "Label1", QStringLiteral("Ignore time differences &under")),
                  m_seconds, Text(volumes, "Label2", QStringLiteral("seconds")));
    // The box is inserted at index 3 and the spacing then at index 3, which moves the box to 4.
    // The 16-pixel gap thus lands right before the box.
    seconds->insertWidget(3, Check(volumes, "Always", "Ignore al&ways", &C::Always));
    seconds->insertSpacing(3, 16);
    inside->addLayout(seconds);
    m_daylight = Edit(volumes, "Daylight");
    inside->addLayout(
        NumberRow(Text(volumes, "Label12", QStringLiteral("Ignore time differences up to ")),
                  m_daylight, Text(volumes, "Label13", QStringLiteral("exact hours"))));
    inside->addWidget(
        Check(volumes, "IntTime",
              "Ignore hours and compare minutes, seconds, ... (use only in special cases!)",
              &C::IntTime));
    layout->addWidget(volumes);

    layout->addWidget(
        Check(page, "OnlyName", "&Ignore everything except file name and extension", &C::OnlyName));
    layout->addWidget(Check(page, "ClearCD",
                            "Clear the &read only attribute in copies of files from a CD-ROM / DVD",
                            &C::ClearCD));
    layout->addStretch(1);
    return page;
}

// Builds page 2. Toggling UseAPI calls UseAPIClick, and m_apiControls lists the logging and
// display controls that depend on it.
QWidget* TOptionsDlg::UnattendedPage() {
    QVBoxLayout* layout = nullptr;
    QWidget* page = NewPage(layout);
    layout->addWidget(Text(
        page, "Label4", "To avoid boxes displaying warnings and errors and/or see copy progress"));
    // UseAPI is both a field box in m_boxes and kept in m_useAPI for the enabling logic.
    m_useAPI = Check(page, "UseAPI", "Use &direct API calls to copy and delete files", &P::UseAPI);
    connect(m_useAPI, &QCheckBox::toggled, this, &TOptionsDlg::UseAPIClick);
    layout->addWidget(m_useAPI);
    layout->addSpacing(6);
    layout->addWidget(
        Text(page, "Label7", "You may log everything Velmora makes if you specify below a file"));
    auto* logRow = new QHBoxLayout;
    QPushButton* browse = Button(page, "LogFileBrowse", "&Log file...");
    connect(browse, &QPushButton::clicked, this, &TOptionsDlg::LogFileBrowseClick);
    m_logFile = Edit(page, "LogFile");
    logRow->addWidget(browse);
    logRow->addWidget(m_logFile, 1);
    layout->addLayout(logRow);

    // A left margin of 20 indents the log-level grid under the log file row.
    auto* detail = new QGridLayout;
    detail->setContentsMargins(20, 0, 0, 0);
    // Made row by row, as Tab goes.
    m_logAll = Radio(page, "LogAll", QStringLiteral("Log &everything"));
    QCheckBox* logTime = Check(page, "LogTime", "Log start and end &times", &P::LogTime);
    m_logError = Radio(page, "LogError", QStringLiteral("Log &only errors"));
    QCheckBox* logStat = Check(page, "LogStat", "Log &statistics", &P::LogStat);
    // The group, owned by the page, makes LogAll and LogError exclusive of each other.
    auto* level = new QButtonGroup(page);
    level->addButton(m_logAll);
    level->addButton(m_logError);
    detail->addWidget(m_logAll, 0, 0);
    detail->addWidget(logTime, 0, 1);
    detail->addWidget(m_logError, 1, 0);
    detail->addWidget(logStat, 1, 1);
    // Column 0 keeps at least 200 pixels so the right-hand boxes line up; column 2 takes the spare
    // width.
    detail->setColumnMinimumWidth(0, 200);
    detail->setColumnStretch(2, 1);
    layout->addLayout(detail);
    layout->addSpacing(6);
    QCheckBox* showScr = Check(page, "ShowScr", "S&how warnings and errors on screen", &P::ShowScr);
    QCheckBox* showPro = Check(page, "ShowPro", "Sho&w copy progress", &P::ShowPro);
    QCheckBox* delRead = Check(page, "DelRead", "Delete/overwrite read only files", &P::DelRead);
    for (QCheckBox* box : {showScr, showPro, delRead}) {
        layout->addWidget(box);
    }
    // DriveReady and DirReady are added after this list, so they are outside m_apiControls.
    m_apiControls = {browse,  m_logFile, m_logAll, m_logError, logTime,
                     logStat, showScr,   showPro,  delRead};
    layout->addSpacing(6);
    layout->addWidget(Check(page, "DriveReady", "Check drive ready status", &C::DriveReady));
    layout->addWidget(Check(page, "DirReady", "Check folders exist", &C::DirReady));
    layout->addStretch(1);
    return page;
}

// Builds page 3: the sort order string, the list display boxes, and the date and size formats.
QWidget* TOptionsDlg::MainListPage() {
    QVBoxLayout* layout = nullptr;
    QWidget* page = NewPage(layout);
    layout->addWidget(Text(page, "Column", QString::fromLatin1(kColumnText)));
    m_listOrd = Edit(page, "ListOrd");
    // Eight characters at most. The width allows nine 'M' widths plus 16 pixels for the frame.
    m_listOrd->setMaxLength(8);
    m_listOrd->setMaximumWidth(m_listOrd->fontMetrics().horizontalAdvance(u'M') * 9 + 16);
    layout->addWidget(m_listOrd);
    auto* boxes = new QGridLayout;
    boxes->addWidget(Check(page, "UseIcons", "Display &icons", &P::UseIcons), 0, 0);
    boxes->addWidget(Check(page, "ShowGrid", "Show &grid lines", &P::ShowGrid), 0, 1);
    boxes->addWidget(Check(page, "ListDirs", "&List, Copy and Delete directories", &C::ListDirs), 1,
                     0);
    boxes->addWidget(Check(page, "SortList", "&Save sort order", &P::SortList), 1, 1);
    layout->addLayout(boxes);
    layout->addWidget(Check(page, "AutoScan",
                            "&Automatically update main list after files are copied or deleted",
                            &P::AutoScan));
    layout->addWidget(Check(page, "AutoRefresh",
                            "&Refresh after changing the files (Source/Target/Equal) to be shown",
                            &P::AutoRefresh));

    auto* formats = new QGridLayout;
    m_formatDT = Edit(page, "FormatDT");
    QLabel* dateCaption = Text(page, "LabelFormatDT", QStringLiteral("Date and time format"));
    dateCaption->setBuddy(m_formatDT);
    formats->addWidget(dateCaption, 0, 0);
    formats->addWidget(m_formatDT, 0, 1, 1, 3);
    m_sizeFormat = new QComboBox(page);
    m_sizeFormat->setObjectName(QStringLiteral("SizeFormat"));
    // Indexes run from 0 (Bytes) to 4 (Variable).
    m_sizeFormat->addItems({"Bytes", "kB", "MB", "GB", "Variable"});
    QLabel* sizeCaption = Text(page, "LabelSizeFormat", QStringLiteral("File size format"));
    sizeCaption->setBuddy(m_sizeFormat);
    formats->addWidget(sizeCaption, 1, 0);
    formats->addWidget(m_sizeFormat, 1, 1);
    // Spans columns 2 and 3. Column 3 takes the spare width, which keeps the edits in column 1
    // narrow.
    formats->addWidget(Check(page, "SizeEven", "Even when they are different", &C::SizeEven), 1, 2,
                       1, 2);
    m_sizeSep = Edit(page, "SizeSep");
    // Room for three 'M' widths plus 16 pixels of frame.
    m_sizeSep->setMaximumWidth(m_sizeSep->fontMetrics().horizontalAdvance(u'M') * 3 + 16);
    QLabel* sepCaption = Text(page, "LabelSizeSep", QStringLiteral("Separator "));
    sepCaption->setBuddy(m_sizeSep);
    formats->addWidget(sepCaption, 2, 0);
    formats->addWidget(m_sizeSep, 2, 1, Qt::AlignLeft);
    formats->setColumnStretch(3, 1);
    layout->addLayout(formats);
    layout->addStretch(1);
    return page;
}

// Builds page 5: seven double-click actions and the two ways of opening a file.
QWidget* TOptionsDlg::DoubleClickPage() {
    QVBoxLayout* layout = nullptr;
    QWidget* page = NewPage(layout);
    auto* actions =
        new QGroupBox(QStringLiteral("When you double click on an item from the main list"), page);
    actions->setObjectName(QStringLiteral("GroupBox1"));
    auto* actionLayout = new QVBoxLayout(actions);
    const std::initializer_list<std::pair<const char*, const char*>> kActions = {
        {"UpdateItem", "&Update item (copy source to target if necessary)"},
        {"SynchronizeItem", "&Synchronize source and target corresponding to that item"},
        {"CompareItem", "&Compare source and target corresponding to that item"},
        {"OpenLeftItem", "Open (&left) source corresponding to that item"},
        {"OpenRightItem", "Open (&right) target corresponding to that item"},
        {"OpenBothItem", "Open &both source and target corresponding to that item"},
        {"ExtCompItem", "Use &external program with source and target corresponding to that item"},
    };
    // `value` is both the index into m_dblClick and the position in kActions: UpdateItem is 0 and
    // ExtCompItem is 6. The list's seven entries match the size of m_dblClick.
    int value = 0;
    for (const auto& [name, caption] : kActions) {
        // All seven buttons have the group box as parent, so at most one of them is checked at a
        // time.
        m_dblClick[value] = Radio(actions, name, QString::fromUtf8(caption));
        actionLayout->addWidget(m_dblClick[value]);
        ++value;
    }
    layout->addWidget(actions);

    auto* open = new QGroupBox(QStringLiteral("Open means"), page);
    open->setObjectName(QStringLiteral("GroupBox2"));
    auto* openLayout = new QVBoxLayout(open);
    // OpenExe and OpenView share their own group box, so they exclude each other but not the
    // actions above.
    m_openExe = Radio(open, "OpenExe", QStringLiteral("&Execute associated program"));
    m_openView = Radio(open, "OpenView", QStringLiteral("&Quick view the file (if available)"));
    openLayout->addWidget(m_openExe);
    openLayout->addWidget(m_openView);
    layout->addWidget(open);
    layout->addStretch(1);
    return page;
}

// Builds page 6: the external compare command in m_diffProg, a button to pick the program, and the
// ShowDiff box.
QWidget* TOptionsDlg::ExternalComparePage() {
    QVBoxLayout* layout = nullptr;
    QWidget* page = NewPage(layout);
    layout->addWidget(
        Text(page, "Label9", QStringLiteral("To compare contents of different files use,")));
    auto* row = new QHBoxLayout;
    QPushButton* select = Button(page, "SelectApp", "Select application...");
    connect(select, &QPushButton::clicked, this, &TOptionsDlg::SelectAppClick);
    m_diffProg = Edit(page, "DiffProg");
    row->addWidget(select);
    row->addWidget(m_diffProg, 1);
    layout->addLayout(row);
    layout->addWidget(Text(page, "External", QString::fromLatin1(kExternalText)));
    layout->addWidget(
        Check(page, "ShowDiff", "Show command &line before executing it", &P::ShowDiff));
    layout->addStretch(1);
    return page;
}

// Builds page 7: the context-menu boxes, the deletion and browsing options, the limits that apply
// at the next start, and the update check frequency.
QWidget* TOptionsDlg::MiscellaneousPage() {
    QVBoxLayout* layout = nullptr;
    QWidget* page = NewPage(layout);
    // Made directly rather than through Check, so they are not in m_boxes. Their state follows the
    // existing menu entries: ShowContextMenuEntries reads it and StoreContextMenuEntries writes
    // it.
    m_contextSource = new QCheckBox(
        QStringLiteral("\"&Source for Velmora\" in context menu for directories"), page);
    m_contextSource->setObjectName(QStringLiteral("ContextSource"));
    m_contextTarget = new QCheckBox(
        QStringLiteral("\"&Target for Velmora\" in context menu for directories"), page);
    m_contextTarget->setObjectName(QStringLiteral("ContextTarget"));
    layout->addWidget(m_contextSource);
    layout->addWidget(m_contextTarget);
    m_minDele = Edit(page, "MinDele");
    layout->addLayout(
        NumberRow(Text(page, "Label6",
                       QStringLiteral("&Ask the user before deleting files if they are at least")),
                  m_minDele));
    layout->addWidget(Check(page, "WarnDirs", "Ask before deleting &directories", &P::WarnDirs));
    layout->addWidget(
        Check(page, "FromCurr", "Start &browsing folders from current directory", &P::FromCurr));
    layout->addWidget(
        Check(page, "FromSour", "Start browsing Target &from current Source", &P::FromSour));
    layout->addWidget(Check(page, "ExpView", "Use Explorer &view", &P::ExpView));
    layout->addWidget(Check(page, "OneInst", "All&ow a single program instance", &P::OneInst));
    layout->addWidget(
        Check(page, "WarnChanged", "&Warning if .vmp file has changed", &P::WarnChanged));

    auto* next = new QGroupBox(
        QStringLiteral("The next time the program starts use the following settings:"), page);
    next->setObjectName(QStringLiteral("Label21"));
    auto* nextLayout = new QGridLayout(next);
    m_maxMRU = Edit(next, "MaxMRU");
    m_maxHis = Edit(next, "MaxHis");
    // Puts one caption and edit pair into row `row` of the group's grid. Each edit is limited to
    // eight digit widths plus 16 pixels.
    const auto numberAt = [&](int row, const char* name, const char* caption, QLineEdit* edit) {
        QLabel* label = Text(next, name, QString::fromUtf8(caption));
        label->setBuddy(edit);
        edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(u'0') * 8 + 16);
        nextLayout->addWidget(label, row, 0);
        nextLayout->addWidget(edit, row, 1, Qt::AlignLeft);
    };
    numberAt(0, "Label3", "Number of most recently used .vmp files in the File menu", m_maxMRU);
    numberAt(1, "Label5", "Number of items in the Source, Target and Filter history lists",
             m_maxHis);
    nextLayout->setColumnStretch(1, 1);
    layout->addWidget(next);

    m_updateFrequency = new QComboBox(page);
    m_updateFrequency->setObjectName(QStringLiteral("UpdateFrequency"));
    // Indexes run from 0 (never) to 5 (every start).
    m_updateFrequency->addItems({"never", "once a year", "once a month", "once a week",
                                 "once a day", "every time the programs starts"});
    auto* updateRow = new QHBoxLayout;
    QLabel* updateCaption =
        Text(page, "Label10", QStringLiteral("Automatically check for updates:  "));
    updateCaption->setBuddy(m_updateFrequency);
    updateRow->addWidget(updateCaption);
    updateRow->addWidget(m_updateFrequency);
    updateRow->addStretch(1);
    layout->addLayout(updateRow);
    layout->addStretch(1);
    return page;
}

}  // namespace velmora
