// The flasher window's texts in its two languages: 0 German, 1 English.
#pragma once

#include <QString>

namespace vd::tav5flash {

struct FlashTexts {
    QString start, test, abort, exit, history, copy, save;
    QString hint1, hint2;
    QString openTitle, openFilter, saveFilter;
    QString lowBattery;
    QString warningCaption;
    QString portError; // before the port's own reason
    QString saveError; // before the file's name
};

// Language 1 is English; every other number is German.
const FlashTexts& flashTexts(int language);

} // namespace vd::tav5flash
