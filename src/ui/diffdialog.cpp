/*
 * A modal dialog that shows one pair of differing files and waits for the user's choice. The
 * constructor lays out the two shortened paths, their optional info lines and a row of seven
 * buttons; each choice button stores its DifferenceChoice and accepts. SetDetails supplies whether
 * Details is offered and what it runs. Ask fills the dialog from a report, runs it and returns the
 * stored choice.
 */
#include "ui/diffdialog.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "ui/helptopic.h"
#include "ui/helptopics.h"
#include "ui/pathpair.h"

namespace velmora {

namespace {

// Paths are shortened to fit at least this many pixels.
constexpr int kPathWidth = 488;

}  // namespace

TDiffForm::TDiffForm(QWidget* parent)
    : QDialog(parent),
      m_source(new QLabel(this)),
      m_infoSource(new QLabel(this)),
      m_target(new QLabel(this)),
      m_infoTarget(new QLabel(this)),
      m_update(new QPushButton(QStringLiteral("&Update"), this)),
      m_updateAll(new QPushButton(QStringLiteral("Update &all"), this)),
      m_ignoreAll(new QPushButton(QStringLiteral("&Ignore all"), this)),
      m_details(new QPushButton(QStringLiteral("&Details..."), this)) {
    setObjectName(QStringLiteral("TDiffForm"));
    setWindowTitle(QStringLiteral("Comparing files"));
    m_source->setObjectName(QStringLiteral("DiffSource"));
    m_target->setObjectName(QStringLiteral("DiffTarget"));
    m_source->setMinimumWidth(kPathWidth);
    m_target->setMinimumWidth(kPathWidth);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Source:"), this), 0, 0);
    layout->addWidget(m_source, 0, 1);
    layout->addWidget(m_infoSource, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Target:"), this), 2, 0);
    layout->addWidget(m_target, 2, 1);
    layout->addWidget(m_infoTarget, 3, 1);
    auto* buttons = new QHBoxLayout;
    auto* continueButton = new QPushButton(QStringLiteral("&Continue"), this);
    auto* cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    ConnectHelpButton(*help, DifferenceHelpTopic);
    continueButton->setDefault(true);
    continueButton->setObjectName(QStringLiteral("Continue"));
    cancelButton->setObjectName(QStringLiteral("CancelOp"));
    m_update->setObjectName(QStringLiteral("Update"));
    m_updateAll->setObjectName(QStringLiteral("UpdateAll"));
    m_ignoreAll->setObjectName(QStringLiteral("IgnoreAll"));
    m_details->setObjectName(QStringLiteral("Details"));
    m_details->setToolTip(QStringLiteral("Show differences"));
    help->setObjectName(QStringLiteral("HelpErrr"));
    const QList<QPushButton*> row = {continueButton, cancelButton, m_update, m_updateAll,
                                     m_ignoreAll,    m_details,    help};
    for (QPushButton* button : row) {
        buttons->addWidget(button);
    }
    // Tab goes along the row as it is laid out.
    for (qsizetype i = 1; i < row.size(); ++i) {
        setTabOrder(row[i - 1], row[i]);
    }
    layout->addLayout(buttons, 4, 0, 1, 2);
    // The dialog cannot be shrunk below its layout's size hint.
    setMinimumSize(layout->sizeHint());
    // Every choice button goes through this lambda, so m_choice is set before accept() ends exec()
    // in Ask.
    const auto choose = [this](DifferenceChoice choice) {
        m_choice = choice;
        accept();
    };
    connect(continueButton, &QPushButton::clicked, this,
            [=] { choose(DifferenceChoice::Continue); });
    connect(cancelButton, &QPushButton::clicked, this, [=] { choose(DifferenceChoice::Cancel); });
    connect(m_update, &QPushButton::clicked, this, [=] { choose(DifferenceChoice::Update); });
    connect(m_updateAll, &QPushButton::clicked, this, [=] { choose(DifferenceChoice::UpdateAll); });
    connect(m_ignoreAll, &QPushButton::clicked, this, [=] { choose(DifferenceChoice::IgnoreAll); });
    // Details does not close the dialog: it hands the full, unshortened paths of the current
    // report to the action, if one was set.
    connect(m_details, &QPushButton::clicked, this, [this] {
        if (m_showDetails) {
            m_showDetails(m_report.source, m_report.target);
        }
    });
}

void TDiffForm::SetDetails(std::function<bool()> offered, DetailsAction show) {
    m_detailsOffered = std::move(offered);
    m_showDetails = std::move(show);
}

DifferenceChoice TDiffForm::Ask(const DifferenceReport& report) {
    // The window title carries the report's text and replaces the constructor's title.
    setWindowTitle(report.text);
    // The larger of the label's current and minimum width is used, so a label not laid out yet
    // still shortens to kPathWidth.
    const ShortPair shown =
        ShortenPair(report.source, report.target, QFontMetrics(m_source->font()),
                    std::max(m_source->width(), m_source->minimumWidth()));
    m_source->setText(shown.from);
    m_target->setText(shown.to);
    // The tooltips keep the full paths when the labels show shortened ones.
    m_source->setToolTip(report.source);
    m_target->setToolTip(report.target);
    m_infoSource->setText(report.sourceInfo);
    // Empty info lines are hidden rather than left as blank rows.
    m_infoSource->setVisible(!report.sourceInfo.isEmpty());
    m_infoTarget->setText(report.targetInfo);
    m_infoTarget->setVisible(!report.targetInfo.isEmpty());
    m_update->setEnabled(report.updateAllowed);
    m_updateAll->setEnabled(report.updateAllowed);
    m_ignoreAll->setEnabled(report.ignoreAllowed);
    // Stored before exec() so that Details reads this report's paths.
    m_report = report;
    // Details shows only when the report allows it, an offer check was set, and that check says
    // yes now.
    m_details->setVisible(report.detailsAllowed && m_detailsOffered && m_detailsOffered());
    // Escape cancels.
    m_choice = DifferenceChoice::Cancel;
    // Blocks until a button ends the dialog; Escape or closing the window picks no choice and
    // leaves the Cancel set above.
    exec();
    return m_choice;
}

}  // namespace velmora
