/*
 * Sums rides per period and paints one bar for each period in the resulting series. setData builds
 * the series once, and painting, hit testing and texts then read only that stored series and the
 * chosen measure. paintEvent and barAt both take their geometry from plotRect and the same bar
 * width, so the bar under the mouse matches the bar drawn. The mouse handlers keep only the index
 * of the hovered bar and ask for a repaint when it changes.
 */
#include "book/ui/period_chart.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

#include "book/ui/ride_table_model.h"
#include "views/ui_text.h"

namespace vd::book {
PeriodChart::PeriodChart(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(160);
    // Without tracking, Qt sends move events only while a button is held, and hovering would show
    // nothing.
    setMouseTracking(true);
}

void PeriodChart::setData(const std::vector<BookRide>& rides, Period p, Measure m,
                          const QString& current) {
    std::vector<PeriodTotals> totals = totalsPer(rides, p);
    // The series runs up to today's period, so that the marked bar is always there.
    const std::string now = current.toStdString();
    // Labels are compared as text, which works only while their text order is their time order, as
    // with "2024-05" before "2024-11". With no dated rides but a current label, the series starts
    // from a single empty period.
    if (!now.empty() && (totals.empty() || totals.back().period < now))
        totals.push_back(PeriodTotals{now, {}});
    series_ = periodSeries(totals, p);
    measure_ = m;
    current_ = current;
    // The old index belongs to the previous series and could lie past the end of the new one.
    hovered_ = -1;
    update();
}

QRect PeriodChart::plotRect() const {
    const QFontMetrics fm(font());
    // The left margin is sized by a sample axis label. Above the plot one text row is kept for the
    // value labels, below it room for two rows of period labels.
    const int left = fm.horizontalAdvance(QStringLiteral("00000 km")) + 8;
    return QRect(left, fm.height() + 6, width() - left - 8, height() - 4 * fm.height() - 12);
}

int PeriodChart::barAt(const QPoint& pos) const {
    const QRect plot = plotRect();
    if (series_.empty() || plot.width() <= 0 || pos.x() < plot.left() || pos.x() > plot.right() ||
        pos.y() < plot.top() - 4 || pos.y() > plot.bottom() + 4)
        return -1;
    // With 10 bars on 520 pixels each is 52 wide, so 130 pixels from the left edge gives bar 2.
    // The minimum keeps a rounded quotient within the series.
    const double barW = double(plot.width()) / double(series_.size());
    return std::min(int(series_.size()) - 1, int((pos.x() - plot.left()) / barW));
}

QString PeriodChart::textAt(const QPoint& pos) const {
    const int i = barAt(pos);
    if (i < 0)
        return {};
    const PeriodTotals& t = series_[std::size_t(i)];
    return VdText::tr("%1: %2").arg(QString::fromStdString(t.period), valueText(valueOf(t.totals)));
}

void PeriodChart::mouseMoveEvent(QMouseEvent* e) {
    const int i = barAt(e->position().toPoint());
    if (i != hovered_) {
        hovered_ = i;
        update();
    }
    const QString text = textAt(e->position().toPoint());
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(e->globalPosition().toPoint(), text, this);
}

void PeriodChart::leaveEvent(QEvent*) {
    hovered_ = -1;
    update();
}

double PeriodChart::valueOf(const Totals& t) const {
    switch (measure_) {
    // Distance is counted in steps of 10 m, so 31200 becomes 312 km; riding time goes from seconds
    // to hours, 5400 becoming 1.5.
    case Measure::Distance: return double(t.dist10m) / 100.0;
    case Measure::RidingTime: return double(t.ridingS) / 3600.0;
    case Measure::Ascent: return double(t.ascentM);
    }
    return 0;
}

QString PeriodChart::valueText(double v) const {
    const QLocale locale; // the session's language
    switch (measure_) {
    case Measure::Distance: return VdText::tr("%1 km").arg(locale.toString(v, 'f', 0));
    case Measure::RidingTime: return VdText::tr("%1 h").arg(locale.toString(v, 'f', 1));
    case Measure::Ascent: return VdText::tr("%1 m").arg(locale.toString(v, 'f', 0));
    }
    return {};
}

// A text box of width w centred on x, moved to stay inside the widget.
QRectF PeriodChart::inside(double x, int w, int top, int h) const {
    // Near the right edge the box is pushed left: in a widget 600 wide, a 100 wide text centred on
    // 590 starts at 492, not 536. The inner maximum keeps the upper bound from falling below 0
    // when the text is wider than the widget, as std::clamp requires.
    const double left = std::clamp(x - w / 2.0 - 4, 0.0, std::max(0.0, double(width() - w - 8)));
    return QRectF(left, top, w + 8, h);
}

void PeriodChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    const QFontMetrics fm(font());
    const QRect plot = plotRect();
    const int left = plot.left();
    if (series_.empty() || plot.width() < 10 || plot.height() < 10) {
        p.setPen(palette().text().color());
        p.drawText(rect(), Qt::AlignCenter, VdText::tr("Keine Fahrten mit Datum"));
        return;
    }
    // Every period from the first ride on: the whole library, in thinner bars when there are many.
    const std::size_t first = 0, shown = series_.size();
    double top = 0;
    for (std::size_t i = first; i < series_.size(); ++i)
        top = std::max(top, valueOf(series_[i].totals));
    // When all values are zero, a scale of 1 avoids dividing by zero below.
    if (top <= 0)
        top = 1;
    const double barW = double(plot.width()) / double(shown);

    p.setPen(palette().mid().color());
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    p.setPen(palette().text().color());
    p.drawText(QRect(0, plot.top() - fm.height() / 2, left - 4, fm.height()),
               Qt::AlignRight | Qt::AlignVCenter, valueText(top));
    p.drawText(QRect(0, plot.bottom() - fm.height() / 2, left - 4, fm.height()),
               Qt::AlignRight | Qt::AlignVCenter, valueText(0));

    const QColor bar(70, 120, 180), now(220, 110, 30);
    // Labels are thinned so that they don't overlap: if the sample text takes 80 pixels and a bar
    // 30, every third bar is labelled.
    const int labelEvery = std::max(1, int(std::ceil(fm.horizontalAdvance("2024-W05  ") / barW)));
    for (std::size_t i = first; i < series_.size(); ++i) {
        const PeriodTotals& t = series_[i];
        const double x = plot.left() + double(i - first) * barW;
        // The largest value fills the plot height; with a maximum of 400, a value of 100 takes a
        // quarter of it.
        const double h = valueOf(t.totals) / top * plot.height();
        const bool isNow = QString::fromStdString(t.period) == current_;
        const QRectF r(x + barW * 0.1, plot.bottom() - h, std::max(1.0, barW * 0.8), h);
        // The current period keeps its colour even when hovered. The minimum width of one pixel
        // keeps bars visible in a very long series.
        p.fillRect(r, isNow ? now : int(i) == hovered_ ? bar.darker(150) : bar);
        // The current bar is left out here because its value is drawn below whether hovered or
        // not.
        if (int(i) == hovered_ && !isNow) {
            p.setPen(palette().text().color());
            const QString label = textAt(QPoint(int(x + barW / 2), plot.bottom()));
            p.drawText(inside(x + barW / 2, fm.horizontalAdvance(label), 0, fm.height() + 4),
                       Qt::AlignCenter, label);
        }
        if (isNow) {
            p.setPen(QPen(now, 1, Qt::DashLine));
            p.drawLine(QPointF(x + barW / 2, plot.top()), QPointF(x + barW / 2, plot.bottom()));
            p.setPen(now);
            const QString label = VdText::tr("%1: %2").arg(current_, valueText(valueOf(t.totals)));
            p.drawText(inside(x + barW / 2, fm.horizontalAdvance(label), 0, fm.height() + 4),
                       Qt::AlignCenter, label);
        }
        const QString label = QString::fromStdString(t.period);
        const int labelW = fm.horizontalAdvance(label);
        if (isNow) {
            p.setPen(now);
            // The current period's label sits one row lower than the others, so it can't collide
            // with a neighbour and is shown whatever labelEvery says.
            p.drawText(inside(x + barW / 2, labelW, plot.bottom() + 4 + fm.height(), fm.height()),
                       Qt::AlignCenter, label);
        } else if (int(i - first) % labelEvery == 0 && x + labelW <= width()) {
            p.setPen(palette().text().color());
            p.drawText(QRectF(x, plot.bottom() + 4, labelW, fm.height()),
                       Qt::AlignLeft | Qt::AlignTop, label);
        }
    }
}

} // namespace vd::book
