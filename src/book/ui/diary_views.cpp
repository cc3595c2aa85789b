/*
 * Shows the bikes with their components as a tree, and the best rides as a table. The bikes view
 * keeps copies of the bike list, the rides and today's date, and builds the whole tree anew when
 * one of them is set or the user picks another start date. Rows, bikes and computed uses are
 * matched by their index alone, so their order has to stay the same throughout. Marking a
 * component as newly fitted leaves the view's own list as it is: a changed copy goes out with
 * edited(), and the tree follows once setBikes() is called with it. The table of bests keeps
 * indices into the rides it was given, not the rides themselves.
 */
#include "book/ui/diary_views.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "book/core/book_totals.h"
#include "views/ui_text.h"

namespace vd::book {
namespace {

const QColor kDue(200, 40, 30);

// Distances are counted in units of 10 m, so 12340 becomes 123.4 km.
QString kmText(long long dist10m) {
    return QLocale().toString(double(dist10m) / 100.0, 'f', 1);
}

// A DateTime of 0 stands for no date and must not reach the decoding.
QString dateOf(DateTime d) {
    if (d == 0)
        return VdText::tr("ohne Datum");
    const DateParts p = decodeDateTime(d);
    return QLocale().toString(QDate(p.year, p.month, p.day), QLocale::ShortFormat);
}

// The switch has no default, so a compiler can warn when a new kind lacks a title. bestValue() has
// to learn a new kind as well.
QString bestTitle(BestKind k) {
    switch (k) {
    case BestKind::LongestRide: return VdText::tr("Längste Fahrt");
    case BestKind::MostAscent: return VdText::tr("Meiste Höhenmeter");
    case BestKind::FastestAverage: return VdText::tr("Schnellster Schnitt (ab 20 km)");
    case BestKind::Fastest10km: return VdText::tr("Schnellste 10 km");
    case BestKind::Fastest40km: return VdText::tr("Schnellste 40 km");
    case BestKind::HighestLoad: return VdText::tr("Höchste Belastung (TRIMP)");
    }
    return {};
}

QString bestValue(const Best& b) {
    const QLocale l;
    switch (b.kind) {
    case BestKind::LongestRide: return VdText::tr("%1 km").arg(l.toString(b.value, 'f', 1));
    case BestKind::MostAscent: return VdText::tr("%1 m").arg(l.toString(b.value, 'f', 0));
    case BestKind::FastestAverage:
    case BestKind::Fastest10km:
    case BestKind::Fastest40km: return VdText::tr("%1 km/h").arg(l.toString(b.value, 'f', 1));
    case BestKind::HighestLoad: return l.toString(b.value, 'f', 0);
    }
    return {};
}

// The way back from a calendar date: an invalid date, or one encodeDate() cannot hold, becomes 0,
// which dateOf() shows as no date.
DateTime dayOf(const QDate& d) {
    return d.isValid() ? encodeDate(d.year(), d.month(), d.day()).value_or(0) : 0;
}

} // namespace

BikesView::BikesView(QWidget* parent)
    : QWidget(parent), tree_(new QTreeWidget(this)), note_(new QLabel(this)),
      counters_(new QLabel(this)), since_(new QDateEdit(this)),
      fitted_(new QPushButton(VdText::tr("Teil neu montiert"), this)) {
    tree_->setObjectName("BookBikes");
    note_->setObjectName("BookBikesNote");
    counters_->setObjectName("BookDeviceCounters");
    counters_->hide();
    fitted_->setObjectName("BookBikesFitted");
    // rebuild() fills these columns by number, so a column added or moved here has to be changed
    // there too, including the run of four distances from column 3.
    tree_->setHeaderLabels({VdText::tr("Rad / Teil"), VdText::tr("Fahrten"), VdText::tr("km"),
                            VdText::tr("km diese Woche"), VdText::tr("km diesen Monat"),
                            VdText::tr("km dieses Jahr"), VdText::tr("km seit Datum"),
                            VdText::tr("montiert"),
                            VdText::tr("km seit Montage"), VdText::tr("Wartung nach km"),
                            VdText::tr("Zustand")});
    tree_->setRootIsDecorated(true);
    note_->setWordWrap(true);
    since_->setObjectName("BookBikesSince");
    since_->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    since_->setCalendarPopup(true);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(VdText::tr("km seit"), this));
    bar->addWidget(since_);
    bar->addWidget(note_, 1);
    bar->addWidget(fitted_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tree_, 1);
    layout->addWidget(counters_);
    layout->addLayout(bar);
    connect(fitted_, &QPushButton::clicked, this, &BikesView::fittedAnew);
    // Only a component has a parent item; a bike is a top-level item. The button thus works for a
    // component alone, and only while the list may be edited.
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this] {
        const QTreeWidgetItem* item = tree_->currentItem();
        fitted_->setEnabled(editable_ && item && item->parent());
    });
    fitted_->setEnabled(false);
    connect(since_, &QDateEdit::dateChanged, this, &BikesView::rebuild);
}

// A problem text takes the place of the service reminder under the tree; the bikes given with it
// are still shown.
void BikesView::setBikes(const BikeList& bikes, bool editable, const QString& problem) {
    bikes_ = bikes;
    editable_ = editable;
    problem_ = problem;
    rebuild();
}

void BikesView::setRides(const std::vector<BookRide>& rides, const QDate& today) {
    rides_ = rides;
    // The distance since a day starts at the first of the year until the user picks another.
    if (today_ != today) {
        // Without the blocker, setDate() would set off a rebuild with the new rides but the old
        // today_; the one below does it once with both. While today stays the same, the picked
        // date is kept.
        const QSignalBlocker quiet(since_);
        since_->setDate(QDate(today.year(), 1, 1));
    }
    today_ = today;
    rebuild();
}

void BikesView::setDeviceCounters(const std::optional<DeviceCounters>& counters) {
    if (!counters) {
        counters_->hide();
        return;
    }
    QStringList parts;
    // Only the total's name is translated; the other names, the distances and the unit are shown
    // as they were stored.
    for (const auto& [mode, dist] : counters->dist)
        parts << VdText::tr("%1: %2 %3")
                     .arg(mode == "Gesamt" ? VdText::tr("Gesamt") : QString::fromStdString(mode),
                          QString::fromStdString(dist), QString::fromStdString(counters->unit));
    counters_->setText(VdText::tr("Zähler des Geräts (%1): %2")
                           .arg(QString::fromStdString(shownName(counters->file)),
                                parts.join(QStringLiteral(", "))));
    counters_->show();
}

// Works the uses out afresh from the current bikes and rides, so it does not depend on the tree.
// The result is empty when nothing is due, which rebuild() takes as no note.
QString BikesView::reminder() const {
    QStringList due;
    const std::vector<BikeUse> use = bikeUse(bikes_, rides_);
    for (std::size_t b = 0; b < use.size(); ++b)
        for (std::size_t c = 0; c < use[b].components.size(); ++c)
            if (use[b].components[c].due)
                due << VdText::tr("%1 – %2 (%3 von %4 km)")
                           .arg(QString::fromStdString(bikes_.bikes[b].name),
                                QString::fromStdString(bikes_.bikes[b].components[c].name),
                                kmText(use[b].components[c].dist10m),
                                QLocale().toString(bikes_.bikes[b].components[c].serviceKm, 'f', 0));
    return due.isEmpty() ? QString() : VdText::tr("Wartung fällig: %1").arg(due.join(QStringLiteral(", ")));
}

// Deletes all items and makes new ones, so no item pointer may be kept across a call.
void BikesView::rebuild() {
    tree_->clear();
    const std::vector<BikeUse> use = bikeUse(bikes_, rides_);
    const DateTime now = dayOf(today_);
    for (std::size_t b = 0; b < use.size(); ++b) {
        const Bike& bike = bikes_.bikes[b];
        // The picked day only feeds the last of the four periods; week, month and year depend on
        // today.
        const BikePeriods periods = bikePeriods(use[b], rides_, now, dayOf(since_->date()));
        auto* item = new QTreeWidgetItem(tree_);
        item->setText(0, QString::fromStdString(bike.name));
        item->setText(1, QString::number(use[b].totals.rides));
        item->setText(2, kmText(use[b].totals.dist10m));
        int col = 3;
        // The order matches the headers of columns 3 to 6.
        for (const Totals* t : {&periods.week, &periods.month, &periods.year, &periods.since})
            item->setText(col++, kmText(t->dist10m));
        QFont bold = item->font(0);
        bold.setBold(true);
        item->setFont(0, bold);
        for (std::size_t c = 0; c < bike.components.size(); ++c) {
            const Component& comp = bike.components[c];
            const ComponentUse& u = use[b].components[c];
            auto* child = new QTreeWidgetItem(item);
            child->setText(0, QString::fromStdString(comp.name));
            child->setText(7, dateOf(comp.fitted));
            child->setText(8, kmText(u.dist10m));
            // Zero or less means no service interval, and the cell stays empty.
            child->setText(9, comp.serviceKm > 0 ? QLocale().toString(comp.serviceKm, 'f', 0) : QString());
            child->setText(10, u.due ? VdText::tr("Wartung fällig") : QString());
            if (u.due)
                for (int col = 0; col < tree_->columnCount(); ++col)
                    child->setForeground(col, kDue);
        }
    }
    // Expanded before the widths are set, because a tree measures only the rows it lays out; the
    // names of collapsed components would not count.
    tree_->expandAll();
    for (int col = 0; col < tree_->columnCount(); ++col)
        tree_->resizeColumnToContents(col);
    // The problem goes first, since a list that could not be read properly matters more than a
    // reminder worked out from it. Components that are due stay red in the tree either way.
    QString text = problem_.isEmpty() ? reminder() : problem_;
    note_->setText(text);
    note_->setStyleSheet(text.isEmpty() ? QString() : QStringLiteral("color: #c8281e"));
    // The old current item went with the old tree, so the button's state is worked out again here.
    const QTreeWidgetItem* current = tree_->currentItem();
    fitted_->setEnabled(editable_ && current && current->parent());
}

// Finds the component through its place in the tree, which equals its place in the list because
// rebuild() adds the items in order and the tree is not sorted. The second component of the first
// bike gives b = 0 and c = 1.
void BikesView::fittedAnew() {
    const QTreeWidgetItem* item = tree_->currentItem();
    if (!editable_ || !item || !item->parent())
        return;
    const int b = tree_->indexOfTopLevelItem(item->parent());
    const int c = item->parent()->indexOfChild(const_cast<QTreeWidgetItem*>(item));
    // Guards the vector accesses below should tree and list ever disagree.
    if (b < 0 || c < 0 || std::size_t(b) >= bikes_.bikes.size() ||
        std::size_t(c) >= bikes_.bikes[std::size_t(b)].components.size())
        return;
    // Edited as a copy, so that the tree and bikes_ still agree if the receiver does not take the
    // change over.
    BikeList changed = bikes_;
    changed.bikes[std::size_t(b)].components[std::size_t(c)].fitted = dayOf(today_);
    emit edited(changed);
}

BestsView::BestsView(QWidget* parent) : QWidget(parent), table_(new QTableWidget(this)) {
    table_->setObjectName("BookBests");
    // The columns have to exist first, as the header labels are only set for columns the table
    // has.
    table_->setColumnCount(4);
    table_->setHorizontalHeaderLabels(
        {VdText::tr("Bestwert"), VdText::tr("Jahr"), VdText::tr("Wert"), VdText::tr("Fahrt vom")});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(table_);
    // Row and index in bests_ are the same. The signal carries the ride's index in the vector last
    // given to setRides(), so the receiver must look it up in that same vector.
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (row >= 0 && std::size_t(row) < bests_.size())
            emit openRide(bests_[std::size_t(row)].ride);
    });
}

void BestsView::setRides(const std::vector<BookRide>& rides) {
    bests_ = bestsOf(rides);
    table_->setRowCount(int(bests_.size()));
    for (std::size_t i = 0; i < bests_.size(); ++i) {
        const Best& b = bests_[i];
        const int row = int(i);
        // The table owns the items and deletes the one a cell held before, so filling it again
        // leaks nothing.
        table_->setItem(row, 0, new QTableWidgetItem(bestTitle(b.kind)));
        table_->setItem(row, 1, new QTableWidgetItem(b.year ? QString::number(*b.year)
                                                            : VdText::tr("alle Jahre")));
        auto* value = new QTableWidgetItem(bestValue(b));
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table_->setItem(row, 2, value);
        table_->setItem(row, 3, new QTableWidgetItem(dateOf(rides[b.ride].summary.start)));
        // A best without a year counts over all years and is set in bold to stand out from those
        // of single years.
        if (!b.year)
            for (int col = 0; col < 4; ++col) {
                QFont f = table_->item(row, col)->font();
                f.setBold(true);
                table_->item(row, col)->setFont(f);
            }
    }
    table_->resizeColumnsToContents();
}

} // namespace vd::book
