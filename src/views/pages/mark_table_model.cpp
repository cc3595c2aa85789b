/*
 * Answers a view's requests directly from the tour's marks and keeps no copy, so each cell text is
 * built anew in the current units. Renaming is the one change made through the model: setData
 * passes it to RenameMark and reports the result by signal. After other changes to the marks,
 * Reload must be called, since views learn of them in no other way.
 */
#include "views/ui_text.h"
#include "views/pages/mark_table_model.h"

#include "tour/edit/marks.h"
#include "tour/eval/mark_rows.h"
#include "views/pages/tour_table_model.h"

namespace vd::views {

TMarkTableModel::TMarkTableModel(tour::TTourData& tour, const tour::TUnits& units, QObject* parent)
    : QAbstractTableModel(parent), tour_(tour), units_(units) {}

int TMarkTableModel::rowCount(const QModelIndex& parent) const {
    // A table has no child rows, so a valid parent has none.
    return parent.isValid() ? 0 : int(tour_.Marks.size());
}

int TMarkTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : tour::kMarkColumns;
}

QVariant TMarkTableModel::data(const QModelIndex& index, int role) const {
    // The marks can become fewer before Reload is called, so a view may still ask for a row that
    // is gone.
    if (!index.isValid() || index.row() >= int(tour_.Marks.size()))
        return {};
    const tour::MarkCell c =
        tour::MarkCellOf(tour_.Marks[index.row()], index.row(), index.column(), units_);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return QString::fromStdString(c.text);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(index.column() == tour::mcName
                                       ? Qt::AlignLeft | Qt::AlignVCenter
                                       : Qt::AlignRight | Qt::AlignVCenter);
    // The cell's value apart from its text; an invalid QVariant stands for a cell without one.
    case kCellValueRole:
        return c.value ? QVariant(*c.value) : QVariant();
    default:
        return {};
    }
}

QVariant TMarkTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Two header lines joined by a line break, which TMarkPage::Refresh splits again to measure
    // them.
    if (role == Qt::DisplayRole)
        return coreText(tour::MarkHeaderText(0, section, units_)) + '\n' +
               QString::fromStdString(tour::MarkHeaderText(1, section, units_));
    return {};
}

Qt::ItemFlags TMarkTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.column() == tour::mcName)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    return Qt::ItemIsEnabled;
}

// Returns true for an unchanged name but leaves the tour alone and sends no signal, so closing the
// editor without a change is no edit. A rename that changes nothing returns false.
bool TMarkTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.column() != tour::mcName)
        return false;
    const std::string name = value.toString().toStdString();
    if (name == tour_.Marks[index.row()].Name)
        return true;
    const tour::edit::EditResult result = tour::edit::RenameMark(tour_, index.row(), name);
    if (!result.changed)
        return false;
    // Sent before renamed, so views are told of the new text before the page's listeners react.
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    emit renamed(index.row(), result);
    return true;
}

// Nothing happens between the two calls because the data lives in the tour. The reset makes views
// drop their current cell and selection, which is why TMarkPage::Refresh selects a cell
// afterwards.
void TMarkTableModel::Reload() {
    beginResetModel();
    endResetModel();
}

} // namespace vd::views
