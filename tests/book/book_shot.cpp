// Shows the main window with the tour book open on a folder, for pictures of the window:
// book_shot FOLDER week|month|year [distance|time|ascent] [SELECTED-ROWS] [TAB [YYYY-MM-DD]]
// TAB: sums, load, zones, bikes or bests; the date is today's for the marked period and the bikes.
// A settings file named by VELODAT_INI, as the program takes it, also gives the language.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include "book/ui/book_window.h"
#include "platform/app_paths.h"
#include "shell/ui/language_setup.h"
#include "shell/ui/main_form.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const auto period = vd::book::parsePeriod(argv[2]);
    const QString measure = argc > 3 ? argv[3] : "distance";
    const int selected = argc > 4 ? std::atoi(argv[4]) : 0;
    const QString tab = argc > 5 ? argv[5] : "sums";
    const QDate today = argc > 6 ? QDate::fromString(argv[6], Qt::ISODate) : QDate::currentDate();
    vd::shell::TMainForm::Places places;
    places.dataDir = QString::fromLocal8Bit(argv[1]);
    places.iniPath = QDir::temp().filePath("book_shot.ini");
    if (const QString ini = qEnvironmentVariable(vd::platform::kIniEnvVar); !ini.isEmpty()) {
        places.iniPath = ini;
        vd::shell::applyLanguage(ini, QCoreApplication::applicationDirPath());
    }
    vd::shell::TMainForm main(places, false);
    main.resize(1560, 960);
    main.show();
    main.findChild<QAction*>("FileBookItem")->trigger();
    auto* book = main.findChild<vd::book::TBookWindow*>("BookWindow");
    book->parentWidget()->showMaximized();
    QObject::connect(book, &vd::book::TBookWindow::synced, book, [=] {
        book->setPeriod(period.value_or(vd::book::Period::Month));
        book->setMeasure(measure == "time" ? 1 : measure == "ascent" ? 2 : 0);
        book->setToday(today);
        book->tabs()->setCurrentIndex(
            std::max(0, int(QStringList{"sums", "load", "zones", "bikes", "bests"}.indexOf(tab))));
        for (int r = 0; r < selected; ++r)
            book->table()->selectionModel()->select(book->table()->model()->index(r, 0),
                                                    QItemSelectionModel::Select |
                                                        QItemSelectionModel::Rows);
    });
    return app.exec();
}
