// The "Tourenbuch" window: every ride of the data folder and the folders the user added, in a
// sortable, filterable table with the sum of the selected rows and a chart of the totals per
// week, month or year; beside it the diary: the training load, the time in the heart-rate zone
// per week, the bikes with their components and the best rides. The index is read at once; it
// is brought up to date on a worker thread, again whenever something changes in the folders.
// The first folder is the data folder, which always belongs to the book; the others can be
// added and removed in the window.
#pragma once

#include <QDate>
#include <QStringList>
#include <QWidget>

#include <memory>

#include "book/core/bikes.h"
#include "book/core/book_index.h"
#include "book/core/book_totals.h"
#include "book/core/ride_reader.h"

class QComboBox;
class QFileSystemWatcher;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableView;
class QThread;
class QTimer;

namespace vd::book {

class BestsView;
class BikesView;
class LoadChart;
class PeriodChart;
class ZoneWeekChart;
class RideFilterProxy;
class RideTableModel;

class TBookWindow : public QWidget {
    Q_OBJECT
public:
    TBookWindow(const QStringList& folders, const QString& indexPath, const ReadOptions& options,
                QWidget* parent = nullptr);
    ~TBookWindow() override;

    void setFolders(const QStringList& folders);
    QStringList folders() const { return folders_; }
    // Adds a folder to the book (nothing when it is already there); removes the folder in
    // that row of the folder list (never the data folder).
    void addFolder(const QString& folder);
    void removeFolder(int row);
    // Today's date for the marked period (tests and pictures fix it).
    void setToday(const QDate& today);
    void setPeriod(Period p);
    void setMeasure(int measure);
    // The user's bike list (default: defaultBikesPath()); read again at once.
    void setBikesPath(const QString& path);

    // Shows what the index holds now, then brings it up to date in the background.
    void refresh();
    bool syncing() const { return worker_ != nullptr; }

    RideTableModel* model() const { return model_; }
    RideFilterProxy* proxy() const { return proxy_; }
    QTableView* table() const { return table_; }
    PeriodChart* chart() const { return chart_; }
    QListWidget* unreadableList() const { return unreadable_; }
    QString sumText() const;
    QLineEdit* textFilter() const { return text_; }
    // The date filter's fields: "dd.MM.yyyy" typed or picked, empty for no bound.
    QLineEdit* fromField() const { return from_; }
    QLineEdit* toField() const { return to_; }
    // Where a field's calendar opens: at its date, else today within the library's dates.
    QDate calendarDate(const QLineEdit* field) const;
    QListWidget* folderList() const { return folderList_; }
    QString statusText() const;
    QTabWidget* tabs() const { return tabs_; }
    LoadChart* loadChart() const { return loadChart_; }
    ZoneWeekChart* zoneChart() const { return zoneChart_; }
    BikesView* bikesView() const { return bikes_; }
    BestsView* bestsView() const { return bests_; }
    // The components due for service, as the window shows them above the table.
    QString reminderText() const;
    // The selected rides go to the named bike (a ride of another device, a ride of the other
    // mode); an empty name gives them back to the bike of their sport. The list is written at
    // once; false when it could not be (the user was told) or cannot be changed.
    bool assignSelectedRides(const QString& bike);

signals:
    // A ride was double-clicked: open the tour in this file (part: the tour number of a raw-data
    // file or the entry of an archive, empty for a file of one tour).
    void openRide(const QString& path, const QString& part);
    void foldersEdited(const QStringList& folders);
    // A sync finished and its rows are shown.
    void synced();

private:
    void showBook(const Book& book);
    void startSync();
    void watch(const Book& book);
    void applyFilter();
    void updateSum();
    void updateChart();
    void chooseFolder();
    void showFolders();
    void pickDate(QLineEdit* field, QWidget* button);
    void rowActivated(const QModelIndex& index);
    void readBikes();
    bool keepBikes(const BikeList& bikes);
    void updateDiary(const std::vector<BookRide>& shown);
    void openFile(const BookRide& ride);
    void rideMenu(const QPoint& at);

    QStringList folders_;
    QString indexPath_;
    ReadOptions options_;
    QDate today_;
    bool syncAgain_ = false;
    QThread* worker_ = nullptr;
    std::shared_ptr<Book> result_;
    QString bikesPath_;
    std::vector<BookRide> shown_; // the rides the diary's views were given, for opening a best

    RideTableModel* model_;
    RideFilterProxy* proxy_;
    QTableView* table_;
    QLineEdit* from_;
    QLineEdit* to_;
    QLineEdit* text_;
    QComboBox* device_;
    QComboBox* period_;
    QComboBox* measure_;
    QLabel* sum_;
    QLabel* status_;
    QListWidget* unreadable_;
    QListWidget* folderList_;
    QPushButton* removeButton_;
    PeriodChart* chart_;
    QTabWidget* tabs_;
    LoadChart* loadChart_;
    ZoneWeekChart* zoneChart_;
    BikesView* bikes_;
    BestsView* bests_;
    QLabel* reminder_;
    QFileSystemWatcher* watcher_;
    QTimer* debounce_;
    QTimer* retry_;
};

} // namespace vd::book
