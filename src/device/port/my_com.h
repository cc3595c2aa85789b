// One serial port as the port probe uses it: opened without configuring, closed again with its
// modem lines dropped. Ports are indexed 0..29 (COM1..COM30); the port table gives their paths.
#pragma once

#include <mutex>
#include <string>

#include "platform/serial/port_table.h"
#include "platform/serial/tty_link.h"

namespace vd::device {

class TMyCom {
public:
    explicit TMyCom(platform::PortTable ports);
    virtual ~TMyCom();
    TMyCom(const TMyCom&) = delete;
    TMyCom& operator=(const TMyCom&) = delete;

    // Opens the port of the current index, taking its lock; fails when a port is already open.
    // LastError() holds the open attempt's errno (0 on success).
    bool OpenNoConfig();
    // Drops DTR and RTS and closes; false when no port is open.
    bool Close();
    bool IsOpen() const;

    // The probe never changes the index while a port is open.
    void SetPortIndex(int index) { index_ = index; }
    int PortIndex() const { return index_; }
    int LastError() const { return lastError_; }
    // The device path behind a port index; empty outside 0..29.
    std::string DevicePath(int index) const;

private:
    platform::PortTable ports_;
    platform::TtyLink link_;
    mutable std::mutex mutex_; // guards the line while it is closed
    int index_ = 0;
    int lastError_ = 0;
};

} // namespace vd::device
