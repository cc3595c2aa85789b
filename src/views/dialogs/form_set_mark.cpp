/*
 * Builds a small form of six value labels and one text field above an OK and a cancel button.
 * ShowMark fills it for one mark and takes the label texts from the same cell function as the
 * marks table, so both read alike. The dialog changes no mark itself; name() merely returns what
 * the field holds at the moment of the call.
 */
#include "views/dialogs/form_set_mark.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "tour/eval/mark_rows.h"
#include "views/ui_text.h"

namespace vd::views {

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// The marks table's columns the value labels show, in their order.
constexpr tour::MarkColumn kColumns[] = {tour::mcDate, tour::mcClock, tour::mcTime,
                                         tour::mcDist, tour::mcAlti,  tour::mcPuls};
constexpr const char* kNames[] = {"lbDate", "lbClock", "lbTime", "lbDist", "lbAlti", "lbPuls"};

} // namespace

TFormSetMark::TFormSetMark(QWidget* owner, const tour::TUnits& units)
    : QDialog(owner), units_(units), Edit1(new QLineEdit(this)) {
    setObjectName("FormSetMark");
    setWindowTitle(VdText::tr("Marke setzen"));
    Edit1->setObjectName("Edit1");
    // Captions, kColumns and kNames are walked with one index, so their order must stay the same.
    // The unit texts are read once here; a dialog kept open across a change of units would keep
    // its old captions while ShowMark already formats in the new ones.
    const QString captions[] = {
        VdText::tr("Datum:"),
        VdText::tr("Uhrzeit:"),
        VdText::tr("Zeit:"),
        VdText::tr("Weg %1:").arg(qs(units.DistUnitText(true))),
        VdText::tr("Höhe %1:").arg(qs(units.AltiUnitText(true))),
        VdText::tr("Herzfrequenz [bpm]:"),
    };
    auto* form = new QFormLayout;
    for (int i = 0; i < 6; ++i) {
        values_[i] = new QLabel(this);
        values_[i]->setObjectName(kNames[i]);
        values_[i]->setMinimumWidth(120);
        form->addRow(captions[i], values_[i]);
    }
    form->addRow(VdText::tr("Bezeichnung:"), Edit1);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    buttons->addButton(VdText::tr("Abbrechen"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void TFormSetMark::ShowMark(const tour::TTourSample& mark, int index, const QString& name) {
    for (int i = 0; i < 6; ++i)
        values_[i]->setText(qs(tour::MarkCellOf(mark, index, kColumns[i], units_).text));
    Edit1->setText(name);
    // Selected text is replaced by the first key typed, so a suggested name need not be deleted
    // first.
    Edit1->selectAll();
}

QString TFormSetMark::name() const {
    return Edit1->text();
}

} // namespace vd::views
