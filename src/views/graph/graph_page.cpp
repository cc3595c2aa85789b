#include "views/graph/graph_page.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "tour/sample.h"
#include "tour/scales.h"

namespace vd::views {

namespace {

const char* const kValueLabels[] = {"", "Links:", "Rechts:", "Diff:", "Mittel:", "Max:", "Min:"};

// Heart rate, both speeds and power skip values <= 0 in the range figures.
bool skipsNonPositive(int channel) {
    return channel == tour::chPuls || channel == tour::chSpeed || channel == tour::chSkiSpeed ||
           channel == tour::chLeist;
}

QToolButton* toolButton(const QString& text, const QString& name, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setObjectName(name);
    b->setCheckable(true);
    return b;
}

} // namespace

// The graph image: shows the page's image and hands the mouse to the page.
class TGraphPage::Canvas : public QWidget {
public:
    explicit Canvas(TGraphPage& page) : QWidget(&page), page_(page) {
        setObjectName("GraphicImage");
        setMouseTracking(true);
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
    void mouseMoveEvent(QMouseEvent* e) override { page_.mouseMove(e->position().toPoint()); }
    void mouseReleaseEvent(QMouseEvent*) override { page_.mouseUp(); }
    void resizeEvent(QResizeEvent*) override { page_.Relayout(); }

private:
    TGraphPage& page_;
};

TGraphPage::TGraphPage(tour::TTourData& tour, const tour::TUnits& units, QWidget* parent)
    : QWidget(parent), tour_(tour), units_(units),
      image_(kImageWidth, kImageHeight, QImage::Format_RGB32) {
    setObjectName("tsGraphic");
    setWindowTitle("Grafik");
    image_.fill(Qt::white);
    canvas_ = new Canvas(*this);
    buildButtons();

    const QSize area = usable();
    infoBar_ = std::make_unique<TInfoBar>(area.width(), kInfoBarHeight);
    leftCursor_ = std::make_unique<TSlider>(kHeadHeight, 0, 0);
    rightCursor_ = std::make_unique<TSlider>(kHeadHeight, 0, 0);
    std::vector<QString> labels(std::begin(kValueLabels), std::end(kValueLabels));
    for (int c = 0; c < kGraphChannels; ++c) {
        const GraphChannel& ch = graphChannel(c);
        diagrams_[c] = std::make_unique<TDiagramm>(
            graphName(c), QString::fromUtf8(ch.shortName), graphUnit(c, units_), ch.curveColour,
            ch.compareColour, 0, kInfoBarHeight, area.width(), 100, 0x69 | kDgFontHeight,
            DiagramExtras{kRightMargin, graphDecimals(c), nullptr, 10});
        diagrams_[c]->SetPen(kPenCurve, 2, Qt::SolidLine, 0x000000);
        diagrams_[c]->SetValueLabels(labels);
        diagrams_[c]->SetUnits(&units_);
    }
    shown_[tour::chAlti] = true;
    axisButtons_[int(Axis::Time)]->setChecked(true);
    channelButtons_[tour::chAlti]->setChecked(true);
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
        QToolButton* b = toolButton(QString::fromUtf8(ch.shortName), ch.button, this);
        b->setToolTip(QString::fromUtf8(ch.hint));
        connect(b, &QToolButton::clicked, this,
                [this, c](bool down) { ClickGraphButton(c, down); });
        channelButtons_[c] = b;
        bar->addWidget(b);
    }
    bar->addSpacing(12);
    const char* axisNames[] = {"btnGraphDist", "btnGraphTime", "btnGraphWatch"};
    const char* axisHints[] = {"Weg-Achse", "Zeit-Achse", "Uhrzeit-Achse"};
    auto* axisGroup = new QButtonGroup(this);
    for (int a = 0; a < 3; ++a) {
        QToolButton* b = toolButton(QString::fromUtf8(axisHints[a]), axisNames[a], this);
        b->setToolTip(QString::fromUtf8(axisHints[a]));
        axisGroup->addButton(b);
        connect(b, &QToolButton::clicked, this, [this, a] { ClickXAchsenButton(Axis(a)); });
        axisButtons_[a] = b;
        bar->addWidget(b);
    }
    bar->addSpacing(12);
    zoomIn_ = toolButton("Zoom in", "btnGraphZoomIn", this);
    zoomOut_ = toolButton("Zoom out", "btnGraphZoomOut", this);
    for (QToolButton* b : {zoomIn_, zoomOut_}) {
        b->setCheckable(false);
        b->setToolTip(b->text());
        bar->addWidget(b);
    }
    connect(zoomIn_, &QToolButton::clicked, this, &TGraphPage::ClickZoomIn);
    connect(zoomOut_, &QToolButton::clicked, this, &TGraphPage::ClickZoomOut);
    zoomOut_->setEnabled(false);
    bar->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(canvas_, 1);
}

QSize TGraphPage::usable() const {
    QSize s = canvas_->size();
    if (s.width() < 200 || s.height() < 200)
        s = QSize(kImageWidth, kImageHeight);
    return s.boundedTo(image_.size());
}

tour::CursorTrack TGraphPage::track(int slot) const {
    const tour::TTourGrid& grid = tour_.slot(slot).Grid;
    return {&grid, tour::kFirstDataRow, grid.rowCount() - 1, axis_ == Axis::Distance};
}

int TGraphPage::shownCount() const {
    return int(std::count(shown_.begin(), shown_.end(), true));
}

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

void TGraphPage::updateButtons() {
    const bool hasDist = tour_.Slots[0].TotalDist != 0;
    const int n = shownCount();
    for (int c = 0; c < kGraphChannels; ++c) {
        bool on = true;
        if (c == tour::chSpeed || c == tour::chLeist || c == tour::chCad || c == tour::chGrad)
            on = hasDist;
        if (c == tour::chCad && tour_.DeviceType == 1 && tour_.DeviceVariant == 1)
            on = false;
        if (c == tour::chPuls && tour_.DeviceType == 2)
            on = false;
        if (shown_[c] && n <= 1)
            on = false; // the last diagram stays
        channelButtons_[c]->setEnabled(on);
        channelButtons_[c]->setChecked(shown_[c]);
    }
    // Only one of the two speed diagrams is shown.
    if (shown_[tour::chSkiSpeed])
        channelButtons_[tour::chSpeed]->setEnabled(hasDist);
    if (shown_[tour::chSpeed])
        channelButtons_[tour::chSkiSpeed]->setEnabled(true);
    axisButtons_[int(Axis::Distance)]->setEnabled(hasDist);
    axisButtons_[int(Axis::Clock)]->setEnabled(
        !(tour_.TourFlags & (tour::kFlagDeleted | tour::kFlagAppended)));
}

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
            xOffset_ = ((stamp % 86400) + 86400) % 86400;
        }
    }
    zoomOut_->setEnabled(false);
}

void TGraphPage::applyXScale() {
    const bool distance = axis_ == Axis::Distance;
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
    double lo = 1e30, hi = -1e30;
    range(0, lo, hi);
    if (tour_.comparing())
        range(1, lo, hi);
    if (lo > hi)
        lo = hi = 0;
    if (c == tour::chPuls && tour_.PulsOtg != tour_.PulsUtg) {
        hi = std::max<double>(hi, tour_.PulsOtg);
        lo = std::min<double>(lo, tour_.PulsUtg);
    }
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
        int h = shared / n + (index < shared % n ? 1 : 0) + (c == last ? kXAxisHeight : 0);
        diagramTop_[c] = y;
        diagrams_[c]->SetBounds(0, y, area.width(), h, false);
        y += h;
        ++index;
    }
    plotsBottom_ = y - kXAxisHeight;
    applyXScale();
}

void TGraphPage::drawAll() {
    const int xColumn = axis_ == Axis::Distance ? tour::colDist : tour::colTime;
    for (int c = 0; c < kGraphChannels; ++c) {
        if (!shown_[c])
            continue;
        TDiagramm& dg = *diagrams_[c];
        if (namesInDiagram_)
            dg.SetDisplayFlags(kDgTitle);
        else
            dg.ClearDisplayFlags(kDgTitle);
        const tour::TTourGrid& own = tour_.Slots[0].Grid;
        dg.SetCurve(&own, c + 3, xColumn, tour::kFirstDataRow, own.rowCount() - 1, false);
        if (tour_.comparing()) {
            const tour::TTourGrid& other = tour_.Slots[1].Grid;
            dg.SetCompareCurve(&other, tour::kFirstDataRow, other.rowCount() - 1, false);
        }
        dg.Redraw();
    }
}

void TGraphPage::compose() {
    image_.fill(Qt::white);
    QPainter p(&image_);
    p.drawImage(0, 0, infoBar_->surface());
    for (int c = 0; c < kGraphChannels; ++c)
        if (shown_[c])
            p.drawImage(0, diagramTop_[c], diagrams_[c]->surface());
    p.end();
    updateValuePanels();
    placeCursors();
    canvas_->update();
}

int TGraphPage::cursorPixel(bool right) const {
    const TSlider& s = slider(right);
    const double v = axis_ == Axis::Distance ? s.distanceValue() : s.timeValue();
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
    if (own.beyond() && tour_.comparing())
        r = tour::cursorReadout(track(1), compareCursor_[right]);
    slider(right).SetValues(r.time, r.distance);
}

void TGraphPage::resetCursors() {
    cursor_[0] = {tour::kFirstDataRow, 0};
    compareCursor_[0] = {tour::kFirstDataRow, 0};
    leftCursor_->SetValues(0, 0);
    const bool otherLonger =
        tour_.comparing() && axis_ != Axis::Distance
            ? tour_.Slots[1].TotalTime > tour_.Slots[0].TotalTime
            : tour_.comparing() && tour_.Slots[1].TotalDist > tour_.Slots[0].TotalDist;
    cursor_[1] = otherLonger ? tour::CursorPos{} : tour::endCursor(track(0));
    compareCursor_[1] = otherLonger ? tour::endCursor(track(1)) : tour::CursorPos{};
    setCursorReadout(true);
}

QRect TGraphPage::updateValuePanel(int c) {
    const tour::CursorTrack t = track(0);
    const int column = c + 3;
    const float left = tour::cursorValue(t, column, cursor_[0]);
    const float right = tour::cursorValue(t, column, cursor_[1]);
    const tour::RangeValues r =
        tour::rangeValues(t, column, cursor_[0], left, cursor_[1], right, skipsNonPositive(c));
    const float values[7] = {0, left, right, tour::valueDiff(left, right), r.mean, r.max, r.min};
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
    x = right ? std::clamp(x, std::min(leftCursor_->x() + head, endX), endX)
              : std::clamp(x, startX, std::max(startX, rightCursor_->x() - head));
    TSlider& s = slider(right);
    if (x == s.x())
        return;
    const double v = diagrams_[firstShown()]->PixelToValue(x, 0).x;
    cursor_[right] = tour::moveCursor(track(0), cursor_[right], v);
    if (tour_.comparing())
        compareCursor_[right] = tour::moveCursor(track(1), compareCursor_[right], v);
    setCursorReadout(right);
    const QRect before = s.footprint();
    s.Lift(image_);
    s.SetX(x);
    s.Place(image_);
    QRect dirty = before | s.footprint();
    canvas_->update(dirty);
    const QRect cells = updateValuePanels();
    if (!cells.isEmpty())
        canvas_->update(cells);
}

void TGraphPage::ClickGraphButton(int channel, bool down) {
    if (channel < 0 || channel >= kGraphChannels)
        return;
    if (!down && shownCount() <= 1 && shown_[channel])
        down = true;
    shown_[channel] = down;
    if (down && channel == tour::chSpeed)
        shown_[tour::chSkiSpeed] = false;
    if (down && channel == tour::chSkiSpeed)
        shown_[tour::chSpeed] = false;
    updateButtons();
    RedrawAll();
}

void TGraphPage::RedrawAll() {
    layoutDiagrams();
    for (int c = 0; c < kGraphChannels; ++c)
        if (shown_[c])
            applyYScale(c);
    drawAll();
    compose();
}

void TGraphPage::Relayout() {
    if (!diagrams_.back())
        return; // still being built
    layoutDiagrams();
    drawAll();
    compose();
}

void TGraphPage::ClickXAchsenButton(Axis axis) {
    axis_ = axis;
    axisButtons_[int(axis)]->setChecked(true);
    setFullRange();
    resetCursors();
    Relayout();
}

void TGraphPage::ClickZoomIn() {
    const bool distance = axis_ == Axis::Distance;
    const double from = distance ? leftCursor_->distanceValue() : leftCursor_->timeValue();
    const double to = distance ? rightCursor_->distanceValue() : rightCursor_->timeValue();
    if (!(from < to))
        return;
    rangeStart_ = from;
    rangeEnd_ = to;
    zoomOut_->setEnabled(true);
    Relayout();
}

void TGraphPage::ClickZoomOut() {
    setFullRange();
    Relayout();
}

void TGraphPage::setNamesInDiagram(bool on) {
    namesInDiagram_ = on;
    RedrawAll();
}

void TGraphPage::mouseDown(QPoint pos, Qt::MouseButton button) {
    if (button != Qt::LeftButton)
        return;
    auto hits = [&](const TSlider& s) {
        return s.headRect().contains(pos) || s.lineRect().contains(pos);
    };
    const bool headsApart = leftCursor_->headRect().right() - 1 < rightCursor_->headRect().left();
    if (hits(*leftCursor_) && headsApart)
        grabbed_ = 0;
    else if (hits(*rightCursor_))
        grabbed_ = 1;
    else if (hits(*leftCursor_))
        grabbed_ = 0;
    else
        return;
    grabOffset_ = pos.x() - slider(grabbed_ == 1).x();
}

void TGraphPage::mouseMove(QPoint pos) {
    if (grabbed_ >= 0) {
        MoveCursor(grabbed_ == 1, pos.x() - grabOffset_);
        return;
    }
    auto over = [&](const TSlider& s) {
        return s.headRect().contains(pos) || s.lineRect().contains(pos);
    };
    canvas_->setCursor(over(*leftCursor_) || over(*rightCursor_) ? Qt::SizeHorCursor
                                                                 : Qt::ArrowCursor);
}

void TGraphPage::mouseUp() {
    grabbed_ = -1;
}

} // namespace vd::views
