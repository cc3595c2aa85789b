// The flasher window's texts in its two languages: 0 German, 1 English.
#pragma once

#include <QString>

#include "tav5flash/core/flash_result.h"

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
};

// Language 1 is English; every other number is German.
const FlashTexts& flashTexts(int language);

// The box's text for a failed update: what failed, which processor holds the new firmware and
// which does not, and what the user can do.
QString failureBoxText(const FlashTexts& texts, const FlashResult& result);

} // namespace vd::tav5flash
