// Shows the main window with two rides compared on the graph page, for pictures of the window:
// compare_shot TOUR OTHER
// OTHER is dropped on TOUR's graph as a user drags it there and chooses "Vergleichen"; both may
// be of any kind the program opens (a TAV5 tour file, a FIT, TCX or GPX ride).
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QTimer>

#include "shell/ui/main_form.h"
#include "views/child_tour.h"
#include "views/graph/graph_page.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    vd::shell::TMainForm::Places places;
    places.dataDir = QDir::tempPath();
    places.iniPath = QDir::temp().filePath("compare_shot.ini");
    vd::shell::TMainForm main(places, false);
    main.resize(1560, 960);
    main.show();
    main.OpenByContent(QString::fromLocal8Bit(argv[1]), QString(), -1);
    main.OpenByContent(QString::fromLocal8Bit(argv[2]), QString(), -1);
    const auto windows = main.mdiArea()->subWindowList();
    if (windows.size() != 2)
        return 1;
    auto* tour = qobject_cast<vd::views::TChildTour*>(windows[0]->widget());
    auto* other = qobject_cast<vd::views::TChildTour*>(windows[1]->widget());
    if (!tour || !other)
        return 1;
    QWidget* image = tour->graphPage()->findChild<QWidget*>("GraphicImage");
    QMimeData data;
    data.setData(vd::views::TGraphPage::kTourMimeType,
                 "graph " + QByteArray::number(QCoreApplication::applicationPid()) + " " +
                     QByteArray::number(quintptr(&other->data()), 16));
    QDragEnterEvent enter(QPoint(40, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(image, &enter);
    QDropEvent drop(QPointF(40, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(image, &drop);
    QMenu* menu = tour->tourPopup();
    menu->hide();
    for (QAction* a : menu->actions())
        if (a->text() == "Vergleichen")
            a->trigger();
    other->parentWidget()->showMinimized();
    tour->parentWidget()->showMaximized();
    return app.exec();
}
