// End to end: the main window's "TAV5 Service..." loads the setup library by name, and its
// window reads the simulated device.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBrowser>

#include "platform/library.h"
#include "shell/ui/help_window.h"
#include "shell/ui/main_form.h"
#include "window_support.h"

namespace vd::tav5 {
namespace {

using namespace test;

TEST(SetupFromMainWindow, TAV5ServiceReadsTheDevice) {
    app("test_tav5_main_window");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path folder = dir.path().toStdString();
    Tav5Sim sim(folder, deviceRecords());
    const fs::path ini = folder / "Velodat.INI";
    std::ofstream(ini) << "[OPTIONS]\nCOM=3\n[DEVICE]\nBaud=9600\n[PORTS]\nCOM3=" << sim.path()
                       << "\n";
    qputenv("VELODAT_INI", QByteArray::fromStdString(ini.string()));

    shell::TMainForm main(
        shell::TMainForm::Places{QString::fromStdString(ini.string()), dir.path(), VELODAT_BIN_DIR},
        false);
    ASSERT_TRUE(main.findChild<QAction*>("mnuTAV5Serv")->isVisible());

    // The window lives in the library: reach it through the widgets its names give.
    QString status, caption, altitude, getText, helpPage;
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        caption = w->windowTitle();
        getText = w->findChild<QPushButton*>("btnGet")->text();
        w->findChild<QPushButton*>("btnGet")->click();
        status = w->findChild<QLabel*>("StatusPanel1")->text();
        altitude = w->findChild<QSpinBox*>("sEdAlt")->text();
        // F1 anywhere in the window opens the window's own help page, over the window.
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(w->findChild<QSpinBox*>("sEdAlt"), &f1);
        if (auto* help = w->findChild<shell::THelpWindow*>("HelpWindow")) {
            helpPage = help->browser()->source().toString();
            help->close();
        }
        w->findChild<QPushButton*>("btnExit")->click();
    });
    main.mnuTAV5ServClick();
    EXPECT_EQ(caption, "TAV5 Setup");
    EXPECT_EQ(getText, "Daten &lesen"); // the host asks for German
    EXPECT_EQ(status, "COM3");
    EXPECT_EQ(altitude, "-12");
    EXPECT_EQ(helpPage, "tav5-einstellungen.html");
    // Closing wrote the options file into the host's settings folder.
    EXPECT_TRUE(fs::exists(folder / "ZirkoTAV5Setup.ini"));

    platform::Library lib(VELODAT_BIN_DIR, "ZirkoTAV5Setup.dll");
    auto getVersion = lib.function<std::int32_t (*)()>("GetVersion");
    ASSERT_NE(getVersion, nullptr);
    EXPECT_EQ(getVersion(), 100);
}

} // namespace
} // namespace vd::tav5
