// TEditTourForm: "Tour editieren", the dialog that changes altitude, heart rate, cadence and
// temperature of one sample or of a stretch. The fields hold whole numbers in display units;
// the field rules and the write-back are the core's (tour/edit/edit_range.h).
#pragma once

#include <QDialog>
#include <array>

#include "tour/edit/edit_range.h"
#include "views/pages/page_host.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace vd::views {

class TEditTourForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 30;

    // Reads the sample at the range start; valid() is false when there is none.
    TEditTourForm(QWidget* owner, const tour::edit::TRange& range, const tour::TTourData& tour,
                  const tour::TUnits& units, TPageHost& host);

    bool valid() const { return valid_; }
    bool pendingError() const { return pendingError_; }
    // After OK: the check boxes, the mode and the four fields as the write-back takes them.
    tour::edit::TEditRequest request() const;

    // Leaving a field: refused text shows its message and keeps the focus there.
    bool ExitIntEdit(tour::edit::EditField field);
    // OK checks altitude, heart rate, cadence and temperature in this order and stays open at
    // the first refused field.
    bool FormCloseQuery();
    void accept() override;

signals:
    void helpRequested(int context); // "Hilfe"

private:
    QLineEdit* edit(tour::edit::EditField field) const { return edits_[int(field)]; }
    int& current(tour::edit::EditField field);

    tour::edit::TRange range_;
    const tour::TUnits& units_;
    TPageHost& host_;
    bool valid_ = false;
    bool pendingError_ = false;
    tour::edit::TEditFields initial_, current_;
    // Indexed by EditField: altitude, heart rate, cadence, temperature.
    std::array<QLineEdit*, 4> edits_{};
    std::array<QCheckBox*, 4> boxes_{};
    QRadioButton* rbChangeItem_;
    QRadioButton* rbChangeAll_;
};

} // namespace vd::views
