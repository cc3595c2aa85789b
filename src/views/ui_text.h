// The translation context of every window text of the program.
//
// German is the text the code holds; English and French come from translations/velodat_*.ts.
// One context for all windows, so that a text shared by several windows (a channel name, a
// button) is translated once. Texts the Qt-free core hands up in German are translated here
// too, by passing them through VdText::tr at the window that shows them.
#pragma once

#include <QCoreApplication>
#include <QString>

class VdText {
    Q_DECLARE_TR_FUNCTIONS(Velodat)
};
