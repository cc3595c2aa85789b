// The VX import window against velodat-sim's stick: the longest time the window's thread went
// without running its event loop while the window was up ("stall_ms"), with a stick that works
// (a whole import of three recordings) and with one that answers nothing (the search until the
// window says so). A window whose thread waited in a device call would stall for seconds.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "antlink/recordings.h"
#include "platform/library.h"
#include "platform/library_exports.h"
#include "support/sim_process.h"

namespace {

namespace fs = std::filesystem;

QApplication& app() {
    static int argc = 1;
    static char name[] = "bench_vximport_stall";
    static char* argv[] = {name, nullptr};
    static auto* instance = new QApplication(argc, argv);
    return *instance;
}

void BM_ImportWindowStall(benchmark::State& state) {
    const bool mute = state.range(0) == 1;
    app();
    static const fs::path base = fs::temp_directory_path();
    const fs::path root = base / ("velodat-stall-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "device");
    fs::create_directories(root / "data");
    fs::create_directories(root / "tmp");
    for (int i = 0; i < 3; ++i)
        vd::antlink::test::writeFile(root / "device" / ("rec" + std::to_string(i) + ".dat"),
                                     vd::antlink::test::makeRecording(std::uint16_t(20 + 40 * i), i));
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    ::setenv("TMPDIR", (root / "tmp").c_str(), 1);
    ::setenv("VELODAT_INI", (root / "Velodat.INI").c_str(), 1);
    vd::test::SimProcess sim({VELODAT_BIN_DIR "/velodat-sim", "ant", "--dir",
                              (root / "device").string(), "--device-id", "815", "--fault",
                              mute ? "mute" : "none"});
    ::setenv("VELODAT_ANT_DEVICE", sim.path().c_str(), 1);
    vd::platform::Library lib(VELODAT_BIN_DIR, "ZirkoVXImport.dll");
    auto importFn = lib.function<vd::platform::ImportVXFn>("ImportVX");
    if (!importFn) {
        state.SkipWithError("libZirkoVXImport.so did not load");
        return;
    }
    qint64 stall = 0;
    for (auto _ : state) {
        // Every 5 ms: the gap since the last tick while the window is up; message boxes are
        // answered.
        QElapsedTimer since;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            bool windowUp = false;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (!w->isVisible())
                    continue;
                if (auto* box = qobject_cast<QMessageBox*>(w))
                    QTimer::singleShot(0, box->buttons().value(0), &QAbstractButton::click);
                windowUp = windowUp || w->objectName() == "TFormTImport";
            }
            if (windowUp && since.isValid())
                stall = std::max(stall, since.elapsed());
            since.start();
        });
        tick.start(5);
        char result[500] = {};
        importFn(nullptr, (root / "data").c_str(), result, {0, 0, 800, 600}, 1);
    }
    state.counters["stall_ms"] = double(stall);
    fs::remove_all(root);
}
BENCHMARK(BM_ImportWindowStall)->ArgName("mute")->Arg(0)->Arg(1)->Iterations(1)
    ->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
