// Moving window over the last w steps (time, altitude, distance) of a tour at a short interval.
//
// Devices that record every 2 s or 5 s report distance and altitude in coarse steps; speeds and
// gradients are taken over the last 10 s instead of a single step.
#pragma once

#include <array>
#include <cstdint>

namespace vd::tour {

class TSmoothing {
public:
    static constexpr int kMaxSteps = 10;

    // The window for a step of dt seconds, chosen by the first 2 s or 5 s step of a tour from a
    // smoothing device: 5 steps at 2 s, 2 at 5 s, 0 (no smoothing) for any other step.
    static int WindowFor(int dt);

    bool on() const { return window_ > 0; }
    int window() const { return window_; }
    // Switches smoothing on with a window of 1..kMaxSteps steps; ignored once on.
    void start(int window);
    // Adds one step, dropping the oldest once the window is full.
    void add(int dt, double dh, int dd);

    long long sumT() const { return sumT_; } // s
    double sumH() const { return sumH_; }    // m
    long long sumD() const { return sumD_; } // 10 m

private:
    struct Step {
        int dt = 0;
        double dh = 0;
        int dd = 0;
    };
    std::array<Step, kMaxSteps> ring_{};
    int window_ = 0, pos_ = 0, filled_ = 0;
    long long sumT_ = 0, sumD_ = 0;
    double sumH_ = 0;
};

// Whether a device family and variant gets smoothing at short intervals.
bool SmoothingDevice(std::uint8_t deviceType, int deviceVariant);

} // namespace vd::tour
