#include "ui/diffdialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "ui/labelpath.h"

namespace velmora {

namespace {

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
      m_ignoreAll(new QPushButton(QStringLiteral("&Ignore all"), this)) {
    setObjectName(QStringLiteral("TDiffForm"));
    setWindowTitle(QStringLiteral("Comparing files"));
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
    continueButton->setDefault(true);
    for (QPushButton* button : {continueButton, cancelButton, m_update, m_updateAll, m_ignoreAll}) {
        buttons->addWidget(button);
    }
    layout->addLayout(buttons, 4, 0, 1, 2);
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
}

DifferenceChoice TDiffForm::Ask(const DifferenceReport& report) {
    setWindowTitle(report.text);
    m_source->setText(PathForLabel(m_source, report.source));
    m_target->setText(PathForLabel(m_target, report.target));
    m_infoSource->setText(report.sourceInfo);
    m_infoSource->setVisible(!report.sourceInfo.isEmpty());
    m_infoTarget->setText(report.targetInfo);
    m_infoTarget->setVisible(!report.targetInfo.isEmpty());
    m_update->setEnabled(report.updateAllowed);
    m_updateAll->setEnabled(report.updateAllowed);
    m_ignoreAll->setEnabled(report.ignoreAllowed);
    // Escape cancels.
    m_choice = DifferenceChoice::Cancel;
    exec();
    return m_choice;
}

}  // namespace velmora
