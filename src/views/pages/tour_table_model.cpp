/*
 * Presents one slot's sample grid to Qt views, reading the tour afresh on each request and storing
 * no cell data. The grid's rows before kFirstDataRow are left out, so model row 0 is the first
 * sample and model rows serve as sample indexes.
 */
#include "views/ui_text.h"
#include "views/pages/tour_table_model.h"

#include "tour/grid_text.h"

namespace vd::views {

TTourTableModel::TTourTableModel(const tour::TTourData& tour, int slot, const tour::TUnits& units,
                                 QObject* parent)
    : QAbstractTableModel(parent), tour_(tour), slot_(slot), units_(units) {}

int TTourTableModel::rowCount(const QModelIndex& parent) const {
    // A flat table: a valid parent is a cell, and cells have no children.
    if (parent.isValid())
        return 0;
    return tour_.slot(slot_).Grid.rowCount() - tour::kFirstDataRow;
}

int TTourTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : tour::kGridColumns;
}

QVariant TTourTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const int row = index.row() + tour::kFirstDataRow;
    const int col = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(tour::GridCellText(tour_, slot_, row, col, units_));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    case kCellValueRole: {
        const tour::GridCell& c = tour_.slot(slot_).Grid.cell(row, col);
        if (!c.set)
            return {};
        // Columns up to colDist hold integers and the rest floats, so the cell must be read with
        // the matching accessor. An unset cell has already returned an empty variant, which keeps
        // it apart from a zero.
        if (col <= tour::colDist)
            return c.asInt();
        return c.asFloat();
    }
    default:
        return {};
    }
}

QVariant TTourTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The line break between name and unit is what TTablePage::Refresh splits on to measure the
    // column.
    if (role == Qt::DisplayRole)
        return coreText(tour::GridHeaderText(0, section, units_)) + '\n' +
               QString::fromStdString(tour::GridHeaderText(1, section, units_));
    return {};
}

Qt::ItemFlags TTourTableModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void TTourTableModel::Reload() {
    // Nothing stands between the two calls because the grid has already changed; the reset only
    // makes attached views query everything again.
    beginResetModel();
    endResetModel();
}

} // namespace vd::views
