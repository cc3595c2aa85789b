// The vendor's ANT USB library, loaded by name from the program's folder with its 21 entry
// points bound; all of them must resolve.
#pragma once

#include <string>

#include "antinterface/ant_interface.h"
#include "antlink/core/link_env.h"
#include "platform/library.h"

namespace vd::antlink {

// Forwards the link core's Vendor calls to function pointers taken from a library loaded at run
// time. bind must have returned true before any forwarding call, and no unbind may follow it,
// because the wrappers call through their pointers without a check. The vendor's functions return
// an integer, where 0 means failure, and the wrappers turn that into a bool. Starting and closing
// the stick and registering callbacks lie outside the Vendor interface, so they need the concrete
// class.
class VendorBinding : public Vendor {
public:
    // Loads "ANT_Interface.dll" (libANT_Interface.so) from folder; false, with nothing kept
    // loaded, when the file is missing or an entry point is.
    bool bind(const std::string& folder);
    // Puts an empty library in place of the loaded one, after which bound() is false; bind also
    // calls it first, so binding twice is allowed.
    void unbind();
    bool bound() const { return lib_.loaded(); }

    bool init(std::uint8_t usbDevice, std::uint32_t baud) { return init_(usbDevice, baud) != 0; }
    void close() { close_(); }
    // The vendor library keeps both pointers and fills buffer before it calls fn, so buffer has to
    // live as long as callbacks can come.
    void assignResponseFunction(AntResponseFn fn, std::uint8_t* buffer) {
        assignResponse_(fn, buffer);
    }
    void assignChannelEventFunction(std::uint8_t ch, AntChannelEventFn fn, std::uint8_t* buffer) {
        assignEvent_(ch, fn, buffer);
    }

    bool unassignChannel(std::uint8_t ch) override { return unassign_(ch) != 0; }
    bool assignChannel(std::uint8_t ch, std::uint8_t type, std::uint8_t net) override {
        return assign_(ch, type, net) != 0;
    }
    bool setChannelId(std::uint8_t ch, std::uint16_t number, std::uint8_t type,
                      std::uint8_t transmission) override {
        return channelId_(ch, number, type, transmission) != 0;
    }
    bool setChannelPeriod(std::uint8_t ch, std::uint16_t period) override {
        return period_(ch, period) != 0;
    }
    bool setChannelRfFreq(std::uint8_t ch, std::uint8_t freq) override {
        return rfFreq_(ch, freq) != 0;
    }
    // The span's fixed extent of 8 guarantees the key length, which the vendor call has no
    // parameter for.
    bool setNetworkKey(std::uint8_t net, std::span<const std::uint8_t, 8> key) override {
        return networkKey_(net, key.data()) != 0;
    }
    bool openChannel(std::uint8_t ch) override { return open_(ch) != 0; }
    bool closeChannel(std::uint8_t ch) override { return closeChannel_(ch) != 0; }
    bool requestMessage(std::uint8_t ch, std::uint8_t id) override { return request_(ch, id) != 0; }
    bool sendBurst(std::uint8_t ch, std::span<const std::uint8_t> bytes) override {
        // The vendor counts packets, not bytes: 24 bytes are sent as 3. The division drops an
        // incomplete last packet, so callers pad to a multiple of 8, and the count has to fit 16
        // bits.
        return burst_(ch, bytes.data(), std::uint16_t(bytes.size() / 8)) != 0;
    }

private:
    platform::Library lib_;
    // These pointers are null until bind fills them from lib_, and they point into that library's
    // code, so they are usable only while it stays loaded.
    ANT_Init_t init_ = nullptr;
    ANT_Close_t close_ = nullptr;
    ANT_AssignResponseFunction_t assignResponse_ = nullptr;
    ANT_AssignChannelEventFunction_t assignEvent_ = nullptr;
    ANT_UnAssignChannel_t unassign_ = nullptr;
    ANT_AssignChannel_t assign_ = nullptr;
    ANT_SetChannelId_t channelId_ = nullptr;
    ANT_SetChannelPeriod_t period_ = nullptr;
    ANT_SetChannelRFFreq_t rfFreq_ = nullptr;
    ANT_SetNetworkKey_t networkKey_ = nullptr;
    ANT_OpenChannel_t open_ = nullptr;
    ANT_CloseChannel_t closeChannel_ = nullptr;
    ANT_RequestMessage_t request_ = nullptr;
    ANT_SendBurstTransfer_t burst_ = nullptr;
};

} // namespace vd::antlink
