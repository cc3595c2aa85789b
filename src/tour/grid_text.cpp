/*
 * Produces the text shown in each cell of the tour table: two header rows with names and units,
 * then the data rows. GridCellText is the entry for any cell and passes the header rows on to
 * GridHeaderText. Invalid slots, unset cells and missing values come out as empty text.
 */
#include "tour/grid_text.h"

#include "common/number_format.h"

namespace vd::tour {

std::string GridHeaderText(int row, int col, const TUnits& u) {
    // Columns 3..10 carry the channels' short names.
    static const char* const kNames[kGridColumns] = {
        "lfd.",       "Zeit",       "Weg",      "H\xC3\xB6he", "Steigung",  "Herzfreq.",
        "Geschwind.", "Skigeschw.", "Leistung", "Trittfreq.",  "Temperatur"};
    // Must come before kNames is indexed. The names stand in column order, so a change to the
    // column constants needs the same change in the table.
    if (col < 0 || col >= kGridColumns)
        return {};
    if (row == 0)
        return kNames[col];
    if (row != 1)
        return {};
    switch (col) {
    case colTime:
        return "[hh:mm:ss]";
    case colDist:
        return u.DistUnitText(true);
    case colAlti:
        return u.AltiUnitText(true);
    case colGrad:
        return "[%]";
    case colPuls:
        return "[bpm]";
    case colSpeed:
    case colSkiSpeed:
        return u.SpeedUnitText(true);
    case colLeist:
        return "[Watt]";
    case colCad:
        return "[RPM]";
    case colTemp:
        return u.TempUnitText(true);
    default:
        return {};
    }
}

int GridColumnWidth(int col) {
    return col == colNr ? 40 : 60;
}

std::string GridCellText(const TTourData& tour, int slot, int row, int col, const TUnits& u) {
    // Comes before the slot check, so headers are available without a valid slot; a negative row
    // gives empty text.
    if (row < kFirstDataRow)
        return GridHeaderText(row, col, u);
    if (!TTourData::validSlot(slot))
        return {};
    const TTourSlot& s = tour.slot(slot);
    const GridCell& c = s.Grid.cell(row, col);
    if (!c.set)
        return {};
    // Numbered from the row, not from the cell's content: row 2 shows 1.
    if (col == colNr)
        return std::to_string(row - 1);
    if (col == colTime)
        return DurationText(c.asInt(), kDurTourWindow);
    if (col == colDist) {
        // The text shows the exact distance; the cell keeps it truncated to hundredths.
        const int k = row - kFirstDataRow;
        // The sample is used only if it says it belongs to this row. Otherwise the cell's
        // hundredths are shown, so 1234 becomes 12.34.
        if (k < int(s.Samples.size()) && s.Samples[k].Row == row)
            return u.DistText(s.Samples[k].Dist).text;
        return formatFixed(c.asInt() / 100.0, 2);
    }
    // The columns left here hold floats; time and distance are stored as integers and had to be
    // handled above.
    const float v = c.asFloat();
    if (!hasValue(v))
        return {};
    switch (col) {
    case colGrad:
    case colSpeed:
    case colSkiSpeed:
        return formatFixed(v, 1);
    default:
        return formatFixed(v, 0);
    }
}

} // namespace vd::tour
