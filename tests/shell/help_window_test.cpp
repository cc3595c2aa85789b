// The help window and its pages: numbered steps stay intact on pages with pictures, the window
// fits the screen it opens on, and F1 in the TAV5 setup window finds its own page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextList>

#include "shell/ui/help_window.h"

namespace vd::shell {
namespace {

const QString kHelpDir = VELODAT_BIN_DIR "/help";

QApplication& app() {
    static int argc = 1;
    static char* argv[] = {const_cast<char*>("shell_help_window_test"), nullptr};
    static auto* instance = new QApplication(argc, argv);
    return *instance;
}

// The list items of the page shown that hold a picture or no text of their own.
QStringList brokenSteps(const QTextBrowser& browser) {
    QStringList broken;
    for (QTextBlock b = browser.document()->begin(); b.isValid(); b = b.next()) {
        if (!b.textList())
            continue;
        const QString text = b.text();
        if (text.contains(QChar::ObjectReplacementCharacter) || text.trimmed().isEmpty())
            broken << text.left(40);
    }
    return broken;
}

TEST(HelpWindow, StepsStayIntactOnPagesWithPictures) {
    app();
    THelpWindow help(kHelpDir);
    const QStringList pages = QDir(kHelpDir).entryList({"*.html"});
    ASSERT_TRUE(pages.contains("tav5-einstellungen.html"));
    for (const QString& page : pages) {
        help.showPage(page);
        EXPECT_TRUE(brokenSteps(*help.browser()).isEmpty())
            << page.toStdString() << ": " << brokenSteps(*help.browser()).join(" | ").toStdString();
    }

    // A page written with a picture right after its steps, outside any paragraph.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage(200, 200, QImage::Format_RGB32).save(dir.filePath("bild.png"));
    QFile page(dir.filePath("schritte.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body><ol><li>Eins</li><li>Zwei</li></ol>\n"
               "<img src=\"bild.png\" alt=\"Bild\"><p>Danach</p></body></html>");
    page.close();
    THelpWindow own(dir.path());
    own.showPage("schritte.html");
    EXPECT_TRUE(brokenSteps(*own.browser()).isEmpty())
        << brokenSteps(*own.browser()).join(" | ").toStdString();
    EXPECT_TRUE(own.browser()->toPlainText().contains("Zwei"));
}

// The English and French pages show pictures of the windows in their own language: every picture
// a page names lies in the page's own folder, not only in the German pages' folder above it.
TEST(HelpWindow, PagesInEnglishAndFrenchShowTheirOwnPictures) {
    static const QRegularExpression picture(R"re(<img\s[^>]*src="([^"]+)")re");
    for (const char* language : {"en", "fr"}) {
        const QDir folder(kHelpDir + "/" + language);
        int pictures = 0;
        for (const QString& name : folder.entryList({"*.html"})) {
            QFile page(folder.filePath(name));
            ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << name.toStdString();
            const QString html = QString::fromUtf8(page.readAll());
            for (auto m = picture.globalMatch(html); m.hasNext(); ++pictures) {
                const QString src = m.next().captured(1);
                EXPECT_TRUE(QFile::exists(folder.filePath(src)))
                    << language << "/" << name.toStdString() << ": " << src.toStdString();
            }
        }
        EXPECT_GT(pictures, 0) << language;
    }
}

TEST(HelpWindow, OpensWhollyOnTheScreen) {
    app();
    THelpWindow help(kHelpDir);
    help.showPage("index.html");
    QApplication::processEvents();
    const QRect room = help.screen()->availableGeometry();
    EXPECT_TRUE(room.contains(help.frameGeometry()))
        << help.frameGeometry().width() << "x" << help.frameGeometry().height() << " on "
        << room.width() << "x" << room.height();
    EXPECT_GE(help.height(), 300);
}

TEST(HelpWindow, TheTav5SetupWindowHasItsOwnPage) {
    app();
    QWidget main;
    main.setObjectName("MainForm");
    QDialog setup(&main);
    setup.setObjectName("TFormTAV5Setup");
    auto* field = new QSpinBox(&setup);
    EXPECT_EQ(helpPageFor(&setup).toStdString(), "tav5-einstellungen.html");
    EXPECT_EQ(helpPageFor(field).toStdString(), "tav5-einstellungen.html");
    EXPECT_EQ(helpPageFor(&main).toStdString(), "hauptfenster.html");
}

} // namespace
} // namespace vd::shell
