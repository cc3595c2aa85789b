// Start-up time to the first shown main window, in one run: a minimal Qt program (this
// benchmark started again with --minimal), Velodat with no file and Velodat with the demo tour.
// Each start is a fresh process on an X server (the one in DISPLAY, or an Xvfb started here);
// the window counts as shown when the X server reports it mapped, polled every 5 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::string gSelf;
pid_t gXvfb = -1;

// A mapped top-level window with this title.
bool windowShown(Display* d, const char* title) {
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n))
        return false;
    bool found = false;
    for (unsigned i = 0; i < n && !found; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable)
            continue;
        // Qt names its windows in UTF-8: the bytes are compared whatever the encoding.
        XTextProperty name;
        if (XGetWMName(d, children[i], &name) && name.value) {
            found = std::strcmp(reinterpret_cast<const char*>(name.value), title) == 0;
            XFree(name.value);
        }
    }
    if (children)
        XFree(children);
    return found;
}

// Seconds from the start of the process to its window being shown; -1 after 10 s.
double timeStart(const std::vector<std::string>& args, const char* title) {
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return -1;
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    double seconds = -1;
    while (std::chrono::steady_clock::now() - t0 < std::chrono::seconds(10)) {
        if (windowShown(d, title)) {
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(d);
    return seconds;
}

void run(benchmark::State& state, const std::vector<std::string>& args, const char* title) {
    for (auto _ : state) {
        const double s = timeStart(args, title);
        if (s < 0) {
            state.SkipWithError("the window did not show within 10 s");
            return;
        }
        state.SetIterationTime(s);
    }
}

std::string binDir() {
    return std::filesystem::path(gSelf).parent_path().string();
}

// Settings and data in a fresh folder: a first start, as on a new account.
std::vector<std::string> velodat(const std::string& file) {
    static const std::string home = [] {
        char dir[] = "/tmp/velodat-startup-XXXXXX";
        return std::string(mkdtemp(dir));
    }();
    std::vector<std::string> args{binDir() + "/velodat", "--ini", home + "/Velodat.INI", "--data",
                                  home};
    if (!file.empty())
        args.push_back(file);
    return args;
}

void BM_MinimalQtProgram(benchmark::State& state) {
    run(state, {gSelf, "--minimal"}, "Minimal");
}
void BM_VelodatEmpty(benchmark::State& state) {
    run(state, velodat(""), "Velodat");
}
void BM_VelodatWithDemoTour(benchmark::State& state) {
    run(state, velodat(VELODAT_DEMO_TOUR), "Velodat");
}
BENCHMARK(BM_MinimalQtProgram)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VelodatEmpty)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VelodatWithDemoTour)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void startXvfbIfNeeded() {
    if (std::getenv("DISPLAY"))
        return;
    gXvfb = fork();
    if (gXvfb == 0) {
        execlp("Xvfb", "Xvfb", ":93", "-screen", "0", "1600x1000x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    setenv("DISPLAY", ":93", 1);
    for (int i = 0; i < 200; ++i) {
        if (Display* d = XOpenDisplay(nullptr)) {
            XCloseDisplay(d);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--minimal") == 0) {
        QApplication app(argc, argv);
        QMainWindow window;
        window.setWindowTitle("Minimal");
        window.resize(1280, 900);
        window.show();
        return app.exec();
    }
    gSelf = std::filesystem::canonical("/proc/self/exe").string();
    startXvfbIfNeeded();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gXvfb > 0) {
        kill(gXvfb, SIGTERM);
        waitpid(gXvfb, nullptr, 0);
    }
    return 0;
}
