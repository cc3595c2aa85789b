// TFormSetMark: "Marke setzen", shows where a new or existing mark lies and takes its name.
// Which mark and what OK does is the tour window's business (tour/edit/marks.h).
#pragma once

#include <QDialog>
#include <array>

#include "tour/tour_data.h"
#include "tour/units.h"

class QLabel;
class QLineEdit;

namespace vd::views {

class TFormSetMark : public QDialog {
    Q_OBJECT
public:
    TFormSetMark(QWidget* owner, const tour::TUnits& units);

    // Fills the six value labels as the marks table shows the mark with this index, and the
    // name field.
    void ShowMark(const tour::TTourSample& mark, int index, const QString& name);
    QString name() const;

private:
    const tour::TUnits& units_;
    // Date, time of day, elapsed time, distance, altitude, heart rate.
    std::array<QLabel*, 6> values_{};
    QLineEdit* Edit1;
};

} // namespace vd::views
