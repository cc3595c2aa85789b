// TInfoPage: the tour window's "Info" page: identity and totals of the tour, the device's
// counters at start and end (for the devices that keep them), title, places and note.
#pragma once

#include <QWidget>
#include <array>

#include "tour/tour_data.h"
#include "tour/units.h"
#include "views/pages/page_host.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QFrame;

namespace vd::views {

class TInfoPage : public QWidget {
    Q_OBJECT
public:
    TInfoPage(tour::TTourData& tour, const tour::TUnits& units, TPageHost& host,
              QWidget* parent = nullptr);

    // Fills every field from the tour (at creation and after data or unit changes).
    void Build();
    bool countersShown() const;

private:
    void buildCounters(QWidget* panel);
    void textsEdited();

    tour::TTourData& tour_;
    const tour::TUnits& units_;
    TPageHost& host_;
    QLabel *number_, *date_, *time_, *mode_, *runTime_, *calories_, *dist_, *distCaption_;
    QFrame* counters_;
    std::array<QLabel*, 5> counterCaptions_{};
    std::array<std::array<QLabel*, 5>, 2> counterValues_{};
    QLineEdit *title_, *startPlace_, *destination_;
    QPlainTextEdit* memo_;
    bool filling_ = false;
};

} // namespace vd::views
