/*
 * Loads the vendor's ANT library and resolves its entry points by name, all or nothing. bind drops
 * an earlier library first and ends either with every name found or with lib_ empty again, so
 * bound() tells the outcome later too.
 */
#include "antlink/vendor_binding.h"

namespace vd::antlink {

bool VendorBinding::bind(const std::string& folder) {
    unbind();
    lib_ = platform::Library(folder, "ANT_Interface.dll");
    if (!lib_.loaded())
        return false;
    bool all = true;
    auto take = [&](auto& fn, const char* name) {
        // The pointer type comes from the member passed in, so each name must stand beside the
        // member of its own signature; a mismatch would compile unnoticed.
        fn = lib_.function<std::remove_reference_t<decltype(fn)>>(name);
        all = all && fn != nullptr;
    };
    take(init_, "_ANT_Init");
    take(close_, "_ANT_Close");
    take(assignResponse_, "_ANT_AssignResponseFunction");
    take(assignEvent_, "_ANT_AssignChannelEventFunction");
    take(unassign_, "_ANT_UnAssignChannel");
    take(assign_, "_ANT_AssignChannel");
    take(channelId_, "_ANT_SetChannelId");
    take(period_, "_ANT_SetChannelPeriod");
    take(rfFreq_, "_ANT_SetChannelRFFreq");
    take(networkKey_, "_ANT_SetNetworkKey");
    take(open_, "_ANT_OpenChannel");
    take(closeChannel_, "_ANT_CloseChannel");
    take(request_, "_ANT_RequestMessage");
    take(burst_, "_ANT_SendBurstTransfer");
    // Bound although never called: a library without them is not the one expected.
    for (const char* name : {"_ANT_SetChannelSearchTimeout", "_ANT_SetTransmitPower",
                             "_ANT_ResetSystem", "_ANT_SendBroadcastData",
                             "_ANT_SendAcknowledgedData", "_ANT_InitCWTestMode",
                             "_ANT_SetCWTestMode"})
        all = all && lib_.symbol(name) != nullptr;
    // Checked once at the end: a missing name does not stop the lookups before it clears the
    // binding.
    if (!all)
        unbind();
    return all;
}

void VendorBinding::unbind() {
    lib_ = platform::Library();
}

} // namespace vd::antlink
