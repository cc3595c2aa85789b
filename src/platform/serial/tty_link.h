// A serial line on a tty device (a serial port, a USB adapter or a pseudo-terminal): raw 8N1 at a
// chosen baud rate, held exclusively while open.
#pragma once

#include <string>

#include "common/byte_link.h"

namespace vd::platform {

enum class PortStatus {
    Ok,
    NotFound,    // no such device (ENOENT, ENODEV, ENXIO)
    InUse,       // another program holds it (EBUSY, its lock is taken), or the user may not
                 // open it (EACCES, EPERM: see isPermissionError)
    BadSettings, // a baud rate the line cannot run, or an empty path
    Failed,      // any other error; lastError() tells which
};

// How an errno value of a failed open reads for the user.
PortStatus portStatusFromErrno(int err);
// Whether a failed open was refused for lack of rights (the user is not in the tty's group), a
// case of InUse that messages name apart.
bool isPermissionError(int err);
// What a failed open means, for messages ("no such device"); err is the line's lastError().
const char* portStatusText(PortStatus s, int err);

// The system's name of an errno value ("EIO"): the same in every language, where the system's
// own text follows the process's locale and not a window's language. The number when it has none.
std::string errnoName(int err);

// Whether a baud rate can be set on a tty.
bool isSupportedBaud(int baud);

class TtyLink : public ByteLink {
public:
    TtyLink() = default;
    ~TtyLink() override;
    TtyLink(const TtyLink&) = delete;
    TtyLink& operator=(const TtyLink&) = delete;

    // Opens and configures the line: raw bytes, 8 data bits, no parity, one stop bit, DTR raised,
    // both queues emptied. Fails when a line is already open.
    PortStatus open(const std::string& path, int baud);
    // Drops DTR and RTS and closes; nothing happens when no line is open.
    void close();
    bool isOpen() const { return fd_ >= 0; }
    // The file descriptor, for an event loop that waits on it; -1 while closed.
    int fd() const { return fd_; }
    // errno of the last failing call.
    int lastError() const { return lastError_; }

    // Whether the port can be opened now: opens it without configuring and closes it again.
    static PortStatus probe(const std::string& path);
    // Opens the device and takes its lock, leaving the line as the last user left it. Fails when
    // a line is already open.
    PortStatus openLocked(const std::string& path);

    // Line settings of an open line; each returns false (and keeps lastError) when the line
    // refuses them.
    bool setBaud(int baud);
    enum class Parity { None, Odd, Even };
    bool setFormat(int dataBits, int stopBits, Parity parity);
    bool setRtsCtsFlow(bool on);
    bool setDtr(bool on);
    bool setRts(bool on);
    // Bytes waiting in the input queue; -1 when the line cannot tell.
    int queuedInput();
    // Discards what waits in the chosen queues.
    bool purge(bool input, bool output);

    LinkRead read(std::span<std::uint8_t> buf, int timeoutMs) override;
    bool write(std::span<const std::uint8_t> bytes) override;

private:
    PortStatus failWith(int err);

    int fd_ = -1;
    int lastError_ = 0;
};

} // namespace vd::platform
