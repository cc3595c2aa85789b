#include "book/ui/book_window.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QLocale>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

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
const QDate kNoDate(1900, 1, 1);   // the date fields' "no bound"

std::vector<std::string> stdFolders(const QStringList& folders) {
    std::vector<std::string> out;
    for (const QString& f : folders)
        out.push_back(f.toStdString());
    return out;
}

DateTime dateTimeOf(const QDate& d) {
    return d.isValid() && d != kNoDate ? encodeDate(d.year(), d.month(), d.day()).value_or(0) : 0;
}

QString reasonText(const Fault& f) {
    switch (f.status) {
    case Status::IoError:
        return coreText(fileFaultTextGerman(FileStatus{f.io, f.err, {}}));
    case Status::Damaged: return VdText::tr("beschädigt oder unvollständig");
    case Status::Unsupported: return VdText::tr("Version wird nicht unterstützt");
    case Status::NotMine: return VdText::tr("enthält keine Tour");
    case Status::Ok: break;
    }
    return {};
}

QDateEdit* dateField(QWidget* parent) {
    auto* edit = new QDateEdit(parent);
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    edit->setCalendarPopup(true);
    edit->setMinimumDate(kNoDate);
    edit->setSpecialValueText(QStringLiteral("—"));
    edit->setDate(kNoDate);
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
    device_->addItem(VdText::tr("alle Geräte"), -1);
    for (int d : {1, 2, 3, 4})
        device_->addItem(deviceName(d), d);
    period_->setObjectName("BookPeriod");
    period_->addItem(VdText::tr("Woche"), int(Period::Week));
    period_->addItem(VdText::tr("Monat"), int(Period::Month));
    period_->addItem(VdText::tr("Jahr"), int(Period::Year));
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
    filters->addWidget(new QLabel(VdText::tr("bis"), this));
    filters->addWidget(to_);
    filters->addWidget(new QLabel(VdText::tr("Suche"), this));
    filters->addWidget(text_, 1);
    filters->addWidget(device_);
    auto* addButton = new QPushButton(VdText::tr("Ordner hinzufügen..."), this);
    addButton->setObjectName("BookAddFolder");
    filters->addWidget(addButton);

    auto* chartBar = new QHBoxLayout;
    chartBar->addWidget(new QLabel(VdText::tr("Summe je"), this));
    chartBar->addWidget(period_);
    chartBar->addWidget(measure_);
    chartBar->addStretch(1);
    chartBar->addWidget(status_);

    auto* top = new QWidget(this);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addWidget(table_, 1);
    topLayout->addWidget(sum_);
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
    bottomLayout->addWidget(unreadable_);
    unreadable_->setMaximumHeight(5 * fontMetrics().height());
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

    connect(from_, &QDateEdit::dateChanged, this, &TBookWindow::applyFilter);
    connect(to_, &QDateEdit::dateChanged, this, &TBookWindow::applyFilter);
    connect(text_, &QLineEdit::textChanged, this, &TBookWindow::applyFilter);
    connect(device_, &QComboBox::currentIndexChanged, this, &TBookWindow::applyFilter);
    connect(period_, &QComboBox::currentIndexChanged, this, &TBookWindow::updateChart);
    connect(measure_, &QComboBox::currentIndexChanged, this, &TBookWindow::updateChart);
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TBookWindow::updateSum);
    connect(table_, &QTableView::doubleClicked, this, &TBookWindow::rowActivated);
    table_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table_, &QTableView::customContextMenuRequested, this, &TBookWindow::rideMenu);
    connect(addButton, &QPushButton::clicked, this, &TBookWindow::addFolder);
    connect(bikes_, &BikesView::edited, this, &TBookWindow::keepBikes);
    connect(bests_, &BestsView::openRide, this, [this](std::size_t i) {
        if (i < shown_.size())
            openFile(shown_[i]);
    });

    debounce_->setSingleShot(true);
    debounce_->setInterval(kDebounceMs);
    connect(debounce_, &QTimer::timeout, this, &TBookWindow::startSync);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, debounce_, qOverload<>(&QTimer::start));
    connect(watcher_, &QFileSystemWatcher::fileChanged, debounce_, qOverload<>(&QTimer::start));
    retry_->setInterval(kRetryMs);
    connect(retry_, &QTimer::timeout, this, &TBookWindow::startSync);

    refresh();
}

TBookWindow::~TBookWindow() {
    if (worker_)
        worker_->wait();
}

void TBookWindow::setFolders(const QStringList& folders) {
    folders_ = folders;
    refresh();
}

void TBookWindow::setToday(const QDate& today) {
    today_ = today;
    updateChart();
}

void TBookWindow::setPeriod(Period p) {
    period_->setCurrentIndex(period_->findData(int(p)));
}

void TBookWindow::setMeasure(int measure) {
    measure_->setCurrentIndex(measure_->findData(measure));
}

void TBookWindow::setBikesPath(const QString& path) {
    bikesPath_ = path;
    readBikes();
    bikes_->setRides(model_->rides(), today_);
    reminder_->setText(bikes_->reminder());
    reminder_->setVisible(!reminder_->text().isEmpty());
}

QString TBookWindow::reminderText() const {
    return reminder_->isHidden() ? QString() : reminder_->text();
}

// A list that cannot be read is said so and left alone: the view does not offer to change it.
void TBookWindow::readBikes() {
    BikeList list;
    const BikesLoad l = loadBikes(bikesPath_.toStdString(), list);
    switch (l.result) {
    case BikesRead::Ok:
    case BikesRead::Missing: bikes_->setBikes(list, true, {}); break;
    case BikesRead::Unreadable:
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
    if (table_->selectionModel()->selectedRows().isEmpty())
        return;
    QMenu menu(this);
    QMenu* assign = menu.addMenu(VdText::tr("Einem Rad zuordnen"));
    assign->setEnabled(bikes_->editable());
    for (const Bike& b : bikes_->bikes().bikes) {
        const QString name = QString::fromStdString(b.name);
        assign->addAction(name, this, [this, name] { assignSelectedRides(name); });
    }
    assign->addSeparator();
    assign->addAction(VdText::tr("Dem Rad ihrer Sportart"), this, [this] { assignSelectedRides({}); });
    menu.exec(table_->viewport()->mapToGlobal(at));
}

bool TBookWindow::assignSelectedRides(const QString& bike) {
    if (!bikes_->editable())
        return false;
    BikeList list = bikes_->bikes();
    for (const QModelIndex& i : table_->selectionModel()->selectedRows()) {
        const std::string key = rideKey(model_->ride(proxy_->mapToSource(i).row()).summary);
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
    readBikes();
    std::string error;
    if (auto index = BookIndex::open(indexPath_.toStdString(), &error))
        showBook(index->book(stdFolders(folders_)));
    else
        indexError_ = QString::fromStdString(error);
    startSync();
}

void TBookWindow::startSync() {
    if (worker_) {
        syncAgain_ = true;
        return;
    }
    status_->setText(VdText::tr("Ordner werden gelesen..."));
    auto result = std::make_shared<Book>();
    auto counters = std::make_shared<std::optional<DeviceCounters>>();
    auto error = std::make_shared<std::string>();
    const std::string path = indexPath_.toStdString();
    const std::vector<std::string> folders = stdFolders(folders_);
    const ReadOptions options = options_;
    // The worker has its own connection: SQLite connections are not shared between threads.
    worker_ = QThread::create([=] {
        if (auto index = BookIndex::open(path, error.get())) {
            index->sync(folders, options);
            *result = index->book(folders);
            *counters = deviceCounters(result->rides, options.raw, options.units);
        }
    });
    connect(worker_, &QThread::finished, this, [this, result, counters, error] {
        worker_->deleteLater();
        worker_ = nullptr;
        if (!error->empty()) {
            status_->setText(VdText::tr("Der Index des Tourenbuchs kann nicht geöffnet werden: %1")
                                 .arg(QString::fromStdString(*error)));
        } else {
            showBook(*result);
            bikes_->setDeviceCounters(*counters);
            watch(*result);
        }
        if (syncAgain_) {
            syncAgain_ = false;
            startSync();
        }
        emit synced();
    });
    worker_->start();
}

void TBookWindow::showBook(const Book& book) {
    model_->setRides(book.rides);
    unreadable_->clear();
    for (const std::string& folder : book.missingFolders)
        unreadable_->addItem(VdText::tr("%1: Ordner nicht gefunden; seine Fahrten erscheinen wieder, "
                                "sobald er zurück ist")
                                 .arg(QString::fromStdString(folder)));
    for (const Unreadable& u : book.unreadable)
        unreadable_->addItem(
            VdText::tr("%1: %2").arg(QString::fromStdString(u.path), reasonText(u.fault)));
    unreadable_->setVisible(unreadable_->count() > 0);
    if (book.missingFolders.empty())
        retry_->stop();
    else if (!retry_->isActive())
        retry_->start();
    status_->setText(VdText::tr("%1 Fahrten, %2 nicht lesbar")
                         .arg(book.rides.size())
                         .arg(book.unreadable.size() + book.missingFolders.size()));
    updateSum();
    updateChart();
}

// Directories report files that appear, vanish or are renamed; files written in place report
// only on their own watch. The parent of a folder is watched so that its return is seen.
void TBookWindow::watch(const Book& book) {
    QStringList paths;
    std::set<QString> wanted;
    for (const QString& folder : folders_) {
        const QString normal = QString::fromStdString(normalFolder(folder.toStdString()));
        wanted.insert(normal);
        QDirIterator it(normal, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            wanted.insert(it.next());
        const QString parent = normal.section('/', 0, -2);
        if (!parent.isEmpty())
            wanted.insert(parent);
    }
    for (const BookRide& r : book.rides)
        for (const RideFile& f : r.files)
            wanted.insert(QString::fromStdString(f.path));
    for (const Unreadable& u : book.unreadable)
        wanted.insert(QString::fromStdString(u.path));
    QStringList current = watcher_->files() + watcher_->directories();
    QStringList drop;
    for (const QString& p : current)
        if (!wanted.count(p))
            drop << p;
    if (!drop.isEmpty())
        watcher_->removePaths(drop);
    bool newFolder = false;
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
    f.from = dateTimeOf(from_->date());
    f.to = dateTimeOf(to_->date());
    f.text = text_->text().trimmed().toStdString();
    f.device = device_->currentData().toInt();
    proxy_->setRideFilter(f);
    updateSum();
    updateChart();
}

QString TBookWindow::sumText() const {
    return sum_->text();
}

void TBookWindow::updateSum() {
    const QModelIndexList rows = table_->selectionModel()->selectedRows();
    Totals t;
    if (rows.isEmpty()) {
        for (int r = 0; r < proxy_->rowCount(); ++r)
            t.add(model_->ride(proxy_->mapToSource(proxy_->index(r, 0)).row()).summary);
    } else {
        for (const QModelIndex& i : rows)
            t.add(model_->ride(proxy_->mapToSource(i).row()).summary);
    }
    const QLocale locale; // the session's language
    sum_->setText((rows.isEmpty() ? VdText::tr("Alle angezeigten: ") : VdText::tr("Auswahl: ")) +
                  VdText::tr("%1 Fahrten, %2 km, Dauer %3, Fahrzeit %4, %5 Höhenmeter")
                      .arg(t.rides)
                      .arg(locale.toString(double(t.dist10m) / 100.0, 'f', 2))
                      .arg(durationText(t.durationS), durationText(t.ridingS))
                      .arg(locale.toString(t.ascentM)));
}

void TBookWindow::updateChart() {
    std::vector<BookRide> shown;
    for (int r = 0; r < proxy_->rowCount(); ++r)
        shown.push_back(model_->ride(proxy_->mapToSource(proxy_->index(r, 0)).row()));
    const auto p = Period(period_->currentData().toInt());
    const DateTime now = dateTimeOf(today_);
    chart_->setData(shown, p, Measure(measure_->currentData().toInt()),
                    QString::fromStdString(periodOf(now, p)));
    updateDiary(shown);
}

// The load, zones and bests follow the filter; a bike's and its components' distances are what
// they ran, so they count every ride of the folders.
void TBookWindow::updateDiary(const std::vector<BookRide>& shown) {
    shown_ = shown;
    loadChart_->setDays(loadSeries(shown));
    zoneChart_->setWeeks(zoneWeeks(shown));
    bests_->setRides(shown);
    bikes_->setRides(model_->rides(), today_);
    reminder_->setText(bikes_->reminder());
    reminder_->setVisible(!reminder_->text().isEmpty());
}

void TBookWindow::addFolder() {
    const QString folder = QFileDialog::getExistingDirectory(this, VdText::tr("Ordner hinzufügen"));
    if (folder.isEmpty() || folders_.contains(folder))
        return;
    folders_ << folder;
    emit foldersEdited(folders_);
    refresh();
}

void TBookWindow::rowActivated(const QModelIndex& index) {
    openFile(model_->ride(proxy_->mapToSource(index).row()));
}

void TBookWindow::openFile(const BookRide& ride) {
    const RideFile& f = preferredFile(ride);
    emit openRide(QString::fromStdString(f.path), QString::fromStdString(f.part));
}

} // namespace vd::book
