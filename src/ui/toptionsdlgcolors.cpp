// The options dialog's Colors page: the 21 line types in their own colours, the colour
// choosers, and the style and animation boxes.

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/optionscontrols.h"
#include "ui/rowdelegate.h"
#include "ui/toptionsdlg.h"

namespace velmora {

namespace {

// The line types' captions, slot by slot: seven symbols, three ways of being drawn.
QString LineTypeCaption(int slot) {
    static const char kGlyphs[] = "><?-!#=";
    static const char* const kKinds[] = {"Normal  %1  line", "Selected  %1  line",
                                         "Selected  %1  line without focus"};
    // slot / 7 picks the kind and slot % 7 the glyph. Slot 9 gives kind 1 and glyph 2, "Selected
    // ?  line". Valid slots are 0 to 20.
    return QString::fromLatin1(kKinds[slot / 7]).arg(QLatin1Char(kGlyphs[slot % 7]));
}

// The packed colour value, turned by ColorOf into a QColor and written as "#rrggbb" for use in a
// style sheet.
QString HexColor(int value) {
    return ColorOf(value).name(QColor::HexRgb);
}

}  // namespace

// Builds the Colors page. It must run before ChangeColor or PaintLineType, which read entries of
// m_lineTypes.
QWidget* TOptionsDlg::ColorsPage() {
    QVBoxLayout* layout = nullptr;
    QWidget* page = NewPage(layout);
    layout->addWidget(Check(page, "DOwner", "&Use colors in main list", &ProgramSettings::Owner));
    QLabel* note = Text(page, "ColorNote",
                        QStringLiteral("Any change of this setting will be taken into account "
                                       "the next time the program starts"));
    note->setWordWrap(true);
    layout->addWidget(note);

    auto* types = new QGroupBox(QStringLiteral("Choose a line type"), page);
    types->setObjectName(QStringLiteral("GroupBox3"));
    auto* grid = new QGridLayout(types);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    // The grid column is slot / 7 and the row slot % 7, so each column holds one kind and each row
    // one glyph. Slot 15 lands in row 1, column 2. The object names run from Color0 to Color20.
    for (int slot = 0; slot < static_cast<int>(m_lineTypes.size()); ++slot) {
        const QByteArray name = "Color" + QByteArray::number(slot);
        m_lineTypes[slot] = Radio(types, name.constData(), LineTypeCaption(slot));
        grid->addWidget(m_lineTypes[slot], slot % 7, slot / 7);
    }
    // One slot is checked from the start, so the colour buttons find a line type to act on. The
    // buttons share the group box, so at most one stays checked.
    m_lineTypes[0]->setChecked(true);
    auto* colorButtons = new QHBoxLayout;
    QPushButton* fore = Button(types, "ChangeFore", "&Text color");
    QPushButton* back = Button(types, "ChangeBack", "&Background color");
    connect(fore, &QPushButton::clicked, this, &TOptionsDlg::ChangeForeClick);
    connect(back, &QPushButton::clicked, this, &TOptionsDlg::ChangeBackClick);
    colorButtons->addStretch(1);
    colorButtons->addWidget(fore);
    colorButtons->addWidget(back);
    // Row 7 is the first free row under the seven glyph rows; the buttons span the three kind
    // columns.
    grid->addLayout(colorButtons, 7, 0, 1, 3);
    layout->addWidget(types);

    auto* styleGroup = new QGroupBox(QStringLiteral("Style"), page);
    styleGroup->setObjectName(QStringLiteral("StyleGroup"));
    auto* styleLayout = new QHBoxLayout(styleGroup);
    m_styles = new QComboBox(styleGroup);
    m_styles->setObjectName(QStringLiteral("Styles"));
    m_styles->setToolTip(QStringLiteral("The program style (theme)"));
    m_styles->setMinimumContentsLength(16);
    // Picking an entry calls StylesChange at once, outside OK and Cancel.
    connect(m_styles, &QComboBox::currentIndexChanged, this, &TOptionsDlg::StylesChange);
    m_useAVI = new QCheckBox(
        QStringLiteral("Display animations in lengthy tasks (not nice with many styles)"),
        styleGroup);
    m_useAVI->setObjectName(QStringLiteral("UseAVI"));
    // Checked before the connect, so the starting state emits no AnimationsChanged. Each later
    // toggle is passed on as that signal right away.
    m_useAVI->setChecked(true);
    connect(m_useAVI, &QCheckBox::toggled, this, &TOptionsDlg::AnimationsChanged);
    styleLayout->addWidget(m_styles);
    styleLayout->addWidget(m_useAVI, 1);
    layout->addWidget(styleGroup);
    layout->addStretch(1);
    return page;
}

void TOptionsDlg::ChangeForeClick() {
    ChangeColor(m_textColors, QStringLiteral("Text color"));
}

void TOptionsDlg::ChangeBackClick() {
    ChangeColor(m_backColors, QStringLiteral("Background color"));
}

// Edits, in `colors` (the text or the background array), the colour of whichever line type is
// checked, then repaints that one button. The colour dialog opens on the slot's current colour.
// Nothing changes when no slot is checked, or when the colour dialog is cancelled, which returns
// an invalid colour.
void TOptionsDlg::ChangeColor(std::array<int, 21>& colors, const QString& title) {
    const auto checked = std::find_if(m_lineTypes.begin(), m_lineTypes.end(),
                                      [](const QRadioButton* b) { return b->isChecked(); });
    if (checked == m_lineTypes.end()) {
        return;
    }
    const int slot = static_cast<int>(checked - m_lineTypes.begin());
    const QColor chosen = QColorDialog::getColor(ColorOf(colors[slot]), this, title);
    if (!chosen.isValid()) {
        return;
    }
    // Packs red in the low byte, then green, then blue: (0x12, 0x34, 0x56) becomes 0x563412.
    colors[slot] = chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16);
    PaintLineType(slot);
}

void TOptionsDlg::PaintLineType(int slot) {
    // The button's own sheet wins over the program's style sheet: the colours always show, and
    // the indicator keeps its own neutral colours on any background.
    static const QString kSheet = QStringLiteral(
        "QRadioButton { color: %1; background-color: %2; padding: 1px 6px; }"
        "QRadioButton::indicator { width: 12px; height: 12px; border: 1px solid #7a7a7a;"
        " border-radius: 7px; background-color: #ffffff; }"
        "QRadioButton::indicator:checked { background-color: qradialgradient(cx: 0.5, cy: 0.5,"
        " radius: 0.5, fx: 0.5, fy: 0.5, stop: 0 #202020, stop: 0.4 #202020, stop: 0.5 #ffffff,"
        " stop: 1 #ffffff); }");
    // %1 takes the text colour and %2 the background colour of the same slot, both as #rrggbb.
    m_lineTypes[slot]->setStyleSheet(
        kSheet.arg(HexColor(m_textColors[slot]), HexColor(m_backColors[slot])));
}

}  // namespace velmora
