/*
 * Turns the list of rides into table cells and lets a proxy hide the rows its filter rejects. Each
 * cell is worked out on request from the stored ride: data answers the sort role with raw values,
 * then alignment, then the marks of damaged rides, and finally the display text. The views see new
 * rides only through setRides, which resets the model, and the proxy reads whole rides from the
 * model instead of cell texts.
 */
#include "book/ui/ride_table_model.h"

#include <QApplication>
#include <QColor>
#include <QLocale>
#include <QStyle>

#include "common/datetime.h"
#include "device/core/memory_image.h"
#include "tour/device_codes.h"
#include "views/ui_text.h"

namespace vd::book {

// Hours are neither padded nor wrapped at a day: 3725 seconds give "1:02:05" and 90000 give
// "25:00:00".
QString durationText(long long s) {
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600)
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

// The text family is tested first and has a fixed name; codes in the family range take theirs from
// kindName, and any other code is shown as its number.
QString deviceName(int device) {
    if (device == tour::kFamilyVxText)
        return QStringLiteral("VX8.x");
    if (device >= tour::kFamilyTav4 && device <= tour::kFamilyTav5)
        return QString::fromLatin1(device::kindName(device));
    return QString::number(device);
}

void RideTableModel::setRides(std::vector<BookRide> rides) {
    // The reset makes attached views and proxies drop their old indexes, so the swap must stay
    // between the two calls.
    beginResetModel();
    rides_ = std::move(rides);
    endResetModel();
}

int RideTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells have no children in a flat table.
    return parent.isValid() ? 0 : int(rides_.size());
}

int RideTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : colCount;
}

QVariant RideTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rides_.size()))
        return {};
    const BookRide& r = rides_[std::size_t(index.row())];
    const RideSummary& s = r.summary;
    const DateParts d = decodeDateTime(s.start);
    const QLocale locale; // the session's language
    // Sorting uses raw values because formatted text would order wrongly, with "10.00" before
    // "9.50".
    if (role == SortRole) {
        switch (index.column()) {
        case colDate:
        // 1e9 days lies far beyond any calendar date in use. Both columns sort by the full date
        // and time, so sorting by start does not group rides by time of day.
        case colStart: return s.start == 0 ? 1e9 : s.start; // undated rides after the dated ones
        case colDevice: return s.device;
        case colDuration: return s.durationS;
        case colRiding: return s.ridingS;
        case colDist: return s.dist10m;
        case colAvgSpeed: return s.avgKmh;
        case colMaxSpeed: return s.maxKmh;
        case colAscent: return s.ascentM;
        case colAvgPuls: return s.avgPuls;
        case colMaxPuls: return s.maxPuls;
        case colCalories: return s.calories;
        case colTitle: return QString::fromStdString(s.title).toLower();
        // Here and in the display text, front() requires that every ride has at least one file.
        case colFiles: return QString::fromStdString(r.files.front().path);
        }
        return {};
    }
    if (role == Qt::TextAlignmentRole)
        return index.column() >= colTitle ? int(Qt::AlignLeft | Qt::AlignVCenter)
                                          : int(Qt::AlignRight | Qt::AlignVCenter);
    // A ride read from a damaged or cut file: marked, since its figures may fall short.
    if (s.damaged) {
        // Roles not handled in this block fall through, so a damaged ride still gets its normal
        // texts. The files column is left out of the warning tooltip because it lists its paths
        // just below.
        if (role == Qt::DecorationRole && index.column() == colDate)
            return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        if (role == Qt::ForegroundRole)
            return QColor(160, 0, 0);
        if (role == Qt::ToolTipRole && index.column() != colFiles)
            return VdText::tr("Aus einer beschädigten oder unvollständigen Datei gelesen: die Werte "
                              "können zu klein sein. Die Summen zählen die Fahrt mit.");
    }
    if (role == Qt::ToolTipRole && index.column() == colFiles) {
        QStringList files;
        // A file with a part name is listed as "path (part)", one entry per line.
        for (const RideFile& f : r.files)
            files << QString::fromStdString(f.part.empty() ? f.path : f.path + " (" + f.part + ")");
        return files.join('\n');
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case colDate:
        return s.start == 0 ? VdText::tr("ohne Datum")
                            : QStringLiteral("%1.%2.%3")
                                  .arg(d.day, 2, 10, QLatin1Char('0'))
                                  .arg(d.month, 2, 10, QLatin1Char('0'))
                                  .arg(d.year);
    case colStart:
        return s.start == 0 ? QString()
                            : QStringLiteral("%1:%2")
                                  .arg(d.hour, 2, 10, QLatin1Char('0'))
                                  .arg(d.minute, 2, 10, QLatin1Char('0'));
    case colDevice: return deviceName(s.device);
    case colDuration: return durationText(s.durationS);
    case colRiding: return durationText(s.ridingS);
    // Units of 10 m become kilometres: 4237 is shown as 42.37, with the decimal separator of the
    // locale.
    case colDist: return locale.toString(s.dist10m / 100.0, 'f', 2);
    case colAvgSpeed: return locale.toString(s.avgKmh, 'f', 1);
    case colMaxSpeed: return locale.toString(s.maxKmh, 'f', 1);
    case colAscent: return s.ascentM;
    // A zero is shown as an empty cell, though it still sorts as 0. Both branches are wrapped in
    // QVariant because the conditional needs one common type.
    case colAvgPuls: return s.avgPuls ? QVariant(s.avgPuls) : QVariant(QString());
    case colMaxPuls: return s.maxPuls ? QVariant(s.maxPuls) : QVariant(QString());
    case colCalories: return s.calories ? QVariant(s.calories) : QVariant(QString());
    case colTitle: return QString::fromStdString(s.title);
    case colFiles: {
        // Only the name after the last slash is shown, and further files are counted: three files
        // give "name (+2)".
        QString first = QString::fromStdString(r.files.front().path).section('/', -1);
        return r.files.size() > 1 ? VdText::tr("%1 (+%2)").arg(first).arg(r.files.size() - 1) : first;
    }
    }
    return {};
}

QVariant RideTableModel::headerData(int section, Qt::Orientation o, int role) const {
    // Row headers stay blank, since only horizontal display texts are answered.
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case colDate: return VdText::tr("Datum");
    case colStart: return VdText::tr("Start", "the time of day a ride began");
    case colDevice: return VdText::tr("Gerät");
    case colDuration: return VdText::tr("Dauer");
    case colRiding: return VdText::tr("Fahrzeit");
    case colDist: return VdText::tr("Strecke km");
    case colAvgSpeed: return VdText::tr("Ø km/h");
    case colMaxSpeed: return VdText::tr("max km/h");
    case colAscent: return VdText::tr("Höhenmeter");
    case colAvgPuls: return VdText::tr("Ø Puls");
    case colMaxPuls: return VdText::tr("max Puls");
    case colCalories: return VdText::tr("kcal");
    case colTitle: return VdText::tr("Titel");
    case colFiles: return VdText::tr("Dateien");
    }
    return {};
}

void RideFilterProxy::setRideFilter(const RideFilter& f) {
    filter_ = f;
    // Makes the proxy test its rows again; without it the view would keep the rows of the old
    // filter.
    invalidateFilter();
}

bool RideFilterProxy::filterAcceptsRow(int row, const QModelIndex&) const {
    // The cast is unchecked, so the source model must be a RideTableModel set before rows are
    // filtered.
    const auto* model = static_cast<const RideTableModel*>(sourceModel());
    return matches(model->ride(row), filter_);
}

} // namespace vd::book
