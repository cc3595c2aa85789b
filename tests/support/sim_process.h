// velodat-sim as a child process of a test or benchmark: it serves a device on a pseudo-terminal
// while the object lives.
#pragma once

#include <chrono>
#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace vd::test {

class SimProcess {
public:
    // kind "tav4" or "tav5"; fault empty or one of the simulator's faults; repeat serves one
    // download after the other until the object goes.
    SimProcess(const std::string& program, const std::string& kind, const std::string& image,
               int baud, const std::string& fault = {}, bool repeat = false)
        : SimProcess(program, memoryArgs(kind, image, baud, fault, repeat)) {}

    // Any mode: args are what follows the program name, the mode first.
    SimProcess(const std::string& program, std::vector<std::string> args) {
        args.insert(args.begin(), program);
        start(args);
    }
    // The program and its arguments, as given.
    explicit SimProcess(std::vector<std::string> args) { start(args); }
    ~SimProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    const std::string& path() const { return path_; }

    // Kills the simulator at once, as a crash or a pulled adapter would end it.
    void kill() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

    // Waits for the simulator to end by itself; its exit status, or -1 when it did not end.
    int exitStatus() {
        for (int i = 0; i < 100 && pid_ > 0; ++i) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }

private:
    void start(std::vector<std::string>& args) {
        int out[2];
        if (::pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        // The first line of its output names the terminal it serves.
        pollfd p{out[0], POLLIN, 0};
        char c;
        while (pid_ > 0 && ::poll(&p, 1, 5000) > 0 && ::read(out[0], &c, 1) == 1 && c != '\n')
            path_ += c;
        ::close(out[0]);
    }

    static std::vector<std::string> memoryArgs(const std::string& kind, const std::string& image,
                                               int baud, const std::string& fault, bool repeat) {
        std::vector<std::string> args = {"memory", "--kind", kind, "--image", image,
                                         "--baud", std::to_string(baud)};
        if (!fault.empty())
            args.insert(args.end(), {"--fault", fault});
        if (repeat)
            args.push_back("--repeat");
        return args;
    }

    pid_t pid_ = -1;
    std::string path_;
};

} // namespace vd::test
