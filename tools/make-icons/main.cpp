// Writes the program's icon in the sizes desktops take, as a hicolor theme tree:
//   velodat-make-icons DIR   ->   DIR/<n>x<n>/apps/velodat.png
#include <QDir>
#include <QGuiApplication>

#include <cstdio>

#include "shell/ui/wheel_icon.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: velodat-make-icons DIR\n");
        return 2;
    }
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString dir = QString("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[1])).arg(size);
        if (!QDir().mkpath(dir) || !vd::shell::wheelPixmap(size).save(dir + "/velodat.png", "PNG")) {
            std::fprintf(stderr, "velodat-make-icons: cannot write %s/velodat.png\n", qPrintable(dir));
            return 1;
        }
    }
    return 0;
}
