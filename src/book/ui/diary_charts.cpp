/*
 * Paints the diary's two charts over time: lines with daily bars for the training load, and
 * stacked bars per week for the zone times. Each setter takes over a new vector and calls
 * update(); the paint event then hands the whole widget to paint(). paint() works out the margins,
 * scale and labels afresh from the given area and the painter's font, so it gives a full picture
 * at another size or on another device. Both charts place their values by index and not by date,
 * so the vectors have to come oldest first and without gaps.
 */
#include "book/ui/diary_charts.h"

#include <QLocale>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

#include "book/core/bikes.h"
#include "views/ui_text.h"

namespace vd::book {
namespace {

constexpr int kMinBarWidth = 4; // px; older weeks that do not fit are left out on the left

const QColor kFitness(40, 90, 170), kFatigue(200, 60, 60), kForm(40, 150, 70), kLoad(200, 200, 200);
const QColor kBelow(90, 150, 210), kIn(80, 170, 90), kAbove(215, 80, 60);

// A legend line of coloured squares and names, left to right from x.
void legend(QPainter& p, int x, int y, const std::vector<std::pair<QColor, QString>>& items) {
    // All sizes follow the font: a square is four pixels smaller than the line height, and one
    // line height separates a name from the next square. y is the top of the line, while drawText
    // wants the baseline, hence the ascent. Nothing wraps when the names are wider than the chart.
    const QFontMetrics fm(p.font());
    for (const auto& [colour, name] : items) {
        p.fillRect(QRect(x, y + 2, fm.height() - 4, fm.height() - 4), colour);
        x += fm.height();
        p.setPen(Qt::black);
        p.drawText(QPoint(x, y + fm.ascent()), name);
        x += fm.horizontalAdvance(name) + fm.height();
    }
}

void noData(QPainter& p, const QRect& area) {
    p.setPen(Qt::black);
    p.drawText(area, Qt::AlignCenter, VdText::tr("Keine Fahrten mit Datum"));
}

} // namespace

LoadChart::LoadChart(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(160);
}

void LoadChart::setDays(std::vector<LoadDay> days) {
    days_ = std::move(days);
    update();
}

void LoadChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint(p, rect());
}

// Goes through the days once to gather them into pixel columns and find the scale, then draws from
// back to front: axis, bars, lines, dates, legend.
void LoadChart::paint(QPainter& p, const QRect& area) const {
    p.fillRect(area, Qt::white);
    const QFontMetrics fm(p.font());
    const QLocale locale;
    // The left margin is as wide as a scale figure of four digits with a minus sign. The plot
    // gives up three text lines and 16 pixels of height, for the legend above and the dates below.
    const int left = area.left() + fm.horizontalAdvance(QStringLiteral("-0000")) + 8;
    const QRect plot(left, area.top() + fm.height() + 8, area.right() - left - 8,
                     area.height() - 3 * fm.height() - 16);
    // An area too small to plot gets the same text as an empty list. Past this point days_ is not
    // empty and columns is at least 10, so the divisions below are defined.
    if (days_.empty() || plot.width() < 10 || plot.height() < 10)
        return noData(p, area);

    // One column of pixels holds one or more days: the bar shows the column's largest load, the
    // lines the value at its last day, so 20 years draw as fast as a month.
    const int columns = plot.width();
    // Below 1 when there are fewer days than pixels: 30 days on 600 pixels give 0.05, so day 3
    // lands in column 60 and the columns between stay unused. 7300 days on 730 pixels give 10, so
    // days 20 to 29 share column 2.
    const double perColumn = double(days_.size()) / columns;
    const auto n = static_cast<std::size_t>(columns);
    std::vector<double> load(n, 0), fit(n, 0), fat(n, 0), form(n, 0);
    std::vector<bool> used(n, false);
    // These starting values keep zero inside the scale and the span above zero, even when every
    // value is 0.
    double top = 1, bottom = 0;
    for (std::size_t d = 0; d < days_.size(); ++d) {
        // The cap at the last column catches a quotient that rounding pushes up to the column
        // count.
        const auto c = std::size_t(std::min<double>(columns - 1, std::floor(double(d) / perColumn)));
        const LoadDay& day = days_[d];
        load[c] = std::max(load[c], day.trimp);
        fit[c] = day.fitness;
        fat[c] = day.fatigue;
        form[c] = day.form();
        used[c] = true;
        top = std::max({top, day.fitness, day.fatigue});
        bottom = std::min(bottom, day.form());
    }
    // The day's load may tower over the averages: it is cut at the top, the lines are not.
    top *= 1.1;
    // With a highest average of 80 and a lowest form of -20, top is 88 and the span 108, so the
    // zero line lies 20/108 of the height above the lower edge.
    const double span = top - bottom;
    auto yOf = [&](double v) { return plot.bottom() - (v - bottom) / span * plot.height(); };

    p.setPen(QColor(160, 160, 160));
    p.drawLine(QPointF(plot.left(), yOf(0)), QPointF(plot.right(), yOf(0)));
    p.drawRect(plot);
    p.setPen(Qt::black);
    // The scale's ends, and zero where form goes below it.
    std::vector<double> marks{bottom, top};
    // When form stays at or above zero, bottom is 0 and its mark already labels the zero line.
    if (bottom < 0)
        marks.push_back(0);
    for (double v : marks)
        p.drawText(QRect(area.left(), int(yOf(v)) - fm.height() / 2, left - area.left() - 4, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, locale.toString(v, 'f', 0));

    // The lines stay inside the scale by its making and the bars are cut at its top, so the
    // plot needs no clip (which would make every bar a clipped path).
    const int zeroY = int(std::lround(yOf(0)));
    for (int c = 0; c < columns; ++c)
        if (load[std::size_t(c)] > 0) {
            // With top at 88, a load of 250 is drawn as high as one of 88.
            const int y = int(std::lround(yOf(std::min(load[std::size_t(c)], top))));
            p.fillRect(QRect(plot.left() + c, y, 1, zeroY - y), kLoad);
        }
    QPolygonF line;
    line.reserve(columns);
    // The lines come after the bars so that they stay visible, and form comes last, on top where
    // lines cross. Unused columns add no point, so the line runs straight across them.
    for (const auto& [values, colour] : {std::pair{&fit, kFitness}, std::pair{&fat, kFatigue},
                                         std::pair{&form, kForm}}) {
        line.clear();
        for (int c = 0; c < columns; ++c)
            if (used[std::size_t(c)])
                line << QPointF(plot.left() + c + 0.5, yOf((*values)[std::size_t(c)]));
        // Two thin lines a pixel apart: a wide pen's stroker takes twenty times as long over
        // thousands of days.
        p.setPen(QPen(colour, 1));
        p.drawPolyline(line);
        line.translate(0, 1);
        p.drawPolyline(line);
    }

    // Dates under the axis: the first day, then as many as fit.
    p.setPen(Qt::black);
    const int labelW = fm.horizontalAdvance(QStringLiteral("0000-00-00")) + 16;
    const int labels = std::max(1, plot.width() / labelW);
    for (int i = 0; i <= labels; ++i) {
        // The last label would fall one past the end, so it is held at the last day: 10 days with
        // 4 steps give the days 0, 2, 5, 7 and 9. With fewer days than steps a day repeats, and
        // its date is drawn again on the same spot.
        const std::size_t d = std::min(days_.size() - 1, days_.size() * std::size_t(i) / std::size_t(labels));
        const double x = plot.left() + double(d) / perColumn;
        // A date centred too near the right edge would be cut off, so it is left out.
        if (x + labelW / 2.0 > area.right() + 4)
            continue;
        p.drawText(QRectF(x - labelW / 2.0, plot.bottom() + 4, labelW, fm.height()), Qt::AlignCenter,
                   QString::fromStdString(dateText(days_[d].day)));
    }
    legend(p, plot.left(), area.top() + 4,
           {{kFitness, VdText::tr("Fitness (42 Tage)")},
            {kFatigue, VdText::tr("Ermüdung (7 Tage)")},
            {kForm, VdText::tr("Form")},
            {kLoad, VdText::tr("Tageslast (TRIMP)")}});
}

ZoneWeekChart::ZoneWeekChart(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(160);
}

void ZoneWeekChart::setWeeks(std::vector<ZoneWeek> weeks) {
    weeks_ = std::move(weeks);
    update();
}

void ZoneWeekChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint(p, rect());
}

void ZoneWeekChart::paint(QPainter& p, const QRect& area) const {
    p.fillRect(area, Qt::white);
    const QFontMetrics fm(p.font());
    const QLocale locale;
    const int left = area.left() + fm.horizontalAdvance(QStringLiteral("000 h")) + 8;
    const QRect plot(left, area.top() + fm.height() + 8, area.right() - left - 8,
                     area.height() - 3 * fm.height() - 16);
    if (weeks_.empty() || plot.width() < kMinBarWidth || plot.height() < 10)
        return noData(p, area);
    // 600 pixels hold at most 150 weeks; of 200 weeks, the first 50 are skipped. The width check
    // above makes this at least 1, so barW is defined.
    const std::size_t shown = std::min(weeks_.size(), std::size_t(plot.width() / kMinBarWidth));
    const std::size_t first = weeks_.size() - shown;
    double topH = 0;
    for (std::size_t i = first; i < weeks_.size(); ++i)
        topH = std::max(topH, double(weeks_[i].belowS + weeks_[i].inS + weeks_[i].aboveS) / 3600.0);
    // Rounded up to whole hours, so that the scale's figure is exact: a longest week of 5.3 h
    // gives 6. Weeks without any time get 1, which avoids a division by zero.
    topH = topH <= 0 ? 1 : std::ceil(topH);
    const double barW = double(plot.width()) / double(shown);
    auto hOf = [&](long long s) { return double(s) / 3600.0 / topH * plot.height(); };

    p.setPen(QColor(160, 160, 160));
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    p.setPen(Qt::black);
    p.drawText(QRect(area.left(), plot.top() - fm.height() / 2, left - area.left() - 4, fm.height()),
               Qt::AlignRight | Qt::AlignVCenter, VdText::tr("%1 h").arg(locale.toString(topH, 'f', 0)));
    p.drawText(QRect(area.left(), plot.bottom() - fm.height() / 2, left - area.left() - 4, fm.height()),
               Qt::AlignRight | Qt::AlignVCenter, VdText::tr("%1 h").arg(0));
    // The two spaces in the sample keep a gap between labels. If it measures 70 pixels and a bar
    // takes 12, every sixth week is labelled.
    const int labelEvery = std::max(1, int(std::ceil(fm.horizontalAdvance("2024-W05  ") / barW)));
    for (std::size_t i = first; i < weeks_.size(); ++i) {
        const ZoneWeek& w = weeks_[i];
        // The bar fills the middle 80 % of its slot, with a tenth left free on each side.
        const double x = plot.left() + double(i - first) * barW + barW * 0.1;
        const double bw = std::max(1.0, barW * 0.8);
        double y = plot.bottom();
        for (const auto& [s, colour] : {std::pair{w.belowS, kBelow}, std::pair{w.inS, kIn},
                                        std::pair{w.aboveS, kAbove}}) {
            const double h = hOf(s);
            p.fillRect(QRectF(x, y - h, bw, h), colour);
            // Moves up by the part just drawn, so the three parts stack without gaps: below the
            // zone at the foot, above it on top.
            y -= h;
        }
        if (int(i - first) % labelEvery == 0) {
            const QString label = QString::fromStdString(w.week);
            p.drawText(QRectF(x, plot.bottom() + 4, fm.horizontalAdvance(label), fm.height()),
                       Qt::AlignLeft | Qt::AlignTop, label);
        }
    }
    legend(p, plot.left(), area.top() + 4,
           {{kBelow, VdText::tr("unter der Zone")},
            {kIn, VdText::tr("in der Zone")},
            {kAbove, VdText::tr("über der Zone")}});
}

} // namespace vd::book
