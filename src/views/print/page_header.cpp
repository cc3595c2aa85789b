/*
 * Measures and draws the header box with its page number, and runs the loop over the sheets of a
 * print job. The constructor takes the font measures from the painter's device, and height() and
 * body() derive the split of the page from them. draw() and drawFooter() both go through
 * enterHeader(), so they work in the same upright coordinates for portrait and landscape. draw()
 * also stores the page cell that drawFooter() writes into, so it has to run first; printSheets()
 * keeps that order.
 */
#include "views/print/page_header.h"

#include <QFontMetrics>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrinter>
#include <QTransform>
#include <algorithm>

#include "views/diagram/painting.h"
#include "views/print/print_logo.h"
#include "views/ui_text.h"

namespace vd::views {

namespace {

// Frame thickness in device pixels, also used as the distance of the logos and text cells from the
// edge of the box.
constexpr int kFrame = 3;

QFont font8(const QPaintDevice* dev, bool bold) {
    return arialFont(pointsToFontHeight(8, dev->logicalDpiY()), bold);
}

QFont font14(const QPaintDevice* dev, bool italic) {
    QFont f = arialFont(pointsToFontHeight(14, dev->logicalDpiY()), true);
    f.setItalic(italic);
    return f;
}

// Draws an image scaled into a box, aspect ratio kept, at the box's start (or end).
void drawScaled(QPainter& p, const QImage& img, const QRect& box, bool alignEnd) {
    // The user's logo is a null image when it is switched off or could not be read; its place then
    // stays white.
    if (img.isNull() || box.isEmpty())
        return;
    // A 400 x 100 image in a 200 x 80 box becomes 200 x 50 and sits 15 pixels below the box's top.
    // QRect::right() is the last pixel inside, so the end of the box is right() + 1.
    const QSize size = img.size().scaled(box.size(), Qt::KeepAspectRatio);
    const int x = alignEnd ? box.right() + 1 - size.width() : box.left();
    const int y = box.top() + (box.height() - size.height()) / 2;
    p.drawImage(QRect(QPoint(x, y), size), img);
}

} // namespace

// The painter must already be active, because the measures come from its device. It is kept by
// reference and has to outlive the header.
TPageHeader::TPageHeader(QPainter& painter, const PageRect& area, bool landscape,
                         const HeaderLogo& logo, const PrintMessageSink& sink)
    : p_(painter), area_(area), landscape_(landscape), builtIn_(builtInLogo()) {
    const QPaintDevice* dev = p_.device();
    s_ = lineHeightPx(dev->logicalDpiY(), 8);
    S_ = lineHeightPx(dev->logicalDpiY(), 14);
    w_ = QFontMetrics(font8(dev, true), dev).horizontalAdvance(QLatin1Char('0'));
    if (logo.enabled) {
        user_ = loadUserLogo(logo.path);
        if (user_.isNull()) {
            if (sink)
                sink(VdText::tr("Achtung"), VdText::tr(kLogoError));
            else
                QMessageBox::warning(nullptr, VdText::tr("Achtung"), VdText::tr(kLogoError));
        }
    }
}

// Uses the same height() as the drawing, so body and header meet without overlap. On a page
// smaller than the header the size stops at 0 instead of turning negative.
PageRect TPageHeader::body() const {
    const int h = height();
    if (landscape_)
        return {area_.left + h, area_.top, std::max(0, area_.width - h), area_.height};
    return {area_.left, area_.top, area_.width, std::max(0, area_.height - h)};
}

// Changes the painter's transformation for good, so callers save the painter before and restore it
// after. In landscape the header point (x, y) lands at (left + h - y, top + x) on the page: x runs
// down the page and y towards its left edge.
void TPageHeader::enterHeader() {
    const int h = height();
    if (landscape_) {
        // Turned clockwise: the header's bottom edge lies on the page's left edge.
        p_.translate(area_.left + h, area_.top);
        p_.rotate(90);
    } else {
        p_.translate(area_.left, area_.bottom() - h);
    }
}

// Measures with the painter's current font, so the caller sets the font first. For a cell from 100
// to 199 and a text 130 wide, x is 200 - 130 = 70 and the first 30 pixels are cut off.
void TPageHeader::drawCellText(const QRect& cell, const QString& text) {
    if (text.isEmpty() || cell.width() <= 0)
        return;
    const int width = p_.fontMetrics().horizontalAdvance(text);
    // A text too long for its cell shows its end: right-aligned and cut at the cell's start.
    const int x = width > cell.width() ? cell.right() + 1 - width : cell.left();
    p_.save();
    p_.setClipRect(cell, Qt::IntersectClip);
    textOut(p_, x, cell.top(), text);
    p_.restore();
}

void TPageHeader::drawBlock(const std::vector<HeaderCell>& cells, int left, int right) {
    const QPaintDevice* dev = p_.device();
    const QFont bold = font8(dev, true), normal = font8(dev, false);
    const QFontMetrics fm(bold, dev);
    int labelWidth = 0;
    // A first pass finds the widest label, so that the values of the labelled rows start at the
    // same x.
    for (const HeaderCell& c : cells)
        if (!c.label.isEmpty())
            labelWidth = std::max(labelWidth, fm.horizontalAdvance(c.label) + w_);
    // With s = 40 the rows are 50 high and start 15 below the logo band. Three rows end at 165,
    // within the 4.5 * 40 = 180 pixels that the header has there.
    const int rowStep = s_ + s_ / 4;
    int y = 2 * S_ + s_ * 3 / 8;
    for (const HeaderCell& c : cells) {
        const int valueLeft = left + w_ + (c.label.isEmpty() ? 0 : labelWidth);
        if (!c.label.isEmpty()) {
            p_.setFont(bold);
            drawCellText(QRect(left + w_, y, labelWidth, rowStep), c.label);
        }
        p_.setFont(normal);
        drawCellText(QRect(QPoint(valueLeft, y), QPoint(right - w_, y + rowStep - 1)), c.value);
        y += rowStep;
    }
}

int TPageHeader::draw(const PageHeaderContent& content) {
    const QPaintDevice* dev = p_.device();
    const int width = boxWidth(), h = height(), band = 2 * S_;
    p_.save();
    enterHeader();
    p_.fillRect(QRect(0, 0, width, h), Qt::white);
    p_.setPen(Qt::black);
    p_.setBackgroundMode(Qt::TransparentMode);

    // Logo band: the built-in logo at its start, the user's at its end in a box of the same size.
    const int logoHeight = band - 2 * kFrame;
    // The box takes the shape of the built-in logo; the lower bound of 1 prevents a division by
    // zero for an image without height.
    const int logoWidth = logoHeight * builtIn_.width() / std::max(1, builtIn_.height());
    const QRect logoBox(kFrame, kFrame, logoWidth, logoHeight);
    drawScaled(p_, builtIn_, logoBox, false);
    const QRect userBox(width - kFrame - logoWidth, kFrame, logoWidth, logoHeight);
    drawScaled(p_, user_, userBox, true);

    const QFont product = font14(dev, true), title = font14(dev, false);
    p_.setFont(product);
    const int textTop = (band - p_.fontMetrics().height()) / 2;
    textOut(p_, logoBox.right() + 1 + w_, textTop, VdText::tr("Velodat"));
    p_.setFont(title);
    const int titleWidth = p_.fontMetrics().horizontalAdvance(content.title);
    // The title is centred on the whole box, but never starts left of the space after the built-in
    // logo.
    const int titleLeft = std::max(logoBox.right() + 1 + w_, (width - titleWidth) / 2);
    drawCellText(QRect(QPoint(titleLeft, textTop),
                       QPoint(userBox.left() - w_, textTop + p_.fontMetrics().height())),
                 content.title);

    // Text cells: two blocks and the page cell, separated by lines.
    const QFontMetrics fm(font8(dev, true), dev);
    // The sample text reserves room for four-digit page numbers, so the cell has the same width on
    // each sheet.
    const int pageWidth = std::max(fm.horizontalAdvance(VdText::tr("Seite:")),
                                   fm.horizontalAdvance(VdText::tr("0000 von 0000"))) +
                          2 * w_;
    const int pageLeft = width - kFrame - pageWidth;
    const int middle = kFrame + (pageLeft - kFrame) / 2;
    p_.setPen(QPen(Qt::black, 1));
    p_.drawLine(0, band, width - 1, band);
    p_.drawLine(middle, band, middle, h - 1);
    p_.drawLine(pageLeft, band, pageLeft, h - 1);
    drawBlock(content.first, kFrame, middle);
    drawBlock(content.second, middle, pageLeft);
    const int rowStep = s_ + s_ / 4;
    const int rowTop = 2 * S_ + s_ * 3 / 8;
    p_.setFont(font8(dev, true));
    drawCellText(QRect(pageLeft + w_, rowTop, pageWidth - 2 * w_, rowStep),
                 VdText::tr("Seite:"));
    // Second row of the page cell, below its caption. drawFooter() reads it after calling
    // enterHeader() itself, which is why header coordinates are enough.
    pageCell_ = QRect(pageLeft + w_, rowTop + rowStep, pageWidth - 2 * w_, rowStep);

    QPen frame(Qt::black, kFrame);
    frame.setJoinStyle(Qt::MiterJoin);
    p_.setPen(frame);
    p_.setBrush(Qt::NoBrush);
    // The pen is centred on the path, so a path inset by half its width keeps the 3-pixel frame
    // inside the box. Drawn last, it covers the ends of the separating lines.
    p_.drawRect(QRectF(kFrame / 2.0, kFrame / 2.0, width - kFrame, h - kFrame));
    p_.restore();
    return h;
}

void TPageHeader::drawFooter(int page, int count) {
    p_.save();
    enterHeader();
    p_.setPen(Qt::black);
    p_.setFont(font8(p_.device(), true));
    const QString text = VdText::tr("%1 von %2").arg(page).arg(count);
    // Centred in the page cell.
    const int width = p_.fontMetrics().horizontalAdvance(text);
    const QRect cell = pageCell_;
    const int x = cell.left() + std::max(0, (cell.width() - width) / 2);
    // The stored cell is inset by w_ on both sides; the clip gives that margin back, so a slightly
    // wide text is not cut.
    p_.setClipRect(cell.adjusted(-w_, 0, w_, 0));
    textOut(p_, x, cell.top(), text);
    p_.restore();
}

PageRect printerPageArea(const QPrinter& printer, bool landscape) {
    const QRect paint = printer.pageLayout().paintRectPixels(printer.resolution());
    return pageArea(paint.width(), paint.height(), printer.logicalDpiX(), printer.logicalDpiY(),
                    landscape);
}

void printSheets(QPrinter& printer, TPageHeader& header, const PageHeaderContent& content,
                 int pages, int copies, bool collate,
                 const std::function<void(int page)>& drawPage) {
    bool firstSheet = true;
    for (int page : sheetOrder(pages, copies, collate)) {
        // The painter's begin() has already opened the first page, so a new one is started only
        // between sheets.
        if (!firstSheet)
            printer.newPage();
        firstSheet = false;
        header.draw(content);
        drawPage(page);
        // The footer counts pages of the printout, not sheets: two pages in three copies give six
        // sheets, each marked as one of 2.
        header.drawFooter(page, pages);
    }
}

} // namespace vd::views
