// The marks of a tour as a Qt table model: one row per mark, the name the only editable cell.
#pragma once

#include <QAbstractTableModel>

#include "tour/edit/edit_result.h"
#include "tour/tour_data.h"
#include "tour/units.h"

namespace vd::views {

class TMarkTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TMarkTableModel(tour::TTourData& tour, const tour::TUnits& units, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Editing the name renames the mark.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    void Reload();

signals:
    void renamed(int index, const tour::edit::EditResult& result);

private:
    tour::TTourData& tour_;
    const tour::TUnits& units_;
};

} // namespace vd::views
