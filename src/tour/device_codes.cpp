/*
 * Picks a fixed list by device family and uses the recording mode as the index into it. The same
 * mode number differs between families: 2 is "Bike" in one list and "Joggen" in another.
 */
#include "tour/device_codes.h"

#include <array>
#include <vector>

namespace vd::tour {

std::string ModeText(int deviceType, int deviceVariant, int recMode) {
    static const std::vector<const char*> kTav4 = {"Joggen", "Ski", "Bike", "Ski-Bike"};
    static const std::vector<const char*> kTav4v3 = {"Joggen", "Ski", "Bike1", "Bike2"};
    static const std::vector<const char*> kVx414 = {"Joggen", "Joggen", "Bike2", "Bike1"};
    static const std::vector<const char*> kTav5 = {"Joggen", "Ski", "Bike1", "Bike2", "RDS"};
    static const std::vector<const char*> kVxText = {"Bike1", "Bike2", "Joggen"};
    static const std::vector<const char*> kOther = {"Bike", "Joggen", "Sonstige"};
    const std::vector<const char*>* texts = nullptr;
    switch (deviceType) {
    // Variant 3 has its own list, where modes 2 and 3 are two bikes instead of "Bike" and
    // "Ski-Bike".
    case kFamilyTav4: texts = deviceVariant == 3 ? &kTav4v3 : &kTav4; break;
    case kFamilyVx414: texts = &kVx414; break;
    case kFamilyTav5: texts = &kTav5; break;
    case kFamilyVxText: texts = &kVxText; break;
    case kFamilyOther: texts = &kOther; break;
    default: return {};
    }
    // The lists differ in length, so the bound comes from the chosen one: mode 4 is "RDS" for
    // kFamilyTav5 but gives an empty text for kFamilyTav4.
    if (recMode < 0 || recMode >= int(texts->size())) return {};
    return (*texts)[recMode];
}

} // namespace vd::tour
