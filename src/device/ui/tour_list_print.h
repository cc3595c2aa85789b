// Printing the device memory window's tour list: the shared page header with the file name, the
// totals block on the first page, then the list as a table over as many pages as it needs.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

#include "views/print/page_header.h"

class QPrinter;

namespace vd::device {

struct TourListPrint {
    QString fileName;
    std::array<QString, 4> captions; // caption labels of the totals panel
    std::array<QString, 4> totals;   // their "Gesamt" values
    QStringList headings;            // the list's column headings
    std::vector<QStringList> rows;   // the list's cell texts
    std::uint32_t flags = 0;         // option bits (the user's logo)
    QString logoName;
    views::PrintMessageSink message;
};

inline const QString kTourListDocName = QStringLiteral("Velodat - Rohdaten");

// Rows of the list on a page whose body holds bodyLines table lines: the heading band takes two
// lines and the frame two more. At least one.
int listRowsPerPage(int bodyLines);

// Prints in portrait onto a set-up printer, the copies in the order the dialog asked for. False
// when the printer could not be started.
bool printTourList(QPrinter& printer, const TourListPrint& in);

} // namespace vd::device
