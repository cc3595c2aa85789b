/*
 * Maps each status to a fixed English phrase; a value outside the enumerators leaves the switch
 * and gives "unknown".
 */
#include "common/status.h"

namespace vd {

const char* statusText(Status s) {
    switch (s) {
    case Status::Ok: return "ok";
    case Status::NotMine: return "not a file of this kind";
    case Status::Damaged: return "damaged or truncated";
    case Status::Unsupported: return "unsupported version";
    case Status::IoError: return "cannot be read or written";
    }
    return "unknown";
}

} // namespace vd
