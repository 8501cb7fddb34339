/*
 * Shows message boxes through QtInteraction and reads each one back from a timer while it runs
 * modally. The timer records its title, its text without markup, whether the first line is bold
 * and whether it has a check box. Each case then expects the caption to be repeated as a bold
 * first line above the text. It also expects a name holding markup and an entity to appear exactly
 * as typed.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "ui/qtinteraction.h"

namespace velmora {
namespace {

// Filled in by ReadNextBox from the box it finds.
struct SeenBox {
    QString title;
    QString plain;  // the text as the box shows it, without markup
    bool firstLineBold = false;
    bool hasCheckBox = false;
};

// Reads the next message box that opens and presses `button` in it.
void ReadNextBox(QMessageBox::StandardButton button, SeenBox* seen, int attempts = 100) {
    // The show call blocks, so this runs inside the box's own event loop, trying every 50 ms up to
    // 100 times.
    QTimer::singleShot(50, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            if (attempts > 1) {
                ReadNextBox(button, seen, attempts - 1);
            }
            return;
        }
        seen->title = box->windowTitle();
        QTextDocument shown;
        // Rich text is parsed as HTML, so tags disappear and entities decode; plain text is taken
        // as it is.
        if (box->textFormat() == Qt::RichText) {
            shown.setHtml(box->text());
        } else {
            shown.setPlainText(box->text());
        }
        seen->plain = shown.toPlainText();
        const QTextBlock first = shown.firstBlock();
        // A first line with no text has no fragment and counts as not bold.
        seen->firstLineBold = first.begin() != first.end() &&
                              first.begin().fragment().charFormat().fontWeight() >= QFont::Bold;
        seen->hasCheckBox = box->checkBox() != nullptr;
        box->button(button)->click();
    });
}

TEST(MessageBoxes, TheCaptionIsTheFirstBoldLineAndNamesShowAsTyped) {
    // The "<b>", "&amp;" and double space must survive, so the box has to show them escaped rather
    // than as markup.
    const QString name = QStringLiteral("/tmp/a <b>&amp;  x.vmp");
    struct Case {
        const char* what;
        std::function<void(QtInteraction&)> show;
        QString caption;
        QString text;
        bool checkBox;
    };
    const Case cases[] = {
        {"ShowMessage",
         [&](QtInteraction& user) {
             Message message;
             message.caption = QStringLiteral("Velmora error");
             message.text = QStringLiteral("Could not find\n") + name;
             message.icon = MessageIcon::Warning;
             message.buttons = ButtonOk;
             user.ShowMessage(message);
         },
         QStringLiteral("Velmora error"), QStringLiteral("Could not find\n") + name, false},
        {"AskExcludedNotFound",
         [&](QtInteraction& user) {
             user.AskExcludedNotFound(QStringLiteral("Excluded directory not found:\n") + name);
         },
         QStringLiteral("Velmora warning"),
         QStringLiteral("Excluded directory not found:\n") + name + QStringLiteral("\n\nContinue?"),
         true},
    };
    for (const Case& c : cases) {
        QWidget owner;
        QtInteraction user(&owner);
        SeenBox seen;
        // The question box with a check box is answered No, and the others are answered OK.
        const QMessageBox::StandardButton press = c.checkBox ? QMessageBox::No : QMessageBox::Ok;
        ReadNextBox(press, &seen);
        c.show(user);
        EXPECT_EQ(seen.title, c.caption) << c.what;
        EXPECT_EQ(seen.plain, c.caption + u'\n' + c.text) << c.what;
        EXPECT_TRUE(seen.firstLineBold) << c.what;
        EXPECT_EQ(seen.hasCheckBox, c.checkBox) << c.what;
    }
}

}  // namespace
}  // namespace velmora
