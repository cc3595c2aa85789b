// The firmware update's log lines, which the core writes in German, in the session's language.
#pragma once

#include <QString>

#include <string>

namespace vd::device {

// A fixed line is translated whole; a line with values (a file name, a byte count, a step) by
// its pattern, the values kept as they are and a step's name translated itself. A line the
// window does not know stays as the core wrote it.
QString updateLogText(const std::string& line);

} // namespace vd::device
