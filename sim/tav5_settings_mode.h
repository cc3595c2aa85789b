// velodat-sim tav5-settings: a TAV5 in PC-connect mode that keeps its settings records.
#pragma once

namespace vd::sim {

// Arguments after the mode name; 0 when done, 1 on a failure, 2 on wrong usage.
int runTav5Settings(int argc, char** argv);

} // namespace vd::sim
