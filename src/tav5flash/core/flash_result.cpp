/*
 * Puts the outcome of a run into words for the log. The failure line joins one cause, chosen by
 * the failure kind, with the flashed state of each processor that the file had an image for.
 */
#include "tav5flash/core/flash_result.h"

#include "tav5flash/core/bootloader.h"
#include "tav5flash/core/firmware_file.h"

namespace vd::tav5flash {

// Any number other than the main processor's reads as the data processor, including -1.
const char* targetName(int target) {
    return target == kMainProcessor ? "Main Processor" : "Data Processor";
}

namespace {

std::string causeText(const FlashResult& r) {
    switch (r.failure) {
    case FlashFailure::None:
        return "none";
    case FlashFailure::NoReaction:
        return "no reaction from the device";
    case FlashFailure::LineLost:
        return "line lost (cable pulled or device gone)";
    case FlashFailure::PortFailed:
        return "port cannot be opened" + (r.detail.empty() ? std::string() : " (" + r.detail + ")");
    case FlashFailure::Refused:
        // Without a stored answer 0 is looked up, which is no acknowledge code and so prints
        // "unknown".
        return std::string("device answered ") + ackName(r.answer.value_or(0));
    case FlashFailure::LowBattery:
        return "battery voltage is low";
    case FlashFailure::Aborted:
        return "aborted by the user";
    }
    return {};
}

} // namespace

// An aborted run with only an unflashed main image gives "--- Update Process FAILED: aborted by
// the user; Main Processor NOT flashed ---".
std::string failureLine(const FlashResult& r) {
    std::string line = "--- Update Process FAILED: " + causeText(r) + ";";
    bool first = true;
    // In the order they are flashed: the data processor first.
    for (int t : {kDataProcessor, kMainProcessor}) {
        const TargetOutcome& o = r.targets[std::size_t(t)];
        if (!o.present)
            continue;
        line += first ? " " : ", ";
        line += std::string(targetName(t)) + (o.flashed ? " flashed" : " NOT flashed");
        first = false;
    }
    return line + " ---";
}

} // namespace vd::tav5flash
