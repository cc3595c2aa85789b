// Makes the help pages' pictures from the program's own windows, rendered offscreen in one
// language (make.sh beside this file runs it for the English and French pages):
//   velodat-help-pictures LANGUAGE OUT-DIR [BOOK-FOLDER]
// LANGUAGE is de, en or fr. Written: hauptfenster.png, nebeneinander.png, grafik.png,
// optionen.png, tav5-einstellungen.png and, with a folder of rides, tourenbuch.png.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QItemSelectionModel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

#include "book/ui/book_window.h"
#include "platform/library.h"
#include "platform/library_exports.h"
#include "shell/core/settings.h"
#include "shell/ui/language_setup.h"
#include "shell/ui/main_form.h"
#include "shell/ui/options_dlg.h"
#include "tour/units.h"
#include "views/child_tour.h"

namespace {

// The width the pictures of whole windows are shown at on the pages.
constexpr int kPageWidth = 640;

// Set by any step that cannot deliver its picture. main reads it only at the end, so one missing
// picture costs the exit status but not the pictures after it.
bool failed = false;

void save(const QPixmap& picture, const QString& path, bool toPageWidth) {
    QImage image = picture.toImage();
    // Narrower pictures keep their size and are not enlarged. The height follows the width: a 1280
    // x 860 window becomes 640 x 430. Scaling comes before the palette step because smooth scaling
    // blends new colours.
    if (toPageWidth && image.width() > kPageWidth)
        image = image.scaledToWidth(kPageWidth, Qt::SmoothTransformation);
    // A palette of 256 colours keeps the files small, as the German pages' pictures are.
    if (!image.convertToFormat(QImage::Format_Indexed8).save(path, "PNG")) {
        std::fprintf(stderr, "velodat-help-pictures: cannot write %s\n", qPrintable(path));
        failed = true;
    }
}

// Lets layouts, idle updates and a book's reading settle.
void settle(int ms, const std::function<bool()>& done = [] { return false; }) {
    QElapsedTimer t;
    t.start();
    // With the default condition the full time passes; otherwise the wait ends once done() is
    // true. Running out of time is not reported, so callers carry on with whatever is on screen.
    while (t.elapsed() < ms && !done())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

vd::shell::TMainForm::Places places(const QString& ini, const QString& data) {
    return {ini, data, QCoreApplication::applicationDirPath()};
}

// A message would stop the pictures: it is printed instead.
void quiet(vd::shell::TMainForm& form) {
    // Cancel is the answer to every message, questions included, so no call waits for a click that
    // cannot come.
    form.setMessageSink([](QMessageBox::Icon, const QString&, const QString& text,
                           QMessageBox::StandardButtons) {
        std::fprintf(stderr, "velodat-help-pictures: %s\n", qPrintable(text));
        return QMessageBox::Cancel;
    });
}

void mainWindowPictures(const QString& ini, const QString& data, const QString& out) {
    // Found from the program's own folder, so the working directory does not matter.
    const QString demo = QCoreApplication::applicationDirPath() + "/../../data/demo.tur";
    vd::shell::TMainForm form(places(ini, data), false);
    quiet(form);
    form.resize(1280, 860);
    form.show();
    form.OpenByContent(demo, {}, -1);
    // value(0) gives null on an empty list, which is how a tour that did not open shows up here.
    QMdiSubWindow* sub = form.mdiArea()->subWindowList().value(0);
    if (!sub) {
        std::fprintf(stderr, "velodat-help-pictures: %s does not open\n", qPrintable(demo));
        failed = true;
        return;
    }
    sub->showMaximized();
    settle(300);
    form.idleUpdate();
    save(form.grab(), out + "/hauptfenster.png", true);
    save(sub->widget()->grab(), out + "/grafik.png", true);

    // These come after the first two pictures, which need a single maximised tour; the tiled
    // picture needs several windows.
    form.OpenByContent(demo, {}, -1);
    form.OpenByContent(demo, {}, -1);
    form.findChild<QAction*>("WindowTileItem")->trigger();
    settle(300);
    form.idleUpdate();
    save(form.grab(), out + "/nebeneinander.png", true);
}

void optionsPicture(const QString& out) {
    vd::shell::Settings settings;
    vd::tour::TUnits units;
    vd::shell::TOptionsDlg dialog(settings, units, false);
    if (auto* pages = dialog.findChild<QTabWidget*>())
        pages->setCurrentIndex(3); // the units
    // show() returns at once, unlike exec(), so the lines below can run and take the picture.
    dialog.show();
    settle(200);
    save(dialog.grab(), out + "/optionen.png", false);
}

void setupPicture(std::int32_t language, const QString& optionsDir, const QString& out) {
    vd::platform::Library lib(QCoreApplication::applicationDirPath().toStdString(),
                              "ZirkoTAV5Setup.dll");
    auto setup = lib.function<vd::platform::SetupTAV5Fn>("SetupTAV5");
    if (!setup) {
        std::fprintf(stderr, "velodat-help-pictures: the TAV5 setup library is missing\n");
        failed = true;
        return;
    }
    QTimer look;
    // The setup call below holds this function while its dialog is open, so the picture is taken
    // from a timer that runs in the dialog's event loop. Each tick does nothing until a visible
    // modal window exists.
    QObject::connect(&look, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        // Stopped before settle(), which processes events itself: a further tick in there would
        // enter this handler again and take the picture twice.
        look.stop();
        settle(300);
        save(w->grab(), out + "/tav5-einstellungen.png", true);
        // Closing the dialog ends its modal loop and lets the setup call return.
        w->close();
    });
    look.start(50);
    setup(nullptr, 9600, 3, QFile::encodeName(optionsDir).constData(), {0, 0, 1280, 860},
          &language);
}

void bookPicture(const QString& ini, const QString& rides, const QString& out) {
    vd::shell::TMainForm form(places(ini, rides), false);
    quiet(form);
    form.resize(1600, 1000);
    form.show();
    form.findChild<QAction*>("FileBookItem")->trigger();
    auto* book = form.findChild<vd::book::TBookWindow*>("BookWindow");
    // Set by the book's signal and polled by settle() below, which therefore waits a minute at
    // most and usually less for a small folder.
    bool synced = false;
    QObject::connect(book, &vd::book::TBookWindow::synced, [&] { synced = true; });
    book->parentWidget()->showMaximized();
    settle(60000, [&] { return synced; });
    book->setPeriod(vd::book::Period::Year);
    book->setMeasure(2);
    // Select without Clear adds to the selection, so the first three rows end up selected
    // together.
    for (int r = 0; r < 3; ++r)
        book->table()->selectionModel()->select(book->table()->model()->index(r, 0),
                                                QItemSelectionModel::Select |
                                                    QItemSelectionModel::Rows);
    settle(500);
    save(form.grab(), out + "/tourenbuch.png", false);
}

} // namespace

int main(int argc, char** argv) {
    // A screen with room for every window at the size it was made for.
    QTemporaryDir screen;
    // The platform plugin reads this file while QApplication is constructed, so the file must be
    // closed, and both environment variables settled, before that line.
    QFile config(screen.filePath("screen.json"));
    if (!config.open(QIODevice::WriteOnly) ||
        config.write(R"({"screens": [{"name": "pictures", "x": 0, "y": 0, "width": 1920,
                         "height": 1200, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})") < 0)
        return 1;
    config.close();
    qputenv("QT_QPA_PLATFORM", QFile::encodeName("offscreen:configfile=" + config.fileName()));
    // A scale factor inherited from the caller's desktop would change the pixel size of the
    // pictures.
    qunsetenv("QT_SCALE_FACTOR");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QStringList languages{"de", "en", "fr"};
    if (args.size() < 3 || !languages.contains(args[1])) {
        std::fprintf(stderr, "usage: velodat-help-pictures de|en|fr OUT-DIR [BOOK-FOLDER]\n");
        return 2;
    }
    // Holds the settings, cache and data folder of this run, and is deleted when main returns.
    QTemporaryDir scratch;
    const QString ini = scratch.filePath("Velodat.INI");
    QFile file(ini);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(("[OPTIONS]\nLANGUAGE=" + args[1] + "\n").toUtf8()) < 0)
        return 1;
    file.close();
    // Set before the language is applied and any window is built, so that they find this run's
    // settings.
    qputenv("VELODAT_INI", QFile::encodeName(ini));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(scratch.filePath("cache")));
    vd::shell::applyLanguage(ini, QCoreApplication::applicationDirPath());
    const QString out = args[2];
    QDir().mkpath(out);
    QDir().mkpath(scratch.filePath("data"));

    mainWindowPictures(ini, scratch.filePath("data"), out);
    optionsPicture(out);
    // The language number counts from 1 in list order: de is 1, en 2, fr 3.
    setupPicture(std::int32_t(languages.indexOf(args[1]) + 1), scratch.path(), out);
    if (args.size() > 3)
        bookPicture(ini, args[3], out);
    return failed ? 1 : 0;
}
