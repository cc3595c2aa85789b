// The three printouts of a tour, each drawing its pages on an active painter of the printer.
// Used by tour_print.cpp only.
#pragma once

#include <QPainter>
#include <QPrinter>

#include "views/print/page_header.h"
#include "views/print/tour_print.h"

namespace vd::views {

// The header cells of a tour printout: the tour's identity, or both tours while comparing.
PageHeaderContent tourHeaderContent(const TourPrintInput& in);

// One page with the diagrams; the header is on the page's left edge in landscape.
void printGraphic(QPainter& p, TPageHeader& header, const TourPrintInput& in);
// The sample table over as many pages as needed, copies repeated as given.
void printTable(QPrinter& printer, QPainter& p, TPageHeader& header, const TourPrintInput& in,
                int copies, bool collate);
// The information with statistics; the note runs on over further pages.
void printInfo(QPrinter& printer, QPainter& p, TPageHeader& header, const TourPrintInput& in);

} // namespace vd::views
