/*
 * Runs the graph page: stacked channel diagrams over one shared x axis, two draggable cursors,
 * marks, the heart rate band and the value panels. Each diagram renders to its own surface;
 * compose() copies the shown surfaces into image_, adds the overlays, and the canvas merely paints
 * that image and passes mouse events back. A change of axis, range, units or tour data first
 * updates the range and cursors, then lays out and redraws. Dragging a cursor takes a shorter way
 * that repairs only the touched parts of image_.
 */
#include "views/graph/graph_page.h"

#include <QApplication>
#include <QButtonGroup>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "tour/eval/mark_rows.h"
#include "tour/sample.h"
#include "tour/scales.h"
#include "views/diagram/painting.h"
#include "views/graph/graph_glyphs.h"
#include "views/print/graph_print_state.h"
#include "views/ui_text.h"

namespace vd::views {

namespace {

constexpr std::uint32_t kYellow = 0x00FFFF;
constexpr std::uint32_t kRed = 0x0000FF;
constexpr int kHintDelayMs = 500, kHintShowMs = 10000;

QToolButton* toolButton(const QString& hint, const QString& name, const QIcon& icon,
                        QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setIcon(icon);
    b->setIconSize(QSize(24, 24));
    b->setCheckable(true);
    b->setAutoRaise(false);
    return b;
}

} // namespace

// The graph image: shows the page's image and hands the mouse to the page.
class TGraphPage::Canvas : public QWidget {
public:
    explicit Canvas(TGraphPage& page) : QWidget(&page), page_(page) {
        setObjectName("GraphicImage");
        // Without tracking, moves would arrive only while a button is held, and neither the cursor
        // shape nor the mark hints would follow the pointer.
        setMouseTracking(true);
        // Qt no longer erases the background before painting, so paintEvent must cover the whole
        // exposed rectangle itself. Its white fill also serves the canvas area beyond image_,
        // whose size is fixed.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        p.fillRect(e->rect(), Qt::white);
        p.drawImage(e->rect().topLeft(), page_.image_, e->rect());
    }
    void mousePressEvent(QMouseEvent* e) override {
        page_.mouseDown(e->position().toPoint(), e->button());
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        page_.mouseMove(e->position().toPoint(), e->buttons());
    }
    void mouseReleaseEvent(QMouseEvent*) override { page_.mouseUp(); }
    void resizeEvent(QResizeEvent*) override { page_.canvasResized(); }
    void contextMenuEvent(QContextMenuEvent* e) override {
        page_.updatePopup();
        page_.popup_->exec(e->globalPos());
    }
    // Forgetting the hint matters as well as stopping the timer: showHint ignores an unchanged
    // text, so coming back to the same mark would otherwise show nothing.
    void leaveEvent(QEvent*) override {
        page_.hintTimer_->stop();
        page_.hint_.clear();
    }

private:
    TGraphPage& page_;
};

TGraphPage::TGraphPage(tour::TTourData& tour, const tour::TUnits& units, QWidget* parent)
    : QWidget(parent), tour_(tour), units_(units),
      image_(kImageWidth, kImageHeight, QImage::Format_RGB32) {
    setObjectName("tsGraphic");
    setWindowTitle(VdText::tr("Grafik"));
    image_.fill(Qt::white);
    // The flag's silver pixels are transparent.
    markFlag_ = markFlagImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < markFlag_.height(); ++y)
        for (int x = 0; x < markFlag_.width(); ++x)
            if (markFlag_.pixel(x, y) == bgrColour(kSilver).rgb())
                markFlag_.setPixel(x, y, qRgba(0, 0, 0, 0));
    // The canvas must exist before buildButtons, which puts it into the page's layout, and before
    // the timer's handler can use it.
    canvas_ = new Canvas(*this);
    hintTimer_ = new QTimer(this);
    hintTimer_->setSingleShot(true);
    connect(hintTimer_, &QTimer::timeout, this, [this] {
        if (!hint_.isEmpty())
            QToolTip::showText(hintPos_, hint_, canvas_, {}, kHintShowMs);
    });
    buildButtons();
    buildPopup();

    const QSize area = usable();
    infoBar_ = std::make_unique<TInfoBar>(area.width(), kInfoBarHeight);
    leftCursor_ = std::make_unique<TSlider>(kHeadHeight, 0, 0);
    rightCursor_ = std::make_unique<TSlider>(kHeadHeight, 0, 0);
    for (int c = 0; c < kGraphChannels; ++c) {
        const GraphChannel& ch = graphChannel(c);
        // Top and height are provisional. layoutDiagrams sets the real bounds, and it does so only
        // for the diagrams that are shown.
        diagrams_[c] = std::make_unique<TDiagramm>(
            graphName(c), VdText::tr(ch.shortName), graphUnit(c, units_), ch.curveColour,
            ch.compareColour, 0, kInfoBarHeight, area.width(), 100, 0x69 | kDgFontHeight,
            DiagramExtras{kRightMargin, graphDecimals(c), nullptr, 10});
        diagrams_[c]->SetPen(kPenCurve, 2, Qt::SolidLine, 0x000000);
        diagrams_[c]->SetValueLabels(panelLabels(false));
        diagrams_[c]->SetUnits(&units_);
    }
    // A device without altitude and temperature sensors opens on its heart rate.
    const int first = altiSensorless() ? tour::chPuls : tour::chAlti;
    shown_[first] = true;
    axisButtons_[int(Axis::Time)]->setChecked(true);
    markButton_->setChecked(!tour_.Marks.empty());
    // Range and cursors must be set before the first drawing: the x scale is computed from the
    // range, and the cursor pixels from the values stored in the sliders.
    setFullRange();
    updateButtons();
    resetCursors();
    RedrawAll();
}

TGraphPage::~TGraphPage() = default;

void TGraphPage::buildButtons() {
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(2, 2, 2, 2);
    bar->setSpacing(2);
    auto* speedGroup = new QButtonGroup(this);
    speedGroup->setExclusive(false);
    for (int c = 0; c < kGraphChannels; ++c) {
        const GraphChannel& ch = graphChannel(c);
        // The cast from channel to glyph needs the first eight glyphs to be in channel order.
        QToolButton* b = toolButton(VdText::tr(ch.hint), ch.button,
                                    graphGlyph(GraphGlyph(c), ch.curveColour), this);
        connect(b, &QToolButton::clicked, this,
                [this, c](bool down) { ClickGraphButton(c, down); });
        channelButtons_[c] = b;
        bar->addWidget(b);
    }
    bar->addSpacing(12);
    const char* axisNames[] = {"btnGraphDist", "btnGraphTime", "btnGraphWatch"};
    const char* axisHints[] = {QT_TRANSLATE_NOOP("Velodat", "Weg-Achse"),
                               QT_TRANSLATE_NOOP("Velodat", "Zeit-Achse"),
                               QT_TRANSLATE_NOOP("Velodat", "Uhrzeit-Achse")};
    const GraphGlyph axisGlyphs[] = {GraphGlyph::Dist, GraphGlyph::Time, GraphGlyph::Watch};
    // A button group is exclusive by default, so checking one axis button by code, as TourEdited
    // does, also releases the one checked before.
    auto* axisGroup = new QButtonGroup(this);
    for (int a = 0; a < 3; ++a) {
        QToolButton* b = toolButton(VdText::tr(axisHints[a]), axisNames[a],
                                    graphGlyph(axisGlyphs[a]), this);
        axisGroup->addButton(b);
        connect(b, &QToolButton::clicked, this, [this, a] { ClickXAchsenButton(Axis(a)); });
        axisButtons_[a] = b;
        bar->addWidget(b);
    }
    bar->addSpacing(12);
    zoomOut_ = toolButton(VdText::tr("Zoom out"), "btnGraphZoomOut", graphGlyph(GraphGlyph::ZoomOut), this);
    zoomIn_ = toolButton(VdText::tr("Zoom in"), "btnGraphZoomIn", graphGlyph(GraphGlyph::ZoomIn), this);
    for (QToolButton* b : {zoomOut_, zoomIn_}) {
        // toolButton makes every button checkable, but zooming is a single action without a state
        // to show.
        b->setCheckable(false);
        bar->addWidget(b);
    }
    connect(zoomIn_, &QToolButton::clicked, this, &TGraphPage::ClickZoomIn);
    connect(zoomOut_, &QToolButton::clicked, this, &TGraphPage::ClickZoomOut);
    // Nothing is zoomed yet. ClickZoomIn enables the button and setFullRange disables it again.
    zoomOut_->setEnabled(false);
    bar->addSpacing(12);
    markButton_ =
        toolButton(VdText::tr("Marken ein/aus"), "btnGraphMarke", graphGlyph(GraphGlyph::Marke), this);
    connect(markButton_, &QToolButton::clicked, this, &TGraphPage::btnGraphMarkeClick);
    bar->addWidget(markButton_);
    bar->addStretch();

    // A pressed button is told from a released one at a glance, whatever the style: blue and
    // framed against light grey.
    setStyleSheet(QStringLiteral("QToolButton { background: #f2f2f2; border: 1px solid #a0a0a0; "
                  "border-radius: 3px; padding: 2px; }"
                  "QToolButton:hover { border-color: #5a7fb8; }"
                  "QToolButton:checked { background: #a8c4ec; border: 2px solid #24487f; }"
                  "QToolButton:disabled { background: #e4e4e4; border-color: #c8c8c8; }"
                  "QToolButton:checked:disabled { background: #c6d6ee; "
                  "border: 2px solid #7088ae; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(canvas_, 1);
}

void TGraphPage::buildPopup() {
    using tour::edit::CursorStretch;
    popup_ = new QMenu(this);
    popup_->setObjectName("PopupMenuGraphic");
    const std::pair<const char*, CursorStretch> stretches[] = {
        {QT_TRANSLATE_NOOP("Velodat", "Start bis linker Cursor..."), CursorStretch::StartToLeft},
        {QT_TRANSLATE_NOOP("Velodat", "linker bis rechter Cursor..."), CursorStretch::LeftToRight},
        {QT_TRANSLATE_NOOP("Velodat", "rechter Cursor bis Ende..."), CursorStretch::RightToEnd},
    };
    editMenu_ = popup_->addMenu(VdText::tr("Daten editieren"));
    deleteMenu_ = popup_->addMenu(VdText::tr("Daten löschen"));
    // The menu entries only emit signals that carry the stretch; the page changes no samples
    // itself. The lambdas copy stretch by an init capture, because C++17 does not let a lambda
    // capture a structured binding by name.
    for (auto [text, stretch] : stretches) {
        connect(editMenu_->addAction(VdText::tr(text)), &QAction::triggered, this,
                [this, stretch = stretch] { emit editRequested(stretch); });
        connect(deleteMenu_->addAction(VdText::tr(text)), &QAction::triggered, this,
                [this, stretch = stretch] { emit deleteRequested(stretch); });
    }
    markMenu_ = popup_->addMenu(VdText::tr("Marke setzen"));
    connect(markMenu_->addAction(VdText::tr("am linken Cursor...")), &QAction::triggered, this,
            [this] { emit setMarkRequested(false); });
    connect(markMenu_->addAction(VdText::tr("am rechten Cursor...")), &QAction::triggered, this,
            [this] { emit setMarkRequested(true); });
    popup_->addSeparator();
    endCompare_ = popup_->addAction(VdText::tr("Vergleich beenden"));
    connect(endCompare_, &QAction::triggered, this, &TGraphPage::endCompareRequested);
    updatePopup();
}

// A comparison locks editing and deleting but leaves marks available. The clock axis locks
// deleting and marks but leaves editing available. Since axis and comparison can change at other
// places, the state is worked out again each time the menu opens.
void TGraphPage::updatePopup() {
    const bool comparing = tour_.comparing();
    const bool clock = axis_ == Axis::Clock;
    editMenu_->menuAction()->setEnabled(editCommands_ && !comparing);
    deleteMenu_->menuAction()->setEnabled(editCommands_ && !comparing && !clock);
    markMenu_->menuAction()->setEnabled(editCommands_ && !clock);
    endCompare_->setEnabled(comparing);
}

void TGraphPage::setEditCommandsAvailable(bool on) {
    editCommands_ = on;
    updatePopup();
}

// A canvas below 200 pixels in either direction, such as one not yet laid out, is treated as if it
// had the full image size, so the diagrams never get tiny bounds. Larger canvases are cut to the
// image: nothing can be drawn outside it.
QSize TGraphPage::usable() const {
    QSize s = canvas_->size();
    if (s.width() < 200 || s.height() < 200)
        s = QSize(kImageWidth, kImageHeight);
    return s.boundedTo(image_.size());
}

// The track points into the tour's table and holds its last row as of now, so it is made anew for
// each use. After rows are added or removed an older track no longer fits.
tour::CursorTrack TGraphPage::track(int slot) const {
    const tour::TTourGrid& grid = tour_.slot(slot).Grid;
    return {&grid, tour::kFirstDataRow, grid.rowCount() - 1, axis_ == Axis::Distance};
}

int TGraphPage::shownCount() const {
    return int(std::count(shown_.begin(), shown_.end(), true));
}

// All shown diagrams share left edge, width and x scale, so any of them could turn x values into
// pixels; the first shown one is used throughout. The fallback 0 is not reached through
// ClickGraphButton, which keeps one diagram on.
int TGraphPage::firstShown() const {
    for (int c = 0; c < kGraphChannels; ++c)
        if (shown_[c])
            return c;
    return 0;
}

int TGraphPage::lastShown() const {
    for (int c = kGraphChannels - 1; c >= 0; --c)
        if (shown_[c])
            return c;
    return 0;
}

bool TGraphPage::buttonEnabled(int channel) const {
    return channelButtons_[channel]->isEnabled();
}

// Judged by the recorded data as well as the device type: one value other than zero among descent,
// height, first altitude and first temperature is enough to count the tour as having the sensors.
bool TGraphPage::altiSensorless() const {
    return tour_.DeviceType == 4 && tour_.Slots[0].DownAlti == 0 && tour_.Derived.SegHeight == 0 &&
           tour_.FirstAlti == 0 && tour_.FirstTemp == 0;
}

void TGraphPage::updateButtons() {
    const bool hasDist = tour_.Slots[0].TotalDist != 0;
    const bool sensorless = altiSensorless();
    const int n = shownCount();
    // Each rule in this loop can only switch a button off, so their order does not matter. Hidden
    // and shown channels are treated alike except for the last rule, which locks the button of the
    // only diagram left.
    for (int c = 0; c < kGraphChannels; ++c) {
        bool on = true;
        if (c == tour::chSpeed || c == tour::chLeist || c == tour::chCad || c == tour::chGrad)
            on = hasDist;
        if (c == tour::chCad && tour_.DeviceType == 1 && tour_.DeviceVariant == 1)
            on = false;
        if (c == tour::chPuls && tour_.DeviceType == 2)
            on = false;
        if (sensorless && (c == tour::chAlti || c == tour::chTemp || c == tour::chGrad))
            on = false;
        if (shown_[c] && n <= 1)
            on = false; // the last diagram stays
        channelButtons_[c]->setEnabled(on);
        channelButtons_[c]->setChecked(shown_[c]);
    }
    // Only one of the two speed diagrams is shown; either button switches to the other.
    if (shown_[tour::chSkiSpeed])
        channelButtons_[tour::chSpeed]->setEnabled(hasDist);
    if (shown_[tour::chSpeed])
        channelButtons_[tour::chSkiSpeed]->setEnabled(true);
    axisButtons_[int(Axis::Distance)]->setEnabled(hasDist);
    axisButtons_[int(Axis::Clock)]->setEnabled(tour::edit::ClockAxisOffered(tour_));
    markButton_->setEnabled(!tour_.Marks.empty());
}

void TGraphPage::UpdateMarkButton(bool pressIfOff) {
    // The old state has to be read before the button is enabled. Marks that appear on a tour
    // without any press the button, while a user who had switched existing marks off keeps them
    // off.
    const bool wasDisabled = !markButton_->isEnabled();
    markButton_->setEnabled(!tour_.Marks.empty());
    if (pressIfOff && wasDisabled && markButton_->isEnabled())
        markButton_->setChecked(true);
    compose();
}

bool TGraphPage::marksShown() const {
    return markButton_->isEnabled() && markButton_->isChecked() && !tour_.Marks.empty();
}

// The distance range is held in display units and the time range in seconds. In a comparison the
// longer tour sets the end. Cursors are left alone, so callers that change the axis or the table
// must call resetCursors as well.
void TGraphPage::setFullRange() {
    const bool comparing = tour_.comparing();
    rangeStart_ = 0;
    xOffset_ = 0;
    if (axis_ == Axis::Distance) {
        int dist = tour_.Slots[0].TotalDist;
        if (comparing)
            dist = std::max(dist, tour_.Slots[1].TotalDist);
        rangeEnd_ = units_.DistText(dist).value;
    } else {
        int time = tour_.Slots[0].TotalTime;
        if (comparing)
            time = std::max(time, tour_.Slots[1].TotalTime);
        rangeEnd_ = time;
        if (axis_ == Axis::Clock) {
            const int stamp = tour_.Slots[0].Grid.cell(tour::kFirstDataRow, tour::colNr).asInt();
            // Reduces the start stamp to seconds since midnight. The second modulo handles
            // negative stamps, for which C++ gives a negative remainder: 90000 becomes 3600, and
            // -3600 becomes 82800.
            xOffset_ = ((stamp % 86400) + 86400) % 86400;
        }
    }
    zoomOut_->setEnabled(false);
}

void TGraphPage::applyXScale() {
    const bool distance = axis_ == Axis::Distance;
    // When the rule yields no ticks, empty ones are used, and the diagrams still get a scale.
    const double base = tour::xTickBase(distance, rangeStart_, rangeEnd_);
    const tour::XTicks ticks =
        tour::xTickRule(rangeStart_, rangeEnd_, xOffset_, base).value_or(tour::XTicks{});
    const QString unit = distance ? "[" + QString::fromStdString(units_.DistUnitText()) + "]" : "";
    const int last = lastShown();
    for (int c = 0; c < kGraphChannels; ++c) {
        TDiagramm& dg = *diagrams_[c];
        if (axis_ == Axis::Clock)
            dg.SetDisplayFlags(kDgClockTime);
        else
            dg.ClearDisplayFlags(kDgClockTime);
        // Every diagram gets the same ticks, but only the lowest shown one reserves room for the
        // axis and carries the unit. The scale must therefore be applied again whenever the set of
        // shown diagrams changes, which layoutDiagrams does.
        dg.SetXScale(ticks, c == last ? kXAxisHeight : 0, c == last ? unit : QString(), false);
    }
}

void TGraphPage::applyYScale(int c) {
    auto range = [&](int slot, double& lo, double& hi) {
        const tour::TValueStat& s = tour_.slot(slot).Stats[c];
        if (s.n == 0)
            return;
        lo = std::min(lo, graphValue(c, s.min, units_));
        hi = std::max(hi, graphValue(c, s.max, units_));
    };
    // The limits start inverted so that the first real statistic replaces both. A tour without
    // values for this channel adds nothing, and if lo still exceeds hi afterwards the scale is
    // made for 0 to 0.
    double lo = 1e30, hi = -1e30;
    range(0, lo, hi);
    if (tour_.comparing())
        range(1, lo, hi);
    if (lo > hi)
        lo = hi = 0;
    // Widens the scale until both heart rate limits fit: values from 95 to 150 with limits 120 and
    // 160 give 95 to 160. Equal limits leave the scale to the data.
    if (c == tour::chPuls && tour_.PulsOtg != tour_.PulsUtg) {
        hi = std::max<double>(hi, tour_.PulsOtg);
        lo = std::min<double>(lo, tour_.PulsUtg);
    }
    // The number of shown diagrams enters the rule, so switching one on or off calls for new y
    // scales in all of them, not just in the one clicked.
    const tour::YScale s = tour::yScaleRule(lo, hi, graphChannel(c).raster, shownCount());
    diagrams_[c]->SetYScale(s.yMin, s.yStep, s.yDivisions, tour::kYAxisWidth, false);
}

void TGraphPage::layoutDiagrams() {
    const QSize area = usable();
    infoBar_->SetSize(area.width(), kInfoBarHeight, true);
    const int n = std::max(1, shownCount());
    const int shared = area.height() - kXAxisHeight - kInfoBarHeight;
    const int last = lastShown();
    int y = kInfoBarHeight, index = 0;
    for (int c = 0; c < kGraphChannels; ++c) {
        if (!shown_[c])
            continue;
        // The first diagrams take the pixels left over by the division: 500 rows for three
        // diagrams give 167, 167 and 166. The last one gets the axis height on top, so its plot
        // area is about as high as the others.
        int h = shared / n + (index < shared % n ? 1 : 0) + (c == last ? kXAxisHeight : 0);
        diagramTop_[c] = y;
        diagrams_[c]->SetBounds(0, y, area.width(), h, false);
        y += h;
        ++index;
    }
    // y now lies below the x axis; taking the axis height off gives the lower end for cursor and
    // mark lines.
    plotsBottom_ = y - kXAxisHeight;
    applyXScale();
}

void TGraphPage::drawDiagram(int c) {
    const int xColumn = axis_ == Axis::Distance ? tour::colDist : tour::colTime;
    TDiagramm& dg = *diagrams_[c];
    if (namesInDiagram_)
        dg.SetDisplayFlags(kDgTitle);
    else
        dg.ClearDisplayFlags(kDgTitle);
    const tour::TTourGrid& own = tour_.Slots[0].Grid;
    // The value of channel c stands in table column c + 3; updateValuePanel and rangeIndex count
    // on the same offset.
    dg.SetCurve(&own, c + 3, xColumn, tour::kFirstDataRow, own.rowCount() - 1, false);
    if (tour_.comparing()) {
        const tour::TTourGrid& other = tour_.Slots[1].Grid;
        dg.SetCompareCurve(&other, tour::kFirstDataRow, other.rowCount() - 1, false);
    }
    dg.Redraw();
}

void TGraphPage::drawAll() {
    for (int c = 0; c < kGraphChannels; ++c)
        if (shown_[c])
            drawDiagram(c);
}

// Rebuilds image_ from the finished surfaces without redrawing any curve, which is enough when
// only marks, limits or cursors changed. The band comes before marks and cursors, so it recolours
// the white of the plot alone. Since everything starts from white, old cursor pixels need not be
// lifted first.
void TGraphPage::compose() {
    image_.fill(Qt::white);
    QPainter p(&image_);
    p.drawImage(0, 0, infoBar_->surface());
    for (int c = 0; c < kGraphChannels; ++c)
        if (shown_[c])
            p.drawImage(0, diagramTop_[c], diagrams_[c]->surface());
    // A QImage takes one active painter at a time, and the steps below open their own or write to
    // the pixels directly.
    p.end();
    paintPulsBand();
    if (marksShown())
        paintMarks();
    updateValuePanels();
    placeCursors();
    canvas_->update();
}

void TGraphPage::paintPulsBand() {
    if (!shown_[tour::chPuls])
        return;
    const TDiagramm& dg = *diagrams_[tour::chPuls];
    const tour::PlotMap& m = dg.plot();
    const tour::PixelRows rows = tour::bandRows(m, 0, tour_.PulsOtg, tour_.PulsUtg);
    if (rows.empty())
        return;
    // White becomes yellow; grid, curves and the title stay on top of the band. The value
    // panel's white edge at plotRight is not part of the plot.
    const QRgb white = qRgb(255, 255, 255), yellow = bgrColour(kYellow).rgb();
    // The band's rows count from the top of the heart rate diagram, so its position in the image
    // is added for each row.
    const int top = diagramTop_[tour::chPuls];
    const int x0 = std::max(0, m.plotLeft), x1 = std::min(image_.width(), m.plotRight());
    for (int y = rows.top; y <= rows.bottom; ++y) {
        if (top + y < 0 || top + y >= image_.height())
            continue;
        // Valid because image_ is Format_RGB32: each pixel is one QRgb with alpha 0xFF, just as
        // qRgb builds it, so an exact comparison with white works.
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(top + y));
        for (int x = x0; x < x1; ++x)
            if (line[x] == white)
                line[x] = yellow;
    }
}

void TGraphPage::paintMarks() {
    const bool distance = axis_ == Axis::Distance;
    const TDiagramm& first = *diagrams_[firstShown()];
    QPainter p(&image_);
    p.setPen(QPen(bgrColour(kRed), 1, Qt::DotLine));
    for (int i : tour::marksInRange(tour_.Marks, distance, units_, rangeStart_, rangeEnd_)) {
        // Only x is used; the 0 passed as y value has no meaning here. The flag's pole is its
        // leftmost column, so drawing the image at x puts the pole on the dotted line.
        const int x = first.ValueToPixel(tour::markX(tour_.Marks[i], distance, units_), 0).x;
        p.drawLine(x, kInfoBarHeight, x, plotsBottom_);
        p.drawImage(x, 1, markFlag_);
    }
}

void TGraphPage::btnGraphMarkeClick(bool down) {
    markButton_->setChecked(down);
    compose();
}

void TGraphPage::PulsLimitsChanged() {
    if (shown_[tour::chPuls])
        compose();
}

// The sliders hold the values that place the cursors. After a change to cursor_, setCursorReadout
// must run before the cursors are placed, or they stay at the old position.
double TGraphPage::cursorValueX(bool right) const {
    const TSlider& s = slider(right);
    return axis_ == Axis::Distance ? s.distanceValue() : s.timeValue();
}

int TGraphPage::cursorPixel(bool right) const {
    const double v = cursorValueX(right);
    // A cursor outside the zoomed range is drawn at the nearer edge but keeps its value, so it
    // returns to its place after zooming out. The clamp needs start not above end, which
    // ClickZoomIn ensures by its check.
    return diagrams_[firstShown()]->ValueToPixel(std::clamp(v, rangeStart_, rangeEnd_), 0).x;
}

void TGraphPage::placeCursors() {
    for (bool right : {false, true}) {
        TSlider& s = slider(right);
        s.SetX(cursorPixel(right));
        s.SetLine(kInfoBarHeight, plotsBottom_);
        s.Place(image_);
    }
}

void TGraphPage::setCursorReadout(bool right) {
    const tour::CursorPos own = cursor_[right];
    tour::CursorReadout r = tour::cursorReadout(track(0), own);
    // Past the end of the own tour the cursor has no row there, so time and distance are read from
    // the compared tour.
    if (own.beyond() && tour_.comparing())
        r = tour::cursorReadout(track(1), compareCursor_[right]);
    slider(right).SetValues(r.time, r.distance);
}

void TGraphPage::resetCursors() {
    cursor_[0] = {tour::kFirstDataRow, 0};
    compareCursor_[0] = {tour::kFirstDataRow, 0};
    leftCursor_->SetValues(0, 0);
    // The right cursor goes to the end of the tour that reaches further on the current axis, and
    // the other tour's position stays at its default. With 3600 s of its own and 4000 s compared,
    // the time axis puts it at the end of the compared tour; at equal length the own tour wins.
    const bool otherLonger =
        tour_.comparing() && axis_ != Axis::Distance
            ? tour_.Slots[1].TotalTime > tour_.Slots[0].TotalTime
            : tour_.comparing() && tour_.Slots[1].TotalDist > tour_.Slots[0].TotalDist;
    cursor_[1] = otherLonger ? tour::CursorPos{} : tour::endCursor(track(0));
    compareCursor_[1] = otherLonger ? tour::endCursor(track(1)) : tour::CursorPos{};
    setCursorReadout(true);
}

void TGraphPage::findCursorRows() {
    // The tables may have changed under the cursors: a row the own table no longer holds is
    // found again at the cursor's value, and so is the compared tour's row.
    const tour::CursorPos start{tour::kFirstDataRow, 0};
    const tour::CursorTrack own = track(0);
    for (bool right : {false, true}) {
        // Read first, because setCursorReadout below overwrites the slider's value. A row that
        // still exists is kept even if its contents changed, whereas the compared position is
        // searched anew every time.
        const double v = cursorValueX(right);
        if (!cursor_[right].beyond() && cursor_[right].row > own.lastRow) {
            cursor_[right] = tour::moveCursor(own, start, v);
            setCursorReadout(right);
        }
        compareCursor_[right] =
            tour_.comparing() ? tour::moveCursor(track(1), start, v) : tour::CursorPos{};
    }
}

void TGraphPage::setPanelLabels() {
    const bool comparing = tour_.comparing();
    if (comparing == compareLabels_)
        return;
    compareLabels_ = comparing;
    for (auto& dg : diagrams_)
        dg->SetValueLabels(panelLabels(comparing));
}

// Built on first use and then kept, so that moving a cursor does not scan the table again. It
// covers the own tour only and must be dropped when values change: RedrawAll drops all of them,
// RedrawChannel the one concerned.
const tour::RangeIndex& TGraphPage::rangeIndex(int c) {
    if (!rangeIndex_[c])
        rangeIndex_[c].emplace(track(0), c + 3, tour::skipsNonPositive(c));
    return *rangeIndex_[c];
}

QRect TGraphPage::updateValuePanel(int c) {
    const tour::CursorPair own{cursor_[0], cursor_[1]};
    const tour::PanelValues values =
        tour_.comparing() ? tour::comparePanel(track(0), own, track(1),
                                               {compareCursor_[0], compareCursor_[1]}, c + 3)
                          : tour::rangePanel(track(0), rangeIndex(c), own);
    // The panel is drawn on the diagram's own surface and only the returned rectangle is copied to
    // image_. It is moved to image coordinates for the copy and for the caller's repaint, and
    // moved back to address the surface.
    QRect rect = diagrams_[c]->ShowValues(values);
    if (rect.isEmpty())
        return {};
    rect.translate(0, diagramTop_[c]);
    QPainter p(&image_);
    p.drawImage(rect.topLeft(), diagrams_[c]->surface(), rect.translated(0, -diagramTop_[c]));
    return rect;
}

QRect TGraphPage::updateValuePanels() {
    QRect all;
    for (int c = 0; c < kGraphChannels; ++c)
        if (shown_[c])
            all |= updateValuePanel(c);
    return all;
}

void TGraphPage::MoveCursor(bool right, int x) {
    const tour::PlotMap& m = diagrams_[firstShown()]->plot();
    const int startX = m.toPixel(rangeStart_, 0).x, endX = m.toPixel(rangeEnd_, 0).x;
    const int head = leftCursor_->headWidth();
    // The heads may touch but not pass each other. With the left cursor at 100 and a head 10 wide,
    // the right one stops at 110. The inner min and max keep the lower bound from exceeding the
    // upper one near the edges, for which std::clamp is undefined.
    x = right ? std::clamp(x, std::min(leftCursor_->x() + head, endX), endX)
              : std::clamp(x, startX, std::max(startX, rightCursor_->x() - head));
    TSlider& s = slider(right);
    // A head that does not move keeps its exact value, which may lie between two pixels or outside
    // the zoomed range; converting the pixel back would lose it.
    if (x == s.x())
        return;
    const double v = diagrams_[firstShown()]->PixelToValue(x, 0).x;
    cursor_[right] = tour::moveCursor(track(0), cursor_[right], v);
    if (tour_.comparing())
        compareCursor_[right] = tour::moveCursor(track(1), compareCursor_[right], v);
    setCursorReadout(right);
    // The order counts: note the old footprint, lift the slider while it still has its old x, then
    // move and place it. Lifting after SetX would act at the wrong columns, and without the old
    // footprint the canvas would keep a stale cursor on screen.
    const QRect before = s.footprint();
    s.Lift(image_);
    s.SetX(x);
    s.Place(image_);
    canvas_->update(before | s.footprint());
    const QRect cells = updateValuePanels();
    if (!cells.isEmpty())
        canvas_->update(cells);
}

void TGraphPage::ClickGraphButton(int channel, bool down) {
    if (channel < 0 || channel >= kGraphChannels)
        return;
    // Releasing the only shown diagram is turned back into pressing it; updateButtons then checks
    // the button again.
    if (!down && shownCount() <= 1 && shown_[channel])
        down = true;
    shown_[channel] = down;
    // The two speed channels replace each other, and only after the new one is on. If speed is the
    // only diagram and ski speed is clicked, the count goes from one to two and back to one, so
    // the page never runs empty.
    if (down && channel == tour::chSpeed)
        shown_[tour::chSkiSpeed] = false;
    if (down && channel == tour::chSkiSpeed)
        shown_[tour::chSpeed] = false;
    updateButtons();
    rescaleAndDraw();
}

// New heights and y scales for the shown diagrams, then a full redraw.
void TGraphPage::rescaleAndDraw() {
    layoutDiagrams();
    // Hidden diagrams are skipped, so one that is switched on gets its current scale here.
    for (int c = 0; c < kGraphChannels; ++c)
        if (shown_[c])
            applyYScale(c);
    drawAll();
    compose();
}

void TGraphPage::RedrawAll() {
    // The cached indexes may describe old rows and must go before compose() fills the value
    // panels. Cursor rows are likewise repaired before anything is placed or read through them.
    for (auto& index : rangeIndex_)
        index.reset();
    setPanelLabels();
    findCursorRows();
    updateButtons();
    updatePopup();
    rescaleAndDraw();
}

void TGraphPage::TourEdited(const tour::edit::EditResult& result) {
    if (!result.changed)
        return;
    const unsigned r = result.refresh;
    bool rescale = r & tour::edit::rfTable;
    // Leaves the clock axis for the time axis when the edit touched the time axis. axis_ must
    // change before setFullRange, which chooses units and offset by it.
    if ((r & tour::edit::rfTimeAxis) && axis_ == Axis::Clock) {
        axis_ = Axis::Time;
        axisButtons_[int(Axis::Time)]->setChecked(true);
        rescale = true;
    }
    // Before the availability is applied: only a button that was disabled is pressed.
    if (r & tour::edit::rfMarkButton)
        UpdateMarkButton(true);
    if (r & tour::edit::rfAxisButtons)
        updateButtons();
    if (rescale) {
        // After a change of the table or axis the old zoom and cursor positions have lost their
        // basis, so the page returns to the whole tour. An edit that only asks for a new graph
        // keeps both.
        setFullRange();
        resetCursors();
    }
    if (rescale || (r & tour::edit::rfGraph))
        RedrawAll();
}

void TGraphPage::UnitsChanged() {
    for (int c = 0; c < kGraphChannels; ++c)
        diagrams_[c]->SetUnit(graphUnit(c, units_));
    if (axis_ == Axis::Distance) {
        // The range is held in display units: the distance axis starts again on the whole tour.
        setFullRange();
        resetCursors();
    } else {
        // Time does not depend on the units, so the zoom stays and only the readouts are renewed.
        // The y scales follow in RedrawAll.
        for (bool right : {false, true})
            setCursorReadout(right);
    }
    RedrawAll();
}

void TGraphPage::RedrawChannel(int channel) {
    if (channel < 0 || channel >= kGraphChannels)
        return;
    // Done even for a hidden channel, which would otherwise show outdated panel values when
    // switched on later. The y scale stays as it is, so the curve is redrawn within the present
    // limits.
    rangeIndex_[channel].reset();
    if (!shown_[channel])
        return;
    drawDiagram(channel);
    compose();
}

void TGraphPage::Relayout() {
    // The diagrams are created in channel order, so a null last one means that the constructor has
    // not finished. A resize of the canvas can arrive that early.
    if (!diagrams_.back())
        return; // still being built
    graphDirty_ = false;
    layoutDiagrams();
    drawAll();
    compose();
}

void TGraphPage::canvasResized() {
    // A hidden page only notes that its size changed, and showEvent makes up for it. Several
    // resizes in the background thus cost one redraw.
    graphDirty_ = true;
    if (isVisible())
        Relayout();
}

void TGraphPage::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (graphDirty_)
        Relayout();
}

void TGraphPage::ClickXAchsenButton(Axis axis) {
    axis_ = axis;
    axisButtons_[int(axis)]->setChecked(true);
    setFullRange();
    // A cursor value on the old axis means nothing on the new one. Relayout is enough afterwards,
    // as the y scales do not depend on the x axis.
    resetCursors();
    updatePopup();
    Relayout();
}

void TGraphPage::ClickZoomIn() {
    const double from = cursorValueX(false);
    const double to = cursorValueX(true);
    // Rejects equal cursors, which would give a range of zero width, and written this way also
    // values that do not compare at all.
    if (!(from < to))
        return;
    rangeStart_ = from;
    rangeEnd_ = to;
    zoomOut_->setEnabled(true);
    Relayout();
}

void TGraphPage::ClickZoomOut() {
    // The cursors keep their values and rows; Relayout only puts them at their new pixels.
    setFullRange();
    Relayout();
}

void TGraphPage::setNamesInDiagram(bool on) {
    namesInDiagram_ = on;
    RedrawAll();
}

QString TGraphPage::markHint(QPoint pos) const {
    if (!marksShown())
        return {};
    const tour::PlotMap& m = diagrams_[firstShown()]->plot();
    if (!m.drawable())
        return {};
    // The pointer's tolerance is set in pixels but compared in axis values, so it stays the same
    // on screen at any zoom. For a mark at pixel 100, a pointer at 110 on the info bar searches 94
    // to 112 and finds it; between the plots it would have to be within 2 pixels.
    auto value = [&](int px) { return m.toValue(px, 0).x; };
    double lo, hi;
    if (pos.y() < kInfoBarHeight) {
        lo = value(pos.x() - 16); // the flag reaches 16 pixels right of its mark
        hi = value(pos.x() + 2);
    } else if (pos.y() <= plotsBottom_) {
        lo = value(pos.x() - 2);
        hi = value(pos.x() + 2);
    } else {
        // Below the plots only a mark on this very pixel column.
        lo = value(pos.x());
        // Takes the next smaller number so that the start of the following pixel column is
        // excluded; a mark there belongs to that column alone.
        hi = std::nextafter(value(pos.x() + 1), lo);
    }
    // Near the edges the tolerance could reach marks outside the zoomed range, which are not drawn
    // and should give no hint.
    lo = std::max(lo, rangeStart_);
    hi = std::min(hi, rangeEnd_);
    const bool distance = axis_ == Axis::Distance;
    const int i = tour::markBetween(tour_.Marks, distance, units_, lo, hi);
    if (i < 0)
        return {};
    const tour::TTourSample& mark = tour_.Marks[i];
    auto cell = [&](int col) {
        return QString::fromStdString(tour::MarkCellOf(mark, i, col, units_).text);
    };
    QString hint = cell(tour::mcDate) + ", " + cell(tour::mcClock) + ", '" +
                   QString::fromStdString(mark.Name) + "', " + cell(tour::mcDist) + " " +
                   QString::fromStdString(units_.DistUnitText());
    if (i == pulsMark_) {
        const QString unit = graphUnit(tour::chPuls, units_);
        // A missing or non-finite value is shown as 0. The test must come before the cast, since
        // converting NaN or infinity to int is undefined.
        auto whole = [](float v) { return tour::hasValue(v) && std::isfinite(v) ? int(v) : 0; };
        hint += ": " + QString(VdText::tr("Ausgangspuls=%1 %2; Erholungspuls=%3 %4"))
                           .arg(whole(mark.Puls))
                           .arg(unit)
                           .arg(whole(mark.RecPuls))
                           .arg(unit);
    }
    return hint;
}

void TGraphPage::showHint(QPoint pos) {
    const QString hint = markHint(pos);
    // Moves over the same mark neither restart the delay nor hide a hint already on screen. The
    // hint therefore appears where the pointer first reached the mark.
    if (hint == hint_)
        return;
    hint_ = hint;
    QToolTip::hideText();
    hintTimer_->stop();
    if (!hint_.isEmpty()) {
        hintPos_ = canvas_->mapToGlobal(pos);
        hintTimer_->start(kHintDelayMs);
    }
}

void TGraphPage::mouseDown(QPoint pos, Qt::MouseButton button) {
    if (button != Qt::LeftButton)
        return;
    auto hits = [&](const TSlider& s) {
        return s.headRect().contains(pos) || s.lineRect().contains(pos);
    };
    // Where the heads touch or overlap, a press that hits both takes the right cursor. The last
    // test still lets the left one be taken where only it is hit.
    const bool headsApart = leftCursor_->headRect().right() - 1 < rightCursor_->headRect().left();
    if (hits(*leftCursor_) && headsApart)
        grabbed_ = 0;
    else if (hits(*rightCursor_))
        grabbed_ = 1;
    else if (hits(*leftCursor_))
        grabbed_ = 0;
    else {
        // A press beside both cursors may become a drag of the whole tour; mouseMove decides once
        // the pointer has gone far enough.
        dragStart_ = pos;
        return;
    }
    // Remembers where the head was gripped so that it does not jump: pressed at 105 with the
    // cursor at 100, a move to 120 puts it at 115.
    grabOffset_ = pos.x() - slider(grabbed_ == 1).x();
}

void TGraphPage::mouseMove(QPoint pos, Qt::MouseButtons buttons) {
    if (grabbed_ >= 0) {
        MoveCursor(grabbed_ == 1, pos.x() - grabOffset_);
        return;
    }
    if (dragStart_ && (buttons & Qt::LeftButton)) {
        if ((pos - *dragStart_).manhattanLength() >= kDragThreshold) {
            // Cleared first because the drag runs until the drop, and the release that ends it
            // need not reach mouseUp. A start point left behind could set off a second drag.
            dragStart_.reset();
            startTourDrag();
        }
        return;
    }
    auto over = [&](const TSlider& s) {
        return s.headRect().contains(pos) || s.lineRect().contains(pos);
    };
    canvas_->setCursor(over(*leftCursor_) || over(*rightCursor_) ? Qt::SizeHorCursor
                                                                 : Qt::ArrowCursor);
    showHint(pos);
}

void TGraphPage::mouseUp() {
    grabbed_ = -1;
    dragStart_.reset();
}

namespace {

// Payload of a tour drag: "graph <process id> <address of the tour record>", so that a drop
// from another running program is never taken for one of ours.
QByteArray dragPayload(const void* tour) {
    return "graph " + QByteArray::number(QCoreApplication::applicationPid()) + " " +
           QByteArray::number(quintptr(tour), 16);
}

} // namespace

void TGraphPage::startTourDrag() {
    auto* data = new QMimeData;
    data->setData(kTourMimeType, dragPayload(&tour_));
    auto* drag = new QDrag(canvas_);
    // The drag object takes over the data, so it is not deleted here.
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
}

// Returns the tour's address only as an identity to compare with; nothing here reads through it.
// Data of another format, another process id or an address that does not parse gives null.
const void* TGraphPage::draggedTour(const QMimeData* data) {
    if (!data || !data->hasFormat(kTourMimeType))
        return nullptr;
    const QList<QByteArray> parts = data->data(kTourMimeType).split(' ');
    if (parts.size() != 3 || parts[0] != "graph" ||
        parts[1] != QByteArray::number(QCoreApplication::applicationPid()))
        return nullptr;
    bool ok = false;
    const quintptr address = parts[2].toULongLong(&ok, 16);
    return ok ? reinterpret_cast<const void*>(address) : nullptr;
}

} // namespace vd::views
