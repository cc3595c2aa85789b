// TTablePage: the tour window's "Tabelle" page: every sample of the tour as a table row, with
// whole-row selection for editing and deleting stretches.
#pragma once

#include <QWidget>
#include <optional>
#include <utility>

#include "tour/edit/edit_result.h"
#include "tour/tour_data.h"
#include "tour/units.h"
#include "views/pages/page_host.h"

class QMenu;
class QTableView;

namespace vd::views {

class TTourTableModel;

class TTablePage : public QWidget {
    Q_OBJECT
public:
    TTablePage(tour::TTourData& tour, const tour::TUnits& units, TPageHost& host,
               QWidget* parent = nullptr);

    // After the samples or the units changed.
    void Refresh();
    // First and last selected sample index; nothing without a selection.
    std::optional<std::pair<int, int>> selectedSamples() const;
    void selectSamples(int first, int last);

    // "Daten löschen...", the Delete key: asks, then deletes the selected rows.
    void ItemTableDeleteClick();
    // "Daten editieren...", Enter and double click.
    void ItemTableEditClick();

    QTableView* grid() const { return sgData_; }
    TTourTableModel* model() const { return model_; }
    QMenu* popupMenu() const { return popup_; }

signals:
    void edited(const tour::edit::EditResult& result);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    tour::TTourData& tour_;
    const tour::TUnits& units_;
    TPageHost& host_;
    TTourTableModel* model_;
    QTableView* sgData_;
    QMenu* popup_;
    QAction* cancelCompare_;
};

} // namespace vd::views
