// Shows the update window with a firmware file loaded and starts a run at once, for screenshots
// of a run against velodat-sim: tav4pro-window-demo FIRMWARE.txt [PORT [LANGUAGE-SETTINGS]]
// The port's device comes from the settings file named by $VELODAT_INI (section "PORTS"); the
// language, German unless given, from the settings file LANGUAGE-SETTINGS.
#include <QApplication>
#include <QPushButton>

#include "device/ui/fw_update_form.h"
#include "shell/ui/language_setup.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    if (argc > 3)
        vd::shell::applyLanguage(QString::fromLocal8Bit(argv[3]), QCoreApplication::applicationDirPath());
    vd::device::TFormFwUpdate form;
    form.load(QString::fromLocal8Bit(argv[1]));
    form.setPort(argc > 2 ? QString(argv[2]).toInt() : 1);
    form.show();
    form.startButton()->click();
    return app.exec();
}
