// The help pages as they are shipped: every topic a window opens has its anchor, every link leads
// somewhere that exists, and nothing is fetched from outside.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include "helppage.h"
#include "ui/helptopics.h"

namespace velmora {
namespace {

using test::HelpPage;

const QString kHelpFolder = QStringLiteral(VELMORA_HELP_DIR);

TEST(HelpPages, EveryTopicAWindowOpensHasOneAnchorOnTheIndexPage) {
    const HelpPage page = HelpPage::Read(kHelpFolder + QStringLiteral("/index.html"));
    ASSERT_FALSE(page.html.isEmpty());
    const QStringList anchors = page.Anchors();
    for (const int topic : HelpTopics) {
        EXPECT_EQ(anchors.count(QString::number(topic)), 1) << topic;
    }
    EXPECT_EQ(anchors.count(QString::fromLatin1(HelpIndexSection)), 1);
    EXPECT_FALSE(page.SectionHtml(QString::fromLatin1(HelpIndexSection)).isEmpty());
}

TEST(HelpPages, EveryLinkLeadsToAPageAndAnchorThatExistAndNothingComesFromOutside) {
    const QDir folder(kHelpFolder);
    const QStringList pages = folder.entryList({QStringLiteral("*.html")}, QDir::Files);
    ASSERT_TRUE(pages.contains(QStringLiteral("index.html")));
    for (const QString& name : pages) {
        const HelpPage page = HelpPage::Read(folder.filePath(name));
        EXPECT_FALSE(page.html.contains(QStringLiteral("<script"), Qt::CaseInsensitive))
            << name.toStdString();
        for (const QString& reference : page.References()) {
            const QUrl url(reference);
            // The pages are read from disk, often without a network: every part is local.
            ASSERT_TRUE(url.scheme().isEmpty() && url.host().isEmpty())
                << name.toStdString() << ": " << reference.toStdString();
            const QString target =
                url.path().isEmpty() ? folder.filePath(name) : folder.filePath(url.path());
            ASSERT_TRUE(QFileInfo(target).isFile())
                << name.toStdString() << ": " << reference.toStdString();
            if (url.hasFragment() && target.endsWith(QStringLiteral(".html"))) {
                EXPECT_TRUE(HelpPage::Read(target).Anchors().contains(url.fragment()))
                    << name.toStdString() << ": " << reference.toStdString();
            }
        }
    }
}

TEST(HelpPages, TheHelpButtonsNameTheirTopicsFromTheOneList) {
    const QDir sources(QStringLiteral(VELMORA_UI_SOURCE_DIR));
    const QRegularExpression call(
        QStringLiteral("(?:ConnectHelpButton\\([^,;]+,|ShowHelpTopic\\()\\s*([^);]+)\\)"));
    bool found = false;
    for (const QString& name : sources.entryList({QStringLiteral("*.cpp")}, QDir::Files)) {
        if (name == QStringLiteral("helptopic.cpp")) {
            continue;  // where the two are defined
        }
        QFile source(sources.filePath(name));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(source.readAll());
        for (const QRegularExpressionMatch& match : call.globalMatch(text)) {
            found = true;
            // A bare number would open a topic that the pages may not have.
            EXPECT_TRUE(match.captured(1).endsWith(QStringLiteral("HelpTopic")))
                << name.toStdString() << ": " << match.captured(0).toStdString();
        }
    }
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace velmora
