// velodat-help-show FOLDER PAGE: the help window alone at one of its pages, as F1 opens it (for
// screenshots and reading the pages by hand).
#include <QApplication>
#include <cstdio>

#include "shell/ui/help_window.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: velodat-help-show FOLDER PAGE\n");
        return 2;
    }
    QApplication app(argc, argv);
    vd::shell::THelpWindow help(QString::fromLocal8Bit(argv[1]));
    help.showPage(QString::fromLocal8Bit(argv[2]));
    return app.exec();
}
