// TUserPage: the tour window's "Sportler" page: the rider's name, birthday, club, equipment and
// the two weights that the power figures depend on.
#pragma once

#include <QWidget>

#include "tour/tour_data.h"
#include "tour/units.h"
#include "views/pages/page_host.h"

class QLineEdit;

namespace vd::views {

class TUserPage : public QWidget {
    Q_OBJECT
public:
    TUserPage(tour::TTourData& tour, const tour::TUnits& units, TPageHost& host,
              QWidget* parent = nullptr);

    void Build();
    // Check of a weight field: the text must be a whole number. A changed weight recomputes
    // power. Returns false (after the message) for a refused text.
    bool ChangeIntEdit(QLineEdit* field);
    bool isWeightField(const QWidget* w) const;

signals:
    // A weight changed and power was recomputed.
    void powerChanged();

private:
    void textsEdited();
    void correctionEdited(QLineEdit* field);
    // Sets a weight; a changed one recomputes power and marks the tour unsaved.
    void takeWeight(QLineEdit* field, int value);

    tour::TTourData& tour_;
    const tour::TUnits& units_;
    TPageHost& host_;
    QLineEdit *name_, *firstName_, *birthday_, *bodyWeight_, *club_, *material_, *matWeight_;
    bool filling_ = false;
    QLineEdit* correcting_ = nullptr; // the weight field that holds a refused input

};

} // namespace vd::views
