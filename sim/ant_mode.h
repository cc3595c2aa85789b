// velodat-sim ant: a USB ANT stick on a pseudo-terminal, speaking the ANT serial message
// protocol, with a VX8.x device in range that serves the recordings of a folder.
#pragma once

namespace vd::sim {

// Arguments after the mode name. Serves one host after the other until it is killed. Exit
// status: 1 when the folder or the terminal cannot be served, 2 on wrong usage.
int runAnt(int argc, char** argv);

} // namespace vd::sim
