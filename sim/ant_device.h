// The VX8.x device behind the simulated ANT stick: it answers the host's command packets from
// the recordings it holds (see antlink/core/device_packets.h for the packets).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "antlink/core/device_packets.h"

namespace vd::sim {

struct AntRecording {
    std::string name;
    std::vector<std::uint8_t> bytes; // (N + 1) * 64 of them
};

class VxDevice {
public:
    VxDevice(std::vector<AntRecording> recordings, std::uint32_t id)
        : recordings_(std::move(recordings)), id_(id) {}

    struct Reply {
        std::vector<antlink::Packet> packets;
        bool burst = false; // sent as one burst (a file) rather than one message each
    };
    // The answer to the packets of one burst from the host.
    Reply handle(const std::vector<antlink::Packet>& command);

    std::uint32_t id() const { return id_; }
    bool ended() const { return ended_; }
    void relink() { ended_ = false; }
    std::size_t recordingCount() const { return recordings_.size(); }

private:
    Reply file(std::uint16_t index, std::uint16_t block);

    std::vector<AntRecording> recordings_;
    std::uint32_t id_;
    bool ended_ = false;
};

// Reads the recordings of a folder: its plain files whose length is what their header
// announces, by name. A file that is not a recording is reported on stderr and left out.
std::vector<AntRecording> loadRecordings(const std::string& folder);

} // namespace vd::sim
