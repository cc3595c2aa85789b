// Velodat: starts the main window and opens the file named on the command line.
//
//   velodat [--ini PATH] [--data DIR] [FILE]
//   velodat --screenshot OUT.png [--ini PATH] [--data DIR] [FILE]
//       opens FILE, renders the main window to OUT.png and exits (works without a display)
//   velodat --print-pdf OUT.pdf [options] TOUR   prints a tour to PDF (views/print/print_cli.h)
#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>

#include "platform/version_info.h"
#include "shell/ui/language_setup.h"
#include "shell/ui/main_form.h"
#include "shell/ui/wheel_icon.h"
#include "views/print/print_cli.h"

VD_VERSION_BLOCK("Velodat", "velodat");

namespace {

struct Options {
    QCommandLineOption screenshot{"screenshot", "Render the main window to a PNG file and exit.",
                                  "OUT.png"};
    QCommandLineOption ini{"ini", "Settings file to use instead of the user's.", "PATH"};
    QCommandLineOption data{"data", "Data folder to use instead of the documents folder.", "DIR"};
};

void describe(QCommandLineParser& parser, const Options& o) {
    parser.setApplicationDescription(
        "Velodat: tours of cycling computers. --print-pdf OUT.pdf TOUR prints a tour to PDF.");
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({o.screenshot, o.ini, o.data});
    parser.addPositionalArgument("file", "File to open by its content.");
}

void setNames() {
    QCoreApplication::setOrganizationName("Zirko");
    QCoreApplication::setApplicationName("Velodat");
    QCoreApplication::setApplicationVersion(VD_VERSION_NUMBER);
}

// --help and --version print and end before any window system is needed.
bool asksForTextOnly(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--help" || a == "-h" || a == "--help-all" || a == "--version" || a == "-v")
            return true;
    }
    return false;
}

// The value of --ini before the command line is parsed: the language must be in place before
// any window, and --print-pdf parses its own options.
QString iniArgument(const QStringList& args) {
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--ini" && i + 1 < args.size())
            return args[i + 1];
        if (args[i].startsWith("--ini="))
            return args[i].mid(6);
    }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    const Options options;
    if (asksForTextOnly(argc, argv)) {
        QCoreApplication core(argc, argv);
        setNames();
        QCommandLineParser parser;
        describe(parser, options);
        parser.process(core); // prints and exits
        return 0;
    }
    QApplication app(argc, argv);
    setNames();
    QApplication::setWindowIcon(vd::shell::wheelIcon());
    // The windows, Qt's own dialogs and buttons speak the language chosen in the settings file
    // named by --ini (or the user's), else the system's.
    vd::shell::applyLanguage(iniArgument(app.arguments()), QCoreApplication::applicationDirPath());
    // Printing straight to PDF has its own options and opens no window.
    if (app.arguments().contains("--print-pdf"))
        return vd::views::runPrintToPdf(app.arguments());

    QCommandLineParser parser;
    describe(parser, options);
    parser.process(app);

    const bool shot = parser.isSet(options.screenshot);
    vd::shell::TMainForm form({parser.value(options.ini), parser.value(options.data), QString()},
                              !shot);
    if (!parser.positionalArguments().isEmpty())
        form.setStartFile(QFileInfo(parser.positionalArguments().first()).absoluteFilePath());

    if (shot) {
        form.setMessageSink([](QMessageBox::Icon, const QString&, const QString& text,
                               QMessageBox::StandardButtons) {
            std::fprintf(stderr, "velodat: %s\n", qPrintable(text));
            return QMessageBox::Cancel;
        });
        form.show();
        // Let layouts and the idle update settle before grabbing.
        QTimer::singleShot(200, &form, [&] {
            form.idleUpdate();
            const bool saved = form.grab().save(parser.value(options.screenshot), "PNG");
            if (!saved)
                std::fprintf(stderr, "velodat: cannot write %s\n",
                             qPrintable(parser.value(options.screenshot)));
            QApplication::exit(saved ? 0 : 1);
        });
    } else {
        form.show();
    }
    return app.exec();
}
