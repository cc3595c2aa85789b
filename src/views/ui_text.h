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

#include <string>

// A German text of the core in the session's language. A label that carries its unit in
// brackets ("Höhe [m]") is translated without the unit, which stays as it is.
inline QString coreText(const std::string& german) {
    const QString whole = VdText::tr(german.c_str());
    const auto unitAt = german.find(" [");
    if (whole != QString::fromStdString(german) || unitAt == std::string::npos)
        return whole;
    return VdText::tr(german.substr(0, unitAt).c_str()) + QString::fromStdString(german.substr(unitAt));
}
