// The tour book's chart: distance, riding time or ascent per week, month or year as bars, the
// current period marked.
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

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double valueOf(const Totals& t) const;
    QString valueText(double v) const;
    QRectF inside(double x, int w, int top, int h) const;

    std::vector<PeriodTotals> series_;
    Measure measure_ = Measure::Distance;
    QString current_;
};

} // namespace vd::book
