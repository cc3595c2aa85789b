// Printing the VX data window's list: the shared page header with the archive's path, then the
// grid's columns 0 to 6 as a table over as many pages as it needs.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "views/print/page_header.h"

class QPrinter;

namespace vd::vx {

struct VxListPrint {
    QString fileName;
    QStringList headings;          // the printed columns' captions
    std::vector<QStringList> rows; // their cell texts
    std::uint32_t flags = 0;       // option bits (the user's logo)
    QString logoName;
    views::PrintMessageSink message;
};

inline const QString kVxListDocName = QStringLiteral("Velodat - Rohdaten");

// Rows of the list on a page whose body holds bodyLines table lines: the caption row and a line
// of room at the frame are taken off. At least one.
int vxRowsPerPage(int bodyLines);

// Prints in portrait onto a set-up printer, the copies in the order the dialog asked for. False
// when the printer could not be started.
bool printVxList(QPrinter& printer, const VxListPrint& in);

} // namespace vd::vx
