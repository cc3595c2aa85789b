// German texts of the Qt-free core that the windows show, listed for lupdate: the windows pass
// them through VdText::tr (context "Velodat") when they show them. Nothing includes this file.
#pragma once

#include <QtGlobal>

inline constexpr const char* kCoreTexts[] = {
    QT_TRANSLATE_NOOP("Velodat", "Höhe"),
};
