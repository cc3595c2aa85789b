// Printing a tour: the graphic printout ("Grafikausdruck"), the sample table
// ("Tabellenausdruck") and the tour information with statistics and note ("Informationen"),
// each with the shared page header and footer, for the own tour or a comparison.
//
// The tour window fills a TourPrintInput (the graph page's state through graphPrintState) and
// calls printTourWithDialog; printTourToPdf writes the same pages to a PDF file without a dialog.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "tour/cursor_values.h"
#include "tour/edit/compare.h"
#include "tour/scales.h"
#include "tour/tour_data.h"
#include "tour/units.h"
#include "views/graph/graph_channels.h"
#include "views/print/page_header.h"

class QPrinter;
class QWidget;

namespace vd::views {

enum class PrintKind { Graphic, Table, Info };

// What the graph page shows, as the graphic printout copies it.
struct GraphPrintState {
    std::array<bool, kGraphChannels> shown{};
    std::array<tour::YScale, kGraphChannels> yScales{};
    tour::XTicks ticks;
    bool distanceAxis = false;
    bool clockTime = false;
    double rangeStart = 0, rangeEnd = 0; // x range shown (seconds, or distance x 100)
    std::array<tour::CursorPos, 2> cursor{};        // left, right, in the own tour
    std::array<tour::CursorPos, 2> compareCursor{}; // the same in the compared tour
    bool marksShown = false;
    int shownCount() const;
};

struct TourPrintInput {
    const tour::TTourData* tour = nullptr;
    const tour::TUnits* units = nullptr;
    PrintKind kind = PrintKind::Info;
    std::uint32_t flags = 0; // option bits of the settings (landscape, logo, black and white, names)
    QString logoName;        // the user's logo file
    GraphPrintState graph;   // the graphic printout's diagrams
    const tour::edit::TCompareHeader* compare = nullptr; // set while comparing
    int pulsMarkIndex = -1;  // the recovery mark chosen on the pulse page
    PrintMessageSink message;
};

// Document title of a printout: "Velodat - Grafikausdruck" and so on.
QString printDocumentTitle(PrintKind kind);

// Prints onto a set-up printer (orientation, title and, for the table, the copy order are set
// here). False when nothing could be printed.
bool printTour(QPrinter& printer, const TourPrintInput& in);
// Runs the print dialog first; a cancelled dialog prints nothing and returns false.
bool printTourWithDialog(QWidget* parent, QPrinter& printer, const TourPrintInput& in);
// Writes the printout to a PDF file (A4, 600 dpi).
bool printTourToPdf(const QString& path, const TourPrintInput& in);

} // namespace vd::views
