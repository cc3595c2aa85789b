/*
 * Runs the import window: it finds out which recordings the archive lacks, fetches them and closes
 * as accepted when the result can be packed. Timer ticks ask for the record count; its event sets
 * step_, and the next tick starts download() or reports an empty device. An ImportSequence names
 * the next recording to fetch and is told how each fetch went. Meanwhile antEvent records file
 * sizes under fetching_ and notes a lost link in result_.end, which download() settles only if it
 * is still Open.
 */
#include "vximport/import_form.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <filesystem>
#include <numeric>

#include "vximport/core/answer_step.h"
#include "vximport/core/device_memory.h"
#include "vximport/core/import_sequence.h"
#include "vximport/core/import_texts.h"
#include "vximport/core/vx_session.h"

namespace vd::vximport {
namespace {

constexpr int kImportMode = 2;
constexpr int kProgressMs = 50;

} // namespace

// archive is kept by reference, so it has to outlive the window.
TFormTImport::TFormTImport(int language, QWidget* owner, const platform::HostRect& host,
                           const ArchiveUpdate& archive)
    : TAntForm(kImportMode, language, owner, host, QSize(370, 227)), archive_(archive) {
    setObjectName("TFormTImport");
    lblPercent = new QLabel("0", this);
    lblPercent->setObjectName("lblPercent");
    lblPercent->setGeometry(8, 54, 200, 16);
    ProgressBar2 = new QProgressBar(this);
    ProgressBar2->setObjectName("ProgressBar2");
    ProgressBar2->setGeometry(8, 70, 354, 16);
    ProgressBar2->setRange(0, 100);
    ProgressBar2->setValue(0);
    lblDeviceFull = new QLabel("Gerätespeicher:", this);
    lblDeviceFull->setObjectName("lblDeviceFull");
    lblDeviceFull->setGeometry(8, 92, 130, 16);
    lblfPercent = new QLabel("0 %", this);
    lblfPercent->setObjectName("lblfPercent");
    lblfPercent->setGeometry(100, 92, 80, 16);
    ProgressBar3 = new QProgressBar(this);
    ProgressBar3->setObjectName("ProgressBar3");
    ProgressBar3->setGeometry(8, 108, 354, 16);
    ProgressBar3->setRange(0, 100);
    ProgressBar3->setValue(0);
    chkAll = new QCheckBox("Auch Touren einlesen, die schon im Archiv sind", this);
    chkAll->setObjectName("chkAll");
    chkAll->setGeometry(8, 130, 354, 20);
    // With no recording in the archive, every one is new anyway.
    chkAll->setEnabled(archive_.earlierRecordings() > 0);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(4, 156, 362, 4);
    btnExit = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), "&Abbruch",
                              this);
    btnExit->setObjectName("btnExit");
    btnExit->setGeometry(0, 164, 370, 36);
    connect(btnExit, &QPushButton::clicked, this, [this] { reject(); });
}

void TFormTImport::setTexts() {
    setWindowTitle(text(txImportCaption));
    lblDeviceFull->setText(text(txDeviceMemory));
    chkAll->setText(text(txAllTours));
    btnExit->setText(text(txAbort));
    if (language() == kFrench)
        lblfPercent->move(120, lblfPercent->y());
}

void TFormTImport::handlerTick() {
    if (step_ == 0) {
        sizes_.clear();
        countRecords();
    } else if (step_ == 1) {
        tmHandler.stop();
        step_ = 2;
        download();
    } else if (step_ == 2 && !downloadStarted_) {
        // A count of 0 makes antEvent set step_ straight to 2, so step_ 2 without a started
        // download means an empty device. download() sets downloadStarted_ before it waits for
        // anything, which keeps later ticks out of this branch.
        result_.end = ImportEnd::Empty;
        message(text(txNoTours));
        reject();
    }
}

// Headers are requested only when there is something to compare: with the box ticked or no earlier
// recordings, the loop is skipped and every key stays empty. A header that gets no answer leaves
// its key empty too.
std::vector<int> TFormTImport::wantedRecordings(int n) {
    std::vector<std::optional<RecordingKey>> keys(std::size_t(n), std::nullopt);
    const bool all = chkAll->isChecked() || archive_.earlierRecordings() == 0;
    for (int i = 0; i < n && !all && !abort_; ++i) {
        AnswerStep header(headerRule(VxTimings{}));
        runStep(header, [id = deviceId_, i] {
            return request_file_header(id, std::uint16_t(i), antmodule::headerRecord());
        });
        if (header.end() == AnswerStep::End::Answered)
            keys[std::size_t(i)] = recordingKey(header.answer().header);
    }
    // The binary_search below relies on wanted being in ascending order. A recording left on the
    // device is counted as (blocks + 1) * 64 bytes, so 9 blocks give 640.
    std::vector<int> wanted = archive_.toFetch(keys, all);
    // What stays on the device still fills its memory.
    for (int i = 0; i < n; ++i)
        if (keys[std::size_t(i)] && !std::binary_search(wanted.begin(), wanted.end(), i))
            sizes_[i] = (static_cast<long long>(keys[std::size_t(i)]->blocks) + 1) * 64;
    showUsage();
    return wanted;
}

void TFormTImport::download() {
    const int n = count_;
    downloadStarted_ = true;
    chkAll->setEnabled(false);
    result_.count = n;
    ImportSequence sequence(n, wantedRecordings(n));
    // At least 1, because the percentage divides by it and a QProgressBar with a range of 0 to 0
    // shows a busy indicator.
    const int planned = std::max(sequence.planned(), 1);
    ProgressBar2->setMaximum(planned);
    int done = 0;
    // next() gives the index to fetch, or a negative number at the end. The bar moves only when
    // fetched() returns true: with 3 of 8 done, the label shows 300 / 8 = 37 %.
    for (int k = sequence.next(); k >= 0; k = sequence.next()) {
        if (abort_) {
            sequence.stop(ImportEnd::Cancelled);
            break;
        }
        lblPercent->setText(QString("%1 %").arg(done * 100 / planned));
        ProgressBar2->setValue(done);
        VxMissingReason why = VxMissingReason::NotAsked;
        const std::string path = fetch(k, why);
        if (sequence.fetched(path, why))
            ++done;
    }
    // How the import ended stays the window's own account: a lost link is told by its event.
    result_.arrived = sequence.result().arrived;
    result_.known = sequence.result().known;
    ProgressBar1->hide();
    // Both tests ask for Open, so a LinkLost that antEvent stored during the loop survives.
    // NothingNew has to be settled first, or the next test would turn it into Cancelled or
    // Finished.
    if (result_.end == ImportEnd::Open && sequence.result().end == ImportEnd::NothingNew)
        result_.end = ImportEnd::NothingNew;
    if (result_.end == ImportEnd::Open)
        result_.end = abort_ ? ImportEnd::Cancelled : ImportEnd::Finished;
    if (result_.end == ImportEnd::Finished) {
        lblPercent->setText("100 %");
        ProgressBar2->setValue(planned);
        if (memoryNearlyFull(ProgressBar3->value()))
            message(text(txMemoryFull));
    }
    // A window that is already closing gets no second accept or reject.
    if (closing())
        return;
    if (result_.packable())
        accept();
    else
        reject();
}

// Returns the path with why at NotAsked on success, and an empty path with the reason otherwise.
// NotAsked therefore means "no failure" here, and a file that arrived still has to pass
// recordingComplete.
std::string TFormTImport::fetch(int k, VxMissingReason& why) {
    why = VxMissingReason::Cancelled;
    if (abort_)
        return {};
    // Set before the request, since antEvent files the size under this index while fetchRecording
    // is still waiting.
    fetching_ = k;
    const FetchStep step = fetchRecording(k, kProgressMs);
    why = step.why();
    if (why != VxMissingReason::NotAsked)
        return {};
    const std::string path = recordingPath(step.fileName());
    if (!recordingComplete(path)) {
        why = VxMissingReason::Incomplete;
        return {};
    }
    return path;
}

void TFormTImport::showUsage() {
    const long long total = std::accumulate(sizes_.begin(), sizes_.end(), 0LL,
                                            [](long long sum, const auto& s) { return sum + s.second; });
    const int usage = memoryUsage(total);
    lblfPercent->setText(QString("%1 %").arg(usage));
    // QProgressBar ignores a value above its maximum, so the bar is capped at 100 while the label
    // shows the computed figure.
    ProgressBar3->setValue(std::min(usage, 100));
}

void TFormTImport::antEvent(const AntEvent& e) {
    switch (e.kind) {
    case antlink::kEventLostUnlinked:
    case antlink::kEventLostLinked:
    case antlink::kEventReleased:
        // A release the window asked for while closing is no loss.
        if (downloadStarted_ && result_.end == ImportEnd::Open && !closing())
            result_.end = ImportEnd::LinkLost;
        break;
    case antlink::kEventRecordCount:
        count_ = e.count;
        step_ = count_ > 0 ? 1 : 2;
        break;
    case antlink::kEventFileDone: {
        stopFileProgress();
        const std::string path = recordingPath(e.fileName);
        std::error_code ec;
        const auto size = path.empty() ? 0 : std::filesystem::file_size(path, ec);
        // Assigned by index, so fetching a recording again replaces its size instead of adding to
        // the total. An empty path or a failed size query counts as 0.
        sizes_[fetching_] = ec ? 0 : static_cast<long long>(size);
        showUsage();
        break;
    }
    default:
        break;
    }
}

} // namespace vd::vximport
