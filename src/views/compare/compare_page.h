// TComparePage: the tour window's "Vergleich" page, shown while a second tour is compared with
// this one: date, start, riding time, distance, rider, title, places and note of both tours
// side by side ("Haupttour:" this tour, "Untertour:" the compared one).
#pragma once

#include <QWidget>
#include <array>

#include "tour/edit/compare.h"
#include "tour/tour_data.h"
#include "tour/units.h"

class QLabel;
class QListWidget;

namespace vd::views {

class TComparePage : public QWidget {
    Q_OBJECT
public:
    explicit TComparePage(QWidget* parent = nullptr);

    // Fills both panels: this tour from its record, the compared one from the header copied when
    // the comparison started and from slot 1.
    void Build(const tour::TTourData& tour, const tour::edit::TCompareHeader& compared,
               const tour::TUnits& units);

private:
    struct Panel {
        QLabel *date, *time, *runTime, *distCaption, *dist, *rider, *title, *places;
        QListWidget* note;
    };
    Panel makePanel(int side, const QString& caption);
    void fill(Panel& p, DateTime recStart, const tour::TTourSlot& slot,
              const tour::TTourTexts& texts, const tour::TUnits& units);

    std::array<Panel, 2> panels_{};
};

} // namespace vd::views
