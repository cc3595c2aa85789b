// velodat-sim in its memory mode as a child process of a test or benchmark: it serves a raw-data
// file on a pseudo-terminal while the object lives.
#pragma once

#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace vd::device::test {

class SimProcess {
public:
    // kind "tav4" or "tav5"; fault empty or one of the simulator's faults.
    SimProcess(const std::string& program, const std::string& kind, const std::string& image,
               int baud, const std::string& fault = {}) {
        int out[2];
        if (::pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> args = {program,   "memory", "--kind", kind,
                                         "--image", image,    "--baud", std::to_string(baud)};
        if (!fault.empty())
            args.insert(args.end(), {"--fault", fault});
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
    ~SimProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    const std::string& path() const { return path_; }

private:
    pid_t pid_ = -1;
    std::string path_;
};

} // namespace vd::device::test
