// Shows the main window with the tour book open on a folder, for pictures of the window:
// book_shot FOLDER week|month|year [distance|time|ascent] [SELECTED-ROWS] [SETTING...]
// with the settings to=DD.MM.YYYY (typed into the "bis" field), folder=PATH (added to the book),
// hover=FRACTION (the mouse over the chart that far from its left), today=YYYY-MM-DD (for the
// marked period and the bikes), tab=sums|load|zones|bikes|bests (the tab shown) and
// tour=PATH (that tour window opens first and the book opens beside it where the program puts
// it; without one the book fills the main window).
// A settings file named by VELODAT_INI, as the program takes it, also gives the language.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "book/ui/book_window.h"
#include "book/ui/period_chart.h"
#include "platform/app_paths.h"
#include "shell/ui/language_setup.h"
#include "shell/ui/main_form.h"
#include "shell/ui/screen_fit.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const auto period = vd::book::parsePeriod(argv[2]);
    const QString measure = argc > 3 ? argv[3] : "distance";
    const int selected = argc > 4 ? std::atoi(argv[4]) : 0;
    QString to, folder, today, tour, tab = "sums";
    double hover = -1;
    for (int i = 5; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        const QString value = a.section('=', 1);
        if (a.startsWith("to="))
            to = value;
        else if (a.startsWith("folder="))
            folder = value;
        else if (a.startsWith("hover="))
            hover = value.toDouble();
        else if (a.startsWith("today="))
            today = value;
        else if (a.startsWith("tour="))
            tour = value;
        else if (a.startsWith("tab="))
            tab = value;
    }
    vd::shell::TMainForm::Places places;
    places.dataDir = QString::fromLocal8Bit(argv[1]);
    places.iniPath = QDir::temp().filePath("book_shot.ini");
    if (const QString ini = qEnvironmentVariable(vd::platform::kIniEnvVar); !ini.isEmpty()) {
        places.iniPath = ini;
        vd::shell::applyLanguage(ini, QCoreApplication::applicationDirPath());
    }
    vd::shell::TMainForm main(places, false);
    // As large as the screen has room for.
    main.resize(1560, 960);
    vd::shell::fitOnScreen(&main);
    main.show();
    if (!tour.isEmpty())
        main.OpenByContent(tour, {}, -1);
    main.findChild<QAction*>("FileBookItem")->trigger();
    auto* book = main.findChild<vd::book::TBookWindow*>("BookWindow");
    if (tour.isEmpty())
        book->parentWidget()->showMaximized();
    if (!today.isEmpty())
        book->setToday(QDate::fromString(today, Qt::ISODate));
    if (!folder.isEmpty())
        book->addFolder(folder);
    QObject::connect(book, &vd::book::TBookWindow::synced, book, [=] {
        if (!to.isEmpty() && book->toField()->text().isEmpty()) {
            book->toField()->setFocus();
            QTest::keyClicks(book->toField(), to);
        }
        if (hover >= 0) {
            QWidget* chart = book->chart();
            const QPointF at(chart->width() * hover, chart->height() / 2.0);
            QMouseEvent move(QEvent::MouseMove, at, chart->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QApplication::sendEvent(chart, &move);
        }
        book->setPeriod(period.value_or(vd::book::Period::Month));
        book->setMeasure(measure == "time" ? 1 : measure == "ascent" ? 2 : 0);
        book->tabs()->setCurrentIndex(
            std::max(0, int(QStringList{"sums", "load", "zones", "bikes", "bests"}.indexOf(tab))));
        for (int r = 0; r < selected; ++r)
            book->table()->selectionModel()->select(book->table()->model()->index(r, 0),
                                                    QItemSelectionModel::Select |
                                                        QItemSelectionModel::Rows);
    });
    return app.exec();
}
