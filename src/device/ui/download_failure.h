// The message of a failed device download: the program's sentence first, then what failed,
// where (port and device path, or the data folder) and what the user can do.
#pragma once

#include <QString>

#include "device/ui/device_reader.h"
#include "views/ui_text.h"

namespace vd::device {

// The first sentence, as the program has always said it.
inline constexpr const char* kNoDataText = QT_TRANSLATE_NOOP("Velodat", "Es wurden keine Daten vom Gerät übertragen.");

// What failed, where and what the user can do: the message without its first sentence. The
// firmware update's log uses it for a port that does not open.
QString failureCauseText(const ReaderFailure& failure, int port, const QString& dataDir);

// The whole message for a failure on port (1..30, -1 the cable); empty when the user cancelled,
// which needs no message.
QString downloadFailureText(const ReaderFailure& failure, int port, const QString& dataDir);

} // namespace vd::device
