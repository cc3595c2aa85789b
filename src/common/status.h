// Outcome of a core operation. The core never shows or prints anything; windows and the CLI
// turn a status into a message.
#pragma once

namespace vd {

enum class Status {
    Ok,
    NotMine,     // the input is not of the kind this reader handles
    Damaged,     // the input is of the right kind but truncated or inconsistent
    Unsupported, // a version or variant this build cannot handle
    IoError,     // the file or device could not be read or written
};

const char* statusText(Status s);

} // namespace vd
