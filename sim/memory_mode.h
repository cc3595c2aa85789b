// velodat-sim memory: a TAV4-line or TAV5 device whose memory the reader library downloads with
// the block protocol (docs/device-protocol.md).
#pragma once

namespace vd::sim {

// Arguments after the mode name. Exit status: 0 when the host left (with "--repeat": when the
// line was dropped by a fault; otherwise it serves the next host on the same terminal until it is
// killed), 1 when the image cannot be served, 2 on wrong usage (the caller prints the usage line).
int runMemory(int argc, char** argv);

} // namespace vd::sim
