/*
 * Works out the sizes, column edges, page counts and sheet order for the printouts. The functions
 * keep no state and depend only on their arguments; divisions round down, and degenerate input
 * mostly yields zero, one or an empty list instead of failing.
 */
#include "views/print/print_layout.h"

#include <algorithm>

namespace vd::views {

int lineHeightPx(int dpiY, int points) {
    return dpiY * points / 72;
}

PageRect pageArea(int pageWidth, int pageHeight, int dpiX, int dpiY, bool landscape) {
    if (landscape) {
        const int margin = dpiX / 3 * 2;
        return {0, margin, pageWidth, std::max(0, pageHeight - margin)};
    }
    const int margin = dpiY / 3 * 2;
    return {margin, 0, std::max(0, pageWidth - margin), pageHeight};
}

int headerHeight(int line8, int line14) {
    return 2 * line14 + line8 * 9 / 2;
}

bool graphicLandscape(int shownDiagrams, bool landscapeOption) {
    return shownDiagrams < 4 || landscapeOption;
}

std::vector<int> diagramHeights(int available, int n, int xLabelStrip) {
    std::vector<int> heights;
    if (n <= 0)
        return heights;
    // 1001 pixels for three diagrams with a strip of 40 leave 961 to share: 321, 320 and 320 + 40
    // = 360, together 1001 again.
    const int shared = std::max(0, available - xLabelStrip);
    for (int i = 0; i < n; ++i)
        heights.push_back(shared / n + (i < shared % n ? 1 : 0));
    heights.back() += xLabelStrip;
    return heights;
}

int tableRowsPerPage(int areaHeight, int header, int lineHeight) {
    if (lineHeight <= 0)
        return 1;
    // A body of 6000 pixels with lines of 66 holds 90 lines, so 85 remain for samples.
    return std::max(1, (areaHeight - header) / lineHeight - 5);
}

int tablePageCount(int samples, int rowsPerPage) {
    if (samples <= 0 || rowsPerPage <= 0)
        return 1;
    return (samples + rowsPerPage - 1) / rowsPerPage;
}

std::vector<int> numberColumnEdges(int left, int width, int numberWidth, int columns) {
    std::vector<int> edges{left, left + numberWidth};
    const int rest = std::max(0, width - numberWidth);
    // Multiplying before dividing puts the last edge exactly on the right border. With a single
    // column the loop doesn't run, so nothing is divided by zero.
    for (int i = 1; i < columns; ++i)
        edges.push_back(left + numberWidth + rest * i / (columns - 1));
    return edges;
}

std::vector<int> tableColumnEdges(int left, int width, int numberWidth) {
    return numberColumnEdges(left, width, numberWidth, 11);
}

std::vector<int> sheetOrder(int pages, int copies, bool collate) {
    std::vector<int> order;
    pages = std::max(1, pages);
    copies = std::max(1, copies);
    // Two pages in three copies give 1 2 1 2 1 2 collated and 1 1 1 2 2 2 otherwise.
    if (collate) {
        for (int c = 0; c < copies; ++c)
            for (int p = 1; p <= pages; ++p)
                order.push_back(p);
    } else {
        for (int p = 1; p <= pages; ++p)
            order.insert(order.end(), copies, p);
    }
    return order;
}

bool pulsInZone(float puls, int pulsUtg, int pulsOtg) {
    return puls > float(pulsUtg) && puls < float(pulsOtg);
}

} // namespace vd::views
