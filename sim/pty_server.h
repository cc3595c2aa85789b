// The device end of a simulated serial line: a pseudo-terminal whose other end the host opens
// like a serial port. Sending is paced at the line's baud rate, one byte taking ten bit times.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vd::sim {

class PtyServer {
public:
    enum class Wait {
        Data,     // bytes arrived
        Idle,     // nothing arrived in time, or no host has opened the line yet
        HostGone, // the host opened the line, talked and closed it again
    };

    PtyServer() = default;
    ~PtyServer();
    PtyServer(const PtyServer&) = delete;
    PtyServer& operator=(const PtyServer&) = delete;

    // Opens the pair in raw mode; false with errno set when that fails.
    bool open(int baud);
    // Opens the pair and names its path on stdout (one line) for the host to find; a failure is
    // reported on stderr.
    bool openAndAnnounce(int baud);
    // The path the host opens ("/dev/pts/3").
    const std::string& path() const { return path_; }

    // Appends what the host sent within timeoutMs to out.
    Wait read(std::vector<std::uint8_t>& out, int timeoutMs);
    // Sends bytes at the line's pace; false when the host is gone.
    bool send(std::span<const std::uint8_t> bytes);
    // After the host has gone: keeps the line open for the next host to open it.
    void awaitNextHost() { hostSeen_ = false; }
    // Drops the line, as a pulled cable does.
    void hangUp();

private:
    int master_ = -1;
    int baud_ = 0;
    bool hostSeen_ = false;
    std::string path_;
};

} // namespace vd::sim
