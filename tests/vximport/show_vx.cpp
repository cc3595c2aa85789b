// vximport-show service|import LANGUAGE [FOLDER]: opens the VX8.x service or import window through
// the library as the main program does (for screenshots and trying it by hand). The stick is the
// one VELODAT_ANT_DEVICE names, e.g. a velodat-sim "ant" run; LANGUAGE is 1 German, 2 English,
// 3 French; the import writes its archive into FOLDER (default: the temporary folder).
#include <QApplication>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/library.h"
#include "platform/library_exports.h"

int main(int argc, char** argv) {
    if (argc < 3 || (std::strcmp(argv[1], "service") != 0 && std::strcmp(argv[1], "import") != 0)) {
        std::fprintf(stderr, "usage: vximport-show service|import LANGUAGE [FOLDER]\n");
        return 2;
    }
    QApplication app(argc, argv);
    const bool service = std::strcmp(argv[1], "service") == 0;
    const std::int32_t language = std::atoi(argv[2]);
    const QByteArray folder = argc > 3 ? QByteArray(argv[3])
                              : qgetenv("TMPDIR").isEmpty() ? QByteArray("/tmp")
                                                            : qgetenv("TMPDIR");
    vd::platform::Library lib(vd::platform::programDir(), "ZirkoVXImport.dll");
    auto show = lib.function<vd::platform::ImportVXFn>(service ? "ConnectToVX" : "ImportVX");
    if (!show)
        return 1;
    // The host's rectangle: the whole screen, as a maximised main window gives it.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    char result[1000] = {};
    return show(nullptr, folder.constData(), result,
                {screen.left(), screen.top(), screen.right(), screen.bottom()}, language);
}
