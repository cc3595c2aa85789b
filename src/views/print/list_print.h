// Printing a window's list (device memory tours, VX recordings) under the shared page header with
// the title "Rohdaten" and "Datei:": page 1 may start with a block of totals, then the grid's
// columns follow as a table over as many pages as it needs. Column 0 (the row number) is as wide
// as "000000", bold on silver; the other columns share the rest of the width equally; the
// captions stand centred in a silver band.
#pragma once

#include <QString>
#include <QStringList>
#include <Qt>
#include <cstdint>
#include <vector>

#include "views/print/page_header.h"
#include "views/ui_text.h"

class QPrinter;

namespace vd::views {

// What tells the two lists apart on paper.
struct ListPrintStyle {
    int captionLines = 1;                         // height of the caption band, in table lines
    int frameLines = 1;                           // table lines kept free at the frame
    bool boldCaptions = false;                    // captions in bold 8-point Arial
    Qt::Alignment cellAlignment = Qt::AlignRight; // of the cells below the caption band
};

// One line of the totals block: its caption and, to the right of all captions, its value.
struct ListTotal {
    QString caption;
    QString value;
};

struct ListPrint {
    QString fileName;
    std::vector<ListTotal> totals; // above the list on page 1, in 10-point Arial; empty = none
    QStringList headings;          // the printed columns' captions
    std::vector<QStringList> rows; // their cell texts
    std::uint32_t flags = 0;       // option bits (the user's logo)
    QString logoName;
    PrintMessageSink message;
};

inline const char* const kListDocName = QT_TRANSLATE_NOOP("Velodat", "Velodat - Rohdaten");

// Rows of the list on a page whose body holds bodyLines table lines: the caption band and the
// frame lines are taken off. At least one.
int listRowsPerPage(int bodyLines, const ListPrintStyle& style);

// Prints in portrait onto a set-up printer, the copies in the order the dialog asked for. False
// when the printer could not be started.
bool printList(QPrinter& printer, const ListPrintStyle& style, const ListPrint& in);

} // namespace vd::views
