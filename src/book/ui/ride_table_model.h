// The tour book's rides as a table: one row per ride, texts for display, numbers for sorting.
#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

#include <vector>

#include "book/core/book_totals.h"
#include "book/core/ride.h"

namespace vd::book {

// Owns its copy of the rides; row numbers and references handed out by ride() hold only until the
// next setRides.
class RideTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The order is the order on screen, and data() relies on colTitle and colFiles being last.
    // colCount must stay at the end, as it serves as the number of columns.
    enum Column {
        colDate, colStart, colDevice, colDuration, colRiding, colDist, colAvgSpeed, colMaxSpeed,
        colAscent, colAvgPuls, colMaxPuls, colCalories, colTitle, colFiles, colCount
    };
    static constexpr int SortRole = Qt::UserRole;

    explicit RideTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    void setRides(std::vector<BookRide> rides);
    // The row is not range-checked and counts in this model, so a row from a sorted or filtered
    // proxy must first be mapped to the source.
    const BookRide& ride(int row) const { return rides_[std::size_t(row)]; }
    const std::vector<BookRide>& rides() const { return rides_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    std::vector<BookRide> rides_;
};

// The rows the filter of the tour book lets through.
class RideFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setRideFilter(const RideFilter& f);

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;

private:
    // Kept as a copy, so later changes to the caller's filter need another setRideFilter.
    RideFilter filter_;
};

QString durationText(long long seconds);
QString deviceName(int device);

} // namespace vd::book
