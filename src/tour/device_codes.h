// Device family codes and recording-mode texts of a tour.
#pragma once

#include <string>

namespace vd::tour {

enum DeviceFamily : int {
    kFamilyTav4 = 1,   // TAV4, TAV4Pro, TAV4000; variants 0..3
    kFamilyVx414 = 2,  // VX414M
    kFamilyTav5 = 3,
    kFamilyVxText = 4, // tour read from a VX text file; also set when a tour window closes
    kFamilyOther = 5,  // ride of another device, read from a FIT, TCX or GPX file
};

// Text of a recording mode; empty for an unknown family or mode.
std::string ModeText(int deviceType, int deviceVariant, int recMode);

} // namespace vd::tour
