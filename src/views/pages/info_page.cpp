/*
 * Shows a tour's identity, totals, device counters and texts, and writes edited texts straight
 * back into the tour. The constructor creates the widgets once and ends with Build, which fills
 * them from the tour and the current units. A user's edit runs the other way through textsEdited,
 * which stores the texts, clears Saved and tells the host. Both directions share filling_: while
 * it is set, changes to the memo made by the code itself are not taken for edits.
 */
#include "views/pages/info_page.h"

#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "tour/eval/info_values.h"
#include "views/pages/value_label.h"
#include "views/ui_text.h"

namespace vd::views {

namespace {

constexpr int kValueWidth = 90;

// Counted in QString's UTF-16 units, line breaks included. QPlainTextEdit has no length limit of
// its own, so textsEdited enforces this one.
constexpr int kMemoMaxChars = 2000;

// The length limit of a QLineEdit also cuts text set by the program, so it applies to what Build
// puts in as well as to typing.
QLineEdit* lineEdit(const char* name, int maxLength, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    return e;
}

// Reads the bytes as UTF-8, the counterpart of toStdString in textsEdited.
QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

// The tour, the units and the host are kept by reference and must outlive the page. Build runs
// last because it writes to all the labels and fields created before it.
TInfoPage::TInfoPage(tour::TTourData& tour, const tour::TUnits& units, TPageHost& host,
                     QWidget* parent)
    : QWidget(parent), tour_(tour), units_(units), host_(host) {
    setObjectName("psInfo");
    setWindowTitle(VdText::tr("Info"));

    auto* head = new QFrame(this);
    head->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(head);
    number_ = valueLabel("lbInfoTourNumber", head, kValueWidth);
    date_ = valueLabel("lbInfoRecDate", head, kValueWidth);
    time_ = valueLabel("lbInfoRecTime", head, kValueWidth);
    mode_ = valueLabel("lbInfoRecMode", head, kValueWidth);
    runTime_ = valueLabel("lbInfoRunTime", head, kValueWidth);
    calories_ = valueLabel("lbInfoCalories", head, kValueWidth);
    dist_ = valueLabel("lbInfoDist", head, kValueWidth);
    // Created without text because the caption contains the distance unit, which may change; Build
    // sets it.
    distCaption_ = new QLabel(head);
    const std::pair<QString, QLabel*> left[] = {
        {VdText::tr("Nummer"), number_}, {VdText::tr("Datum"), date_}, {VdText::tr("Uhrzeit"), time_}, {VdText::tr("Modus"), mode_}};
    const std::pair<QLabel*, QLabel*> right[] = {{new QLabel(VdText::tr("Fahrzeit"), head), runTime_},
                                                 {new QLabel(VdText::tr("Kalorien [kcal]"), head), calories_},
                                                 {distCaption_, dist_}};
    // Captions and values on the left take grid columns 0 and 1, those on the right columns 3 and
    // 4. Column 2 is an empty gap of 30 pixels, and column 5 takes the spare width so that the
    // values stay next to their captions.
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(new QLabel(left[i].first, head), i, 0);
        grid->addWidget(left[i].second, i, 1);
    }
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(right[i].first, i, 3);
        grid->addWidget(right[i].second, i, 4);
    }
    grid->setColumnMinimumWidth(2, 30);
    grid->setColumnStretch(5, 1);

    // A frame of its own, so that Build can hide the captions and both counter rows in one step.
    counters_ = new QFrame(this);
    counters_->setObjectName("pnInfoCounters");
    counters_->setFrameShape(QFrame::StyledPanel);
    buildCounters(counters_);

    auto* texts = new QWidget(this);
    auto* form = new QFormLayout(texts);
    title_ = lineEdit("edInfoValName", 60, texts);
    startPlace_ = lineEdit("edInfoValStartName", 50, texts);
    destination_ = lineEdit("edInfoValDestName", 50, texts);
    memo_ = new QPlainTextEdit(texts);
    memo_->setObjectName("Memo");
    const std::pair<QString, QWidget*> fields[] = {{VdText::tr("&Titel"), title_},
                                                   {VdText::tr("&Startort"), startPlace_},
                                                   {VdText::tr("&Zielort"), destination_},
                                                   {VdText::tr("&Notiz"), memo_}};
    for (const auto& [caption, field] : fields) {
        auto* label = new QLabel(caption, texts);
        // The buddy makes the letter marked by & in the caption move the focus to the field; a
        // form row given a ready-made label does not set it.
        label->setBuddy(field);
        form->addRow(label, field);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(head);
    layout->addWidget(counters_);
    layout->addWidget(texts, 1);

    // textEdited reports typing but not setText, so filling these three fields does not come back
    // as an edit.
    for (QLineEdit* e : {title_, startPlace_, destination_})
        connect(e, &QLineEdit::textEdited, this, &TInfoPage::textsEdited);
    // textChanged also fires for setPlainText, which is why Build and textsEdited need filling_.
    connect(memo_, &QPlainTextEdit::textChanged, this, &TInfoPage::textsEdited);
    Build();
}

// Lays out captions in row 0, row names in column 0 and values from row 1, column 1 on. The
// captions stay empty here since they carry units; Build fills them, so it must run after this
// method.
void TInfoPage::buildCounters(QWidget* panel) {
    auto* grid = new QGridLayout(panel);
    for (int c = 0; c < 5; ++c) {
        counterCaptions_[c] = new QLabel(panel);
        counterCaptions_[c]->setAlignment(Qt::AlignCenter);
        grid->addWidget(counterCaptions_[c], 0, c + 1);
    }
    const QString rowNames[2] = {VdText::tr("Start:"), VdText::tr("Ende:")};
    const char* names[2][5] = {
        {"lbInfoStartDist", "lbInfoStartRunTime", "lbInfoStartSpeed", "lbInfoStartUp",
         "lbInfoStartDown"},
        {"lbInfoEndDist", "lbInfoEndRunTime", "lbInfoEndSpeed", "lbInfoEndUp", "lbInfoEndDown"}};
    for (int r = 0; r < 2; ++r) {
        grid->addWidget(new QLabel(rowNames[r], panel), r + 1, 0);
        for (int c = 0; c < 5; ++c) {
            counterValues_[r][c] = valueLabel(names[r][c], panel, kValueWidth);
            grid->addWidget(counterValues_[r][c], r + 1, c + 1);
        }
    }
    grid->setColumnStretch(6, 1);
}

void TInfoPage::Build() {
    // Without the flag, setPlainText below would call textsEdited, and merely showing a tour would
    // mark it as changed.
    filling_ = true;
    const tour::InfoTexts t = tour::InfoPageTexts(tour_, units_);
    number_->setText(qs(t.number));
    date_->setText(qs(t.date));
    time_->setText(qs(t.time));
    mode_->setText(coreText(t.mode));
    runTime_->setText(qs(t.runTime));
    calories_->setText(qs(t.calories));
    dist_->setText(qs(t.dist));
    distCaption_->setText(VdText::tr("Weg %1").arg(qs(units_.DistUnitText(true))));

    const QString captions[5] = {VdText::tr("Kilometerstand %1").arg(qs(units_.DistUnitText(true))), VdText::tr("Fahrzeit"),
                                 VdText::tr("Geschwind.-Mittel %1").arg(qs(units_.SpeedUnitText(true))),
                                 VdText::tr("Höhenmeter auf %1").arg(qs(units_.AltiUnitText(true))),
                                 VdText::tr("Höhenmeter ab %1").arg(qs(units_.AltiUnitText(true)))};
    for (int c = 0; c < 5; ++c)
        counterCaptions_[c]->setText(captions[c]);
    // Without device counters both rows keep the texts of a default CounterRow, so no values of an
    // earlier state remain in the hidden labels.
    const bool counters = tour::HasDeviceCounters(tour_);
    for (int r = 0; r < 2; ++r) {
        tour::CounterRow row;
        if (counters)
            row =
                r == 0 ? tour::StartCounterRow(tour_, units_) : tour::EndCounterRow(tour_, units_);
        // The order must match captions above and the label names in buildCounters, since the
        // column index alone links the three.
        const std::string* cells[5] = {&row.dist, &row.runTime, &row.avgSpeed, &row.upAlti,
                                       &row.downAlti};
        for (int c = 0; c < 5; ++c)
            counterValues_[r][c]->setText(qs(*cells[c]));
    }
    counters_->setVisible(counters);

    const tour::TTourTexts& texts = tour_.Texts;
    title_->setText(qs(texts.Title));
    startPlace_->setText(qs(texts.StartPlace));
    destination_->setText(qs(texts.Destination));
    // One string per line in the tour, one text with line breaks in the memo; textsEdited splits
    // it again at the same character.
    QStringList lines;
    for (const std::string& line : texts.Note)
        lines << qs(line);
    memo_->setPlainText(lines.join('\n'));
    filling_ = false;
}

bool TInfoPage::countersShown() const {
    // isHidden reflects what setVisible last asked for, whereas isVisible would also be false
    // while the page itself is not on screen.
    return !counters_->isHidden();
}

// Stores all four texts whichever field was edited, so each call leaves the tour equal to the
// fields.
void TInfoPage::textsEdited() {
    if (filling_)
        return;
    QString note = memo_->toPlainText();
    // A note of 2003 characters loses its last 3. setPlainText puts the cursor at the start, so it
    // is moved to the end; filling_ makes the nested call caused by setPlainText return at once.
    if (note.size() > kMemoMaxChars) {
        filling_ = true;
        note.truncate(kMemoMaxChars);
        memo_->setPlainText(note);
        memo_->moveCursor(QTextCursor::End);
        filling_ = false;
    }
    tour::TTourTexts& texts = tour_.Texts;
    texts.Title = title_->text().toStdString();
    texts.StartPlace = startPlace_->text().toStdString();
    texts.Destination = destination_->text().toStdString();
    texts.Note.clear();
    // Splitting an empty string would give one empty line, so an empty memo leaves Note without
    // entries. A text such as "a", line break, "b" gives two entries, and a trailing line break
    // gives a final empty one.
    if (!note.isEmpty())
        for (const QString& line : note.split('\n'))
            texts.Note.push_back(line.toStdString());
    // Cleared before the call because the host expects tourChanged to come with Saved already
    // false.
    tour_.Saved = false;
    host_.tourChanged();
}

} // namespace vd::views
