// The sample table of a tour slot as a Qt table model. The model keeps nothing of its own:
// texts are formatted from the grid's values when a cell is shown, so a tour of any length
// opens at once. Headers carry the column name over the unit.
#pragma once

#include <QAbstractTableModel>

#include "tour/tour_data.h"
#include "tour/units.h"

namespace vd::views {

// The cell's 32-bit value: int for columns 0..2, float for the others.
inline constexpr int kCellValueRole = Qt::UserRole;

class TTourTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TTourTableModel(const tour::TTourData& tour, int slot, const tour::TUnits& units,
                    QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // After the samples or the units changed.
    void Reload();

private:
    const tour::TTourData& tour_;
    int slot_;
    const tour::TUnits& units_;
};

} // namespace vd::views
