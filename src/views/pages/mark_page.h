// TMarkPage: the tour window's "Marken" page: the marks with their time, place, altitude and
// heart rate; names are edited in place, marks deleted from the popup menu.
#pragma once

#include <QWidget>

#include "tour/edit/edit_result.h"
#include "tour/tour_data.h"
#include "tour/units.h"
#include "views/pages/page_host.h"

class QMenu;
class QTableView;

namespace vd::views {

class TMarkTableModel;

class TMarkPage : public QWidget {
    Q_OBJECT
public:
    TMarkPage(tour::TTourData& tour, const tour::TUnits& units, TPageHost& host,
              QWidget* parent = nullptr);

    // After every change of the marks or the samples: completes new marks from the samples,
    // refills the table and selects the first mark's name.
    void Refresh();
    // The page is shown only while the tour has marks.
    bool offered() const { return !tour_.Marks.empty(); }
    // "Marke löschen...": asks, then deletes the mark of the current row.
    void ItemMarkDeleteClick();

    QTableView* grid() const { return sgMark_; }
    TMarkTableModel* model() const { return model_; }

signals:
    void renamed(int index, const tour::edit::EditResult& result);
    void edited(const tour::edit::EditResult& result);

private:
    tour::TTourData& tour_;
    TPageHost& host_;
    TMarkTableModel* model_;
    QTableView* sgMark_;
    QMenu* popup_;
};

} // namespace vd::views
