#include "book/ui/period_chart.h"

#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "book/ui/ride_table_model.h"
#include "views/ui_text.h"

namespace vd::book {
namespace {

constexpr int kMinBarWidth = 8; // px; older periods that do not fit are left out on the left

} // namespace

PeriodChart::PeriodChart(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(160);
}

void PeriodChart::setData(const std::vector<BookRide>& rides, Period p, Measure m,
                          const QString& current) {
    std::vector<PeriodTotals> totals = totalsPer(rides, p);
    // The series runs up to today's period, so that the marked bar is always there.
    const std::string now = current.toStdString();
    if (!now.empty() && (totals.empty() || totals.back().period < now))
        totals.push_back(PeriodTotals{now, {}});
    series_ = periodSeries(totals, p);
    measure_ = m;
    current_ = current;
    update();
}

double PeriodChart::valueOf(const Totals& t) const {
    switch (measure_) {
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
    const double left = std::clamp(x - w / 2.0 - 4, 0.0, std::max(0.0, double(width() - w - 8)));
    return QRectF(left, top, w + 8, h);
}

void PeriodChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    const QFontMetrics fm(font());
    const int left = fm.horizontalAdvance(QStringLiteral("00000 km")) + 8;
    const QRect plot(left, fm.height() + 6, width() - left - 8, height() - 4 * fm.height() - 12);
    if (series_.empty() || plot.width() < kMinBarWidth || plot.height() < 10) {
        p.setPen(palette().text().color());
        p.drawText(rect(), Qt::AlignCenter, VdText::tr("Keine Fahrten mit Datum"));
        return;
    }
    const std::size_t shown = std::min(series_.size(), std::size_t(plot.width() / kMinBarWidth));
    const std::size_t first = series_.size() - shown;
    double top = 0;
    for (std::size_t i = first; i < series_.size(); ++i)
        top = std::max(top, valueOf(series_[i].totals));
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
    const int labelEvery = std::max(1, int(std::ceil(fm.horizontalAdvance("2024-W05  ") / barW)));
    for (std::size_t i = first; i < series_.size(); ++i) {
        const PeriodTotals& t = series_[i];
        const double x = plot.left() + double(i - first) * barW;
        const double h = valueOf(t.totals) / top * plot.height();
        const bool isNow = QString::fromStdString(t.period) == current_;
        const QRectF r(x + barW * 0.1, plot.bottom() - h, std::max(1.0, barW * 0.8), h);
        p.fillRect(r, isNow ? now : bar);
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
