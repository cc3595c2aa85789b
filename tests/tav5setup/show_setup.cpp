// tav5setup-show LANGUAGE PORT [--get]: opens the setup window through the library as the main
// program does (for screenshots and trying it by hand); --get presses "Get Datas" once shown.
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/library.h"
#include "platform/library_exports.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: tav5setup-show LANGUAGE PORT [--get]\n");
        return 2;
    }
    QApplication app(argc, argv);
    std::int32_t language = std::atoi(argv[1]);
    const auto port = std::int16_t(std::atoi(argv[2]));
    if (argc > 3 && std::strcmp(argv[3], "--get") == 0)
        QTimer::singleShot(500, [] {
            if (QWidget* w = QApplication::activeModalWidget())
                if (auto* get = w->findChild<QPushButton*>("btnGet"))
                    get->click();
        });
    vd::platform::Library lib(vd::platform::programDir(), "ZirkoTAV5Setup.dll");
    auto setup = lib.function<vd::platform::SetupTAV5Fn>("SetupTAV5");
    if (!setup)
        return 1;
    const QByteArray folder = qgetenv("TMPDIR").isEmpty() ? "/tmp" : qgetenv("TMPDIR");
    return setup(nullptr, 9600, port, folder.constData(), {0, 0, 800, 600}, &language);
}
