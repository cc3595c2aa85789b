// velodat-sim tav5-boot: the TAV5 bootloader (tav5flash/core/boot_device.h) on a pseudo-terminal.
#pragma once

namespace vd::sim {

// Arguments after the mode name. Serves one host after the other (the flasher closes and opens
// the line between its steps) until it is killed; exit status 0 after a disconnect fault, 1 when
// the terminal cannot be opened, 2 on wrong usage.
int runTav5Boot(int argc, char** argv);

} // namespace vd::sim
