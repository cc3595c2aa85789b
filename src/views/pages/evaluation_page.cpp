/*
 * Shows evaluation figures as a grid of group boxes, one per evaluated channel, with a combo box
 * choosing which tour the figures describe. The constructor creates the boxes and their fixed line
 * labels once and keeps the value labels in groups_; later updates rewrite just headings and value
 * texts. Both SetCompareMode and a user's choice in the combo box end in Refresh, which reads the
 * mode from the combo box's current index and asks the tour core for fresh texts.
 */
#include "views/pages/evaluation_page.h"
#include "views/ui_text.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vd::views {

namespace {

constexpr int kGroupColumns = 4;

// "Max:" -> "Max", for the value labels' names.
QString figureName(const std::string& label) {
    QString s = QString::fromStdString(label);
    // The label needs at least two characters: one is cut here and s[0] must still exist
    // afterwards.
    s.chop(1);
    s[0] = s[0].toUpper();
    return s;
}

// "chPuls" -> "Puls"
QString channelName(int channel) {
    return QString::fromLatin1(tour::channelInfo(channel).id).mid(2);
}

} // namespace

TEvaluationPage::TEvaluationPage(tour::TTourData& tour, const tour::TUnits& units, QWidget* parent)
    : QWidget(parent), tour_(tour), units_(units) {
    setObjectName("tsEvaluation");
    setWindowTitle(VdText::tr("Auswertung"));
    cbEvaluation_ = new QComboBox(this);
    cbEvaluation_->setObjectName("cbEvaluation");
    // The item order must match the values of tour::EvalMode, because mode() casts the index
    // directly; SetCompareMode also relies on index 2 being the comparison.
    cbEvaluation_->addItems({VdText::tr("Haupttour"), VdText::tr("Untertour"), VdText::tr("Vergleich Haupttour - Untertour")});
    connect(cbEvaluation_, &QComboBox::currentIndexChanged, this,
            &TEvaluationPage::cbEvaluationChange);

    auto* grid = new QGridLayout;
    int index = 0;
    for (int channel : tour::EvaluationChannels()) {
        // The labels are fixed; only the heading's unit and the values change later.
        const tour::EvalGroup g =
            tour::EvaluationGroup(tour_, channel, tour::EvalMode::Main, units_);
        Group& group = groups_[channel];
        group.box = new QGroupBox(this);
        auto* form = new QGridLayout(group.box);
        for (int i = 0; i < int(g.lines.size()); ++i) {
            form->addWidget(new QLabel(coreText(g.lines[i].label), group.box), i, 0);
            auto* value = new QLabel(group.box);
            value->setObjectName("stEvalVal" + figureName(g.lines[i].label) + channelName(channel));
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            value->setMinimumWidth(60);
            form->addWidget(value, i, 1);
            // Appended in line order, so that values[i] belongs to lines[i] when Refresh fills in
            // the texts.
            group.values.push_back(value);
        }
        // The empty row below the last line takes the spare height, keeping the lines together at
        // the top of the box.
        form->setRowStretch(int(g.lines.size()), 1);
        // Fills row by row: index 5 goes to row 1, column 1.
        grid->addWidget(group.box, index / kGroupColumns, index % kGroupColumns);
        ++index;
    }

    auto* top = new QHBoxLayout;
    top->addWidget(cbEvaluation_);
    top->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grid);
    layout->addStretch();
    // Must come last: it selects a combo box entry and runs the first Refresh, which gives the
    // boxes their headings and values.
    SetCompareMode(tour_.comparing());
}

tour::EvalMode TEvaluationPage::mode() const {
    // Without a selection the index is -1, which is raised to 0, the main tour.
    return tour::EvalMode(std::max(0, cbEvaluation_->currentIndex()));
}

void TEvaluationPage::SetCompareMode(bool comparing) {
    {
        // Blocked so that the index change does not reach Refresh through cbEvaluationChange; the
        // call below then refreshes exactly once, even if the index stays the same.
        const QSignalBlocker block(cbEvaluation_);
        cbEvaluation_->setCurrentIndex(comparing ? 2 : 0);
    }
    cbEvaluation_->setEnabled(comparing);
    Refresh();
}

void TEvaluationPage::cbEvaluationChange() {
    Refresh();
}

void TEvaluationPage::Refresh(unsigned flags) {
    for (auto& [channel, group] : groups_) {
        if (!tour::EvaluationGroupSelected(channel, flags))
            continue;
        const tour::EvalGroup g = tour::EvaluationGroup(tour_, channel, mode(), units_);
        group.box->setTitle(coreText(g.heading));
        // Stops at the shorter list, as the labels date from construction while the lines are
        // computed anew.
        for (std::size_t i = 0; i < g.lines.size() && i < group.values.size(); ++i)
            group.values[i]->setText(QString::fromStdString(g.lines[i].text));
    }
}

// Gives null for a channel without a group or a line outside its figures; the label stays owned by
// its group box.
QLabel* TEvaluationPage::valueLabel(int channel, int line) const {
    auto it = groups_.find(channel);
    if (it == groups_.end() || line < 0 || line >= int(it->second.values.size()))
        return nullptr;
    return it->second.values[line];
}

} // namespace vd::views
