/*
 * Carries the rider's settings into a tour: plain texts are copied as they stand, while weights
 * and pulse limits go through wholeInt first.
 */
#include "tour/user_settings.h"

#include "tour/files/text_fields.h"

namespace vd::tour {

bool ApplyUserSettings(const UserSettings& user, TTourData& tour, bool pulseLimits) {
    TRider& r = tour.Texts.Rider;
    r.Name = user.Name;
    r.FirstName = user.FirstName;
    r.Birthday = user.Birthday;
    r.Club = user.Union;
    r.Material = user.Material;
    bool weightsOk = true;
    // Both weights are tried even if the first fails: "x" and "10" still store the second, and the
    // result is false.
    for (auto [text, member] : {std::pair{&user.BodyWeight, &tour.BodyWeight},
                                std::pair{&user.MatWeight, &tour.MatWeight}}) {
        if (auto v = wholeInt(*text))
            *member = *v;
        else
            weightsOk = false;
    }
    if (pulseLimits) {
        if (auto v = wholeInt(user.UHeart)) tour.PulsOtg = *v;
        if (auto v = wholeInt(user.LHeart)) tour.PulsUtg = *v;
    }
    return weightsOk;
}

} // namespace vd::tour
