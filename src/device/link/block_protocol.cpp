/*
 * Holds the image sizes each device family accepts and the line timing that the host's deadlines
 * are built on.
 */
#include "device/link/block_protocol.h"

namespace vd::device {

bool isImageSizeOf(int family, std::size_t bytes) {
    switch (family) {
    case kFamilyTav4Line:
        return bytes == 32768 || bytes == 65680;
    case kFamilyTav5Line:
        return bytes == 65536;
    default:
        return false;
    }
}

double byteMs(int baud) {
    // Ten bits per byte: 9600 baud gives about 1.04 ms.
    return baud > 0 ? 10000.0 / baud : 0.0;
}

int downloadBaud(int family, int baudSetting) {
    return family == kFamilyTav5Line ? baudSetting : 9600;
}

} // namespace vd::device
