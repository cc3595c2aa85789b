/*
 * Draws a curve with its axes, grid and value panel through QPainter, either into an image of its
 * own or onto a painter handed in at construction. The setters store scales, curves and labels;
 * those that affect geometry also run layout(), which derives the plot map, font and text metrics
 * that the drawing methods rely on. Painting goes through paint(), which picks the target and does
 * nothing when there is none. The value panel is first painted whole by DrawValuePanel() and then
 * updated cell by cell, with values_ and valueWidths_ remembering what stands on each line.
 */
#include "views/diagram/diagram.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

#include "common/number_format.h"
#include "tour/sample.h"
#include "views/diagram/painting.h"

namespace vd::views {

namespace {

// Stands in while no units object has been set, so that drawXAxis can pass on a reference in
// either case.
const tour::TUnits& defaultUnits() {
    static const tour::TUnits units;
    return units;
}

// A missing, NaN or infinite value leaves its cell in the value panel blank.
bool shownValue(float v) {
    return tour::hasValue(v) && std::isfinite(v);
}

} // namespace

// Flags and extras must be stored before SetBounds runs, because clearing and layout read them.
// The display flags start as a copy of the creation flags: bit 0x08 means both that panel
// arguments are given and that the panel is shown.
TDiagramm::TDiagramm(const QString& name, const QString& shortName, const QString& unit,
                     std::uint32_t curveColour, std::uint32_t compareColour, int left, int top,
                     int width, int height, std::uint32_t createFlags, const DiagramExtras& extras)
    : createFlags_(createFlags), name_(name), shortName_(shortName), curveColour_(curveColour),
      compareColour_(compareColour), displayFlags_(createFlags) {
    // Colour and style of the curve pen apply to the axis ticks; drawCurve takes just the width
    // from it.
    pens_[kPenCurve] = {1, Qt::SolidLine, 0x000000};
    pens_[kPenGrid] = {1, Qt::DotLine, kSilver};
    pens_[kPenBorder] = {1, Qt::SolidLine, kSilver};
    // Without this flag valueDecimals_ stays at -1, which keeps values out of the panel.
    if (createFlags & kDgValuePanelArgs) {
        rightMargin_ = std::max(0, extras.rightMargin);
        valueDecimals_ = extras.valueDecimals;
    }
    if (createFlags & kDgExternalCanvas)
        canvas_ = extras.canvas;
    if (createFlags & kDgFontHeight)
        fontHeight_ = extras.fontHeight;
    SetUnit(unit);
    SetBounds(left, top, width, height, false);
}

// The external painter belongs to the caller, so its state is saved around f. The own image gets a
// painter that lives for this one call; f must therefore not call paint() again, since Qt allows
// one active painter per image.
template <class F> void TDiagramm::paint(F&& f) {
    if (!hasCanvas())
        return;
    if (external()) {
        canvas_->save();
        canvas_->setRenderHint(QPainter::Antialiasing, false);
        canvas_->setCompositionMode(QPainter::CompositionMode_SourceOver);
        f(*canvas_);
        canvas_->restore();
    } else {
        QPainter p(&surface_);
        f(p);
    }
}

QFont TDiagramm::makeLabelFont() const {
    if (createFlags_ & kDgFontHeight)
        return arialFont(fontHeight_);
    const QPaintDevice* dev = external() ? (canvas_ ? canvas_->device() : nullptr) : &surface_;
    // At 96 dpi, 8 points become -11: 8 * 96 / 72 = 10.67, rounded, and negative for a character
    // height.
    return arialFont(pointsToFontHeight(8, dev ? dev->logicalDpiY() : 96));
}

QPen TDiagramm::pen(int kind) const {
    const DiagramPen& d = pens_[kind];
    // A flat cap ends the line at its end point instead of half a pen width beyond it.
    QPen p(bgrColour(d.colour), d.width, d.style);
    p.setCapStyle(Qt::FlatCap);
    return p;
}

// drawValue erases old text with this colour, so it must match what lies underneath: the silver of
// the raised panel, or the white left by Clear().
QColor TDiagramm::panelColour() const {
    return (createFlags_ & kDgRaised) ? bgrColour(kSilver) : QColor(Qt::white);
}

void TDiagramm::SetBounds(int left, int top, int width, int height, bool redraw) {
    left_ = left;
    top_ = top;
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // The image is replaced only when the size differs. A side of zero gives a null image, which
    // hasCanvas() reports as no canvas, so painting is skipped.
    if (!external() && surface_.size() != QSize(width_, height_))
        surface_ =
            width_ > 0 && height_ > 0 ? QImage(width_, height_, QImage::Format_RGB32) : QImage();
    // A new QImage has uninitialised pixels, so it is cleared even without redraw. This may
    // precede layout() because Clear() uses the bounds and not the plot map.
    Clear();
    layout();
    if (redraw) {
        Draw();
        DrawValuePanel();
    }
}

// Takes effect at the next drawing; an unknown kind is ignored.
void TDiagramm::SetPen(int kind, int width, Qt::PenStyle style, std::uint32_t colour) {
    if (kind < 0 || kind > 2)
        return;
    pens_[kind] = {width, style, colour};
}

void TDiagramm::SetXScale(const tour::XTicks& ticks, int xAxisHeight, const QString& xUnitText,
                          bool redraw) {
    xTicks_ = ticks;
    xAxisHeight_ = std::max(0, xAxisHeight);
    xUnitText_ = xUnitText;
    // The axis height takes room from both the plot and the panel lines, so both are worked out
    // again before anything is drawn.
    layout();
    if (redraw)
        Redraw();
}

void TDiagramm::SetYScale(float yMin, float yStep, int yDivisions, int yAxisWidth, bool redraw) {
    yScale_ = {yMin, yStep, yDivisions};
    yAxisWidth_ = std::max(0, yAxisWidth);
    layout();
    if (redraw)
        Redraw();
}

void TDiagramm::SetCurve(const tour::TTourGrid* table, int yColumn, int xColumn, int firstRow,
                         int lastRow, bool redraw) {
    main_ = {table, yColumn, xColumn, firstRow, lastRow};
    // A compare curve holds a copy of the main curve's columns, which may no longer fit. It has to
    // be set again after the main curve.
    compare_.reset();
    if (redraw)
        Redraw();
}

void TDiagramm::SetCompareCurve(const tour::TTourGrid* table, int firstRow, int lastRow,
                                bool redraw) {
    if (table)
        compare_ = tour::CurveSource{table, main_.yColumn, main_.xColumn, firstRow, lastRow};
    else
        compare_.reset();
    if (redraw)
        Redraw();
}

// The three vectors run parallel, indexed by panel line, and must keep the same length. The line
// count is zeroed first because layout() leaves it alone when there are no labels, and an old
// count would then index past the emptied vectors.
void TDiagramm::SetValueLabels(const std::vector<QString>& labels) {
    labels_ = labels;
    valueWidths_.assign(labels.size(), 0);
    values_.assign(labels.size(), 0.0f);
    linesShown_ = 0;
    layout();
}

// Has to run after any change of size, scale, margin or labels. It paints nothing and leaves
// valueRect_ as it is until the next DrawValuePanel().
void TDiagramm::layout() {
    map_ = tour::layoutPlot(
        {originX(), originY(), width_, height_, yAxisWidth_, xAxisHeight_, rightMargin_},
        xTicks_.xMin, xTicks_.xRange, yScale_.yMin, yScale_.yStep, yScale_.yDivisions);
    font_ = makeLabelFont();
    const QPaintDevice* dev = external() ? (canvas_ ? canvas_->device() : nullptr) : &surface_;
    // Measuring against the target device gives widths that hold at a printer's resolution too.
    QFontMetrics fm = dev ? QFontMetrics(font_, dev) : QFontMetrics(font_);
    digitWidth_ = fm.horizontalAdvance(QLatin1Char('0'));
    tickLength_ = digitWidth_ / 2;
    lineHeight_ = fm.height();
    valueRight_ = originX() + width_ - digitWidth_;
    if (lineHeight_ > 0 && !labels_.empty()) {
        // With height 200, axis height 20, digit width 6 and line height 13, (200 - 20 - 12 + 1) /
        // 13 gives 13 lines. The clamp turns a negative result of a very low diagram into 0 and
        // never allows more lines than labels.
        const int fit = (height_ - xAxisHeight_ - 2 * digitWidth_ + 1) / lineHeight_;
        linesShown_ = std::clamp(fit, 0, int(labels_.size()));
    }
}

void TDiagramm::Clear() {
    paint([&](QPainter& p) { p.fillRect(originX(), originY(), width_, height_, Qt::white); });
}

void TDiagramm::Redraw() {
    // Draw() does not erase the old curves and texts, so without this they would pile up.
    Clear();
    Draw();
    DrawValuePanel();
}

void TDiagramm::Draw() {
    if (!map_.drawable())
        return;
    paint([&](QPainter& p) {
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        if (createFlags_ & kDgRaised)
            paintRaisedPanel(p, QRect(QPoint(originX(), originY()),
                                      QPoint(originX() + yAxisWidth_ - 1, map_.plotBottom)));
        p.setPen(pen(kPenBorder));
        p.drawLine(map_.plotLeft, originY(), map_.plotRight(), originY());
        p.setFont(font_);
        p.setBackgroundMode(Qt::TransparentMode);
        drawYAxis(p);
        drawXAxis(p);
        if (displayFlags_ & kDgTitle)
            drawTitle(p);
        // The compare curve goes first, so the main curve lies on top where the two cross.
        if (compare_)
            drawCurve(p, *compare_, bgrColour(compareColour_));
        drawCurve(p, main_,
                  (displayFlags_ & kDgBlackCurve) ? QColor(Qt::black) : bgrColour(curveColour_));
    });
}

void TDiagramm::drawYAxis(QPainter& p) {
    const int halfText = p.fontMetrics().height() / 2;
    // With a tick length of 3 the text ends at plotLeft - 3 - 1 - 2 = plotLeft - 6, just left of
    // the tick, which starts at plotLeft - 5.
    const int textRight = map_.plotLeft - tickLength_ - tickLength_ / 2 - 2;
    for (const tour::YLabel& label :
         tour::yAxisLabels(yScale_.yMin, yScale_.yStep, yScale_.yDivisions)) {
        const int y = map_.toPixel(map_.xMin, label.value).y;
        const QString text = QString::fromStdString(label.text);
        p.setPen(Qt::black);
        textOut(p, textRight - p.fontMetrics().horizontalAdvance(text), y - halfText, text);
        p.setPen(pen(kPenCurve));
        p.drawLine(map_.plotLeft - tickLength_ - 2, y, map_.plotLeft - 2, y);
        p.setPen(pen(kPenGrid));
        p.drawLine(map_.plotLeft, y, map_.plotRight() - 2, y);
    }
}

void TDiagramm::drawXAxis(QPainter& p) {
    const int bottom = map_.plotBottom;
    if (xAxisHeight_ > 0 && (createFlags_ & kDgRaised))
        paintRaisedPanel(p, QRect(QPoint(originX(), bottom + 1),
                                  QPoint(originX() + width_ - 1, bottom + xAxisHeight_)));
    const bool timeAxis = main_.xColumn == tour::colTime;
    const bool clock = displayFlags_ & kDgClockTime;
    const tour::TUnits& units = units_ ? *units_ : defaultUnits();
    const int labelY = bottom + 2 + tickLength_ + tickLength_ / 2;
    for (int j = 0; j <= xTicks_.tickCount; ++j) {
        // The label shows m, but its position is m less the offset: with first tick 600, step 300
        // and offset 100, tick 2 is labelled for 1200 and placed at 1100. Multiplying by j avoids
        // adding up rounding errors.
        const double m = xTicks_.firstTick + j * xTicks_.tickStep;
        const int px = tour::truncPixel(map_.exactX(m - xTicks_.xOffset));
        if (px >= map_.plotRight() - 1)
            break;
        // Labels are centred on their tick, so half of the last one may reach into the right
        // margin. At a width of 40 and a margin of 15, 20 < 15 fails and both label and tick mark
        // are left out; the grid line is decided separately below.
        if (xAxisHeight_ >= 1) {
            const QString text = QString::fromStdString(tour::xTickText(m, timeAxis, clock, units));
            const int w = p.fontMetrics().horizontalAdvance(text);
            // The last label would reach past the value panel.
            if (j < xTicks_.tickCount || w / 2 < rightMargin_) {
                p.setPen(Qt::black);
                textOut(p, px - w / 2, labelY, text);
                p.setPen(pen(kPenCurve));
                p.drawLine(px, bottom + 2 + tickLength_, px, bottom + 2);
            }
        }
        // A tick on the plot's left edge keeps its label but gets no grid line.
        if (map_.plotLeft < px && px < map_.plotRight()) {
            p.setPen(pen(kPenGrid));
            p.drawLine(px, bottom + 2, px, originY());
        }
    }
    if (xAxisHeight_ > 0 && !xUnitText_.isEmpty()) {
        p.setPen(Qt::black);
        textOut(p, valueRight_ - p.fontMetrics().horizontalAdvance(xUnitText_), labelY, xUnitText_);
    }
}

void TDiagramm::drawTitle(QPainter& p) {
    const int dpiY = p.device() ? p.device()->logicalDpiY() : 96;
    // The helper returns character heights as negative numbers, hence the sign change. At 96 dpi
    // this is 53 pixels; a plot 100 pixels high limits the title to 30, and one under 4 pixels
    // gets none.
    const int points40 = -pointsToFontHeight(40, dpiY);
    const int height = std::min(points40, int(map_.plotHeight * 0.3));
    if (height < 1)
        return;
    p.save();
    p.setFont(arialFont(-height, true));
    p.setPen(bgrColour(kSilver));
    const QFontMetrics fm = p.fontMetrics();
    const int centre = map_.plotLeft + map_.plotWidth / 2;
    const int y = originY() + fm.height() / 10;
    textOut(p, centre - fm.horizontalAdvance(name_) / 2, y, name_);
    textOut(p, centre - fm.horizontalAdvance(unitText_) / 2, y + fm.height(), unitText_);
    p.restore();
}

// path_ and polyline_ are buffers shared by both curves, so one curve must be painted before the
// next is traced.
void TDiagramm::drawCurve(QPainter& p, const tour::CurveSource& src, const QColor& colour) {
    tour::traceCurve(map_, src, path_);
    // Square caps cover both end pixels; the cap reaching left of a curve entering at the plot's
    // left edge is cut off, so curves begin and end exactly at the edges. Nothing is cut in y.
    p.save();
    p.setClipRect(
        QRect(map_.plotLeft, -tour::kPixelLimit, map_.plotWidth + 1, 2 * tour::kPixelLimit));
    p.setPen(QPen(colour, pens_[kPenCurve].width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    std::size_t start = 0;
    // Each run is the length of one unbroken stretch of points. Runs of 3, 1 and 4 cover points 0
    // to 2, 3, and 4 to 7; the single point draws nothing, but start still moves past it.
    for (int run : path_.runs) {
        polyline_.clear();
        for (std::size_t k = start; k < start + run; ++k)
            polyline_.emplace_back(path_.points[k].x, path_.points[k].y);
        start += run;
        if (polyline_.size() > 1)
            p.drawPolyline(polyline_.data(), int(polyline_.size()));
    }
    p.restore();
}

void TDiagramm::DrawValuePanel() {
    if (!(displayFlags_ & kDgShowValuePanel) || !map_.drawable())
        return;
    paint([&](QPainter& p) {
        if (createFlags_ & kDgRaised)
            paintRaisedPanel(p, QRect(QPoint(map_.plotRight(), originY()),
                                      QPoint(originX() + width_ - 1, map_.plotBottom)));
        // This leaves the lambda only, so paint() still restores an external painter.
        if (valueDecimals_ < 0 || labels_.empty())
            return;
        p.setFont(font_);
        p.setBackgroundMode(Qt::TransparentMode);
        const int x = map_.plotRight() + digitWidth_;
        const int y0 = originY() + digitWidth_;
        p.setPen(Qt::black);
        textOut(p, x, y0, shortName_ + " " + unitText_);
        int widest = 0;
        for (int i = 1; i < linesShown_; ++i) {
            p.setPen(Qt::black);
            textOut(p, x, y0 + i * lineHeight_, labels_[i]);
            // No old text is left on the fresh background, so the remembered width must not count
            // towards the widest value. Passing no value then makes drawValue print the stored one
            // even though it is unchanged.
            valueWidths_[i] = 0;
            drawValue(p, i, std::nullopt);
            widest = std::max(widest, valueWidths_[i]);
        }
        valueRect_ = QRect(QPoint(valueRight_ - widest, y0),
                           QPoint(valueRight_, y0 + linesShown_ * lineHeight_));
    });
}

// The caller must have set font_ on the painter, since text widths are measured with it.
int TDiagramm::drawValue(QPainter& p, int i, std::optional<float> value) {
    if (i < 1 || i >= linesShown_)
        return 0;
    // Two values that cannot be shown count as equal; comparing alone would not do, as NaN differs
    // from itself.
    if (value && (*value == values_[i] || (!shownValue(*value) && !shownValue(values_[i]))))
        return 0;
    const int y = originY() + digitWidth_ + i * lineHeight_;
    const int oldWidth = valueWidths_[i];
    p.fillRect(QRect(QPoint(valueRight_ - oldWidth, y), QPoint(valueRight_, y + lineHeight_ - 1)),
               panelColour());
    const float v = value ? *value : values_[i];
    int newWidth = 0;
    if (shownValue(v)) {
        const QString text = QString::fromStdString(formatFixed(v, valueDecimals_));
        newWidth = p.fontMetrics().horizontalAdvance(text);
        p.setPen(Qt::black);
        textOut(p, valueRight_ - newWidth, y, text);
    }
    valueWidths_[i] = newWidth;
    values_[i] = v;
    // The wider width covers erased pixels as well: going from 30 to 18 pixels returns 30, so the
    // caller also copies the strip that became blank.
    return std::max(oldWidth, newWidth);
}

int TDiagramm::DrawValue(int i, std::optional<float> value) {
    int width = 0;
    if (!(displayFlags_ & kDgShowValuePanel) || valueDecimals_ < 0 || !map_.drawable())
        return 0;
    paint([&](QPainter& p) {
        p.setFont(font_);
        width = drawValue(p, i, value);
    });
    return width;
}

QRect TDiagramm::ShowValues(std::span<const float> values) {
    if (!(displayFlags_ & kDgShowValuePanel) || valueDecimals_ < 0 || !map_.drawable())
        return {};
    const int n = std::min<int>(int(values.size()), linesShown_);
    bool changed = false;
    // This is the exact opposite of the test by which drawValue skips a cell, and the two must
    // stay in step. Finding no change here saves opening a painter.
    for (int i = 1; i < n && !changed; ++i)
        changed = values[i] != values_[i] && (shownValue(values[i]) || shownValue(values_[i]));
    if (!changed)
        return valueRect_;
    paint([&](QPainter& p) {
        p.setFont(font_);
        for (int i = 1; i < n; ++i) {
            const int w = drawValue(p, i, values[i]);
            // The area only grows to the left here; DrawValuePanel() sets it back to the widest
            // current text.
            if (valueRight_ - w < valueRect_.left())
                valueRect_.setLeft(valueRight_ - w);
        }
    });
    return valueRect_;
}

} // namespace vd::views
