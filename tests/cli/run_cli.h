// Runs velodat-cli as a user would: its own process, standard output and error to files.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace vd::test {

inline const std::string kCli = VELODAT_BIN_DIR "/velodat-cli";

struct CliRun {
    int rc = -1; // the exit status, or 128 + the signal that ended it
    std::string err;
};

inline std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Runs the CLI with its standard output going to stdoutPath; inChild runs in the new process
// just before the program starts (to set a limit or change folder); with interruptAfter the
// program gets SIGINT that long after its start.
inline CliRun runCli(const std::vector<std::string>& args, const std::string& stdoutPath,
                     const std::filesystem::path& errFile,
                     const std::function<void()>& inChild = {},
                     std::chrono::milliseconds interruptAfter = std::chrono::milliseconds(0)) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        int out = ::open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        if (inChild) inChild();
        std::vector<char*> argv{const_cast<char*>(kCli.c_str())};
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    if (interruptAfter.count() > 0) {
        std::this_thread::sleep_for(interruptAfter);
        ::kill(pid, SIGINT);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), fileText(errFile)};
}

} // namespace vd::test
