// Page arithmetic of the printouts: page area, header height, orientation, rows per page, table
// columns and the order in which table pages go to the printer. Pure integer arithmetic on
// device pixels, so that every rule can be checked without a printer.
#pragma once

#include <vector>

namespace vd::views {

// A rectangle in device pixels (left, top, width, height).
struct PageRect {
    int left = 0, top = 0, width = 0, height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool operator==(const PageRect&) const = default;
};

// Height in device pixels of a line of the given point size (pixels per inch x points / 72).
int lineHeightPx(int dpiY, int points);

// The printable page minus the binding margin of 2/3 inch: on the left edge in portrait (taken
// from the vertical resolution), on the top edge in landscape (from the horizontal resolution).
PageRect pageArea(int pageWidth, int pageHeight, int dpiX, int dpiY, bool landscape);

// Height of the page header: a logo band of two 14-point lines plus four and a half 8-point lines.
int headerHeight(int line8, int line14);

// Graphic printout: landscape with fewer than four diagrams or when the option asks for it.
bool graphicLandscape(int shownDiagrams, bool landscapeOption);

// Heights of n stacked diagrams sharing `available` pixels: equal parts, the first ones one
// pixel more; the last one also gets the x-label strip.
std::vector<int> diagramHeights(int available, int n, int xLabelStrip);

// Table printout: sample rows on one page (the header and five lines for the column heads and
// the frame taken off), at least one.
int tableRowsPerPage(int areaHeight, int header, int lineHeight);
// Pages needed for the samples, at least one.
int tablePageCount(int samples, int rowsPerPage);

// Left edges of `columns` table columns and the table's right edge: the number column is
// numberWidth wide, the others share the rest equally.
std::vector<int> numberColumnEdges(int left, int width, int numberWidth, int columns);
// The same for the eleven columns of the sample table.
std::vector<int> tableColumnEdges(int left, int width, int numberWidth);

// Pages in the order they are printed (1-based): collated copies run through all pages one after
// the other; uncollated, each page is repeated for all copies before the next.
std::vector<int> sheetOrder(int pages, int copies, bool collate);

// A heart-rate cell is highlighted only strictly inside the limits.
bool pulsInZone(float puls, int pulsUtg, int pulsOtg);

} // namespace vd::views
