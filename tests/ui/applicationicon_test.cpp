// The program's icon: the installed theme icon when there is one, else the compiled-in drawing.

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>

#include "temptree.h"
#include "ui/tmyaboutbox.h"

namespace velmora {
namespace {

// Icon lookups go only to a temporary theme folder for the length of a test.
class ApplicationIconTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_searchPaths = QIcon::themeSearchPaths();
        m_fallbackPaths = QIcon::fallbackSearchPaths();
        m_themeName = QIcon::themeName();
        tree.Dir("icons");
        QIcon::setThemeSearchPaths({QString::fromStdString(tree.Path("icons"))});
        QIcon::setFallbackSearchPaths({});
        QIcon::setThemeName(QStringLiteral("hicolor"));
    }
    void TearDown() override {
        QIcon::setThemeSearchPaths(m_searchPaths);
        QIcon::setFallbackSearchPaths(m_fallbackPaths);
        QIcon::setThemeName(m_themeName);
    }
    // A hicolor theme whose "velmora" is a plain red square.
    void InstallRedThemeIcon() {
        tree.File("icons/hicolor/index.theme",
                  "[Icon Theme]\nName=Hicolor\nDirectories=scalable/apps\n\n"
                  "[scalable/apps]\nSize=64\nMinSize=8\nMaxSize=512\nType=Scalable\n")
            .File("icons/hicolor/scalable/apps/velmora.svg",
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\">"
                  "<rect width=\"64\" height=\"64\" fill=\"#ff0000\"/></svg>");
    }
    static QImage Drawn(const QIcon& icon) {
        return icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    }

    test::TempTree tree;

private:
    QStringList m_searchPaths;
    QStringList m_fallbackPaths;
    QString m_themeName;
};

TEST_F(ApplicationIconTest, TheInstalledThemeIconWins) {
    InstallRedThemeIcon();
    const QImage drawn = Drawn(ApplicationIcon());
    ASSERT_FALSE(drawn.isNull());
    EXPECT_EQ(drawn.pixel(16, 16), qRgb(255, 0, 0));
}

TEST_F(ApplicationIconTest, WithoutAThemeIconTheCompiledInDrawingIsShown) {
    const QImage drawn = Drawn(ApplicationIcon());
    ASSERT_FALSE(drawn.isNull());
    EXPECT_EQ(drawn, Drawn(QIcon(QStringLiteral(":/icons/velmora.svg"))));
}

}  // namespace
}  // namespace velmora
