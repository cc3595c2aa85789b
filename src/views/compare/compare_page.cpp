/*
 * Shows the key data of two tours side by side in two panels of the same build. The constructor
 * creates the panels with empty values; Build fills both and can be called again for a new
 * comparison, an edit or a change of units. The page keeps no tour data of its own, only pointers
 * to its labels and lists, so what it shows is as old as the last Build.
 */
#include "views/compare/compare_page.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>

#include "views/pages/value_label.h"
#include "views/ui_text.h"

namespace vd::views {

namespace {

constexpr int kValueWidth = 90;

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

TComparePage::TComparePage(QWidget* parent) : QWidget(parent) {
    setObjectName("tsCompare");
    setWindowTitle(VdText::tr("Vergleich"));
    // Becomes the page's layout, which makePanel fetches through layout(); it must exist before
    // the first panel is made.
    new QHBoxLayout(this);
    panels_[0] = makePanel(0, VdText::tr("Haupttour:"));
    panels_[1] = makePanel(1, VdText::tr("Untertour:"));
}

// Builds one side and returns pointers to the widgets that fill later writes to. The frame owns
// these widgets and the page owns the frame, so the pointers hold as long as the page does and
// nothing is deleted here.
TComparePage::Panel TComparePage::makePanel(int side, const QString& caption) {
    auto* frame = new QFrame(this);
    frame->setObjectName(side == 0 ? "pnCompareMain" : "pnCompareSub");
    frame->setFrameShape(QFrame::StyledPanel);
    static_cast<QHBoxLayout*>(layout())->addWidget(frame, 1);

    Panel p;
    // Both panels use the same object names for their values, so a search by name has to start at
    // the frame, pnCompareMain or pnCompareSub, to reach the right side.
    p.date = valueLabel("lbCmpDate", frame, kValueWidth);
    p.time = valueLabel("lbCmpTime", frame, kValueWidth);
    p.runTime = valueLabel("lbCmpRunTime", frame, kValueWidth);
    p.dist = valueLabel("lbCmpDist", frame, kValueWidth);
    // Left without text because it shows the distance unit, which is known only when fill receives
    // the units.
    p.distCaption = new QLabel(frame);
    p.rider = valueLabel("lbCmpRider", frame, kValueWidth);
    p.rider->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    p.title = new QLabel(frame);
    p.title->setObjectName("lbCmpTitle");
    QFont bold = p.title->font();
    bold.setBold(true);
    p.title->setFont(bold);
    p.title->setAlignment(Qt::AlignCenter);
    p.places = new QLabel(frame);
    p.places->setObjectName("lbCmpPlaces");
    p.places->setAlignment(Qt::AlignCenter);
    p.note = new QListWidget(frame);
    p.note->setObjectName("lbCmpNote");

    auto* grid = new QGridLayout(frame);
    auto* head = new QLabel(caption, frame);
    head->setFont(bold);
    grid->addWidget(head, 0, 0, 1, 2);
    const std::pair<QLabel*, QLabel*> rows[] = {
        {new QLabel(VdText::tr("Datum"), frame), p.date},       {new QLabel(VdText::tr("Uhrzeit"), frame), p.time},
        {new QLabel(VdText::tr("Fahrzeit"), frame), p.runTime}, {p.distCaption, p.dist},
        {new QLabel(VdText::tr("Sportler"), frame), p.rider},
    };
    // Row 0 holds the heading, the five pairs take rows 1 to 5, title and places rows 6 and 7. The
    // note ends in row 8, which alone stretches and so takes the spare height.
    int row = 1;
    for (auto [label, value] : rows) {
        grid->addWidget(label, row, 0);
        grid->addWidget(value, row++, 1);
    }
    grid->addWidget(p.title, row++, 0, 1, 2);
    grid->addWidget(p.places, row++, 0, 1, 2);
    grid->addWidget(p.note, row, 0, 1, 2);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    return p;
}

// The two sides take their start and texts from different places: the record itself for the main
// tour, the copied header for the other. Riding time and distance come from the record's slots 0
// and 1 in both cases.
void TComparePage::Build(const tour::TTourData& tour, const tour::edit::TCompareHeader& compared,
                         const tour::TUnits& units) {
    fill(panels_[0], tour.RecStart, tour.slot(0), tour.Texts, units);
    fill(panels_[1], compared.RecStart, tour.slot(1), compared.Texts, units);
}

void TComparePage::fill(Panel& p, DateTime recStart, const tour::TTourSlot& slot,
                        const tour::TTourTexts& texts, const tour::TUnits& units) {
    p.date->setText(qs(units.DateText(recStart)));
    p.time->setText(qs(units.TimeText(recStart)));
    p.runTime->setText(qs(tour::DurationText(slot.RunTime, tour::kDurTourWindow)));
    p.distCaption->setText(qs(units.DistUnitText(true)));
    p.dist->setText(qs(units.DistText(slot.TotalDist).text));
    p.rider->setText(qs(texts.Rider.Name + ", " + texts.Rider.FirstName));
    p.title->setText(qs(texts.Title));
    // One arg call sets both places, so a "%2" within the first is not replaced by the second.
    p.places->setText(VdText::tr("von %1 nach %2").arg(qs(texts.StartPlace), qs(texts.Destination)));
    // Each comparison shows the note anew, never after the lines of the last one.
    p.note->clear();
    for (const std::string& line : texts.Note)
        p.note->addItem(qs(line));
}

} // namespace vd::views
