/*
 * Tells a block's record length; every number but 0 means a profile.
 */
#include "tav5setup/core/protocol.h"

#include "tav5setup/core/settings_records.h"

namespace vd::tav5 {

std::size_t blockSize(int block) { return block == 0 ? kCommonSize : kProfileSize; }

} // namespace vd::tav5
