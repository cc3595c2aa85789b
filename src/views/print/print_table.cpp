/*
 * Prints the sample table of the main tour. printTable measures the font once and puts all sizes
 * into a TableGeometry, then hands printSheets a callback that draws a page by its number.
 * drawTablePage works out its rows from that number alone and keeps nothing between calls, so
 * pages can be repeated or drawn in any order for the copies.
 */
#include <QFontMetrics>
#include <algorithm>

#include "views/ui_text.h"
#include "tour/grid_text.h"
#include "views/diagram/painting.h"
#include "views/print/print_parts.h"

namespace vd::views {

namespace {

constexpr std::uint32_t kYellow = 0x00FFFF;

// Filled once by printTable and only read while drawing. `edges` holds one entry more than there
// are columns, which cellRect relies on.
struct TableGeometry {
    PageRect body;
    std::vector<int> edges; // column left edges and the table's right edge
    int line = 0;           // height of a table line
    int digit = 0;          // width of "0"
    int zoneWidth = 0;      // width of the highlight of a heart-rate cell
    int rowsPerPage = 1;
    int pages = 1;
};

// The cell ends one pixel before the next column's edge: edges 100 and 200 cover pixels 100 to
// 199, so neighbouring fills don't overlap.
QRect cellRect(const TableGeometry& g, int col, int top) {
    return QRect(QPoint(g.edges[col], top), QPoint(g.edges[col + 1] - 1, top + g.line - 1));
}

// The width is measured in the painter's current font, so set the font before the call. Text too
// wide for the cell is cut on the left.
void drawRightAligned(QPainter& p, const QRect& cell, int inset, const QString& text) {
    const int x = cell.right() + 1 - inset - p.fontMetrics().horizontalAdvance(text);
    p.save();
    p.setClipRect(cell);
    textOut(p, x, cell.top(), text);
    p.restore();
}

void drawCentred(QPainter& p, const QRect& cell, const QString& text) {
    const int x = cell.left() + (cell.width() - p.fontMetrics().horizontalAdvance(text)) / 2;
    p.save();
    p.setClipRect(cell);
    textOut(p, x, cell.top(), text);
    p.restore();
}

void drawTablePage(QPainter& p, const TableGeometry& g, const TourPrintInput& in, int page) {
    const tour::TTourData& t = *in.tour;
    const tour::TUnits& units = *in.units;
    const QFont normal = arialFont(pointsToFontHeight(8, p.device()->logicalDpiY()));
    QFont bold = normal;
    bold.setBold(true);
    const QColor silver = bgrColour(kSilver);
    const int left = g.edges.front(), right = g.edges.back();
    p.save();
    p.setPen(Qt::black);
    p.setBackgroundMode(Qt::TransparentMode);

    // Column heads: name and unit rows centred in a silver band three lines high.
    int y = g.body.top;
    p.fillRect(QRect(QPoint(left, y), QPoint(right - 1, y + 3 * g.line - 1)), silver);
    p.setFont(bold);
    // tableColumnEdges supplies edges for eleven columns, so kGridColumns must not be larger, or
    // cellRect would read past the end. The two rows start half a line down, which centres them in
    // the band of three lines.
    for (int col = 0; col < tour::kGridColumns; ++col)
        for (int row = 0; row < 2; ++row)
            drawCentred(p, cellRect(g, col, y + g.line / 2 + row * g.line),
                        coreText(tour::GridHeaderText(row, col, units)));
    y += 3 * g.line;
    p.fillRect(cellRect(g, 0, y).adjusted(0, 0, 0, -g.line / 2), silver);
    y += g.line / 2;

    const int samples = t.Slots[0].Grid.rowCount() - tour::kFirstDataRow;
    // Pages count from 1, samples from 0. With 100 samples and 85 rows per page, page 2 covers
    // samples 85 to 99. An empty table gives an empty range, and only heads and frame are drawn.
    const int first = (page - 1) * g.rowsPerPage;
    const int last = std::min(samples, first + g.rowsPerPage);
    for (int k = first; k < last; ++k, y += g.line) {
        const int row = tour::kFirstDataRow + k;
        p.fillRect(cellRect(g, 0, y), silver);
        for (int col = 0; col < tour::kGridColumns; ++col) {
            const QRect cell = cellRect(g, col, y);
            if (col == tour::colPuls) {
                const tour::GridCell& v = t.Slots[0].Grid.cell(row, col);
                // A cell without a value is never highlighted. The fill has to come before the
                // text, or it would cover the number.
                if (v.set && pulsInZone(v.asFloat(), t.PulsUtg, t.PulsOtg))
                    p.fillRect(QRect(QPoint(cell.right() + 1 - g.zoneWidth, cell.top()),
                                     cell.bottomRight()),
                               bgrColour(kYellow));
            }
            p.setFont(col == tour::colNr ? bold : normal);
            drawRightAligned(p, cell, g.digit,
                             QString::fromStdString(tour::GridCellText(t, 0, row, col, units)));
        }
    }
    // The number column runs on to the page's end; on the last page one line further only.
    const int end = page == g.pages ? y + g.line : g.body.bottom();
    // Heads and gap take three and a half lines and the closing line one more, which fits into the
    // five lines tableRowsPerPage sets aside.
    p.fillRect(QRect(QPoint(left, y), QPoint(g.edges[1] - 1, end - 1)), silver);

    // The frame comes last so that the silver fills can't paint over it.
    p.setPen(QPen(Qt::black, 5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(QPoint(left, g.body.top), QPoint(right - 1, end - 1)));
    p.restore();
}

} // namespace

void printTable(QPrinter& printer, QPainter& p, TPageHeader& header, const TourPrintInput& in,
                int copies, bool collate) {
    // Has to be the same font as in drawTablePage, since line height and column widths are
    // measured from it.
    const QFont font = arialFont(pointsToFontHeight(8, p.device()->logicalDpiY()));
    const QFontMetrics fm(font, p.device());
    TableGeometry g;
    g.body = header.body();
    g.line = fm.height();
    g.digit = fm.horizontalAdvance(QLatin1Char('0'));
    g.zoneWidth = fm.horizontalAdvance(QStringLiteral("00000"));
    g.edges = tableColumnEdges(g.body.left, g.body.width,
                               fm.horizontalAdvance(QStringLiteral("000000")));
    // tableRowsPerPage takes the header off again, so it is added to the body height first;
    // otherwise it would be subtracted twice.
    g.rowsPerPage = tableRowsPerPage(g.body.height + header.height(), header.height(), g.line);
    g.pages = tablePageCount(in.tour->Slots[0].Grid.rowCount() - tour::kFirstDataRow, g.rowsPerPage);

    const PageHeaderContent content = tourHeaderContent(in);
    printSheets(printer, header, content, g.pages, copies, collate,
                [&](int page) { drawTablePage(p, g, in, page); });
}

} // namespace vd::views
