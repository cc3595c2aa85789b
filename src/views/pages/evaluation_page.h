// TEvaluationPage: the tour window's "Auswertung" page: per channel the maximum, minimum, mean
// and totals of the own tour, of the compared tour or of their difference.
#pragma once

#include <QWidget>
#include <map>
#include <vector>

#include "tour/eval/evaluation.h"
#include "tour/tour_data.h"
#include "tour/units.h"

class QComboBox;
class QGroupBox;
class QLabel;

namespace vd::views {

class TEvaluationPage : public QWidget {
    Q_OBJECT
public:
    TEvaluationPage(tour::TTourData& tour, const tour::TUnits& units, QWidget* parent = nullptr);

    // Refreshes the groups selected by CalcFlags (0x400 downhill, 0x800 uphill gradient;
    // 0xFFFF all).
    void Refresh(unsigned flags = 0xFFFF);
    // While comparing the mode choice is enabled and set to the difference; else disabled on
    // the own tour.
    void SetCompareMode(bool comparing);
    void cbEvaluationChange();
    tour::EvalMode mode() const;
    // The value label of a figure, e.g. valueLabel(chPuls, 0) for "stEvalValMaxPuls".
    QLabel* valueLabel(int channel, int line) const;

private:
    struct Group {
        QGroupBox* box = nullptr;
        std::vector<QLabel*> values;
    };

    tour::TTourData& tour_;
    const tour::TUnits& units_;
    QComboBox* cbEvaluation_;
    std::map<int, Group> groups_;
};

} // namespace vd::views
