/*
 * Holds one raw memory image and shows it as a table of tours under a block of totals. download()
 * only has the device read out; load() reads a raw file into image_, and fill() scans it into
 * entries_ and then brings the table, totals, captions and window size up to date. The table's
 * cells also carry hidden start values, which a double click or Enter turns into a tour window.
 * refresh() formats the same data again, for instance in other units, and closing asks about
 * saving while the data is still under the download file's name.
 */
#include "device/ui/tav_data_win.h"

#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cstdio>

#include "device/core/raw_file.h"
#include "device/core/totals.h"
#include "device/core/tour_from_image.h"
#include "device/link/block_protocol.h"
#include "device/ui/device_reader.h"
#include "device/ui/download_failure.h"
#include "device/ui/tour_list_print.h"
#include "shell/ui/main_host.h"
#include "tour/units.h"
#include "views/child_tour.h"
#include "views/ui_text.h"

namespace vd::device {

namespace {

constexpr int kPanelHeight = 137;
constexpr int kRowHeight = 17;
constexpr int kCreateWidth = 400;
// The least widths, 430 pixels in all, which fitColumns() may only enlarge. A column added to
// kColumns without a width here would get 0.
constexpr std::array<int, TTAVDataWin::kColumns> kColumnWidths = {30, 70, 50, 70, 70, 70, 70};
// Hidden values: the cell data role that keeps them beside the text.
constexpr int kValueRole = Qt::UserRole;

// Hours are not wrapped at a day: 3725 gives "01:02:05" and 90000 gives "25:00:00".
QString hmsText(int seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

QLabel* valueField(QWidget* parent, const QString& name) {
    auto* field = new QLabel(parent);
    field->setObjectName(name);
    field->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setMinimumWidth(72);
    field->setAutoFillBackground(true);
    field->setBackgroundRole(QPalette::Base);
    return field;
}

QMdiSubWindow* subWindowOf(const QWidget* w) {
    return qobject_cast<QMdiSubWindow*>(w->parentWidget());
}

} // namespace

TTAVDataWin::TTAVDataWin(shell::TMainHost& owner, const QString& libraryDir, QWidget* parent)
    : QWidget(parent), owner_(owner), libraryDir_(libraryDir) {
    setObjectName("TAVDataWin");
    static const char* const rowNames[] = {"Dist", "Time", "Climb", "Descent"};

    auto* top = new QWidget(this);
    top->setObjectName("pnTop");
    top->setFixedHeight(kPanelHeight);
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(6, 6, 6, 6);
    auto* gesamt = new QGridLayout;
    gesamt->setVerticalSpacing(4);
    lbGesamt = new QLabel(VdText::tr("Gesamt"), top);
    lbGesamt->setObjectName("lbGesamt");
    lbGesamt->setAlignment(Qt::AlignCenter);
    gesamt->addWidget(lbGesamt, 0, 1);
    pnBike = new QWidget(top);
    pnBike->setObjectName("pnBike");
    auto* bikes = new QGridLayout(pnBike);
    bikes->setContentsMargins(0, 0, 0, 0);
    bikes->setVerticalSpacing(4);
    for (int c = 0; c < 2; ++c) {
        auto* heading = new QLabel(c == 0 ? "Bike1" : "Bike2", pnBike);
        heading->setObjectName(c == 0 ? "lbBike1" : "lbBike2");
        heading->setAlignment(Qt::AlignCenter);
        bikes->addWidget(heading, 0, c);
    }
    // Index r means the same quantity in the captions, the overall column and both bike columns;
    // fillTotals() and setCaptions() rely on that. Grid row 0 holds the headings, hence r + 1.
    for (int r = 0; r < 4; ++r) {
        captionLabels_[r] = new QLabel(top);
        captionLabels_[r]->setObjectName(QString("lb%1").arg(rowNames[r]));
        gesamt->addWidget(captionLabels_[r], r + 1, 0);
        stGesamt[r] = valueField(top, QString("stGesamt%1").arg(rowNames[r]));
        gesamt->addWidget(stGesamt[r], r + 1, 1);
        stBike1[r] = valueField(pnBike, QString("stBike1%1").arg(rowNames[r]));
        stBike2[r] = valueField(pnBike, QString("stBike2%1").arg(rowNames[r]));
        bikes->addWidget(stBike1[r], r + 1, 0);
        bikes->addWidget(stBike2[r], r + 1, 1);
    }
    topLayout->addLayout(gesamt);
    topLayout->addWidget(pnBike);
    topLayout->addStretch();

    sgData = new QTableWidget(0, kColumns, this);
    sgData->setObjectName("sgData");
    sgData->verticalHeader()->hide();
    // The minimum is set together with the default, so that a larger minimum from the style cannot
    // keep the rows taller than 17 pixels.
    sgData->verticalHeader()->setMinimumSectionSize(kRowHeight);
    sgData->verticalHeader()->setDefaultSectionSize(kRowHeight);
    sgData->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgData->setSelectionMode(QAbstractItemView::SingleSelection);
    sgData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgData->setWordWrap(false);
    for (int c = 0; c < kColumns; ++c)
        sgData->setColumnWidth(c, kColumnWidths[std::size_t(c)]);
    sgData->installEventFilter(this);
    connect(sgData, &QTableWidget::cellDoubleClicked, this, [this] { sgDataDblClick(); });

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName("StatusBar");
    StatusBar->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addWidget(sgData, 1);
    layout->addWidget(StatusBar);

    pnBike->hide();
    sgData->hide();
    setCaptions();
    resize(kCreateWidth, height());
}

// True only says that the reader reported Done. The window's own data stays as it was; showing the
// new data takes a load() afterwards.
bool TTAVDataWin::download(int port, int family) {
    ReaderCall call;
    call.appWindow = static_cast<QWidget*>(window());
    call.dataDir = QDir::toNativeSeparators(owner_.DataDir()).toStdString();
    call.port = port;
    call.family = family;
    call.baud = downloadBaud(family, owner_.settings().Baud);
    const QRect g = window()->frameGeometry();
    // Left, top, right and bottom, with the far edges as left + width: 100 and 400 give 500, where
    // QRect::right() would give 499.
    call.host = {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    ReaderFailure failure;
    switch (readDevice(libraryDir_.toStdString(), call, &failure)) {
    case ReaderResult::Done:
        return true;
    case ReaderResult::LibraryMissing:
        owner_.message(QMessageBox::Critical, QString(), VdText::tr("DLL Load Error"), QMessageBox::Ok);
        return false;
    case ReaderResult::FunctionMissing:
        owner_.message(QMessageBox::Critical, QString(),
                       QString(VdText::tr("Invalid function call in %1")).arg(kReaderLibName), QMessageBox::Ok);
        return false;
    // Only this result goes on to the text below; an empty text means no box, yet the call still
    // returns false.
    case ReaderResult::Failed:
        break;
    }
    // Without this the user would see the progress window vanish and nothing else.
    if (const QString text = downloadFailureText(failure, port, owner_.DataDir());
        !text.isEmpty())
        owner_.message(QMessageBox::Warning, VdText::tr("Achtung"), text, QMessageBox::Ok);
    return false;
}

bool TTAVDataWin::load(const QString& path) {
    // Read into a local image first, so a failed load leaves the image and table shown before
    // untouched.
    MemoryImage image;
    const RawLoadOptions options{owner_.settings().RawFile, std::nullopt};
    FileStatus read;
    if (const Status s = loadRawFile(path.toStdString(), options, image, &read); s != Status::Ok) {
        if (s == Status::IoError)
            owner_.readFailed(read);
        return false;
    }
    image_ = std::move(image);
    fill();
    return true;
}

// The scan comes first because fillList() reads entries_, and fillList() comes before the width
// sum because it sets the column widths. Showing the window is left to the end, so that it appears
// at its new size.
void TTAVDataWin::fill() {
    StatusBar->showMessage(
        QString("%1: %2").arg(kindName(image_.kind.kind), versionText(image_.kind)));
    entries_ = scanTours(image_.bytes, image_.kind, image_.headerDate,
                         [this](const DateIssue& issue) { reportDateIssue(issue); });
    fillList();
    fillTotals();
    setCaptions();
    sgData->show();
    // The window fits the list: its columns plus 10, and the list's frame and scroll bar.
    int listWidth =
        10 + 2 * sgData->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int c = 0; c < kColumns; ++c)
        listWidth += sgData->columnWidth(c);
    // The frame's share of the width is kept: with a subwindow of 412, this widget at 400 and a
    // list width of 460, the subwindow becomes 412 - 400 + 460 = 472.
    if (QMdiSubWindow* sub = subWindowOf(this))
        sub->resize(sub->width() - width() + listWidth, sub->height());
    else
        resize(listWidth, height());
    setWindowTitle(VdText::tr("Rohdaten - ") + FileName());
    hasData_ = true;
    show();
    if (QMdiSubWindow* sub = subWindowOf(this))
        sub->show();
}

void TTAVDataWin::reportDateIssue(const DateIssue& issue) {
    const bool askDate = issue.kind == DateIssue::SetDeviceDate;
    owner_.message(askDate ? QMessageBox::Warning : QMessageBox::Critical,
                   VdText::tr(dateIssueTitle(issue).c_str()), VdText::tr(dateIssueText(issue).c_str()),
                   askDate ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok);
}

void TTAVDataWin::setCaptions() {
    const tour::TUnits& u = owner_.units();
    captionLabels_[totDist]->setText(VdText::tr("Kilometerstand %1:").arg(qs(u.DistUnitText(true))));
    captionLabels_[totTime]->setText(VdText::tr("Fahrzeit:"));
    captionLabels_[totClimb]->setText(VdText::tr("Höhenmeter bergauf %1:").arg(qs(u.AltiUnitText(true))));
    captionLabels_[totDescent]->setText(VdText::tr("Höhenmeter bergab %1:").arg(qs(u.AltiUnitText(true))));
    sgData->setHorizontalHeaderLabels({VdText::tr("lfd."), VdText::tr("Datum"), VdText::tr("Uhrzeit"),
                                       VdText::tr("Rec-Zeit"),
                                       VdText::tr("Strecke %1").arg(qs(u.DistUnitText(true))),
                                       VdText::tr("Fahrzeit"), VdText::tr("Modus")});
}

// Each cell shows a text and keeps a number under kValueRole that need not belong to its column:
// the time cell holds the climb at the start, the distance cell the start distance, the run time
// cell the start run time and the mode cell the start descent. sgDataDblClick() reads them by the
// same columns, so both places must change together.
void TTAVDataWin::fillList() {
    const tour::TUnits& u = owner_.units();
    // The selected row survives a refill by its index, provided the new list still has that row.
    const int current = sgData->currentRow();
    sgData->setRowCount(int(entries_.size()));
    auto put = [&](int row, int col, const QString& text, qlonglong value) {
        auto* item = new QTableWidgetItem(text);
        item->setData(kValueRole, value);
        sgData->setItem(row, col, item);
    };
    for (int row = 0; row < int(entries_.size()); ++row) {
        const TourEntry& e = entries_[std::size_t(row)];
        put(row, colNr, QString::number(e.number), qlonglong(e.firstWord));
        put(row, colDate, e.date != 0 ? qs(u.DateText(e.date)) : QString(), qlonglong(e.date));
        // TimeText() is given a fraction of a day: 43200 seconds become 0.5.
        put(row, colTime, qs(u.TimeText(e.startSeconds / 86400.0)), e.startClimbM);
        put(row, colRecTime, hmsText(e.recTimeS), 0);
        put(row, colDist, qs(u.DistText(e.dist10m).text), e.startDistKm);
        put(row, colRunTime, hmsText(e.runTimeS), e.startRunTimeS);
        put(row, colMode, coreText(e.mode), e.startDescentM);
    }
    if (current >= 0 && current < sgData->rowCount())
        sgData->selectRow(current);
    fitColumns();
}

// Runs on each refill, so widths the user dragged are replaced. For the 70 pixel date column,
// content needing 84 gives 84 and content needing 55 gives 70.
void TTAVDataWin::fitColumns() {
    // The widths are those of the device's own small font; a larger font widens a column
    // rather than cutting its dates and headings.
    sgData->resizeColumnsToContents();
    for (int c = 0; c < kColumns; ++c)
        sgData->setColumnWidth(c, std::max(kColumnWidths[std::size_t(c)], sgData->columnWidth(c)));
}

void TTAVDataWin::fillTotals() {
    const DeviceTotals t = deviceTotals(image_.bytes, image_.kind, owner_.units());
    for (int r = 0; r < 4; ++r) {
        stGesamt[r]->setText(qs(t.gesamt[std::size_t(r)]));
        stBike1[r]->setText(qs(t.bike1[std::size_t(r)]));
        stBike2[r]->setText(qs(t.bike2[std::size_t(r)]));
    }
    pnBike->setVisible(t.bikePanel);
    lbGesamt->setVisible(t.gesamtLabel);
    // The descent row consists of separate labels in two grids, so each has to be switched; the
    // bike fields still show only while pnBike is visible.
    for (auto* field : {captionLabels_[totDescent], stGesamt[totDescent], stBike1[totDescent],
                        stBike2[totDescent]})
        field->setVisible(t.descentShown);
}

// Does not scan the image again: entries_ holds unformatted values, so a change of units needs
// only new texts, and the date messages of the scan do not come up a second time.
void TTAVDataWin::refresh() {
    setCaptions();
    if (image_.empty())
        return;
    fillList();
    fillTotals();
}

bool TTAVDataWin::save(const QString& path, bool remember) {
    if (image_.empty() || path.isEmpty())
        return false;
    FileStatus written;
    if (saveRawFile(path.toStdString(), image_, &written) != Status::Ok) {
        owner_.message(QMessageBox::Warning, VdText::tr("Achtung"),
                       QString(VdText::tr("Die Rohdaten konnten nicht in der Datei %1 gespeichert werden: %2."))
                           .arg(path, coreText(fileFaultTextGerman(written))),
                       QMessageBox::Ok);
        return false;
    }
    // Taking the new name also passes it to tours opened later, through origin.imageName. Without
    // remember the file is a copy and the image keeps its earlier name.
    if (remember) {
        image_.fileName = path.toStdString();
        setWindowTitle(path);
    }
    return true;
}

// Prints the texts as the widgets hold them, so units and captions match the window. item() finds
// an item at each position because fillList() puts one in every cell of every row.
bool TTAVDataWin::print(QPrinter& printer) {
    views::ListPrint in;
    in.fileName = FileName();
    for (std::size_t i = 0; i < 4; ++i)
        in.totals.push_back({captionLabels_[i]->text(), stGesamt[i]->text()});
    for (int c = 0; c < kColumns; ++c)
        in.headings << sgData->horizontalHeaderItem(c)->text();
    for (int r = 0; r < sgData->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < kColumns; ++c)
            row << sgData->item(r, c)->text();
        in.rows.push_back(row);
    }
    in.flags = owner_.settings().Flags;
    in.logoName = qs(owner_.settings().LogoName);
    in.message = [this](const QString& caption, const QString& text) {
        owner_.message(QMessageBox::Warning, caption, text, QMessageBox::Ok);
    };
    return views::printList(printer, kTourListStyle, in);
}

void TTAVDataWin::sgDataDblClick() {
    const int row = sgData->currentRow();
    if (image_.empty() || row < 0 || row >= sgData->rowCount())
        return;
    auto value = [&](int col) { return sgData->item(row, col)->data(kValueRole).toLongLong(); };
    TourOrigin origin;
    origin.refDate = image_.headerDate;
    origin.startClimbM = value(colTime);
    origin.startDistKm = value(colDist);
    origin.startRunTimeS = value(colRunTime);
    origin.startDescentM = value(colMode);
    origin.tourNumber = row + 1;
    origin.imageName = image_.fileName;
    auto* tour = new views::TChildTour(owner_, origin, image_.bytes, std::size_t(value(colNr)));
    // A slot connected directly runs inside this emit and can put the tour into a frame, which the
    // parent check below then sees; a queued one would come too late.
    emit tourOpened(tour);
    // Without a frame to take it, the tour gets a window of its own.
    if (!tour->parentWidget()) {
        // No parent will free this window, so it deletes itself when closed.
        tour->setAttribute(Qt::WA_DeleteOnClose);
        tour->show();
    }
}

bool TTAVDataWin::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sgData && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return is the main key and Enter the one on the keypad. Returning true keeps the key
        // from the table itself.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            sgDataDblClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Cleaned so that onlyInDownloadFile() can compare paths as text: a form such as "a/./b" becomes
// "a/b" on both sides.
QString TTAVDataWin::downloadFile() const {
    return QDir::cleanPath(QDir(owner_.DataDir()).absoluteFilePath(kDownloadFileName));
}

bool TTAVDataWin::onlyInDownloadFile() const {
    return hasData_ && QDir::cleanPath(FileName()) == downloadFile();
}

// True lets the window close. Yes closes only if FileSaveAs() returns true, so the data stays on
// screen when it returns false; No closes without saving, and Cancel keeps the window open.
bool TTAVDataWin::FormCloseQuery() {
    if (!onlyInDownloadFile())
        return true;
    const auto answer =
        owner_.message(QMessageBox::Warning, VdText::tr("Achtung"), VdText::tr("Möchten Sie die Rohdaten speichern?"),
                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes)
        return owner_.FileSaveAs(this);
    return answer == QMessageBox::No;
}

void TTAVDataWin::closeEvent(QCloseEvent* event) {
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

} // namespace vd::device
