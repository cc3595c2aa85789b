// The firmware updater's serial channel: a COM port through its tty, or the USB cable through the
// D2XX layer, chosen by the port name ("COM-1:" is the cable). Bytes go out one at a time, each
// followed by a 10 ms pause in slow mode (the device's monitor cannot take them faster); reads take
// only bytes that already wait in the input queue, so no read timeouts are set on the line.
//
// All calls except the stop request come from one thread, the updater's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "common/byte_link.h"
#include "platform/serial/port_table.h"

namespace vd::device {

// The port name of the USB cable, as "COM%d:" formats port number -1.
inline constexpr const char* kUsbCablePortName = "COM-1:";
// The only message the channel itself has shown: the USB path found no usable D2XX layer.
inline constexpr const char* kD2xxLoadErrorText = "FTD2XX.dll Load Error";
// The updater's line speed.
inline constexpr int kUpdaterBaud = 9600;
// Pause after each byte in slow mode.
inline constexpr int kSlowModePauseMs = 10;

class PortChannel : public ByteLink {
public:
    // What the channel needs from the program around it.
    struct Environment {
        // Device paths of the port numbers 1..30 (the settings' "PORTS" section applied).
        platform::PortTable ports;
        // Descriptions of the USB devices in the device reader library's order.
        std::function<std::vector<std::string>()> usbDescriptions;
        // Shows "FTD2XX.dll Load Error" (error icon); called on the channel's thread when the
        // USB path finds no usable D2XX layer. May be empty.
        std::function<void()> driverLoadError;
        // Whether the updater was asked to stop; ends PutBuffer and WaitForData early. May be
        // empty.
        std::function<bool()> stopRequested;
    };

    // One backend per path (tty or D2XX); defined in the source file.
    class Backend;

    explicit PortChannel(Environment env);
    ~PortChannel() override;
    PortChannel(const PortChannel&) = delete;
    PortChannel& operator=(const PortChannel&) = delete;

    // "COMn:" (n 1..30) opens that port's tty, "COM-1:" the first USB device whose description is
    // the cable's. Sets 8N1 at baud, DTR on and RTS off, and empties both queues. False when a
    // port is already open, the name or number is not a port, or any step fails; LastError()
    // then holds the cause (an errno value, or the D2XX layer's last error).
    bool OpenCom(const std::string& portName, int baud);
    // Writes the bytes one by one; true when every byte went out. Stops early (false) on a stop
    // request.
    bool PutBuffer(const std::uint8_t* bytes, std::size_t count);
    bool PutBuffer(std::span<const std::uint8_t> bytes) {
        return PutBuffer(bytes.data(), bytes.size());
    }
    // Polls the input queue until at least wanted bytes wait (true) or more than timeoutMs have
    // passed, the query fails or a stop is requested (false). available receives the last count.
    bool WaitForData(std::size_t wanted, int timeoutMs, std::size_t& available);
    // Zero-fills the buffer, then reads exactly count waiting bytes in one call; fails without
    // touching the port when count exceeds bufferSize.
    bool Read(std::uint8_t* buffer, std::size_t bufferSize, std::size_t count);
    // Closes with the function of the path that opened; nothing happens while closed.
    void Close();

    bool IsOpen() const;
    // Whether the open port name was the USB cable's.
    bool UsesD2xx() const { return useD2xx_; }
    // What was opened, for the run log: the USB description, else the port name.
    const std::string& DeviceName() const { return deviceName_; }
    // errno, or the D2XX layer's error, of the last failing call.
    int LastError() const { return lastError_; }

    // True from construction until the device's bootloader runs.
    bool SlowMode() const { return slowMode_; }
    void SetSlowMode(bool on) { slowMode_ = on; }

    // ByteLink, for protocol code: read waits up to timeoutMs for the first byte; write is
    // PutBuffer.
    LinkRead read(std::span<std::uint8_t> buf, int timeoutMs) override;
    bool write(std::span<const std::uint8_t> bytes) override;

private:
    bool openUsb(int baud);
    bool stopRequested() const;

    Environment env_;
    std::unique_ptr<Backend> backend_;
    std::string deviceName_;
    bool useD2xx_ = false;
    bool slowMode_ = true;
    int lastError_ = 0;
    bool lineGone_ = false; // a queue query or read found the line dropped
};

} // namespace vd::device
