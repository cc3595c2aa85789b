// The flasher window's texts in its two languages: 0 German, 1 English.
#pragma once

#include <QString>

#include "tav5flash/core/flash_result.h"
#include "tav5flash/flash_ports.h"

namespace vd::tav5flash {

struct FlashTexts {
    QString start, test, abort, exit, history, copy, save;
    QString hint1, hint2;
    QString openTitle, openFilter, saveFilter;
    QString lowBattery;
    QString warningCaption;
    QString portError; // before the port's own reason
    QString saveError; // before the file's name
    // The box after a failed update: its first line, the causes, the processors' states and
    // what to do next.
    QString failed;
    QString noReaction, lineLost, portFailed, refused, aborted; // refused: %1 is the answer
    QString dataProcessor, mainProcessor, flashed, notFlashed;
    QString retryAdvice, batteryAdvice, portAdvice;
    // A file whose end is missing; and closing the window during a run.
    QString unclosedFile;
    QString closeRunning, abortButton, continueButton;
    // Why the line did not open: %1 the port or cable, %2 its tty, %3 the baud rate or the
    // system's error name.
    QString portNoPath, portMissing, portBusy, portDenied, portBaud, portOther;
    QString cableMissing, cableClosed, cableSettings;
};

// Language 1 is English; every other number is German.
const FlashTexts& flashTexts(int language);

// Why a line did not open, in the texts' language.
QString openFailureText(const FlashTexts& texts, const PortOpenFailure& failure, int baud);

// The box's text for a failed update: what failed (portReason: why the line did not open),
// which processor holds the new firmware and which does not, and what the user can do.
QString failureBoxText(const FlashTexts& texts, const FlashResult& result,
                       const QString& portReason);

} // namespace vd::tav5flash
