/*
 * Opens a serial port by its table index without configuring it, and closes it again, keeping the
 * result of the last open attempt as an error number.
 */
#include "device/port/my_com.h"

#include <cerrno>

namespace vd::device {

TMyCom::TMyCom(platform::PortTable ports) : ports_(std::move(ports)) {}

TMyCom::~TMyCom() {
    Close();
}

std::string TMyCom::DevicePath(int index) const {
    // The table counts ports from 1, so index 0 asks for port 1.
    return index >= 0 && index < platform::kPortCount ? ports_.devicePath(index + 1)
                                                      : std::string();
}

bool TMyCom::OpenNoConfig() {
    if (IsOpen())
        return false;
    const std::string path = DevicePath(index_);
    if (path.empty()) {
        lastError_ = ENOENT;
        return false;
    }
    const platform::PortStatus s = link_.openLocked(path);
    lastError_ = s == platform::PortStatus::Ok ? 0 : link_.lastError();
    return s == platform::PortStatus::Ok;
}

bool TMyCom::Close() {
    const std::lock_guard lock(mutex_);
    // Asks link_ directly, because IsOpen() would lock the non-recursive mutex_ a second time.
    if (!link_.isOpen())
        return false;
    link_.close();
    return true;
}

bool TMyCom::IsOpen() const {
    const std::lock_guard lock(mutex_);
    return link_.isOpen();
}

} // namespace vd::device
