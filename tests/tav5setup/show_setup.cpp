// tav5setup-show LANGUAGE PORT [--get | --set] [--page N] [--bottom]: opens the setup window
// through the library as the main program does (for screenshots and trying it by hand); --get
// presses "Get Datas" once shown, --set "Set Datas", --page shows page N (0 common settings, 1..5
// the profiles), --bottom scrolls a window larger than the screen to its lower right corner.
#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/library.h"
#include "platform/library_exports.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: tav5setup-show LANGUAGE PORT [--get | --set] [--page N] [--bottom]\n");
        return 2;
    }
    QApplication app(argc, argv);
    std::int32_t language = std::atoi(argv[1]);
    const auto port = std::int16_t(std::atoi(argv[2]));
    const char* press = nullptr;
    int page = 0;
    bool bottom = false;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--get") == 0)
            press = "btnGet";
        else if (std::strcmp(argv[i], "--set") == 0)
            press = "btnSet";
        else if (std::strcmp(argv[i], "--page") == 0 && i + 1 < argc)
            page = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--bottom") == 0)
            bottom = true;
    }
    QTimer::singleShot(500, [press, page, bottom] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w)
            return;
        if (auto* pages = w->findChild<QTabWidget*>("PageControl"))
            pages->setCurrentIndex(page);
        if (auto* button = press ? w->findChild<QPushButton*>(press) : nullptr)
            button->click();
        if (auto* scroll = bottom ? w->findChild<QScrollArea*>() : nullptr) {
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
        }
    });
    vd::platform::Library lib(vd::platform::programDir(), "ZirkoTAV5Setup.dll");
    auto setup = lib.function<vd::platform::SetupTAV5Fn>("SetupTAV5");
    if (!setup)
        return 1;
    const QByteArray folder = qgetenv("TMPDIR").isEmpty() ? "/tmp" : qgetenv("TMPDIR");
    return setup(nullptr, 9600, port, folder.constData(), {0, 0, 800, 600}, &language);
}
