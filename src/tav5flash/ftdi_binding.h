// The USB cable's driver as the TAV5 flasher and the TAV5 setup library bind it: each call is
// looked up by its name on first use (a name the driver does not offer is reported as
// "Function NAME not found!" and the call fails), and a failing call is reported as its name
// followed by the driver's status text ("FT_OpenEx - Device not found...") while error boxes are
// on. The owner decides how a report is shown (a message box in the windows).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/d2xx/d2xx.h"

namespace vd::tav5flash {

namespace d2xx = vd::platform::d2xx;

// "FT_Write" + " - Failed to write..."; the name alone for a status without text.
std::string ftdiErrorText(std::string_view function, d2xx::FT_STATUS status);

// Whether a device description is the TAV5 cable's: "FT232R USB UART", "USB <-> Serial", or
// one whose first ten characters in upper case are "ZIRKOSPORT".
bool isTav5CableDescription(std::string_view description);

class FtdiBinding {
public:
    using Report = std::function<void(const std::string& text)>;

    explicit FtdiBinding(Report report) : report_(std::move(report)) {}

    // Boxes are switched off while pages go out and on again by each ping.
    void setErrorBoxes(bool on) { boxes_ = on; }
    bool errorBoxes() const { return boxes_; }

    // The first device whose description is the cable's; empty when none is.
    std::string findCable();

    d2xx::FT_STATUS listCount(d2xx::DWORD& count);
    // Description of device index into a text (at most 63 characters).
    d2xx::FT_STATUS listDescription(d2xx::DWORD index, std::string& description);
    // Opens by description; at most its first 49 characters are passed.
    d2xx::FT_STATUS openEx(const std::string& description, d2xx::FT_HANDLE& handle);
    d2xx::FT_STATUS close(d2xx::FT_HANDLE handle);
    d2xx::FT_STATUS getQueueStatus(d2xx::FT_HANDLE handle, d2xx::DWORD& bytes);
    d2xx::FT_STATUS resetDevice(d2xx::FT_HANDLE handle);
    d2xx::FT_STATUS setBaudRate(d2xx::FT_HANDLE handle, d2xx::DWORD baud);
    d2xx::FT_STATUS setDataCharacteristics(d2xx::FT_HANDLE handle, std::uint8_t bits,
                                           std::uint8_t stopBits, std::uint8_t parity);
    d2xx::FT_STATUS setFlowControl(d2xx::FT_HANDLE handle, std::uint16_t flow, std::uint8_t xon,
                                   std::uint8_t xoff);
    d2xx::FT_STATUS setRts(d2xx::FT_HANDLE handle);
    d2xx::FT_STATUS setDtr(d2xx::FT_HANDLE handle);
    d2xx::FT_STATUS setTimeouts(d2xx::FT_HANDLE handle, d2xx::DWORD readMs, d2xx::DWORD writeMs);
    d2xx::FT_STATUS write(d2xx::FT_HANDLE handle, const void* data, d2xx::DWORD count,
                          d2xx::DWORD& written);
    d2xx::FT_STATUS read(d2xx::FT_HANDLE handle, void* buffer, d2xx::DWORD count,
                         d2xx::DWORD& got);

    // The driver's entry point of that name, bound on first use; nullptr (reported) when the
    // driver has none.
    void* bind(std::string_view name);

private:
    template <typename Fn, typename... Args> d2xx::FT_STATUS call(const char* name, Args... args);

    Report report_;
    bool boxes_ = true;
    std::map<std::string, void*, std::less<>> bound_;
};

} // namespace vd::tav5flash
