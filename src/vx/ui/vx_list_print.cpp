/*
 * Prints a list as a ruled table under a shared page header, repeated over the pages and copies
 * asked for. printVxList measures the table once against the header's body area, then draws sheet
 * by sheet. The geometry holds for all pages, so drawPage needs only a row range to draw its part.
 * Painter state is saved around each table, so its pens and fonts do not reach the header and
 * footer.
 */
#include "vx/ui/vx_list_print.h"

#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

#include "shell/core/settings.h"
#include "views/diagram/painting.h"
#include "views/print/print_layout.h"

namespace vd::vx {

namespace {

using views::PageRect;

// Column c reaches from edges[c] to edges[c + 1] - 1, so edges has one entry more than there are
// columns.
struct ListGeometry {
    std::vector<int> edges; // column left edges and the table's right edge
    int top = 0;
    int line = 1;  // height of a table line (8 points)
    int inset = 0; // room between a right-aligned text and its cell's edge
    int rows = 1;  // list rows per page
    int pages = 1;
};

// Column 0 as wide as "000000", the others sharing the rest equally.
ListGeometry geometry(const QPaintDevice* dev, const PageRect& body, const VxListPrint& in) {
    ListGeometry g;
    const QFontMetrics fm(views::arialFont(views::pointsToFontHeight(8, dev->logicalDpiY())), dev);
    g.top = body.top;
    g.line = std::max(1, fm.height());
    g.inset = fm.horizontalAdvance(QLatin1Char('0')) / 2;
    const int numberWidth = fm.horizontalAdvance(QStringLiteral("000000"));
    // At least two columns, which keeps the division by columns - 1 below from dividing by zero.
    const int columns = std::max(2, int(in.headings.size()));
    const int rest = std::max(0, body.width - numberWidth);
    g.edges = {body.left, body.left + numberWidth};
    // Multiplying before dividing puts the last edge exactly at the end of the rest. With 7
    // columns, a left edge of 0, a number width of 60 and a rest of 700, the edges are 0, 60, 176,
    // 293 and so on up to 760.
    for (int c = 1; c < columns; ++c)
        g.edges.push_back(body.left + numberWidth + rest * c / (columns - 1));
    g.rows = vxRowsPerPage(body.height / g.line);
    // Rounds up: 100 rows at 48 a page give 147 / 48 = 3 pages. An empty list still gets one page
    // with its captions.
    g.pages = std::max(1, (int(in.rows.size()) + g.rows - 1) / g.rows);
    return g;
}

// Text wider than its cell is cut at the cell's edge instead of running into the neighbour; the
// restore lifts the clipping again.
void drawText(QPainter& p, const QRect& cell, int flags, const QString& text) {
    p.save();
    p.setClipRect(cell);
    p.drawText(cell, flags | Qt::AlignVCenter, text);
    p.restore();
}

// One page of the list: rows [first, last).
void drawPage(QPainter& p, const ListGeometry& g, const VxListPrint& in, int first, int last) {
    const QFont normal = views::arialFont(views::pointsToFontHeight(8, p.device()->logicalDpiY()));
    QFont bold = normal;
    bold.setBold(true);
    const QColor silver = views::bgrColour(views::kSilver);
    const int columns = int(g.edges.size()) - 1;
    const int left = g.edges.front(), right = g.edges.back();
    // A QRect built from two points includes both, hence the - 1 on the right and at the bottom.
    auto cell = [&](int col, int y) {
        return QRect(QPoint(g.edges[std::size_t(col)], y),
                     QPoint(g.edges[std::size_t(col) + 1] - 1, y + g.line - 1));
    };

    int y = g.top;
    p.fillRect(QRect(QPoint(left, y), QPoint(right - 1, y + g.line - 1)), silver);
    p.setFont(normal);
    for (int col = 0; col < columns && col < in.headings.size(); ++col)
        drawText(p, cell(col, y), Qt::AlignHCenter, in.headings[col]);
    y += g.line;
    const QMargins inset(0, 0, g.inset, 0);
    // y moves on with the rows and ends just below the last one. The lines and the frame stop
    // there, so a short last page gets a short table.
    for (int r = first; r < last; ++r, y += g.line) {
        const QStringList& row = in.rows[std::size_t(r)];
        p.fillRect(cell(0, y), silver);
        for (int col = 0; col < columns && col < row.size(); ++col) {
            p.setFont(col == 0 ? bold : normal);
            drawText(p, cell(col, y) - inset, Qt::AlignRight, row[col]);
        }
    }
    // Lines come after the fills, which would otherwise paint over them.
    p.setPen(QPen(Qt::black, std::max(1, g.line / 12)));
    p.setBrush(Qt::NoBrush);
    for (int col = 1; col < columns; ++col)
        p.drawLine(g.edges[std::size_t(col)], g.top, g.edges[std::size_t(col)], y - 1);
    p.drawLine(left, g.top + g.line, right - 1, g.top + g.line);
    p.drawRect(QRect(QPoint(left, g.top), QPoint(right - 1, y - 1)));
}

} // namespace

int vxRowsPerPage(int bodyLines) {
    // 50 lines leave 48 rows. The minimum of one also keeps the page count from dividing by zero.
    return std::max(1, bodyLines - 2);
}

bool printVxList(QPrinter& printer, const VxListPrint& in) {
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setDocName(kVxListDocName);
    // The pages are repeated here, in the order the dialog asked for.
    const int copies = printer.copyCount();
    const bool collate = printer.collateCopies();
    // Set to one only after both settings have been read; otherwise the printer would multiply the
    // sheets that the loop below already repeats.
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

    bool firstSheet = true;
    for (int page : views::sheetOrder(g.pages, copies, collate)) {
        // A new page comes before each sheet but the first, so no blank one is printed at either
        // end.
        if (!firstSheet)
            printer.newPage();
        firstSheet = false;
        header.draw(content);
        p.save();
        p.setPen(Qt::black);
        // Pages count from 1: at 48 rows a page, page 3 of 100 rows starts at row 96 and ends
        // before row 100.
        const int first = (page - 1) * g.rows;
        drawPage(p, g, in, first, std::min(int(in.rows.size()), first + g.rows));
        p.restore();
        header.drawFooter(page, g.pages);
    }
    return p.end();
}

} // namespace vd::vx
