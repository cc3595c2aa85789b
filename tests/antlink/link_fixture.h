// The link core against a scripted stick: configuration calls are answered at once with
// response code 0, bursts are recorded, time moves only when a test moves it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "antlink/core/ant_link.h"
#include "antlink/core/ant_message.h"

namespace vd::antlink::test {

// Connects AntLink to a stick, clock, event list and store that tests can read and set. A
// configuration call on the stick fills the link's response buffer and reports it before the call
// returns, so no reply has to be waited for. A burst is only recorded: nothing confirms it until
// the test calls delivered, and nothing answers it until the test calls answer. linkDevice runs
// that exchange for pairing, up to the device's first answer.
class ScriptedStick : public Vendor {
public:
    AntLink* link = nullptr;
    int calls = 0;
    std::vector<std::vector<std::uint8_t>> bursts; // bytes of each burst sent

    bool unassignChannel(std::uint8_t ch) override { return answer(ch, msg::kUnassign); }
    bool assignChannel(std::uint8_t ch, std::uint8_t, std::uint8_t) override {
        return answer(ch, msg::kAssign);
    }
    bool setChannelId(std::uint8_t ch, std::uint16_t, std::uint8_t, std::uint8_t) override {
        return answer(ch, msg::kChannelId);
    }
    bool setChannelPeriod(std::uint8_t ch, std::uint16_t) override {
        return answer(ch, msg::kPeriod);
    }
    bool setChannelRfFreq(std::uint8_t ch, std::uint8_t) override {
        return answer(ch, msg::kRfFreq);
    }
    bool setNetworkKey(std::uint8_t, std::span<const std::uint8_t, 8>) override {
        return answer(0, msg::kNetworkKey);
    }
    bool openChannel(std::uint8_t ch) override { return answer(ch, msg::kOpen); }
    bool closeChannel(std::uint8_t ch) override { return answer(ch, msg::kClose); }
    bool requestMessage(std::uint8_t, std::uint8_t id) override {
        ++calls;
        // Only the message id is reported; the response buffer keeps whatever the last call left
        // in it.
        link->onResponse(id);
        return true;
    }
    bool sendBurst(std::uint8_t, std::span<const std::uint8_t> bytes) override {
        ++calls;
        bursts.emplace_back(bytes.begin(), bytes.end());
        return true;
    }

private:
    bool answer(std::uint8_t ch, std::uint8_t id) {
        ++calls;
        std::uint8_t* r = link->responseBuffer();
        r[0] = ch;
        r[1] = id;
        r[2] = kResponseNoError;
        link->onResponse(msg::kChannelEvent);
        return true;
    }
};

class TestEnv : public Environment {
public:
    std::uint32_t now = 1000;
    std::vector<int> draws; // random numbers, in order; then 0
    std::uint32_t nowMs() override { return now; }
    // Waiting takes no time and leaves now unchanged, so no pause can trip a timeout.
    void pause(int) override {}
    int random() override {
        if (draws.empty())
            return 0;
        const int r = draws.front();
        draws.erase(draws.begin());
        return r;
    }
    LocalDate today() override { return {5, 12, 2007}; }
};

struct Recorded {
    std::uint32_t id;
    std::uint8_t kind;
    bool operator==(const Recorded&) const = default;
};

class RecordedEvents : public HostEvents {
public:
    std::vector<Recorded> list;
    void event(std::uint32_t id, std::uint8_t kind) override { list.push_back({id, kind}); }
};

class MapStore : public PairingStore {
public:
    std::string profile;
    std::map<std::uint32_t, std::uint8_t> pairings;
    std::uint32_t last = 0;
    std::string recordingsDir() override { return profile; }
    bool isKnown(std::uint32_t id) override { return pairings.count(id) != 0; }
    void setPairingByte(std::uint32_t id, std::uint8_t b) override { pairings[id] = b; }
    void setLastConnect(std::uint32_t id) override { last = id; }
};

struct LinkFixture {
    ScriptedStick stick;
    TestEnv env;
    RecordedEvents events;
    MapStore store;
    // Is built from the four members above, so it has to be declared after them.
    AntLink link{stick, env, events, store};
    std::uint8_t shared[kSharedBufferSize] = {};

    LinkFixture() {
        // Must be set before start, since the stick reports its configuration replies through this
        // pointer.
        stick.link = &link;
        const std::uint8_t key[8] = {};
        link.start(shared, key);
    }

    // A device answer (or any 8 data bytes) arriving on channel ch.
    void answer(int ch, std::initializer_list<std::uint8_t> bytes, std::uint8_t how = 11) {
        std::uint8_t* rx = link.receiveBuffer(ch);
        // Clears what an earlier answer left, so bytes a test does not list arrive as 0.
        std::fill(rx, rx + kReceiveBufferSize, 0);
        rx[0] = std::uint8_t(ch);
        std::copy(bytes.begin(), bytes.end(), rx + 1);
        link.onChannelEvent(std::uint8_t(ch), how);
    }
    void tick(int ch) { link.onChannelEvent(std::uint8_t(ch), 10); }
    void delivered(int ch) { link.onChannelEvent(std::uint8_t(ch), 5); }

    // Opens the next free channel and links the device with this id; returns the channel.
    int linkDevice(std::uint32_t id) {
        link.pairingRequest();
        int ch = 0;
        // The channel just opened is the one still searching, so call this only while a channel is
        // free and no other search is open.
        while (link.channel(ch).state != LinkState::Searching)
            ++ch;
        tick(ch);
        delivered(ch);
        // The id goes low byte first: 4711 arrives as 0x67, 0x12, 0, 0.
        answer(ch, {0x80, std::uint8_t(id), std::uint8_t(id >> 8), std::uint8_t(id >> 16),
                    std::uint8_t(id >> 24)});
        return ch;
    }
    // Needs at least one burst; the reference may go stale when the next one is added.
    const std::vector<std::uint8_t>& lastBurst() const { return stick.bursts.back(); }
};

} // namespace vd::antlink::test
