// velodat-sim tav4pro: a TAV4Pro in its communication mode, whose monitor and the bootloader that
// the firmware update loads answer on the pseudo-terminal (device/tav4pro/monitor_device.h).
#pragma once

namespace vd::sim {

// Arguments after the mode name. Serves one host until it closes the line (or a fault drops it),
// then writes the memory and the report files when asked for. Exit status: 0 when served, 1 when
// the terminal or the files fail, 2 on wrong usage.
int runTav4Pro(int argc, char** argv);

} // namespace vd::sim
