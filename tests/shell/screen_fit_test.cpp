// The program's windows on a small screen (VD_SCREEN, see support/small_screen.h; ctest runs this
// at 1600 x 1000 at twice the scale and at 1366 x 768): every window opens inside the screen's
// free area, the tour windows and the book inside the main window's area, and every button can
// be reached. Ctrl+W closes the active window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include "book/ui/book_window.h"
#include "platform/library.h"
#include "platform/library_exports.h"
#include "shell/ui/main_form.h"
#include "support/small_screen.h"
#include "views/child_tour.h"

namespace vd::shell {
namespace {

// Makes the process's one QApplication on the first call and never deletes it. The lambda fixes
// the order: useSmallScreen() runs before the constructor. argc and argv are static because
// QApplication keeps referring to them for as long as it lives.
QApplication& app() {
    static int argc = 1;
    static char name[] = "shell_screen_fit_test";
    static char* argv[] = {name, nullptr};
    static QApplication* instance = [] {
        test::useSmallScreen();
        return new QApplication(argc, argv);
    }();
    return *instance;
}

// Qt gives this in device-independent pixels, so a 1600 x 1000 screen at twice the scale offers at
// most 800 x 500 here.
QRect available() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// For failure messages: a QRect(0, 30, 800, 470) reads "0,30 800x470".
std::string text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

class ScreenFit : public testing::Test {
protected:
    // app() comes first, as no widget may exist without it. The variables are set before form()
    // builds the window, so caches and temporary files land in this test's own folder.
    void SetUp() override {
        app();
        ASSERT_TRUE(dir_.isValid());
        qputenv("XDG_CACHE_HOME", dir_.filePath("cache").toLocal8Bit());
        qputenv("TMPDIR", dir_.path().toLocal8Bit());
    }
    // dir_ is deleted with the fixture, and the next fixture makes its own dir_ before its SetUp
    // runs. With TMPDIR still set, that QTemporaryDir would be placed in a folder that is gone.
    void TearDown() override { qunsetenv("TMPDIR"); }

    // Must run before openDemo() and openBook(), which use form_ unchecked. The reference stays
    // good until the fixture ends or form() is called again.
    TMainForm& form() {
        form_ = std::make_unique<TMainForm>(
            TMainForm::Places{dir_.filePath("Velodat.INI"), dir_.path(), VELODAT_BIN_DIR}, false);
        // Every message is answered with No at once, so no box waits for a click and stalls the
        // test.
        form_->setMessageSink(
            [](QMessageBox::Icon, const QString&, const QString&, QMessageBox::StandardButtons) {
                return QMessageBox::No;
            });
        form_->show();
        return *form_;
    }
    // Each call adds a tour window, even for the same file; the counts in the tests rely on it.
    void openDemo() {
        form_->OpenByContent(VELODAT_TEST_DATA "/../../data/demo.tur", {}, -1);
    }
    void openBook() {
        form_->findChild<QAction*>("FileBookItem")->trigger();
    }

    // Runs inspect on the library's modal window once it shows, then closes it; the open dialog
    // before it is cancelled.
    void onModal(std::function<void(QWidget*)> inspect) {
        // To be called before the library function, which blocks until its window closes. The
        // timer still fires meanwhile, from the modal window's own event loop, and looks every 50
        // ms. If no window ever shows, inspect never runs.
        auto* timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [timer, inspect] {
            QWidget* w = QApplication::activeModalWidget();
            // The timer goes on after the reject, so a later tick meets the window that follows
            // the file dialog.
            if (auto* files = qobject_cast<QFileDialog*>(w)) {
                files->reject();
                return;
            }
            if (!w || !w->isVisible())
                return;
            // Stopped before events are processed below, or the timer could fire again for the
            // same window. It is deleted later because this code runs inside its own signal.
            timer->stop();
            timer->deleteLater();
            // Lets pending show and layout events take effect before inspect measures anything.
            QApplication::processEvents();
            inspect(w);
            w->close();
        });
        timer->start(50);
    }

    // Declared before form_, so the form is destroyed first, while its folder still exists.
    QTemporaryDir dir_;
    std::unique_ptr<TMainForm> form_;
};

TEST_F(ScreenFit, TheMainWindowItsToursAndTheBookOpenInsideTheirArea) {
    TMainForm& f = form();
    EXPECT_TRUE(available().contains(f.frameGeometry()))
        << text(f.frameGeometry()) << " in " << text(available());
    openDemo();
    openDemo();
    // The book opened beside tour windows still starts at the area's left edge.
    openBook();
    // A subwindow's geometry is relative to the viewport, so the area starts at 0,0 and not at the
    // viewport's place on the screen.
    const QRect area(QPoint(), f.mdiArea()->viewport()->size());
    const QList<QMdiSubWindow*> subs = f.mdiArea()->subWindowList();
    ASSERT_EQ(subs.size(), 3);
    for (QMdiSubWindow* sub : subs)
        EXPECT_TRUE(area.contains(sub->geometry()))
            << sub->widget()->metaObject()->className() << " " << text(sub->geometry()) << " in "
            << text(area);
    auto* book = f.findChild<book::TBookWindow*>("BookWindow");
    ASSERT_NE(book, nullptr);
    // The book's parent is its QMdiSubWindow, which carries the position within the area.
    EXPECT_EQ(book->parentWidget()->x(), 0);
}

// One action owns Ctrl+W and Ctrl+F4 (the frames' menus keep the items without the keys): each
// closes the active window, the book and a tour window.
TEST_F(ScreenFit, CtrlWAndCtrlF4CloseTheActiveWindow) {
    TMainForm& f = form();
    f.activateWindow();
    // Qt matches shortcuts against the active window, so keys sent before activation could go
    // unheard.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    openDemo();
    openDemo();
    openBook();
    QMdiArea* mdi = f.mdiArea();
    ASSERT_EQ(mdi->subWindowList().size(), 3);
    // Sends the key where a user's would go, to the focused widget, or to the form if nothing has
    // focus. Events are processed afterwards so that the close is complete before the windows are
    // counted.
    const auto press = [&](Qt::Key key) {
        f.idleUpdate();
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &f;
        QTest::keyClick(target, key, Qt::ControlModifier);
        QApplication::processEvents();
    };
    auto* book = mdi->activeSubWindow();
    ASSERT_NE(qobject_cast<book::TBookWindow*>(book->widget()), nullptr);
    press(Qt::Key_W);
    ASSERT_EQ(mdi->subWindowList().size(), 2) << "the book stays open";
    QMdiSubWindow* tour = mdi->subWindowList().first();
    // Set explicitly, so the test does not depend on which window Qt activates after the book
    // closes.
    mdi->setActiveSubWindow(tour);
    press(Qt::Key_F4);
    ASSERT_EQ(mdi->subWindowList().size(), 1) << "the tour window stays open";
    // The window may be deleted by now; contains() only compares the pointer and does not follow
    // it.
    EXPECT_FALSE(mdi->subWindowList().contains(tour));
    mdi->setActiveSubWindow(mdi->subWindowList().first());
    press(Qt::Key_W);
    EXPECT_TRUE(mdi->subWindowList().isEmpty()) << "the last tour window stays open";
}

TEST_F(ScreenFit, TheTav5SetupWindowFitsAndEveryButtonCanBeReached) {
    platform::Library lib(VELODAT_BIN_DIR, "ZirkoTAV5Setup.dll");
    auto setup = lib.function<platform::SetupTAV5Fn>("SetupTAV5");
    ASSERT_NE(setup, nullptr);
    // The checks live in the callback, so without this flag a window that never opened would pass
    // unnoticed.
    bool seen = false;
    onModal([&](QWidget* w) {
        seen = true;
        EXPECT_TRUE(available().contains(w->frameGeometry()))
            << text(w->frameGeometry()) << " in " << text(available());
        for (const char* name : {"btnSet", "btnExit"})
            EXPECT_NE(w->findChild<QPushButton*>(name), nullptr) << name;
        EXPECT_EQ(test::unreachableButtons(w), QStringList());
    });
    std::int32_t language = 1;
    setup(nullptr, 9600, 1, dir_.path().toLocal8Bit().constData(), {0, 0, 800, 600}, &language);
    EXPECT_TRUE(seen);
}

TEST_F(ScreenFit, TheFlasherFitsAndEveryButtonCanBeReached) {
    platform::Library lib(VELODAT_BIN_DIR, "ZirkoFirmFlash.dll");
    auto update = lib.function<platform::UpdateTav5Fn>("UpdateTav5");
    ASSERT_NE(update, nullptr);
    bool seen = false;
    onModal([&](QWidget* w) {
        seen = true;
        EXPECT_TRUE(available().contains(w->frameGeometry()))
            << text(w->frameGeometry()) << " in " << text(available());
        EXPECT_EQ(test::unreachableButtons(w), QStringList());
    });
    // Passed by address, so it has to live until the blocking call returns.
    const platform::HostRect host{0, 0, 1000, 800};
    update(nullptr, "", 99, &host, 0, 1200);
    EXPECT_TRUE(seen);
}

} // namespace
} // namespace vd::shell
