/*
 * Shows the rides found in a set of folders as a filtered table with sums, charts and bike
 * distances, and keeps them up to date while files change. A worker thread syncs the index and
 * hands a finished book back to the window's thread, where it goes into the model; table, sums and
 * charts then read it through the filter proxy. Changes seen by the file watcher pass through a
 * short delay timer and start the next sync, and a second timer looks again for missing folders.
 * One sync runs at a time: worker_ marks it, and syncAgain_ remembers a request that came
 * meanwhile. Bike assignments live in a file of their own, which is written before the view takes
 * a change over.
 */
#include "book/ui/book_window.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>
#include <set>

#include "book/ui/diary_charts.h"
#include "book/ui/diary_views.h"
#include "book/ui/period_chart.h"
#include "book/ui/ride_table_model.h"
#include "views/ui_text.h"

namespace vd::book {
namespace {

constexpr int kDebounceMs = 250;   // changes often come in bursts (a file written, then renamed)
constexpr int kRetryMs = 5000;     // how often a missing folder is looked for again
constexpr int kGlanceWaitMs = 100; // how long the first look at the index waits for a lock
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

std::vector<std::string> stdFolders(const QStringList& folders) {
    std::vector<std::string> out;
    for (const QString& f : folders)
        out.push_back(f.toStdString());
    return out;
}

// Gives 0 for an invalid date or one that encodeDate refuses; applyFilter counts on this for a
// bound that is empty or half typed.
DateTime dateTimeOf(const QDate& d) {
    return d.isValid() ? encodeDate(d.year(), d.month(), d.day()).value_or(0) : 0;
}

// The time of day is dropped, so rides of one day give the same date.
QDate qDateOf(DateTime t) {
    const DateParts d = decodeDateTime(t);
    return QDate(d.year, d.month, d.day);
}

// A typed date: "31.03.2026" as shown, also "1.3.2026" and "2026-03-31"; invalid otherwise.
QDate typedDate(const QString& text) {
    // The year needs four digits, so "1.3.20" on the way to "1.3.2026" is still invalid.
    const QString t = text.trimmed();
    for (const char* format : {"d.M.yyyy", "yyyy-MM-dd"})
        if (QDate d = QDate::fromString(t, QString::fromLatin1(format)); d.isValid())
            return d;
    return {};
}

// Gives an empty text for no trouble. NoPlace returns a sentence of its own because there is no
// path to name; the other cases only choose the words for the shared sentence at the end.
QString troubleText(const IndexProblem& p) {
    QString what;
    switch (p.trouble) {
    case IndexTrouble::None: return {};
    case IndexTrouble::Busy: what = VdText::tr("von einem anderen Programm belegt"); break;
    case IndexTrouble::Unwritable: what = VdText::tr("nicht beschreibbar"); break;
    case IndexTrouble::NotPrivate: what = VdText::tr("Ordner nicht privat"); break;
    case IndexTrouble::NoPlace:
        return VdText::tr("Kein Ordner für den Index des Tourenbuchs: die Fahrten wurden aus den "
                          "Dateien gelesen.");
    }
    // The three texts go in by one arg call, so a "%2" that happens to stand in a path is not
    // taken for a place marker.
    return VdText::tr("Index des Tourenbuchs %1 %2 (%3): die Fahrten wurden aus den Dateien "
                      "gelesen, der Index nicht gespeichert.")
        .arg(QString::fromStdString(p.path), what, QString::fromStdString(p.detail));
}

// Only IoError uses the fault's io and err; the other states have fixed words, and Ok gives an
// empty text.
QString reasonText(const Fault& f) {
    switch (f.status) {
    case Status::IoError:
        return coreText(fileFaultTextGerman(FileStatus{f.io, f.err, {}}));
    case Status::Damaged: return VdText::tr("beschädigt oder unvollständig");
    case Status::Unsupported: return VdText::tr("Version wird nicht unterstützt");
    case Status::NotMine: return VdText::tr("keine Tourdatei");
    case Status::Ok: break;
    }
    return {};
}

// A date bound: typed or picked from a calendar, cleared with the field's own button.
QLineEdit* dateField(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setPlaceholderText(VdText::tr("TT.MM.JJJJ"));
    edit->setClearButtonEnabled(true);
    edit->setMaxLength(10);
    // The sample has eleven characters, one more than the field accepts, so a whole date such as
    // 31.03.2026 fits with room to spare.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 40);
    return edit;
}

} // namespace

TBookWindow::TBookWindow(const QStringList& folders, const QString& indexPath,
                         const ReadOptions& options, QWidget* parent)
    : QWidget(parent), folders_(folders), indexPath_(indexPath), options_(options),
      today_(QDate::currentDate()), model_(new RideTableModel(this)),
      proxy_(new RideFilterProxy(this)), table_(new QTableView(this)),
      from_(dateField(this)), to_(dateField(this)), text_(new QLineEdit(this)),
      device_(new QComboBox(this)), period_(new QComboBox(this)), measure_(new QComboBox(this)),
      sum_(new QLabel(this)), status_(new QLabel(this)), unreadable_(new QListWidget(this)),
      folderList_(new QListWidget(this)), removeButton_(new QPushButton(VdText::tr("Ordner entfernen"), this)),
      chart_(new PeriodChart(this)), tabs_(new QTabWidget(this)), loadChart_(new LoadChart(this)),
      zoneChart_(new ZoneWeekChart(this)), bikes_(new BikesView(this)), bests_(new BestsView(this)),
      reminder_(new QLabel(this)), watcher_(new QFileSystemWatcher(this)),
      debounce_(new QTimer(this)), retry_(new QTimer(this)) {
    setObjectName("BookWindow");
    setWindowTitle(VdText::tr("Tourenbuch"));
    from_->setObjectName("BookFrom");
    to_->setObjectName("BookTo");
    text_->setObjectName("BookText");
    text_->setPlaceholderText(VdText::tr("Titel, Ort, Notiz oder Datei"));
    text_->setClearButtonEnabled(true);
    device_->setObjectName("BookDevice");
    // The item data, not the position, goes to the filter in applyFilter; -1 belongs to the entry
    // for all devices.
    device_->addItem(VdText::tr("alle Geräte"), -1);
    for (int d : {1, 2, 3, 4, 5})
        device_->addItem(deviceName(d), d);
    period_->setObjectName("BookPeriod");
    period_->addItem(VdText::tr("Woche"), int(Period::Week));
    period_->addItem(VdText::tr("Monat"), int(Period::Month));
    period_->addItem(VdText::tr("Jahr"), int(Period::Year));
    // Position 1 is the month. It is chosen before the signals are connected, so no chart is drawn
    // yet.
    period_->setCurrentIndex(1);
    measure_->setObjectName("BookMeasure");
    measure_->addItem(VdText::tr("Strecke"), int(Measure::Distance));
    measure_->addItem(VdText::tr("Fahrzeit"), int(Measure::RidingTime));
    measure_->addItem(VdText::tr("Höhenmeter"), int(Measure::Ascent));
    sum_->setObjectName("BookSum");
    status_->setObjectName("BookStatus");
    unreadable_->setObjectName("BookUnreadable");
    chart_->setObjectName("BookChart");
    tabs_->setObjectName("BookTabs");
    loadChart_->setObjectName("BookLoadChart");
    zoneChart_->setObjectName("BookZoneChart");
    reminder_->setObjectName("BookReminder");
    reminder_->setStyleSheet(QStringLiteral("color: #c8281e; font-weight: bold"));
    reminder_->hide();
    // The default place; setBikesPath can replace it later and then reads the list anew.
    bikesPath_ = QString::fromStdString(defaultBikesPath());

    proxy_->setSourceModel(model_);
    proxy_->setSortRole(RideTableModel::SortRole);
    table_->setObjectName("BookTable");
    table_->setModel(proxy_);
    table_->setSortingEnabled(true);
    table_->sortByColumn(RideTableModel::colDate, Qt::DescendingOrder);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    table_->horizontalHeader()->setStretchLastSection(true);
    // Headings are longer in some languages than the default width.
    for (int c = 0; c < RideTableModel::colCount; ++c)
        table_->horizontalHeader()->resizeSection(
            c, std::max(table_->horizontalHeader()->sectionSize(c),
                        table_->horizontalHeader()->sectionSizeHint(c)));

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(VdText::tr("Von"), this));
    filters->addWidget(from_);
    // Puts the row together in reading order: the first field is already in place, its button
    // follows, then the word between and the second field, and the second pass adds that field's
    // button.
    for (QLineEdit* field : {from_, to_}) {
        auto* pick = new QToolButton(this);
        pick->setObjectName(field == from_ ? "BookFromCalendar" : "BookToCalendar");
        pick->setText(QStringLiteral("▾"));
        pick->setToolTip(VdText::tr("Kalender"));
        // field and pick are captured by value, since the loop's variables are gone by the time
        // the button is clicked.
        connect(pick, &QToolButton::clicked, this, [=, this] { pickDate(field, pick); });
        filters->addWidget(pick);
        if (field == from_) {
            filters->addWidget(new QLabel(VdText::tr("bis"), this));
            filters->addWidget(to_);
        }
    }
    filters->addWidget(new QLabel(VdText::tr("Suche"), this));
    filters->addWidget(text_, 1);
    filters->addWidget(device_);

    folderList_->setObjectName("BookFolders");
    folderList_->setMaximumHeight(5 * fontMetrics().height());
    auto* addButton = new QPushButton(VdText::tr("Ordner hinzufügen..."), this);
    addButton->setObjectName("BookAddFolder");
    removeButton_->setObjectName("BookRemoveFolder");
    removeButton_->setEnabled(false);
    auto* folderButtons = new QVBoxLayout;
    folderButtons->addWidget(addButton);
    folderButtons->addWidget(removeButton_);
    folderButtons->addStretch(1);
    auto* lists = new QHBoxLayout;
    auto* folderBox = new QVBoxLayout;
    folderBox->addWidget(new QLabel(VdText::tr("Ordner des Tourenbuchs"), this));
    folderBox->addWidget(folderList_);
    lists->addLayout(folderBox, 1);
    lists->addLayout(folderButtons);
    lists->addWidget(unreadable_, 2);

    auto* chartBar = new QHBoxLayout;
    chartBar->addWidget(new QLabel(VdText::tr("Summe je"), this));
    chartBar->addWidget(period_);
    chartBar->addWidget(measure_);
    chartBar->addStretch(1);

    auto* top = new QWidget(this);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addWidget(table_, 1);
    // The status line stays in sight whichever tab is open: it tells when the index was not kept.
    auto* sumBar = new QHBoxLayout;
    sumBar->addWidget(sum_, 1);
    sumBar->addWidget(status_);
    topLayout->addLayout(sumBar);
    auto* sums = new QWidget(this);
    auto* sumsLayout = new QVBoxLayout(sums);
    sumsLayout->setContentsMargins(0, 0, 0, 0);
    sumsLayout->addLayout(chartBar);
    sumsLayout->addWidget(chart_, 1);
    tabs_->addTab(sums, VdText::tr("Summen"));
    tabs_->addTab(loadChart_, VdText::tr("Belastung"));
    tabs_->addTab(zoneChart_, VdText::tr("Pulszonen je Woche"));
    tabs_->addTab(bikes_, VdText::tr("Räder"));
    tabs_->addTab(bests_, VdText::tr("Bestwerte"));
    auto* bottom = new QWidget(this);
    auto* bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->addWidget(tabs_, 1);
    bottomLayout->addLayout(lists);
    unreadable_->setMaximumHeight(5 * fontMetrics().height());
    // Takes no room until showBook has something to list.
    unreadable_->hide();
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(top);
    split->addWidget(bottom);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(reminder_);
    layout->addWidget(split, 1);

    // Filters at each keystroke; half-typed dates are harmless because they set no bound.
    connect(from_, &QLineEdit::textChanged, this, &TBookWindow::applyFilter);
    connect(to_, &QLineEdit::textChanged, this, &TBookWindow::applyFilter);
    connect(text_, &QLineEdit::textChanged, this, &TBookWindow::applyFilter);
    connect(device_, &QComboBox::currentIndexChanged, this, &TBookWindow::applyFilter);
    // Period and measure change only how the shown rides are added up, so the filter need not run
    // again.
    connect(period_, &QComboBox::currentIndexChanged, this, &TBookWindow::updateChart);
    connect(measure_, &QComboBox::currentIndexChanged, this, &TBookWindow::updateChart);
    // This selection model came with setModel above. Another setModel call would bring a new one
    // without this connection, and the sum would no longer follow the selection.
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TBookWindow::updateSum);
    connect(table_, &QTableView::doubleClicked, this, &TBookWindow::rowActivated);
    table_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table_, &QTableView::customContextMenuRequested, this, &TBookWindow::rideMenu);
    connect(addButton, &QPushButton::clicked, this, &TBookWindow::chooseFolder);
    connect(removeButton_, &QPushButton::clicked, this,
            [this] { removeFolder(folderList_->currentRow()); });
    // The same limit as in removeFolder, so the button is live only for rows that it can remove.
    connect(folderList_, &QListWidget::currentRowChanged, this,
            [this](int row) { removeButton_->setEnabled(row > 0); });
    connect(bikes_, &BikesView::edited, this, &TBookWindow::keepBikes);
    // The view sends a position in the rides it was last given, which shown_ mirrors; a position
    // past the end is ignored.
    connect(bests_, &BestsView::openRide, this, [this](std::size_t i) {
        if (i < shown_.size())
            openFile(shown_[i]);
    });

    // Each start begins the wait anew, so a burst ends in one sync: changes at 0, 100 and 200 ms
    // lead to a single run at 450 ms.
    debounce_->setSingleShot(true);
    debounce_->setInterval(kDebounceMs);
    connect(debounce_, &QTimer::timeout, this, &TBookWindow::startSync);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, debounce_, qOverload<>(&QTimer::start));
    connect(watcher_, &QFileSystemWatcher::fileChanged, debounce_, qOverload<>(&QTimer::start));
    // Not single shot: once showBook has started it, it fires every 5 s until a book comes back
    // without missing folders.
    retry_->setInterval(kRetryMs);
    connect(retry_, &QTimer::timeout, this, &TBookWindow::startSync);

    // Must come last: it fills the widgets built above, and the sync it starts may use the timers
    // and connections.
    refresh();
}

// Blocks until a running sync has ended. Its result is no longer shown, because the finished
// handler belongs to this window and would have to run from the event loop.
TBookWindow::~TBookWindow() {
    if (worker_)
        worker_->wait();
}

// Unlike addFolder and removeFolder, this emits no foldersEdited, so whoever sets the list is not
// told of its own change.
void TBookWindow::setFolders(const QStringList& folders) {
    folders_ = folders;
    showFolders();
    refresh();
}

void TBookWindow::showFolders() {
    folderList_->clear();
    // Rows match folders_ one to one, and removeFolder takes the row as the index. The text would
    // not do for that, since row 0 carries an addition.
    for (int i = 0; i < folders_.size(); ++i)
        folderList_->addItem(i == 0 ? VdText::tr("%1 (Datenordner)").arg(folders_[i]) : folders_[i]);
    removeButton_->setEnabled(false);
}

void TBookWindow::setToday(const QDate& today) {
    today_ = today;
    // Reaches the bikes too, because updateChart ends in updateDiary, which passes them today_.
    updateChart();
}

void TBookWindow::setPeriod(Period p) {
    // Looks the entry up by its item data, so the order in the box is free. The chart is redrawn
    // by the signal, which stays silent if this period is already chosen.
    period_->setCurrentIndex(period_->findData(int(p)));
}

void TBookWindow::setMeasure(int measure) {
    measure_->setCurrentIndex(measure_->findData(measure));
}

void TBookWindow::setBikesPath(const QString& path) {
    bikesPath_ = path;
    readBikes();
    bikes_->setRides(model_->rides(), today_);
    // Read after list and rides are both set, so that it does not speak of the bikes from the
    // former path.
    reminder_->setText(bikes_->reminder());
    reminder_->setVisible(!reminder_->text().isEmpty());
}

QString TBookWindow::reminderText() const {
    // isHidden asks about the label itself. isVisible would also be false while the window is not
    // on screen, and the reminder would seem to be missing.
    return reminder_->isHidden() ? QString() : reminder_->text();
}

// A list that cannot be read is said so and left alone: the view does not offer to change it.
void TBookWindow::readBikes() {
    BikeList list;
    const BikesLoad l = loadBikes(bikesPath_.toStdString(), list);
    switch (l.result) {
    case BikesRead::Ok:
    // A missing file is no error: the list stays open to changes, and the first one kept writes
    // the file.
    case BikesRead::Missing: bikes_->setBikes(list, true, {}); break;
    case BikesRead::Unreadable:
        // The empty list stands in for one that could not be read. Passing false keeps it from
        // being edited, and assignSelectedRides stops at editable(), so the file is not
        // overwritten with an almost empty list.
        bikes_->setBikes({}, false,
                         VdText::tr("Die Räderliste %1 kann nicht gelesen werden: %2. Sie bleibt, "
                                    "wie sie ist; prüfen Sie die Datei und öffnen Sie das "
                                    "Tourenbuch erneut.")
                             .arg(bikesPath_, coreText(fileFaultTextGerman(l.io))));
        break;
    case BikesRead::Damaged:
        bikes_->setBikes({}, false,
                         VdText::tr("Die Datei %1 ist keine Räderliste (%2). Sie bleibt, wie sie "
                                    "ist; korrigieren oder entfernen Sie sie und öffnen Sie das "
                                    "Tourenbuch erneut.")
                             .arg(bikesPath_, QString::fromStdString(l.error)));
        break;
    }
}

void TBookWindow::rideMenu(const QPoint& at) {
    // The actions work on the selected rows and not on the row under the pointer, so without a
    // selection there is nothing to offer.
    if (table_->selectionModel()->selectedRows().isEmpty())
        return;
    QMenu menu(this);
    QMenu* assign = menu.addMenu(VdText::tr("Einem Rad zuordnen"));
    assign->setEnabled(bikes_->editable());
    for (const Bike& b : bikes_->bikes().bikes) {
        // A copy, because b refers into the view's list, which keepBikes replaces while the chosen
        // action runs.
        const QString name = QString::fromStdString(b.name);
        assign->addAction(name, this, [this, name] { assignSelectedRides(name); });
    }
    assign->addSeparator();
    assign->addAction(VdText::tr("Dem Rad ihrer Sportart"), this, [this] { assignSelectedRides({}); });
    // For a table the position is relative to the viewport, below the header; mapping it from the
    // table itself would shift the menu. exec returns only after the choice, so the menu can live
    // on the stack.
    menu.exec(table_->viewport()->mapToGlobal(at));
}

bool TBookWindow::assignSelectedRides(const QString& bike) {
    if (!bikes_->editable())
        return false;
    // Changes go into a copy. If saving fails, the view still holds the list as it was.
    BikeList list = bikes_->bikes();
    for (const QModelIndex& i : table_->selectionModel()->selectedRows()) {
        // The row has to be mapped back, since sorting and filtering make proxy rows differ from
        // model rows. The assignment hangs on the ride's key and not on its path, so it holds for
        // every copy of the ride and survives a moved file.
        const std::string key = rideKey(model_->ride(proxy_->mapToSource(i).row()).summary);
        // An empty name removes the entry instead of storing an empty one; the ride then goes by
        // its sport again. Erasing a key that is not there does nothing.
        if (bike.isEmpty())
            list.assigned.erase(key);
        else
            list.assigned[key] = bike.toStdString();
    }
    if (!keepBikes(list))
        return false;
    bikes_->setRides(model_->rides(), today_);
    return true;
}

bool TBookWindow::keepBikes(const BikeList& bikes) {
    // The file comes first and the view follows only on success, so a list that was not saved is
    // not passed on as the current one. Edits made in the bikes view arrive here too, through its
    // edited signal.
    const FileStatus st = saveBikes(bikesPath_.toStdString(), bikes);
    if (!st.ok()) {
        QMessageBox::warning(this, VdText::tr("Achtung"),
                             VdText::tr("Die Räderliste kann nicht in %1 geschrieben werden: %2. "
                                        "Die bisherige Liste bleibt erhalten; schaffen Sie Platz "
                                        "oder Schreibrechte und versuchen Sie es erneut.")
                                 .arg(bikesPath_, coreText(fileFaultTextGerman(st))));
        return false;
    }
    bikes_->setBikes(bikes, true, {});
    reminder_->setText(bikes_->reminder());
    reminder_->setVisible(!reminder_->text().isEmpty());
    return true;
}

void TBookWindow::refresh() {
    // Comes before showBook, which counts the bikes' distances by way of updateDiary and needs the
    // list for that.
    readBikes();
    showFolders();
    // What the index holds, at once; the worker waits for a lock and reads the files when the
    // index cannot be used, so the window does not.
    if (auto index = BookIndex::open(indexPath_.toStdString(), kGlanceWaitMs); !index->problem())
        showBook(index->book(stdFolders(folders_)));
    // Runs whether or not the index could be shown: the first look gives only what was known last
    // time, and the sync's own showBook replaces it with what the files hold now.
    startSync();
}

void TBookWindow::startSync() {
    // Requests during a run are merged: three calls while the worker is busy lead to one further
    // run, not three. That run is needed because the current one may already have passed the
    // changed file.
    if (worker_) {
        syncAgain_ = true;
        return;
    }
    status_->setText(VdText::tr("Ordner werden gelesen..."));
    // The worker fills both results and the finished handler reads them after the thread has
    // ended, so they need no lock. They are shared because this method has long returned by then.
    auto result = std::make_shared<Book>();
    auto counters = std::make_shared<std::optional<DeviceCounters>>();
    // Path, folders and options are copied here, on the window's thread, so the worker touches no
    // member. Folders edited during the run take effect in the next one.
    const std::string path = indexPath_.toStdString();
    const std::vector<std::string> folders = stdFolders(folders_);
    const ReadOptions options = options_;
    // The worker has its own connection: SQLite connections are not shared between threads.
    worker_ = QThread::create([=] {
        auto index = BookIndex::open(path);
        index->sync(folders, options);
        *result = index->book(folders);
        *counters = deviceCounters(result->rides, options.raw, options.units);
    });
    // With this as the context object the handler runs in the window's thread, where widgets may
    // be changed.
    connect(worker_, &QThread::finished, this, [this, result, counters] {
        // worker_ has to be cleared before the startSync below; otherwise that call would only set
        // syncAgain_ and no run would follow.
        worker_->deleteLater();
        worker_ = nullptr;
        showBook(*result);
        bikes_->setDeviceCounters(*counters);
        watch(*result);
        if (syncAgain_) {
            syncAgain_ = false;
            startSync();
        }
        // Sent after each finished run, even if a further one has just been started, so it does
        // not mean that all is at rest.
        emit synced();
    });
    worker_->start();
}

void TBookWindow::showBook(const Book& book) {
    // The model comes first, since the sums and charts at the end read their rides from it.
    model_->setRides(book.rides);
    unreadable_->clear();
    for (const std::string& folder : book.missingFolders)
        unreadable_->addItem(VdText::tr("%1: Ordner nicht gefunden; seine Fahrten erscheinen wieder, "
                                "sobald er zurück ist")
                                 .arg(QString::fromStdString(folder)));
    for (const FileStatus& f : book.folderErrors)
        unreadable_->addItem(VdText::tr("%1: Ordner nicht lesbar (%2); die zuvor darin gefundenen "
                                        "Fahrten bleiben in der Liste")
                                 .arg(QString::fromStdString(f.path),
                                      coreText(fileFaultTextGerman(f))));
    for (const Unreadable& u : book.unreadable)
        unreadable_->addItem(
            VdText::tr("%1: %2").arg(QString::fromStdString(u.path), reasonText(u.fault)));
    for (const std::string& path : book.changing)
        unreadable_->addItem(VdText::tr("%1: wurde beim Lesen geändert; wird beim nächsten "
                                        "Durchgang neu gelesen")
                                 .arg(QString::fromStdString(path)));
    unreadable_->setVisible(unreadable_->count() > 0);
    // The timer is started only when idle. A start on a running timer would begin its 5 s anew,
    // and frequent syncs could put off the search for the folder again and again.
    if (book.missingFolders.empty())
        retry_->stop();
    else if (!retry_->isActive())
        retry_->start();
    // The second number matches the entries of the list above: two unreadable files and one
    // missing folder give 3.
    QString status = VdText::tr("%1 Fahrten, %2 nicht lesbar")
                         .arg(book.rides.size())
                         .arg(book.unreadable.size() + book.missingFolders.size() +
                              book.folderErrors.size() + book.changing.size());
    if (book.problem)
        status += QStringLiteral(". ") + troubleText(book.problem);
    status_->setText(status);
    status_->setToolTip(status);
    // The filter has not changed, so no signal would bring these up to date with the new rides.
    updateSum();
    updateChart();
}

// Directories report files that appear, vanish or are renamed; files written in place report
// only on their own watch. The parent of a folder is watched so that its return is seen.
void TBookWindow::watch(const Book& book) {
    QStringList paths;
    // A set, because the same path comes up several times, for instance as the parent of two
    // folders or as an archive that holds many rides.
    std::set<QString> wanted;
    for (const QString& folder : folders_) {
        const QString normal = QString::fromStdString(normalFolder(folder.toStdString()));
        wanted.insert(normal);
        QDirIterator it(normal, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            wanted.insert(it.next());
        // Cuts the last part off: "/home/a/tours" gives "/home/a", while "/tours" gives an empty
        // text, which is left out.
        const QString parent = normal.section('/', 0, -2);
        if (!parent.isEmpty())
            wanted.insert(parent);
    }
    for (const BookRide& r : book.rides)
        for (const RideFile& f : r.files)
            wanted.insert(QString::fromStdString(f.path));
    // Files without a readable ride are watched as well, so that a repaired one is read again.
    for (const Unreadable& u : book.unreadable)
        wanted.insert(QString::fromStdString(u.path));
    // Asked of the watcher each time and not remembered, because Qt drops the watch of a file that
    // is removed or renamed. A file replaced by a new one is missing here and gets its watch back
    // below.
    QStringList current = watcher_->files() + watcher_->directories();
    QStringList drop;
    for (const QString& p : current)
        if (!wanted.count(p))
            drop << p;
    if (!drop.isEmpty())
        watcher_->removePaths(drop);
    // Once a folder is watched it is in current and no longer sets this, so the extra sync asked
    // for below does not repeat itself for ever.
    bool newFolder = false;
    // What does not exist cannot be watched. For a missing folder the watch on its parent and the
    // retry timer stand in until it is back.
    for (const QString& p : wanted)
        if (!current.contains(p) && QFileInfo::exists(p)) {
            paths << p;
            newFolder = newFolder || QFileInfo(p).isDir();
        }
    if (!paths.isEmpty())
        watcher_->addPaths(paths);
    // A file written into a new folder before its watch began would go unseen: look once more.
    if (newFolder)
        debounce_->start();
}

void TBookWindow::applyFilter() {
    RideFilter f;
    // A date being typed bounds nothing until it is whole; the field shows that it is not.
    for (QLineEdit* field : {from_, to_}) {
        // An empty field and "31.3." both give no bound, but only the second is coloured, since an
        // empty field is a valid choice.
        const bool bad = !field->text().trimmed().isEmpty() && !typedDate(field->text()).isValid();
        field->setStyleSheet(bad ? QStringLiteral("color: #c00000") : QString());
    }
    f.from = dateTimeOf(typedDate(from_->text()));
    f.to = dateTimeOf(typedDate(to_->text()));
    f.text = text_->text().trimmed().toStdString();
    f.device = device_->currentData().toInt();
    // The proxy has to hold the new filter before the sum and the chart go through its rows.
    proxy_->setRideFilter(f);
    updateSum();
    updateChart();
}

QString TBookWindow::sumText() const {
    return sum_->text();
}

QString TBookWindow::statusText() const {
    return status_->text();
}

// A valid date in the field wins. Otherwise it is today, moved into the span of the rides: with
// rides from 01.04.2024 to 30.09.2025 and today 10.01.2026, the calendar opens at 30.09.2025.
QDate TBookWindow::calendarDate(const QLineEdit* field) const {
    if (const QDate d = typedDate(field->text()); d.isValid())
        return d;
    DateTime first = 0, last = 0;
    for (const BookRide& r : model_->rides())
        if (r.summary.start != 0) {
            // Here 0 means that no date has been seen yet. Rides without a date also have start 0
            // and are skipped above, or they would pull the span back to day 0.
            first = first == 0 ? r.summary.start : std::min(first, r.summary.start);
            last = std::max(last, r.summary.start);
        }
    // Without a dated ride there is no span to clamp to.
    if (first == 0)
        return today_;
    return std::clamp(today_, qDateOf(first), qDateOf(last));
}

void TBookWindow::pickDate(QLineEdit* field, QWidget* button) {
    QMenu menu(this);
    auto* calendar = new QCalendarWidget(&menu);
    calendar->setObjectName("BookCalendar");
    calendar->setSelectedDate(calendarDate(field));
    calendar->setCurrentPage(calendar->selectedDate().year(), calendar->selectedDate().month());
    auto* action = new QWidgetAction(&menu);
    action->setDefaultWidget(calendar);
    menu.addAction(action);
    // Capturing by reference works because exec below returns only when the menu has closed, so
    // field and menu outlive each call.
    connect(calendar, &QCalendarWidget::clicked, &menu, [&](const QDate& d) {
        // Written in a form that typedDate reads back. The change of text runs applyFilter by
        // itself.
        field->setText(d.toString(kDateFormat));
        menu.close();
    });
    menu.exec(button->mapToGlobal(QPoint(0, button->height())));
}

void TBookWindow::updateSum() {
    // Gives one index per selected row, so a ride is not counted once for each column.
    const QModelIndexList rows = table_->selectionModel()->selectedRows();
    Totals t;
    if (rows.isEmpty()) {
        // Goes through the proxy, so rides hidden by the filter stay out of the sum.
        for (int r = 0; r < proxy_->rowCount(); ++r)
            t.add(model_->ride(proxy_->mapToSource(proxy_->index(r, 0)).row()).summary);
    } else {
        for (const QModelIndex& i : rows)
            t.add(model_->ride(proxy_->mapToSource(i).row()).summary);
    }
    const QLocale locale; // the session's language
    // Rides of damaged files count in the sums; the text says how many there are.
    const QString damaged =
        t.damaged == 0 ? QString()
                       : VdText::tr("; mitgezählt: %1 aus beschädigten Dateien").arg(t.damaged);
    // Distances are summed in units of 10 m, hence the division: 1234 becomes 12.34 km.
    sum_->setText((rows.isEmpty() ? VdText::tr("Alle angezeigten: ") : VdText::tr("Auswahl: ")) +
                  VdText::tr("%1 Fahrten, %2 km, Dauer %3, Fahrzeit %4, %5 Höhenmeter")
                      .arg(t.rides)
                      .arg(locale.toString(double(t.dist10m) / 100.0, 'f', 2))
                      .arg(durationText(t.durationS), durationText(t.ridingS))
                      .arg(locale.toString(t.ascentM)) + damaged);
}

void TBookWindow::updateChart() {
    // The rides are copied in the order in which the table shows them, and the same list serves
    // the chart and the diary views.
    std::vector<BookRide> shown;
    for (int r = 0; r < proxy_->rowCount(); ++r)
        shown.push_back(model_->ride(proxy_->mapToSource(proxy_->index(r, 0)).row()));
    const auto p = Period(period_->currentData().toInt());
    // The period that holds today goes to the chart along with the rides, so setToday has to come
    // through here.
    const DateTime now = dateTimeOf(today_);
    chart_->setData(shown, p, Measure(measure_->currentData().toInt()),
                    QString::fromStdString(periodOf(now, p)));
    updateDiary(shown);
}

// The load, zones and bests follow the filter; a bike's and its components' distances are what
// they ran, so they count every ride of the folders.
void TBookWindow::updateDiary(const std::vector<BookRide>& shown) {
    // Has to change together with the rides given to bests_ below; otherwise a position sent back
    // by that view would open another ride.
    shown_ = shown;
    loadChart_->setDays(loadSeries(shown));
    zoneChart_->setWeeks(zoneWeeks(shown));
    bests_->setRides(shown);
    bikes_->setRides(model_->rides(), today_);
    reminder_->setText(bikes_->reminder());
    reminder_->setVisible(!reminder_->text().isEmpty());
}

void TBookWindow::chooseFolder() {
    // A cancelled dialog returns an empty path, which addFolder ignores.
    addFolder(QFileDialog::getExistingDirectory(this, VdText::tr("Ordner hinzufügen")));
}

void TBookWindow::addFolder(const QString& folder) {
    if (folder.isEmpty() || folders_.contains(folder))
        return;
    // Added at the end, so that entry 0 keeps its place as the data folder.
    folders_ << folder;
    emit foldersEdited(folders_);
    refresh();
}

// The rides of a removed folder leave the list; the index keeps them should it come back.
void TBookWindow::removeFolder(int row) {
    // Row 0 is the data folder, which stays, and currentRow gives -1 when no row is chosen.
    if (row <= 0 || row >= folders_.size())
        return;
    folders_.removeAt(row);
    emit foldersEdited(folders_);
    refresh();
}

void TBookWindow::rowActivated(const QModelIndex& index) {
    // The index belongs to the proxy and is mapped back, or a sorted table would open the wrong
    // ride.
    openFile(model_->ride(proxy_->mapToSource(index).row()));
}

// Opens nothing itself: it picks one of the ride's files and leaves the opening to whoever
// receives openRide. The part tells which tour of the file is meant and is empty for a file of one
// tour.
void TBookWindow::openFile(const BookRide& ride) {
    const RideFile& f = preferredFile(ride);
    emit openRide(QString::fromStdString(f.path), QString::fromStdString(f.part));
}

} // namespace vd::book
