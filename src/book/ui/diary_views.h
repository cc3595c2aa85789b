// The diary's lists in the tour book: the bikes with their components and a reminder of those
// due for service, and the best rides per year and of all time, each opening its ride.
#pragma once

#include <QDate>
#include <QWidget>

#include <vector>

#include "book/core/bikes.h"
#include "book/core/diary.h"

class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;
class QTreeWidget;

namespace vd::book {

class BikesView : public QWidget {
    Q_OBJECT
public:
    explicit BikesView(QWidget* parent = nullptr);
    // The list as read; a list that could not be read is shown as such and cannot be changed
    // here, so nothing replaces it.
    void setBikes(const BikeList& bikes, bool editable, const QString& problem);
    void setRides(const std::vector<BookRide>& rides, const QDate& today);
    // The device's own lifetime distance beside the sums of the rides.
    void setDeviceCounters(const std::optional<DeviceCounters>& counters);
    const BikeList& bikes() const { return bikes_; }
    bool editable() const { return editable_; }
    QTreeWidget* tree() const { return tree_; }
    // "Wartung fällig: ..." for every component due, empty when none is.
    QString reminder() const;

signals:
    // The user changed the list (a component fitted anew); the window keeps it.
    void edited(const BikeList& bikes);

private:
    void rebuild();
    void fittedAnew();

    BikeList bikes_;
    std::vector<BookRide> rides_;
    QDate today_;
    bool editable_ = false;
    QString problem_;
    QTreeWidget* tree_;
    QLabel* note_;
    QLabel* counters_;
    QDateEdit* since_;
    QPushButton* fitted_;
};

class BestsView : public QWidget {
    Q_OBJECT
public:
    explicit BestsView(QWidget* parent = nullptr);
    void setRides(const std::vector<BookRide>& rides);
    QTableWidget* table() const { return table_; }
    const std::vector<Best>& bests() const { return bests_; }

signals:
    // A best was double-clicked: the index of its ride in the rides given.
    void openRide(std::size_t ride);

private:
    std::vector<Best> bests_;
    QTableWidget* table_;
};

} // namespace vd::book
