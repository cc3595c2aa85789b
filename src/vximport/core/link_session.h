// Opening the ANT link and starting a search for a VX8.x, with what a window does when the stick
// fails it: a stick that was pulled out, or one that no longer answers, leaves the link closed,
// so that the next attempt opens the stick afresh instead of talking to a dead line.
//
// startPairing: open the link unless it is open, ask for a channel (pairing_request); when the
// channel does not open, close the link and open it again (a stick plugged in anew is found
// that way) and ask once more. The answer says which of these failed, so that the window can
// say why. After a lost link, stickStillThere closes and reopens the link to tell a device gone
// out of range from a stick gone from its socket.
//
// The calls may wait for the stick for seconds: a window runs them on a thread of its own.
#pragma once

#include <cstdint>
#include <string>

namespace vd::vximport {

// The link library's calls the session makes: DLL_init (with the module's callback and shared
// buffer), DLL_close and pairing_request.
class LinkCalls {
public:
    virtual ~LinkCalls() = default;
    virtual std::uint8_t init() = 0;
    virtual void close() = 0;
    virtual std::uint8_t pairingRequest() = 0;
};

struct PairStart {
    enum Kind {
        Searching,   // a channel is open and looks for a device
        NotOpened,   // the stick could not be opened (result: DLL_init's)
        StickGone,   // the channel did not open and the stick is gone (result: DLL_init's)
        StickSilent, // the stick is there but opens no channel (result: pairing_request's)
    };
    Kind kind;
    std::uint8_t result;
};

class LinkSession {
public:
    explicit LinkSession(LinkCalls& calls) : calls_(calls) {}

    // Opens the link unless it is open; DLL_init's result, 16 when the link is open.
    std::uint8_t open();
    bool isOpen() const { return open_; }
    // Closes the link when it is open.
    void close();

    PairStart startPairing();
    // Closes the link and opens it again; false, with the link left closed, when the stick
    // does not open any more.
    bool stickStillThere();

private:
    LinkCalls& calls_;
    bool open_ = false;
};

// How long a window searches for a device before it says that none was found, in seconds:
// section [ANT], key SEARCHSECONDS of the settings file, 5 to 300; 30 when unset or out of range.
inline constexpr int kDefaultSearchSeconds = 30;
int searchSeconds(const std::string& setting);

} // namespace vd::vximport
