/*
 * Prints a list as a table that runs over as many pages as its rows need. printList() starts the
 * painter, lets the page header measure itself and has geometry() work out columns, rows per page
 * and page count once for the whole job. printSheets() then calls back for each sheet, and the
 * callback turns the page number into a range of rows for drawListPage(). Measuring and drawing
 * use the same fonts and device, or the rows would no longer fit.
 */
#include "views/print/list_print.h"

#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

#include "shell/core/settings.h"
#include "views/diagram/painting.h"
#include "views/print/print_layout.h"
#include "views/ui_text.h"

namespace vd::views {

namespace {

struct ListGeometry {
    PageRect body;
    std::vector<int> edges; // column left edges and the table's right edge
    int line = 1;           // height of a table line (8 points)
    int inset = 0;          // room between a cell's text and the cell's edges
    int totalsLine = 0;     // distance of the totals lines (1.5 lines of 10 points)
    int totalsHeight = 0;   // the totals block with a line of space below it; 0 without totals
    int firstRows = 1;      // list rows on page 1, below the totals
    int rows = 1;           // list rows on the pages after it
    int pages = 1;
};

ListGeometry geometry(const QPaintDevice* dev, const PageRect& body, const ListPrintStyle& style,
                      const ListPrint& in) {
    ListGeometry g;
    g.body = body;
    const int dpiY = dev->logicalDpiY();
    const QFontMetrics fm8(arialFont(pointsToFontHeight(8, dpiY)), dev);
    const QFontMetrics fm10(arialFont(pointsToFontHeight(10, dpiY)), dev);
    g.line = std::max(1, fm8.height());
    g.inset = fm8.horizontalAdvance(QLatin1Char('0')) / 2;
    g.totalsLine = fm10.height() * 3 / 2;
    if (!in.totals.empty())
        g.totalsHeight = int(in.totals.size()) * g.totalsLine + g.line;
    g.edges =
        numberColumnEdges(body.left, body.width, fm8.horizontalAdvance(QStringLiteral("000000")),
                          std::max(1, int(in.headings.size())));
    // Page 1 has the totals above the list; no row may run into the page header below.
    g.firstRows = listRowsPerPage((body.height - g.totalsHeight) / g.line, style);
    g.rows = listRowsPerPage(body.height / g.line, style);
    // Rows left over from page 1 are spread over further pages, rounded up. With 120 rows, 50 on
    // page 1 and 58 on the others, rest is 70 and pages is 1 + 127 / 58 = 3. A list that fits on
    // page 1, or an empty one, gives 1.
    const int rest = std::max(0, int(in.rows.size()) - g.firstRows);
    g.pages = 1 + (rest + g.rows - 1) / g.rows;
    return g;
}

// The clip keeps a text wider than its column out of the neighbouring cells; restoring the painter
// lifts it again.
void drawText(QPainter& p, const QRect& cell, Qt::Alignment alignment, const QString& text) {
    p.save();
    p.setClipRect(cell);
    p.drawText(cell, int(alignment | Qt::AlignVCenter), text);
    p.restore();
}

void drawTotals(QPainter& p, const ListGeometry& g, const ListPrint& in) {
    const QFont font = arialFont(pointsToFontHeight(10, p.device()->logicalDpiY()));
    p.setFont(font);
    const QFontMetrics fm(font, p.device());
    int captionWidth = 0;
    for (const ListTotal& t : in.totals)
        captionWidth = std::max(captionWidth, fm.horizontalAdvance(t.caption));
    const int valueX = g.body.left + captionWidth + fm.horizontalAdvance(QStringLiteral("00"));
    for (std::size_t i = 0; i < in.totals.size(); ++i) {
        const int top = g.body.top + int(i) * g.totalsLine;
        textOut(p, g.body.left, top, in.totals[i].caption);
        textOut(p, valueX, top, in.totals[i].value);
    }
}

// One page of the list: rows [first, last) below top.
void drawListPage(QPainter& p, const ListGeometry& g, const ListPrintStyle& style,
                  const ListPrint& in, int top, int first, int last) {
    const QFont normal = arialFont(pointsToFontHeight(8, p.device()->logicalDpiY()));
    QFont bold = normal;
    bold.setBold(true);
    const QColor silver = bgrColour(kSilver);
    const int left = g.edges.front(), right = g.edges.back();
    const int columns = int(g.edges.size()) - 1;
    const int band = style.captionLines * g.line;
    // QRect takes both corners as inclusive, hence the - 1: a column between the edges 40 and 100
    // covers pixels 40 to 99, and the next one starts at 100 without overlap.
    auto cell = [&](int col, int y, int height) {
        return QRect(QPoint(g.edges[std::size_t(col)], y),
                     QPoint(g.edges[std::size_t(col) + 1] - 1, y + height - 1));
    };
    const QMargins inset(g.inset, 0, g.inset, 0);

    int y = top;
    p.fillRect(QRect(QPoint(left, y), QPoint(right - 1, y + band - 1)), silver);
    p.setFont(style.boldCaptions ? bold : normal);
    for (int col = 0; col < columns && col < in.headings.size(); ++col)
        drawText(p, cell(col, y, band), Qt::AlignHCenter, in.headings[col]);
    y += band;
    for (int r = first; r < last; ++r, y += g.line) {
        const QStringList& row = in.rows[std::size_t(r)];
        p.fillRect(cell(0, y, g.line), silver);
        // A row with fewer texts than columns leaves its last cells blank; surplus texts are not
        // printed.
        for (int col = 0; col < columns && col < row.size(); ++col) {
            p.setFont(col == 0 ? bold : normal);
            drawText(p, cell(col, y, g.line) - inset, style.cellAlignment, row[col]);
        }
    }
    // The grid comes last, since the silver fills would cover it. y now stands just below the last
    // row, so lines and frame end with the rows and not with the page.
    p.setPen(QPen(Qt::black, std::max(1, g.line / 12)));
    p.setBrush(Qt::NoBrush);
    for (int col = 1; col < columns; ++col)
        p.drawLine(g.edges[std::size_t(col)], top, g.edges[std::size_t(col)], y - 1);
    p.drawLine(left, top + band, right - 1, top + band);
    p.drawRect(QRect(QPoint(left, top), QPoint(right - 1, y - 1)));
}

} // namespace

// bodyLines can be small or even negative when the totals fill the page. The floor of one also
// keeps the division by g.rows in geometry() defined.
int listRowsPerPage(int bodyLines, const ListPrintStyle& style) {
    return std::max(1, bodyLines - style.captionLines - style.frameLines);
}

bool printList(QPrinter& printer, const ListPrintStyle& style, const ListPrint& in) {
    // Set before the painter begins, so that the first sheet and the page area measured below are
    // already portrait.
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setDocName(VdText::tr(kListDocName));
    // The pages are repeated here, in the order the dialog asked for.
    const int copies = printer.copyCount();
    // Read together with the copy count before that is reset to 1; with the count left in place
    // the printer would multiply the sheets that printSheets() already repeats.
    const bool collate = printer.collateCopies();
    printer.setCopyCount(1);

    QPainter p;
    if (!p.begin(&printer))
        return false;
    TPageHeader header(p, printerPageArea(printer, false), false,
                       {bool(in.flags & shell::kOptPrintLogo), in.logoName}, in.message);
    const ListGeometry g = geometry(&printer, header.body(), style, in);
    PageHeaderContent content;
    content.title = VdText::tr("Rohdaten");
    content.first = {{VdText::tr("Datei:"), in.fileName}};

    printSheets(printer, header, content, g.pages, copies, collate, [&](int page) {
        p.save();
        p.setPen(Qt::black);
        int top = g.body.top, first = 0, last = 0;
        if (page == 1) {
            drawTotals(p, g, in);
            top += g.totalsHeight;
            last = std::min(int(in.rows.size()), g.firstRows);
        } else {
            // With 50 rows on page 1 and 58 on the later ones, page 3 starts at row 50 + 1 * 58 =
            // 108. last is cut at the end of the list.
            first = g.firstRows + (page - 2) * g.rows;
            last = std::min(int(in.rows.size()), first + g.rows);
        }
        drawListPage(p, g, style, in, top, first, last);
        p.restore();
    });
    return p.end();
}

} // namespace vd::views
