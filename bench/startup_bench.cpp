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
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::string gSelf;
pid_t gXvfb = -1;

// A window can vanish between listing and asking about it (the splash closing): Xlib's default
// handler would end the benchmark on that error and leave the started programs running.
int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

// In a forked child before exec: no output into the benchmark's pipes, and killed when the
// benchmark ends, however it ends.
void detachChild() {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    setpgid(0, 0);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
}

// Ends a started program and all it started: asked first, killed after 2 s.
void stop(pid_t pid) {
    kill(-pid, SIGTERM);
    for (int i = 0; i < 400; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            kill(-pid, SIGKILL);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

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
        detachChild();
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
    stop(pid);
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

// Xvfb picks a free display itself and names it on a pipe once it accepts clients, so a
// display left over from another run is never taken for ours.
bool startXvfbIfNeeded() {
    if (std::getenv("DISPLAY"))
        return true;
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    gXvfb = fork();
    if (gXvfb == 0) {
        close(fds[0]);
        detachChild();
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1000x24",
               "-nolisten", "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c;
    // Bounded: the pipe closes when Xvfb fails, and a stuck Xvfb is given 10 s.
    const auto t0 = std::chrono::steady_clock::now();
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    while (std::chrono::steady_clock::now() - t0 < std::chrono::seconds(10)) {
        const ssize_t n = read(fds[0], &c, 1);
        if (n == 1 && c != '\n') {
            number += c;
            continue;
        }
        if (n == 1 || n == 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    close(fds[0]);
    if (number.empty())
        return false;
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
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
    XSetErrorHandler(ignoreXError);
    benchmark::Initialize(&argc, argv);
    const bool haveX = startXvfbIfNeeded();
    if (haveX)
        benchmark::RunSpecifiedBenchmarks();
    else
        std::fprintf(stderr, "bench_startup: no X server: set DISPLAY or install Xvfb\n");
    benchmark::Shutdown();
    if (gXvfb > 0)
        stop(gXvfb);
    return haveX ? 0 : 1;
}
