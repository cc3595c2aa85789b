/*
 * Shows the firmware update window: load() reads and checks the firmware file and keeps its image,
 * and the start button hands the image's segments to a worker that runs the update. The worker's
 * end arrives as an event, on which updateFinished() frees it and either closes the window or
 * shows what failed. worker_ is set exactly while a run is under way, and the start and close
 * paths decide by it. Closing during a run is put off until that event has come.
 */
#include "device/ui/fw_update_form.h"

#include <QDateTime>
#include <QFile>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <sstream>

#include "common/file_io.h"
#include "device/tav4pro/update_texts.h"
#include "device/ui/log_box.h"
#include "device/ui/tav4pro_update.h"
#include "device/ui/update_log_text.h"
#include "shell/ui/stop_question.h"
#include "views/ui_text.h"

namespace vd::device {

namespace tp = tav4pro;

TFormFwUpdate::TFormFwUpdate(QWidget* parent, const QString& libraryDir)
    : QDialog(parent), libraryDir_(libraryDir) {
    setObjectName("FormFwUpdate");
    setWindowTitle(VdText::tr("TAV4Pro/TAV4000 Firmware aktualisieren"));
    btnStart_ = new QPushButton(VdText::tr("Start"), this);
    btnStart_->setObjectName("btnStart");
    // Push buttons in a dialog are auto-default, so the Return key could press one; this is turned
    // off for both.
    btnStart_->setAutoDefault(false);
    btnClose_ = new QPushButton(VdText::tr("Schließen"), this);
    btnClose_->setObjectName("btnClose");
    btnClose_->setAutoDefault(false);
    memLog_ = new QPlainTextEdit(this);
    memLog_->setObjectName("memLog");
    memLog_->setReadOnly(true);
    memLog_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memLog_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memLog_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont mono("Courier New");
    mono.setStyleHint(QFont::Monospace);
    memLog_->setFont(mono);

    auto* bar = new QHBoxLayout;
    bar->addWidget(btnStart_);
    bar->addWidget(btnClose_);
    bar->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(memLog_);
    resize(620, 420);

    connect(btnStart_, &QPushButton::clicked, this, &TFormFwUpdate::BtnStartClick);
    // Goes through reject(), as Esc and the window's own close button do, so each of these ways
    // out asks before it ends a run.
    connect(btnClose_, &QPushButton::clicked, this, &TFormFwUpdate::reject);
}

TFormFwUpdate::~TFormFwUpdate() {
    delete worker_;
}

void TFormFwUpdate::addLine(const QString& line) {
    addLogLine(memLog_, line);
}

// Returns 0 on success, otherwise the number of failed loads. A failure sticks: later calls return
// the count at once without touching the log, and BtnStartClick refuses to run.
int TFormFwUpdate::load(const QString& path) {
    if (loadErrors_ > 0)
        return loadErrors_;
    addLine(QLocale(QLocale::German).toString(QDateTime::currentDateTime(), "dd.MM.yyyy hh:mm:ss"));
    const std::string name = path.toStdString();
    addLine(updateLogText(tp::fileLine(name)));
    // Far more than the longest firmware text (three segments of hex pairs), so a file of
    // another kind is not read whole; the reader refuses what it cannot parse.
    constexpr std::size_t kMaxFileBytes = 4u << 20;
    std::vector<std::uint8_t> bytes;
    // The file is opened under the name in the file system's encoding, while the log lines use the
    // UTF-8 form in name.
    if (!readFile(QFile::encodeName(path).toStdString(), kMaxFileBytes, bytes).ok()) {
        ++loadErrors_;
        addLine(updateLogText(tp::cannotOpenLine(name)));
        return loadErrors_;
    }
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    tp::LoadResult result = tp::readFirmwareText(in);
    // Logged before the error test, so a failed load still shows its segments and its error line.
    for (const std::string& line : tp::loadLines(name, result))
        addLine(updateLogText(line));
    if (result.error != tp::LoadError::None) {
        ++loadErrors_;
        return loadErrors_;
    }
    image_ = std::move(result.image);
    loaded_ = true;
    return 0;
}

void TFormFwUpdate::BtnStartClick() {
    if (worker_ || !loaded_ || loadErrors_ > 0)
        return;
    btnStart_->setEnabled(false);
    btnClose_->setEnabled(false);
    // A further run replaces the lines of the one before it, while the lines from load() stay. The
    // removal must come before runFirstLine_ is taken again, or the old lines would count as kept.
    if (runs_ > 0)
        removeLogLinesFrom(memLog_, runFirstLine_);
    ++runs_;
    runFirstLine_ = logLineCount(memLog_);
    addLine(updateLogText(tp::runStartedLine(runs_)));

    worker_ = new TTav4ProUpdate(this, port_, memLog_, libraryDir_);
    worker_->SetCodeN(image_[tp::Segment::CodeN]);
    worker_->SetCode1(image_[tp::Segment::Code1]);
    worker_->SetCodeH(image_[tp::Segment::CodeH]);
    worker_->resume();
}

bool TFormFwUpdate::event(QEvent* e) {
    if (e->type() == QEvent::Type(kUpdateFinishedEvent)) {
        updateFinished();
        return true;
    }
    return QDialog::event(e);
}

void TFormFwUpdate::updateFinished() {
    // Copied out first, because the worker that holds the lines is deleted next.
    const std::vector<std::string> failure = worker_->failure();
    delete worker_;
    worker_ = nullptr;
    btnStart_->setEnabled(true);
    btnClose_->setEnabled(true);
    // The user has already chosen to close, so no failure box is shown. worker_ is null by now, so
    // reject() closes without asking again.
    if (closePending_) {
        closePending_ = false;
        reject();
        return;
    }
    if (!failure.empty())
        showFailure(failure);
}

void TFormFwUpdate::showFailure(const std::vector<std::string>& lines) {
    // Beside the log, which may be scrolled away; the window stays usable for the next run.
    QString text = VdText::tr("Die Aktualisierung ist fehlgeschlagen.") + "\n";
    for (const std::string& line : lines)
        text += "\n" + updateLogText(line);
    auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    box->setObjectName("UpdateFailedBox");
    box->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once instead of waiting for the answer, and the box deletes itself when
    // closed.
    box->open();
}

// Without a run the window closes at once. During a run a confirmed stop only asks the worker to
// end, and the window stays open until updateFinished() calls here again. Further attempts to
// close while that is pending are ignored.
void TFormFwUpdate::reject() {
    if (worker_) {
        if (closePending_ || !confirmStop())
            return;
        // The run may have ended while the question was open.
        if (worker_) {
            // Tells updateFinished() to close the window once the worker has ended.
            closePending_ = true;
            worker_->requestStop();
            return;
        }
    }
    QDialog::reject();
}

// True means that the run is to be stopped; reject() keeps the window and the run as they are
// otherwise.
bool TFormFwUpdate::confirmStop() {
    return shell::askStopRun(
        this, VdText::tr("Achtung"),
        VdText::tr("Die Aktualisierung läuft noch. Wenn Sie jetzt abbrechen, bleibt das Gerät mit "
                   "halb geschriebener Firmware zurück; ist der Bootloader schon gestartet, steht "
                   "es in seinem Bootloader. Es braucht dann einen weiteren Lauf der "
                   "Aktualisierung.\n\n\"Abbrechen\" beendet die Aktualisierung, \"Weiter\" lässt "
                   "sie laufen."),
        VdText::tr("Abbrechen"), VdText::tr("Weiter"));
}

} // namespace vd::device
