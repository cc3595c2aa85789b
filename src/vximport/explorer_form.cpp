/*
 * Runs the window that lists a device's recordings, downloads one on a double click or deletes
 * them all. Timer ticks ask for the record count until its event moves step_ to 1; the next tick
 * then requests the headers one after another. Rows, file paths and the confirmation of a deletion
 * arrive through antEvent while the requesting method is still waiting in runStep or
 * fetchRecording, so those methods share listedIndex_, listing_, received_ and firstPath_ with it.
 * A download that brought a path closes the window as accepted and leaves the path in firstPath().
 */
#include "vximport/explorer_form.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <optional>

#include "vximport/core/answer_step.h"
#include "vximport/core/device_memory.h"
#include "vximport/core/import_texts.h"

namespace vd::vximport {
namespace {

constexpr int kServiceMode = 1;
constexpr int kProgressMs = 200;
const QColor kEvenRow(246, 247, 197);
// The columns of the list; the last marks the recordings the archive lacks.
constexpr int kColumns = 7;

} // namespace

// archive is kept by reference, so it has to outlive the window. The list and the delete button
// start disabled and are released once the memory has been read.
TFormTExplorer::TFormTExplorer(int language, QWidget* owner, const platform::HostRect& host,
                               const ArchiveUpdate& archive)
    : TAntForm(kServiceMode, language, owner, host, QSize(371, 530)), archive_(archive) {
    setObjectName("TFormTExplorer");
    setWindowTitle("VX8.x Service");
    lblTour = new QLabel("Tourenanzahl:", this);
    lblTour->setObjectName("lblTour");
    lblTour->setGeometry(8, 56, 120, 16);
    lblTCounter = new QLabel("0", this);
    lblTCounter->setObjectName("lblTCounter");
    QFont bold = lblTCounter->font();
    bold.setBold(true);
    lblTCounter->setFont(bold);
    lblTCounter->setGeometry(100, 56, 110, 16);
    lblPercent = new QLabel(this);
    lblPercent->setObjectName("lblPercent");
    lblPercent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblPercent->setGeometry(212, 56, 151, 16);

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName("ListView1");
    ListView1->setGeometry(4, 76, 363, 360);
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setColumnCount(kColumns);
    ListView1->setHeaderLabels({"ID", "Datum", "Uhrzeit", "Rec.-Zeit", "Blöcke", "Bytes", "Neu"});
    const int widths[kColumns] = {30, 70, 60, 62, 45, 50, 40};
    for (int c = 0; c < kColumns; ++c)
        ListView1->setColumnWidth(c, widths[c]);
    // The chosen row stays marked while another control has the focus.
    QPalette keep = ListView1->palette();
    keep.setColor(QPalette::Inactive, QPalette::Highlight,
                  keep.color(QPalette::Active, QPalette::Highlight));
    keep.setColor(QPalette::Inactive, QPalette::HighlightedText,
                  keep.color(QPalette::Active, QPalette::HighlightedText));
    ListView1->setPalette(keep);
    ListView1->setEnabled(false);
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { ListView1DblClick(); });

    btnDelete = new QPushButton("Tourenrecorder löschen", this);
    btnDelete->setObjectName("btnDelete");
    btnDelete->setGeometry(0, 440, 371, 30);
    btnDelete->setEnabled(false);
    connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
    btnExit = new QPushButton("&Abbruch", this);
    btnExit->setObjectName("btnExit");
    btnExit->setGeometry(0, 474, 371, 30);
    connect(btnExit, &QPushButton::clicked, this, [this] { reject(); });
}

void TFormTExplorer::setTexts() {
    lblTour->setText(text(txTourCount));
    btnDelete->setText(text(txDeleteRecorder));
    btnExit->setText(text(txAbort));
    ListView1->setHeaderLabels({text(txColId), text(txColDate), text(txColTime),
                                text(txColRecTime), text(txColBlocks), text(txColBytes),
                                text(txColNew)});
    if (language() == kFrench)
        lblTCounter->move(128, lblTCounter->y());
}

void TFormTExplorer::handlerTick() {
    if (step_ == 0) {
        countRecords();
    } else if (step_ == 1) {
        tmHandler.stop();
        // step_ leaves 1 before listMemory starts, so a later tick does not list the memory again
        // for the same count.
        step_ = 2;
        listMemory();
        // Back on watch, so that a link the device ends closes the window.
        if (!closing())
            tmHandler.start();
    }
}

// Requests headers 0 to count_ - 1 one at a time and stops early once abort_ is set. An empty
// memory returns before the loop: the list stays disabled, but the delete button is released.
void TFormTExplorer::listMemory() {
    const int n = count_;
    if (n == 0) {
        btnDelete->setEnabled(true);
        setWaitCursor(false);
        lblTCounter->setText(text(txNoData));
        return;
    }
    ListView1->clear();
    listing_.clear();
    std::uint8_t result = 0;
    for (int i = 0; i < n && !abort_; ++i) {
        // addRow reads this when the header event comes in, so it must be set before the request.
        // It counts from 1 while the device counts from 0: recording 0 is listed as 1, and
        // ListView1DblClick subtracts the 1 again.
        listedIndex_ = i + 1;
        AnswerStep header(headerRule(VxTimings{}));
        runStep(header, [id = deviceId_, i] {
            return request_file_header(id, std::uint16_t(i), antmodule::headerRecord());
        });
        // Overwritten on every pass, so the panel ends up with the call result of the last header
        // requested, or 0 when none was.
        result = header.callResult();
    }
    setWaitCursor(false);
    btnDelete->setEnabled(true);
    showUsage();
    ListView1->setEnabled(true);
    if (ListView1->topLevelItemCount() == 0) {
        lblTCounter->setText(text(txNoData));
    } else {
        QTreeWidgetItem* last = ListView1->topLevelItem(ListView1->topLevelItemCount() - 1);
        ListView1->setCurrentItem(last);
        last->setSelected(true);
    }
    setPanel(2, hex(result));
}

// Runs from antEvent for a header event. When listing_ yields no row for the header, the list
// stays as it is.
void TFormTExplorer::addRow(const antlink::FileHeader& h) {
    const std::optional<HeaderRow> added = listing_.add(listedIndex_, h);
    if (!added)
        return;
    const HeaderRow& row = *added;
    auto* item = new QTreeWidgetItem(QStringList{
        QString::fromStdString(row.id), QString::fromStdString(row.date),
        QString::fromStdString(row.time), QString::fromStdString(row.recTime),
        QString::fromStdString(row.blocks), QString::fromStdString(row.bytes),
        archive_.holds(recordingKey(h)) ? QString() : text(txRowNew)});
    // The count is taken before the row is added, so counts 0, 2 and 4 colour the first, third and
    // fifth rows.
    if (ListView1->topLevelItemCount() % 2 == 0)
        for (int c = 0; c < kColumns; ++c)
            item->setBackground(c, kEvenRow);
    ListView1->addTopLevelItem(item);
}

// Works from the total listing_ has gathered so far, so it has to follow the header loop.
void TFormTExplorer::showUsage() {
    const int usage = memoryUsage(listing_.total());
    lblPercent->setText(QString("%1 %2 %").arg(text(txDeviceMemory)).arg(usage));
    if (memoryNearlyFull(usage))
        message(text(txMemoryFull));
}

void TFormTExplorer::ListView1DblClick() {
    if (!ListView1->isEnabled())
        return;
    // While a request waits for its answer, no second one starts from the window: its answer
    // would go to the later request.
    const QList<QTreeWidgetItem*> chosen = ListView1->selectedItems();
    ListView1->setEnabled(false);
    // SingleSelection leaves at most one item here. The loop runs over a copy, so
    // setSelected(false) can change the selection without disturbing it.
    for (QTreeWidgetItem* item : chosen) {
        btnExit->setEnabled(false);
        btnDelete->setEnabled(false);
        item->setSelected(false);
        const int id = item->text(0).toInt();
        fetchRecording(id - 1, kProgressMs);
    }
    // antEvent set both during fetchRecording. Without a path the window stays open and the
    // controls come back for another try.
    if (received_ > 0 && !firstPath_.empty()) {
        accept();
        return;
    }
    ListView1->setEnabled(true);
    btnExit->setEnabled(true);
    btnDelete->setEnabled(true);
}

// Does nothing unless the user answers Yes. The rows are cleared by antEvent when the device
// confirms; this method locks the controls while it waits and releases them whatever the outcome.
void TFormTExplorer::btnDeleteClick() {
    if (message(text(txReallyDelete), windowTitle(), QMessageBox::Yes | QMessageBox::No) !=
        QMessageBox::Yes)
        return;
    setWaitCursor(true);
    btnDelete->setEnabled(false);
    ListView1->setEnabled(false);
    AnswerStep deletion(deletionRule(VxTimings{}));
    runStep(deletion, [id = deviceId_] { return delete_all_file(id); },
            [this](std::uint8_t result) { setPanel(2, hex(result)); });
    btnDelete->setEnabled(true);
    ListView1->setEnabled(true);
    setWaitCursor(false);
    // Written after runStep, so that the timeout text replaces the call result its callback put in
    // the same panel.
    if (deletion.end() == AnswerStep::End::NoAnswer)
        setPanel(2, text(txTimeout));
}

void TFormTExplorer::antEvent(const AntEvent& e) {
    switch (e.kind) {
    case antlink::kEventLostUnlinked:
        setPanel(2, text(txTimeout));
        break;
    case antlink::kEventRecordCount:
        count_ = e.count;
        lblTCounter->setText(QString::number(count_));
        // Listing is left to the next tick, which finds step_ at 1, instead of being started from
        // inside the event.
        step_ = 1;
        break;
    case antlink::kEventFileHeader:
        addRow(e.header);
        break;
    case antlink::kEventFileDone: {
        stopFileProgress();
        const std::string path = recordingPath(e.fileName);
        if (firstPath_.empty())
            firstPath_ = path;
        ++received_;
        break;
    }
    case antlink::kEventDeleted:
        setWaitCursor(false);
        QApplication::beep();
        message(text(txFilesDeleted), text(txNote));
        ListView1->clear();
        lblTCounter->setText("0");
        // Drops the sizes along with the rows, so that a later total does not include deleted
        // recordings. The 0 below is written directly, which bypasses showUsage and its
        // full-memory message.
        listing_.clear();
        lblPercent->setText(QString("%1 %2 %").arg(text(txDeviceMemory)).arg(0));
        break;
    case antlink::kEventDeviceError:
        setPanel(2, text(txFileError));
        break;
    default:
        break;
    }
}

} // namespace vd::vximport
