/*
 * Evaluates a tour's heart rate: a diagram with the zone between two limits, the time spent in and
 * outside that zone, and the recovery values of a chosen mark. The picture is made in two stages:
 * drawDiagram renders into base_, and paintBand copies that to image_ and colours the zone, so a
 * new limit needs the second stage alone. Typed limits pass through checkLimit, stepped ones go
 * directly to applyLimit, which stores the value, recomputes the zone and informs the host.
 */
#include "views/pages/puls_page.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "tour/derived/zones.h"
#include "tour/eval/mark_rows.h"
#include "tour/eval/puls_limits.h"
#include "tour/eval/puls_scale.h"
#include "views/diagram/diagram.h"
#include "views/diagram/info_bar.h"
#include "views/graph/graph_channels.h"
#include "views/pages/field_check.h"
#include "views/pages/up_down.h"
#include "views/pages/value_label.h"
#include "views/ui_text.h"

namespace vd::views {

namespace {

// Top of the upper limit's stepper range; typed values are judged by CheckUpperLimit instead.
constexpr int kMaxLimit = 300;
constexpr int kRightMargin = 40;
// qRgb sets full opacity, as the pixels of a Format_RGB32 image have, so paintBand can compare and
// write whole pixel values.
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kYellow = qRgb(255, 255, 0);
constexpr int kCellWidth = 70;

} // namespace

// The page's image "PulsImage": shows the composed picture and asks for a rebuild when its
// size changes.
class TPulsPage::Canvas : public QWidget {
public:
    explicit Canvas(TPulsPage& page) : QWidget(&page), page_(page) {
        setObjectName("PulsImage");
        // Tells Qt not to clear the background, so paintEvent has to cover the whole exposed area
        // itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMinimumSize(200, 150);
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        // The picture is capped at kImageWidth by kImageHeight; on a larger canvas the area beyond
        // it shows this white.
        p.fillRect(e->rect(), Qt::white);
        p.drawImage(e->rect().topLeft(), page_.image_, e->rect());
    }
    // A hidden canvas just notes that the picture is out of date, and showEvent rebuilds it. This
    // saves a redraw for each resize that nobody sees.
    void resizeEvent(QResizeEvent*) override {
        if (isVisible())
            page_.drawDiagram();
        else
            page_.dirty_ = true;
    }
    void showEvent(QShowEvent*) override {
        if (page_.dirty_)
            page_.drawDiagram();
    }

private:
    TPulsPage& page_;
};

// image_ starts as a copy of base_, so base_ has to be initialised first. The host must be ready
// for calls at this point, because Build already reports the chosen mark to it.
TPulsPage::TPulsPage(tour::TTourData& tour, const tour::TUnits& units, TPageHost& host,
                     QWidget* parent)
    : QWidget(parent), tour_(tour), units_(units), host_(host),
      base_(kImageWidth, kImageHeight, QImage::Format_RGB32), image_(base_) {
    setObjectName("tsPuls");
    setWindowTitle(VdText::tr("Puls"));
    base_.fill(Qt::white);
    image_.fill(Qt::white);

    // Limits.
    auto* limits = new QGroupBox(this);
    auto* lg = new QGridLayout(limits);
    edOtg_ = new QLineEdit(limits);
    edOtg_->setObjectName("edPulsValOtg");
    edUtg_ = new QLineEdit(limits);
    edUtg_->setObjectName("edPulsValUtg");
    udOtg_ = new TUpDown(limits);
    udOtg_->setObjectName("udPulsOtg");
    udUtg_ = new TUpDown(limits);
    udUtg_->setObjectName("udPulsUtg");
    // Row 0 is the upper limit and row 1 the lower; each pairs an input field with its stepper.
    const std::pair<QString, std::pair<QLineEdit*, TUpDown*>> rows[] = {
        {VdText::tr("Obergrenze:"), {edOtg_, udOtg_}}, {VdText::tr("Untergrenze:"), {edUtg_, udUtg_}}};
    for (int r = 0; r < 2; ++r) {
        auto [edit, ud] = rows[r].second;
        edit->setMaxLength(3);
        edit->setFixedWidth(44);
        edit->setAlignment(Qt::AlignRight);
        lg->addWidget(new QLabel(rows[r].first, limits), r, 0);
        lg->addWidget(edit, r, 1);
        lg->addWidget(ud, r, 2);
    }

    // Zone table.
    auto* zone = new QGroupBox(this);
    auto* zg = new QGridLayout(zone);
    zg->addWidget(new QLabel(VdText::tr("Zeit"), zone), 0, 1, Qt::AlignCenter);
    zg->addWidget(new QLabel(VdText::tr("Anteil"), zone), 0, 2, Qt::AlignCenter);
    const QString zoneRows[3] = {VdText::tr("innerhalb:"), VdText::tr("oberhalb:"), VdText::tr("unterhalb:")};
    // The order inside, above, below must match the rows in RefreshZoneTable, which finds the
    // cells by index.
    const char* names[3][2] = {{"lbPulsTimeIn", "lbPulsShareIn"},
                               {"lbPulsTimeAbove", "lbPulsShareAbove"},
                               {"lbPulsTimeBelow", "lbPulsShareBelow"}};
    for (int r = 0; r < 3; ++r) {
        zg->addWidget(new QLabel(zoneRows[r], zone), r + 1, 0);
        for (int c = 0; c < 2; ++c) {
            zoneCells_[r][c] = valueLabel(names[r][c], zone, kCellWidth);
            zg->addWidget(zoneCells_[r][c], r + 1, c + 1);
        }
    }

    // Recovery panel.
    auto* erholung = new QGroupBox(this);
    pnErholung_ = erholung;
    pnErholung_->setObjectName("pnErholung");
    auto* eg = new QGridLayout(erholung);
    cbPulsMarke_ = new QComboBox(erholung);
    cbPulsMarke_->setObjectName("cbPulsMarke");
    cbPulsMarke_->setMinimumWidth(140);
    auto* markCaption = new QLabel(VdText::tr("Erholungspuls ab &Marke"), erholung);
    markCaption->setBuddy(cbPulsMarke_);
    startPuls_ = valueLabel("lbPulsValStart", erholung, kCellWidth);
    recPuls_ = valueLabel("lbPulsValRec", erholung, kCellWidth);
    const QString unit = "bpm";
    eg->addWidget(markCaption, 0, 0);
    eg->addWidget(cbPulsMarke_, 0, 1);
    eg->addWidget(new QLabel(QString(VdText::tr("Ausgangspuls [%1]:")).arg(unit), erholung), 1, 0);
    eg->addWidget(startPuls_, 1, 1);
    eg->addWidget(new QLabel(QString(VdText::tr("Erholungspuls [%1]:")).arg(unit), erholung), 2, 0);
    eg->addWidget(recPuls_, 2, 1);

    auto* controls = new QHBoxLayout;
    controls->addWidget(limits);
    controls->addWidget(zone);
    controls->addWidget(pnErholung_);
    controls->addStretch();

    auto* pnPuls = new QFrame(this);
    pnPuls->setObjectName("pnPuls");
    // Created with the page as parent because the constructor takes the page, then moved into the
    // frame; its page_ reference still leads to the page for the picture and the dirty_ flag.
    canvas_ = new Canvas(*this);
    canvas_->setParent(pnPuls);
    auto* pl = new QVBoxLayout(pnPuls);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(canvas_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(pnPuls, 1);

    // Leaving a field and pressing Enter both end in checkLimit, but Enter keeps the focus in the
    // field and so also selects the text.
    checkOnLeave(edOtg_, [this] { ExitPulsOtg(); });
    checkOnLeave(edUtg_, [this] { ExitPulsUtg(); });
    connect(edOtg_, &QLineEdit::returnPressed, this, &TPulsPage::EnterPulsOtg);
    connect(edUtg_, &QLineEdit::returnPressed, this, &TPulsPage::EnterPulsUtg);
    connect(udOtg_, &TUpDown::stepped, this, &TPulsPage::ChangeOtgPuls);
    connect(udUtg_, &TUpDown::stepped, this, &TPulsPage::ChangeUtgPuls);
    // activated is emitted for a choice made by the user, not for setCurrentIndex, so RefreshMarks
    // does not mark the tour as changed.
    connect(cbPulsMarke_, &QComboBox::activated, this, &TPulsPage::ChangeMarke);
    Build();
}

TPulsPage::~TPulsPage() = default;

void TPulsPage::Build() {
    showLimits();
    RefreshMarks();
    drawDiagram();
    // Set last, so steppers that signal while they get their first range and position are ignored
    // by ChangeOtgPuls and ChangeUtgPuls. On later calls it is already true.
    built_ = true;
}

// Size of the area to draw. A hidden canvas, or one below 200 by 150, gets the full image size:
// 150 by 400 is too narrow and yields kImageWidth by kImageHeight. Larger canvases are capped to
// the same size, so the drawing always fits into base_.
QSize TPulsPage::usable() const {
    QSize s = canvas_->size();
    if (!canvas_->isVisible() || s.width() < 200 || s.height() < 150)
        s = QSize(kImageWidth, kImageHeight);
    return s.boundedTo(QSize(kImageWidth, kImageHeight));
}

// Builds a new diagram from the current size, scales and samples, composes it with the bar into
// base_, and finishes with the zone table and the band. Needed when the size, samples or units
// change; for a changed limit, applyLimit gets by with paintBand.
void TPulsPage::drawDiagram() {
    dirty_ = false;
    const QSize area = usable();
    const int w = area.width(), h = area.height();
    // Takes the top kBarHeight rows of the picture; the diagram gets the remaining height and is
    // placed below it.
    TInfoBar bar(w, kBarHeight);
    const GraphChannel& ch = graphChannel(tour::chPuls);
    diagram_ = std::make_unique<TDiagramm>(graphName(tour::chPuls), VdText::tr(ch.shortName),
                                           graphUnit(tour::chPuls, units_), ch.curveColour,
                                           ch.compareColour, 0, kBarHeight, w, h - kBarHeight, 0x69,
                                           DiagramExtras{kRightMargin, -1, nullptr, 10});
    diagram_->SetPen(kPenCurve, 2, Qt::SolidLine, 0x000000);
    diagram_->SetUnits(&units_);
    const tour::YScale y = tour::PulsYScale(tour_);
    diagram_->SetYScale(y.yMin, y.yStep, y.yDivisions, tour::kYAxisWidth, false);
    diagram_->SetXScale(tour::PulsXTicks(tour_), kBarHeight, QString(), false);
    const tour::TTourGrid& grid = tour_.Slots[0].Grid;
    // The curve runs from the first data row to the last row of the grid, both included.
    diagram_->SetCurve(&grid, tour::colPuls, tour::colTime, tour::kFirstDataRow,
                       grid.rowCount() - 1, false);
    diagram_->Redraw();

    // The whole image is cleared because the new area may be smaller than the previous one, whose
    // edges would otherwise stay visible.
    base_.fill(Qt::white);
    QPainter p(&base_);
    p.drawImage(0, 0, bar.surface());
    p.drawImage(0, kBarHeight, diagram_->surface());
    // Drawing must be finished before paintBand copies base_.
    p.end();
    RefreshZoneTable();
    paintBand();
}

// The zone between the limits over the full plot width, yellow where the diagram is white.
void TPulsPage::paintBand() {
    // Starting from the picture without a band removes the old one. The copy shares its pixels
    // until scanLine detaches it, so base_ stays unpainted.
    image_ = base_;
    if (diagram_ && diagram_->plot().drawable()) {
        const tour::PlotMap& map = diagram_->plot();
        // ValueToPixel counts rows within the diagram, hence the added bar height. Limits at
        // diagram rows 40 and 90 colour the image rows kBarHeight + 40 to kBarHeight + 90, both
        // included. Pixel rows grow downwards while values grow upwards; min and max give a proper
        // rectangle whichever comes first.
        const int top = kBarHeight + diagram_->ValueToPixel(0, tour_.PulsOtg).y;
        const int bottom = kBarHeight + diagram_->ValueToPixel(0, tour_.PulsUtg).y;
        const QRect band = QRect(QPoint(map.plotLeft, std::min(top, bottom)),
                                 QPoint(map.plotRight(), std::max(top, bottom)))
                               .intersected(image_.rect());
        // The intersection keeps scanLine and the column index inside the image even if a limit
        // lies off the scale; an empty band runs no loop.
        for (int yy = band.top(); yy <= band.bottom(); ++yy) {
            auto* line = reinterpret_cast<QRgb*>(image_.scanLine(yy));
            for (int xx = band.left(); xx <= band.right(); ++xx)
                if (line[xx] == kWhite)
                    line[xx] = kYellow;
        }
    }
    // Schedules a repaint; the canvas reads image_ when its paintEvent comes.
    canvas_->update();
}

// Reads the zone as last computed, so a changed limit needs RecomputeZone first.
void TPulsPage::RefreshZoneTable() {
    const tour::ZoneTable t = tour::ZoneTableRows(tour_.Slots[0].Zone, tour_.Slots[0].TotalTime);
    const tour::ZoneRow* rows[3] = {&t.inside, &t.above, &t.below};
    for (int r = 0; r < 3; ++r) {
        zoneCells_[r][0]->setText(QString::fromStdString(rows[r]->time));
        zoneCells_[r][1]->setText(QString::fromStdString(rows[r]->share));
    }
}

// Each stepper's range ends one short of the other limit, so stepping cannot make them meet or
// cross. With limits 150 and 120, the upper one steps from 121 to 300 and the lower one from 0 to
// 149.
void TPulsPage::showLimits() {
    edOtg_->setText(QString::number(tour_.PulsOtg));
    edUtg_->setText(QString::number(tour_.PulsUtg));
    udOtg_->setRange(tour_.PulsUtg + 1, kMaxLimit);
    udOtg_->setPosition(tour_.PulsOtg);
    udUtg_->setRange(0, tour_.PulsOtg - 1);
    udUtg_->setPosition(tour_.PulsUtg);
}

// Checks a typed limit against the other limit held by the tour. An accepted value is applied and
// true returned; a refused one brings a message, leaves the tour unchanged and returns false.
bool TPulsPage::checkLimit(bool upper) {
    QLineEdit* edit = upper ? edOtg_ : edUtg_;
    const std::string text = edit->text().toStdString();
    const tour::LimitInput in = upper ? tour::CheckUpperLimit(text, tour_.PulsUtg)
                                      : tour::CheckLowerLimit(text, tour_.PulsOtg);
    if (in.error != tour::LimitError::None) {
        QString msg;
        if (in.error == tour::LimitError::Malformed)
            msg = upper ? VdText::tr("Die Eingabe im Feld Obergrenze ist fehlerhaft!")
                        : VdText::tr("Die Eingabe im Feld Untergrenze ist fehlerhaft!");
        else
            msg = upper ? VdText::tr("Der Wert im Feld Obergrenze muß größer sein als der\n"
                          "Wert im Feld Untergrenze!")
                        : VdText::tr("Der Wert im Feld Untergrenze muß kleiner sein als der\n"
                          "Wert im Feld Obergrenze!");
        host_.message(QMessageBox::Warning, VdText::tr("Achtung"), msg, QMessageBox::Ok);
        // The last valid limit replaces the refused text, and refocus then selects it, ready to be
        // typed over. This comes after the message box, which takes the focus while it is open.
        edit->setText(QString::number(upper ? tour_.PulsOtg : tour_.PulsUtg));
        refocus(edit);
        // Stays set until a later check of either field succeeds.
        host_.pendingError = true;
        return false;
    }
    // Cleared before applyLimit, so the host finds no pending error when it is told of the change.
    host_.pendingError = false;
    applyLimit(upper, in.value);
    return true;
}

// Shared by typing and stepping. It expects a value already known to be on the right side of the
// other limit, ensured by checkLimit or by the stepper's range.
void TPulsPage::applyLimit(bool upper, int value) {
    int& limit = upper ? tour_.PulsOtg : tour_.PulsUtg;
    // Leaving a field without changing it must not mark the tour as changed. The test also ends a
    // nested call, should setPosition below report back as a step, since the limit is stored by
    // then.
    if (value == limit)
        return;
    limit = value;
    if (upper) {
        udOtg_->setPosition(value);
        // The other stepper's range follows: raising the upper limit to 160 lets the lower one go
        // up to 159.
        udUtg_->setRange(0, value - 1);
    } else {
        udUtg_->setPosition(value);
        udOtg_->setRange(value + 1, kMaxLimit);
    }
    // The table shows the result of this computation, so it has to come first. The diagram's curve
    // and scale are left as they are.
    tour::RecomputeZone(tour_, 0);
    RefreshZoneTable();
    paintBand();
    tour_.Saved = false;
    host_.pulsLimitsChanged();
    host_.tourChanged();
}

bool TPulsPage::ExitPulsOtg() {
    return checkLimit(true);
}
bool TPulsPage::ExitPulsUtg() {
    return checkLimit(false);
}

bool TPulsPage::EnterPulsOtg() {
    const bool ok = checkLimit(true);
    edOtg_->selectAll();
    return ok;
}

bool TPulsPage::EnterPulsUtg() {
    const bool ok = checkLimit(false);
    edUtg_->selectAll();
    return ok;
}

// A step needs no text check because the stepper's range already respects the other limit; the
// field is just brought into line with it.
void TPulsPage::ChangeOtgPuls(int position) {
    if (!built_)
        return;
    edOtg_->setText(QString::number(position));
    applyLimit(true, position);
}

void TPulsPage::ChangeUtgPuls(int position) {
    if (!built_)
        return;
    edUtg_->setText(QString::number(position));
    applyLimit(false, position);
}

// Refills the list after the marks changed. The choice is remembered by name, because an index
// would point to another mark once one is inserted or deleted. With no name remembered the first
// mark is taken, or -1 if there are none.
void TPulsPage::RefreshMarks() {
    const auto& marks = tour_.Marks;
    pnErholung_->setVisible(!marks.empty());
    const int chosen =
        chosenName_ ? tour::ChooseMarkByName(marks, *chosenName_) : (marks.empty() ? -1 : 0);
    {
        // Keeps clear and the new entries from signalling passing states, such as no selection,
        // while the list is being refilled.
        const QSignalBlocker block(cbPulsMarke_);
        cbPulsMarke_->clear();
        for (const tour::TTourSample& m : marks)
            cbPulsMarke_->addItem(QString::fromStdString(m.Name));
        cbPulsMarke_->setCurrentIndex(chosen);
    }
    // Remembers the mark really chosen, which may differ from the one looked for. With no marks
    // the name is forgotten, so marks added later start again with the first.
    chosenName_ = chosen >= 0 ? std::optional(marks[chosen].Name) : std::nullopt;
    showRecovery();
    host_.pulsMarkChosen(chosen);
}

// Changes one entry without refilling the list. For the chosen mark the remembered name changes
// too; otherwise the next RefreshMarks would look for the old name.
void TPulsPage::RenameMarkEntry(int index, const std::string& name) {
    if (index < 0 || index >= cbPulsMarke_->count())
        return;
    cbPulsMarke_->setItemText(index, QString::fromStdString(name));
    if (index == cbPulsMarke_->currentIndex())
        chosenName_ = name;
}

// The user's own choice. Unlike RefreshMarks it clears Saved and reports a changed tour, because
// the chosen mark is saved with it.
void TPulsPage::ChangeMarke(int index) {
    if (index < 0 || index >= int(tour_.Marks.size()))
        return;
    chosenName_ = tour_.Marks[index].Name;
    showRecovery();
    tour_.Saved = false;
    host_.pulsMarkChosen(index);
    host_.tourChanged();
}

bool TPulsPage::isLimitField(const QWidget* w) const {
    return w == edOtg_ || w == edUtg_;
}

int TPulsPage::chosenMark() const {
    // An empty list gives -1, the value that also means no mark to the host.
    return cbPulsMarke_->currentIndex();
}

void TPulsPage::showRecovery() {
    const int i = cbPulsMarke_->currentIndex();
    // Without a valid choice the default texts are shown, so values of an earlier mark do not
    // remain.
    tour::RecoveryTexts t;
    if (i >= 0 && i < int(tour_.Marks.size()))
        t = tour::RecoveryTextsOf(tour_.Marks[i]);
    startPuls_->setText(QString::fromStdString(t.start));
    recPuls_->setText(QString::fromStdString(t.recovery));
}

} // namespace vd::views
