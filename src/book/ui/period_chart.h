// The tour book's chart: distance, riding time or ascent per week, month or year as bars from
// the first ride's period to today's (thinner bars when many), the current period marked, the
// value of the bar under the mouse shown.
#pragma once

#include <QWidget>

#include <vector>

#include "book/core/book_totals.h"

namespace vd::book {

enum class Measure { Distance, RidingTime, Ascent };

class PeriodChart : public QWidget {
    Q_OBJECT
public:
    explicit PeriodChart(QWidget* parent = nullptr);
    // The rides to sum, the period and what to show; `current` is the period label of today.
    void setData(const std::vector<BookRide>& rides, Period p, Measure m, const QString& current);
    QSize sizeHint() const override { return {600, 220}; }
    const std::vector<PeriodTotals>& series() const { return series_; }
    // "2024-05: 312 km" for the bar at pos, empty where there is none.
    QString textAt(const QPoint& pos) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent*) override;

private:
    QRect plotRect() const;
    int barAt(const QPoint& pos) const;
    double valueOf(const Totals& t) const;
    QString valueText(double v) const;
    QRectF inside(double x, int w, int top, int h) const;

    std::vector<PeriodTotals> series_;
    Measure measure_ = Measure::Distance;
    QString current_;
    int hovered_ = -1;
};

} // namespace vd::book
