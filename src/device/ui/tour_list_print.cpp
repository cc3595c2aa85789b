/*
 * Prints a table of rows below a block of captions and totals, over as many portrait pages as it
 * takes. printTourList sets up the printer first, then has geometry work out one ListGeometry from
 * the area the page header leaves free. The page loop and the drawing helpers share that geometry,
 * so the page count, the rows of a page and the drawn lines agree.
 */
#include "device/ui/tour_list_print.h"

#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

#include "shell/core/settings.h"
#include "views/diagram/painting.h"
#include "views/print/print_layout.h"

namespace vd::device {

namespace {

using views::PageRect;

// Used both to draw the heading band and to work out the rows that fit, so the two stay in step.
constexpr int kHeadingLines = 2;
constexpr int kFrameLines = 2;

struct ListGeometry {
    PageRect body;
    std::vector<int> edges; // column left edges and the table's right edge
    int line = 0;           // height of a table line (8 points)
    int totalsLine = 0;     // distance of the totals lines (1.5 lines of 10 points)
    int totalsHeight = 0;   // the totals block with a line of space below it
    int firstRows = 1;      // list rows on page 1, below the totals
    int rows = 1;           // list rows on the pages after it
    int pages = 1;
};

// Column 0 as wide as "000000", the others sharing the rest equally.
std::vector<int> columnEdges(int left, int width, int numberWidth, int columns) {
    // With left 100, width 1000, numberWidth 100 and 4 columns the edges are 100, 200, 500, 800
    // and 1100. Multiplying before dividing keeps rounding from adding up, so the last edge meets
    // the right margin. A single column skips the loop and with it the division by zero.
    std::vector<int> edges{left, left + numberWidth};
    const int rest = std::max(0, width - numberWidth);
    for (int c = 1; c < columns; ++c)
        edges.push_back(left + numberWidth + rest * c / (columns - 1));
    return edges;
}

// The clip cuts text wider than its cell; restore lifts it again, or the next cell would be
// clipped to this one.
void drawCell(QPainter& p, const QRect& cell, const QString& text) {
    p.save();
    p.setClipRect(cell);
    p.drawText(cell, Qt::AlignCenter, text);
    p.restore();
}

// Captions and totals are paired by index, so in.totals needs at least as many entries as
// in.captions. The values start two digits to the right of the widest caption.
void drawTotals(QPainter& p, const ListGeometry& g, const TourListPrint& in, const QFont& font) {
    p.setFont(font);
    const QFontMetrics fm(font, p.device());
    int captionWidth = 0;
    for (const QString& c : in.captions)
        captionWidth = std::max(captionWidth, fm.horizontalAdvance(c));
    const int valueX = g.body.left + captionWidth + fm.horizontalAdvance(QStringLiteral("00"));
    for (std::size_t i = 0; i < in.captions.size(); ++i) {
        const int top = g.body.top + int(i) * g.totalsLine;
        views::textOut(p, g.body.left, top, in.captions[i]);
        views::textOut(p, valueX, top, in.totals[i]);
    }
}

// One page of the list: rows [first, last) below top.
void drawListPage(QPainter& p, const ListGeometry& g, const TourListPrint& in, int top, int first,
                  int last) {
    const QFont normal = views::arialFont(views::pointsToFontHeight(8, p.device()->logicalDpiY()));
    QFont bold = normal;
    bold.setBold(true);
    const QColor silver = views::bgrColour(views::kSilver);
    const int left = g.edges.front(), right = g.edges.back();
    const int columns = int(g.edges.size()) - 1;
    // QRect built from two corners includes both, hence the -1: edges 200 and 500 give the pixels
    // 200 to 499.
    auto cell = [&](int col, int y, int lines) {
        return QRect(QPoint(g.edges[std::size_t(col)], y),
                     QPoint(g.edges[std::size_t(col) + 1] - 1, y + lines * g.line - 1));
    };

    int y = top;
    p.fillRect(QRect(QPoint(left, y), QPoint(right - 1, y + kHeadingLines * g.line - 1)), silver);
    p.setFont(bold);
    for (int col = 0; col < columns && col < in.headings.size(); ++col)
        drawCell(p, cell(col, y, kHeadingLines), in.headings[col]);
    y += kHeadingLines * g.line;
    for (int r = first; r < last; ++r, y += g.line) {
        const QStringList& row = in.rows[std::size_t(r)];
        p.fillRect(cell(0, y, 1), silver);
        for (int col = 0; col < columns && col < row.size(); ++col) {
            p.setFont(col == 0 ? bold : normal);
            drawCell(p, cell(col, y, 1), row[col]);
        }
    }
    // The lines come after the fills, which would paint over them. Here y lies just below the last
    // row; without rows the frame encloses the heading band alone.
    p.setPen(QPen(Qt::black, std::max(1, g.line / 12)));
    p.setBrush(Qt::NoBrush);
    for (int col = 1; col < columns; ++col)
        p.drawLine(g.edges[std::size_t(col)], top, g.edges[std::size_t(col)], y - 1);
    p.drawLine(left, top + kHeadingLines * g.line, right - 1, top + kHeadingLines * g.line);
    p.drawRect(QRect(QPoint(left, top), QPoint(right - 1, y - 1)));
}

// The metrics are taken for dev, so that text is measured at the printer's resolution and not the
// screen's.
ListGeometry geometry(const QPaintDevice* dev, const PageRect& body, const TourListPrint& in) {
    ListGeometry g;
    g.body = body;
    const int dpiY = dev->logicalDpiY();
    const QFontMetrics fm8(views::arialFont(views::pointsToFontHeight(8, dpiY)), dev);
    const QFontMetrics fm10(views::arialFont(views::pointsToFontHeight(10, dpiY)), dev);
    g.line = std::max(1, fm8.height());
    g.totalsLine = fm10.height() * 3 / 2;
    // Room for four totals lines; more captions than that would run into the list.
    g.totalsHeight = 4 * g.totalsLine + g.line;
    const int columns = std::max(1, int(in.headings.size()));
    g.edges = columnEdges(body.left, body.width, fm8.horizontalAdvance(QStringLiteral("000000")),
                          columns);
    // Page 1 has the totals above the list; no row may run into the page header below.
    g.firstRows = listRowsPerPage((body.height - g.totalsHeight) / g.line);
    g.rows = listRowsPerPage(body.height / g.line);
    const int rest = std::max(0, int(in.rows.size()) - g.firstRows);
    // Rounds up: 100 rows with 40 on page 1 and 50 on later pages leave 60, and (60 + 49) / 50
    // adds 2 pages, 3 in all. An empty list still gives 1 page.
    g.pages = 1 + (rest + g.rows - 1) / g.rows;
    return g;
}

} // namespace

// 60 lines give 56 rows. The minimum of 1 also keeps geometry from dividing by zero.
int listRowsPerPage(int bodyLines) {
    return std::max(1, bodyLines - kHeadingLines - kFrameLines);
}

bool printTourList(QPrinter& printer, const TourListPrint& in) {
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setDocName(kTourListDocName);
    // The pages are repeated here, in the order the dialog asked for.
    const int copies = printer.copyCount();
    const bool collate = printer.collateCopies();
    // Must follow the reading of the count; otherwise the printer would multiply pages that
    // sheetOrder already repeats.
    printer.setCopyCount(1);

    QPainter p;
    if (!p.begin(&printer))
        return false;
    const QRect paint = printer.pageLayout().paintRectPixels(printer.resolution());
    const PageRect area = views::pageArea(paint.width(), paint.height(), printer.logicalDpiX(),
                                          printer.logicalDpiY(), false);
    views::TPageHeader header(p, area, false, {bool(in.flags & shell::kOptPrintLogo), in.logoName},
                              in.message);
    const ListGeometry g = geometry(&printer, header.body(), in);
    views::PageHeaderContent content;
    content.title = QStringLiteral("Rohdaten");
    content.first = {{QStringLiteral("Datei:"), in.fileName}};
    const QFont totalsFont = views::arialFont(views::pointsToFontHeight(10, printer.logicalDpiY()));

    bool firstSheet = true;
    for (int page : views::sheetOrder(g.pages, copies, collate)) {
        // QPainter::begin has already opened the first sheet.
        if (!firstSheet)
            printer.newPage();
        firstSheet = false;
        header.draw(content);
        p.save();
        p.setPen(Qt::black);
        int top = g.body.top, first = 0, last = 0;
        if (page == 1) {
            drawTotals(p, g, in, totalsFont);
            top += g.totalsHeight;
            last = std::min(int(in.rows.size()), g.firstRows);
        } else {
            // Continues the example of 40 and 50 rows: page 3 starts at row 40 + 50 = 90 and ends
            // at 100, the size of the list.
            first = g.firstRows + (page - 2) * g.rows;
            last = std::min(int(in.rows.size()), first + g.rows);
        }
        drawListPage(p, g, in, top, first, last);
        p.restore();
        header.drawFooter(page, g.pages);
    }
    return p.end();
}

} // namespace vd::device
