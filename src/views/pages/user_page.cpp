/*
 * Fills the rider fields from the tour and writes the user's input back into it. Text fields are
 * stored on each edit, whereas the two weights are checked as whole numbers when the field is
 * left. A refused weight sets the host's pendingError and remembers the field in correcting_,
 * after which correctionEdited accepts valid numbers while they are typed. Accepted weights from
 * both paths end in takeWeight, which recomputes power and informs the evaluation side and the
 * host.
 */
#include "views/pages/user_page.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "tour/derived/calculate.h"
#include "tour/eval/puls_limits.h"
#include "views/pages/field_check.h"
#include "views/ui_text.h"

namespace vd::views {

namespace {

// Day.month.year; the day and month may have one digit.
const char* const kBirthdayMask = "09.09.9999; ";
// The display text of the mask with no digit entered: blanks for two day, two month and four year
// places, with the dots between. It must match kBirthdayMask, as textsEdited recognises an empty
// date by comparing with it.
const char* const kEmptyBirthday = "  .  .    ";

QLineEdit* lineEdit(const char* name, int maxLength, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    return e;
}

} // namespace

TUserPage::TUserPage(tour::TTourData& tour, const tour::TUnits& units, TPageHost& host,
                     QWidget* parent)
    : QWidget(parent), tour_(tour), units_(units), host_(host) {
    setObjectName("tsUser");
    setWindowTitle(VdText::tr("Sportler"));
    name_ = lineEdit("edUserName", 50, this);
    firstName_ = lineEdit("edUserFirstname", 50, this);
    birthday_ = lineEdit("edUserBirthday", 10, this);
    birthday_->setInputMask(kBirthdayMask);
    bodyWeight_ = lineEdit("edUserBodyWeight", 5, this);
    club_ = lineEdit("edUserUnion", 50, this);
    material_ = lineEdit("edUserMaterial", 20, this);
    matWeight_ = lineEdit("edUserMatWeight", 5, this);

    auto* form = new QFormLayout;
    const std::pair<QString, QLineEdit*> rows[] = {{VdText::tr("Name:"), name_},
                                                       {VdText::tr("Vorname:"), firstName_},
                                                       {VdText::tr("Geburtstag:"), birthday_},
                                                       {VdText::tr("Körpergewicht [kg]:"), bodyWeight_},
                                                       {VdText::tr("Verein:"), club_},
                                                       {VdText::tr("Material:"), material_},
                                                       {VdText::tr("Materialgewicht [kg]:"), matWeight_}};
    for (const auto& [caption, edit] : rows)
        form->addRow(caption, edit);
    for (QLineEdit* e : {bodyWeight_, matWeight_, birthday_})
        e->setMaximumWidth(100);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();

    for (QLineEdit* e : {name_, firstName_, birthday_, club_, material_})
        connect(e, &QLineEdit::textEdited, this, &TUserPage::textsEdited);
    // The weights stay out of textsEdited because a half-typed number must not reach the power
    // calculation; typing counts only during a correction.
    for (QLineEdit* e : {bodyWeight_, matWeight_}) {
        checkOnLeave(e, [this, e] { ChangeIntEdit(e); });
        connect(e, &QLineEdit::textEdited, this, [this, e] { correctionEdited(e); });
    }
    Build();
}

void TUserPage::Build() {
    filling_ = true;
    const tour::TRider& r = tour_.Texts.Rider;
    name_->setText(QString::fromStdString(r.Name));
    firstName_->setText(QString::fromStdString(r.FirstName));
    birthday_->setText(r.Birthday.empty() ? QString(kEmptyBirthday)
                                          : QString::fromStdString(r.Birthday));
    club_->setText(QString::fromStdString(r.Club));
    material_->setText(QString::fromStdString(r.Material));
    bodyWeight_->setText(QString::number(tour_.BodyWeight));
    matWeight_->setText(QString::number(tour_.MatWeight));
    filling_ = false;
}

void TUserPage::textsEdited() {
    if (filling_)
        return;
    // All five texts are copied whichever field was edited, so the handler needs no sender.
    tour::TRider& r = tour_.Texts.Rider;
    r.Name = name_->text().toStdString();
    r.FirstName = firstName_->text().toStdString();
    // displayText() keeps the mask's blanks, so an untouched field equals kEmptyBirthday and is
    // stored as an empty string. A partly filled date is stored with its blanks.
    const QString birthday = birthday_->displayText();
    r.Birthday = birthday == kEmptyBirthday ? std::string() : birthday.toStdString();
    r.Club = club_->text().toStdString();
    r.Material = material_->text().toStdString();
    tour_.Saved = false;
    host_.tourChanged();
}

bool TUserPage::isWeightField(const QWidget* w) const {
    return w == bodyWeight_ || w == matWeight_;
}

bool TUserPage::ChangeIntEdit(QLineEdit* field) {
    // Other fields have no number to check and count as accepted.
    if (!isWeightField(field))
        return true;
    const std::optional<int> v = tour::ParseWholeNumber(field->text().toStdString());
    if (!v) {
        host_.message(QMessageBox::Warning, VdText::tr("Achtung"),
                      VdText::tr("Ungültige Eingabe!\nIm Eingabefeld wird ein ganzzahliger Parameter "
                      "erwartet."),
                      QMessageBox::Ok);
        refocus(field);
        // Stays set until a whole number is accepted; meanwhile TTourPages::CommitPendingInput
        // returns false, and saving or printing is abandoned.
        host_.pendingError = true;
        correcting_ = field;
        return false;
    }
    // The correction is over, so later typing in this field waits for the leave check again.
    correcting_ = nullptr;
    host_.pendingError = false;
    takeWeight(field, *v);
    return true;
}

// A field being corrected after a refused input takes each whole number as it is typed: the
// correction counts even when no leave check follows (the window may not have the focus back).
void TUserPage::correctionEdited(QLineEdit* field) {
    if (field != correcting_)
        return;
    // correcting_ stays set here, so the following keystrokes count too: typing 75 takes first 7
    // and then 75, with power recomputed each time.
    if (const std::optional<int> v = tour::ParseWholeNumber(field->text().toStdString())) {
        host_.pendingError = false;
        takeWeight(field, *v);
    }
}

void TUserPage::takeWeight(QLineEdit* field, int value) {
    // A reference, so the assignment below writes straight into the tour's own field.
    int& weight = field == bodyWeight_ ? tour_.BodyWeight : tour_.MatWeight;
    // Leaving a field without changing its number neither recomputes power nor marks the tour
    // unsaved.
    if (value == weight)
        return;
    weight = value;
    // Power must be recomputed before the signals go out, because TTourPages answers powerChanged
    // by refreshing the evaluation page for this channel.
    tour::CalculateValues(tour_, 0, tour::cvLeist, units_);
    tour_.Saved = false;
    emit powerChanged();
    host_.powerChanged();
    host_.tourChanged();
}

} // namespace vd::views
