// The diary's charts in the tour book: the training load over days (fitness, fatigue, form and
// the day's load) and the time below, within and above the heart-rate zone per week as stacked
// bars. Each paints through paint(), so a picture or a benchmark draws what the screen shows.
#pragma once

#include <QWidget>

#include <vector>

#include "book/core/diary.h"

namespace vd::book {

class LoadChart : public QWidget {
    Q_OBJECT
public:
    explicit LoadChart(QWidget* parent = nullptr);
    void setDays(std::vector<LoadDay> days);
    const std::vector<LoadDay>& days() const { return days_; }
    QSize sizeHint() const override { return {600, 220}; }
    void paint(QPainter& p, const QRect& area) const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::vector<LoadDay> days_;
};

class ZoneWeekChart : public QWidget {
    Q_OBJECT
public:
    explicit ZoneWeekChart(QWidget* parent = nullptr);
    void setWeeks(std::vector<ZoneWeek> weeks);
    const std::vector<ZoneWeek>& weeks() const { return weeks_; }
    QSize sizeHint() const override { return {600, 220}; }
    void paint(QPainter& p, const QRect& area) const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::vector<ZoneWeek> weeks_;
};

} // namespace vd::book
