/*
 * Builds the statistics table by asking the evaluation for one group of lines per channel and
 * picking the maximum, mean and minimum out of it by their label text. Those texts are taken over
 * as they stand; the range is worked out here.
 */
#include "views/print/info_stats.h"

#include "common/number_format.h"
#include "tour/eval/evaluation.h"
#include "views/ui_text.h"

namespace vd::views {

namespace {

// The pointer leads into g.lines, so the group must outlive it. Null means that the group has no
// line with this label.
const tour::EvalLine* lineOf(const tour::EvalGroup& g, const char* label) {
    for (const tour::EvalLine& l : g.lines)
        if (l.label == label)
            return &l;
    return nullptr;
}

bool hasMinimum(int c) {
    return c == tour::chAlti || c == tour::chPuls || c == tour::chTemp;
}

} // namespace

std::vector<StatRow> statisticsRows(const tour::TTourData& tour, const tour::TUnits& units,
                                    bool difference) {
    const tour::EvalMode mode = difference ? tour::EvalMode::Difference : tour::EvalMode::Main;
    std::vector<StatRow> rows;
    for (int c : tour::EvaluationChannels()) {
        if (c == tour::chGrad)
            continue;
        const tour::EvalGroup g = tour::EvaluationGroup(tour, c, mode, units);
        StatRow row{c, g.heading, "", "", "", ""};
        if (const tour::EvalLine* l = lineOf(g, "Max:"))
            row.max = l->text;
        if (const tour::EvalLine* l = lineOf(g, "Mittel:"))
            row.mean = l->text;
        const tour::EvalLine* max = lineOf(g, "Max:");
        const tour::EvalLine* min = lineOf(g, "Min:");
        // A range needs both figures: a maximum of 182 and a minimum of 95 give "87". Otherwise
        // min and range stay empty.
        if (hasMinimum(c) && max && min) {
            row.min = min->text;
            // Altitude, heart rate and temperature all show whole numbers.
            row.range = formatFixed(max->value - min->value, 0);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace vd::views
