#include "vximport/ant_form.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFont>
#include <QLabel>
#include <QProgressBar>
#include <QShowEvent>

#include "platform/app_paths.h"
#include "platform/ini.h"
#include "shell/ui/screen_fit.h"
#include "vx/core/archive.h"
#include "vximport/core/answer_step.h"
#include "vximport/core/count_step.h"
#include "vximport/core/import_texts.h"
#include "vximport/core/vx_session.h"
#include "vximport/search_animation.h"

namespace vd::vximport {
namespace {

constexpr int kTopPanelHeight = 49;
constexpr int kStatusHeight = 22;
constexpr int kServiceMode = 1;
// A call waits for the stick at most about half a second per step; a stick that does not answer
// keeps even a long one (closing the link) below this.
constexpr int kCallWaitMs = 20000;

int searchSecondsSetting() {
    platform::IniFile ini;
    ini.load(platform::runningIniPath());
    return searchSeconds(ini.get("ANT", "SEARCHSECONDS", ""));
}

} // namespace

TAntForm::TAntForm(int mode, int language, QWidget* owner, const platform::HostRect& host,
                   QSize clientSize)
    : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      mode_(mode), language_(normalLanguage(language)), host_(host),
      searchSeconds_(searchSecondsSetting()) {
    setModal(true);
    QFont font("MS Sans Serif");
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    setFont(font);
    setFixedSize(clientSize);

    pnlState = new QWidget(this);
    pnlState->setObjectName("pnlState");
    pnlState->setGeometry(0, 0, clientSize.width(), kTopPanelHeight);
    pnlState->setAutoFillBackground(true);
    QPalette white = pnlState->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    pnlState->setPalette(white);
    Animate1 = new SearchAnimation(pnlState);
    Animate1->setObjectName("Animate1");
    Animate1->setGeometry(4, 4, 41, 41);
    lblPair = new QLabel(text(txPairing), pnlState);
    lblPair->setObjectName("lblPair");
    QFont big("Arial");
    big.setBold(true);
    big.setPixelSize(24);
    lblPair->setFont(big);
    lblPair->setGeometry(52, 0, clientSize.width() - 56, kTopPanelHeight);

    const int statusTop = clientSize.height() - kStatusHeight;
    const int widths[3] = {150, 150, clientSize.width() - 300};
    const QString initial[3] = {text(txPanelState), QString(), text(txPanelResult)};
    for (int i = 0, x = 0; i < 3; x += widths[i], ++i) {
        panels_[i] = new QLabel(initial[i], this);
        panels_[i]->setObjectName(QString("StatusPanel%1").arg(i));
        panels_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panels_[i]->setGeometry(x, statusTop, widths[i], kStatusHeight);
    }
    ProgressBar1 = new QProgressBar(panels_[1]);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setGeometry(2, 2, widths[1] - 4, kStatusHeight - 4);
    ProgressBar1->hide();

    tmHandler.setInterval(int(VxTimings{}.tick.count()));
    connect(&tmHandler, &QTimer::timeout, this, [this] {
        if (close_) {
            reject();
            return;
        }
        // A tick waits for its calls; the next one does not start inside it.
        if (!linked_ || inTick_)
            return;
        inTick_ = true;
        handlerTick();
        inTick_ = false;
    });
    connect(&tmProgress, &QTimer::timeout, this, [this] {
        if (percentPending_)
            return;
        percentPending_ = true;
        antmodule::post([id = deviceId_] {
            AntEvent e;
            e.kind = kPercentage;
            e.percent = file_percentage(id);
            antmodule::deliver(e);
        });
    });
    searchTimer_.setSingleShot(true);
    connect(&searchTimer_, &QTimer::timeout, this, [this] { searchOver(); });
    Animate1->start();
}

TAntForm::~TAntForm() {
    antmodule::releaseReceiver(this);
    setWaitCursor(false);
}

QString TAntForm::text(int id) const { return QString::fromUtf8(importText(id, language_)); }

bool TAntForm::openLink() {
    const std::uint8_t result = antmodule::init();
    if (result != antlink::kDone) {
        Animate1->stop();
        message(QString::fromStdString(antOpenFailedText(result, language_)), "ANT",
                QMessageBox::Ok);
        return false;
    }
    // The stick's line is open; a mute stick opens as well as a working one, and only its
    // answer to the pairing request says that ANT is there.
    setPanel(0, text(txStickOpened));
    folder_ = antmodule::newDownloadFolder();
    if (folder_.empty()) {
        message(QString::fromStdString(importText(txFolderFailed, language_, "VX2007")), "ANT");
        return false;
    }
    antmodule::setReceiver(this, [this](const AntEvent& e) { dispatch(e); });
    tmHandler.start();
    return true;
}

void TAntForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    setTexts();
    shell::scrollWhenLarger(this);
    const QRect host(QPoint(host_.left, host_.top), QPoint(host_.right, host_.bottom));
    if (host.width() > 1 && host.height() > 1)
        move(host.center() - QRect(QPoint(), frameGeometry().size()).center());
    shell::fitOnScreen(this);
    if (mode_ == kServiceMode)
        setWaitCursor(true);
    startPairing();
}

void TAntForm::startPairing() {
    pairingPending_ = true;
    antmodule::post([] {
        AntEvent e;
        e.kind = kPairStarted;
        e.pair = antmodule::session().startPairing();
        antmodule::deliver(e);
    });
}

void TAntForm::pairingStarted(const PairStart& p) {
    pairingPending_ = false;
    if (closing_)
        return;
    switch (p.kind) {
    case PairStart::Searching:
        setPanel(0, text(txStickAnswers));
        setPanel(2, hex(p.result));
        // A channel opened again after the link came up must not read as pairing anew.
        if (mode_ == kServiceMode && !linked_)
            setPanel(1, text(txPairing));
        if (linked_ || abort_)
            break;
        // The search time runs from the first channel opened, across the channels opened again.
        if (!searchTimer_.isActive())
            searchTimer_.start(searchSeconds_ * 1000);
        // Its search timed out before the window heard that it started.
        if (searchAgain_) {
            searchAgain_ = false;
            startPairing();
        }
        break;
    case PairStart::NotOpened:
    case PairStart::StickGone:
        setPanel(0, text(txNoStick));
        stopSearch(text(txUnpaired));
        fail(text(txPairingError) + "\n\n" + text(txStickGone));
        break;
    case PairStart::StickSilent:
        setPanel(0, text(txStickMute));
        stopSearch(text(txUnpaired));
        fail(text(txPairingError) + "\n\n" +
             QString::fromStdString(importText(txStickSilent, language_, std::to_string(p.result))));
        break;
    }
}

void TAntForm::searchOver() {
    if (linked_ || closing_)
        return;
    setPanel(1, text(txUnpaired));
    stopSearch(text(txUnpaired));
    fail(QString::fromStdString(
        importText(txNoDevice, language_, std::to_string(searchSeconds_))));
}

void TAntForm::fail(const QString& why) {
    abort_ = true;
    setWaitCursor(false);
    message(why);
    reject();
}

void TAntForm::done(int result) {
    if (closing_)
        return;
    closing_ = true;
    // Every wait of the window ends now.
    abort_ = true;
    tmHandler.stop();
    searchTimer_.stop();
    stopFileProgress();
    // Only an ending the link took is answered by the release.
    if (linked_) {
        AnswerStep release(releaseRule(VxTimings{}));
        runStep(release, [id = deviceId_] { return end_comm(id); });
    }
    // What the caller says about a lost link depends on whether the stick went with it.
    pumpUntil([this] { return !stickCheckPending_; }, kCallWaitMs);
    setWaitCursor(false);
    QDialog::done(result);
}

void TAntForm::dispatch(const AntEvent& e) {
    switch (e.kind) {
    case kCallDone:
        answers_[e.ticket] = e.result;
        return;
    case kPairStarted:
        pairingStarted(e.pair);
        return;
    case kPercentage:
        percentPending_ = false;
        if (tmProgress.isActive())
            ProgressBar1->setValue(e.percent);
        return;
    case kStickChecked:
        stickCheckPending_ = false;
        stickGone_ = e.result == 0;
        // A download under way ends by itself, and the import says then what was lost.
        if (stickGone_ && !closing_ && (mode_ == kServiceMode || step_ < 2))
            fail(text(txStickGone));
        return;
    case antlink::kEventLostUnlinked:
        // A channel whose search timed out: the window searches on until its time is over.
        if (!linked_ && pairingPending_) {
            searchAgain_ = true;
            return;
        }
        if (!linked_ && searchTimer_.isActive()) {
            startPairing();
            return;
        }
        setPanel(1, text(txUnpaired));
        stopSearch(text(txUnpaired));
        abort_ = true;
        break;
    case antlink::kEventLostLinked:
        abort_ = true;
        linked_ = false;
        // A device out of range, or the stick pulled out: reopening the stick tells, and leaves
        // the link ready for the next attempt.
        stickCheckPending_ = true;
        antmodule::post([] {
            AntEvent check;
            check.kind = kStickChecked;
            check.result = antmodule::session().stickStillThere() ? 1 : 0;
            antmodule::deliver(check);
        });
        break;
    case antlink::kEventReleased:
        abort_ = true;
        close_ = true;
        linked_ = false;
        break;
    case antlink::kEventLinked: {
        const QString paired =
            QString::fromStdString(importText(txPaired, language_, std::to_string(e.deviceId)));
        setPanel(1, paired);
        stopSearch(paired);
        lblPair->move(12, lblPair->y());
        searchTimer_.stop();
        linked_ = true;
        deviceId_ = e.deviceId;
        break;
    }
    default:
        break;
    }
    if (stepNow_)
        stepNow_->onEvent(VxLinkEvent{e.deviceId, e.kind, e.count, e.header, e.fileName},
                          VxClock::now());
    antEvent(e);
}

void TAntForm::stopSearch(const QString& state) {
    Animate1->stop();
    Animate1->hide();
    lblPair->setText(state);
}

void TAntForm::pumpUntil(const std::function<bool()>& done, int timeoutMs) {
    if (done())
        return;
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || (timeoutMs >= 0 && clock.elapsed() >= timeoutMs))
            loop.quit();
    });
    poll.start(5);
    loop.exec();
}

void TAntForm::pause(int ms) {
    pumpUntil([] { return false; }, ms);
}

std::uint8_t TAntForm::callLink(std::function<std::uint8_t()> call) {
    // Numbered across windows: a late answer for a closed window never passes for another's.
    static int lastTicket = 0;
    const int ticket = ++lastTicket;
    antmodule::post([call = std::move(call), ticket] {
        AntEvent e;
        e.kind = kCallDone;
        e.ticket = ticket;
        e.result = call();
        antmodule::deliver(e);
    });
    pumpUntil([&] { return answers_.count(ticket) != 0; }, kCallWaitMs);
    const auto it = answers_.find(ticket);
    if (it == answers_.end())
        return 0;
    const std::uint8_t result = it->second;
    answers_.erase(it);
    return result;
}

void TAntForm::runStep(VxStep& step, const std::function<std::uint8_t()>& call,
                       const std::function<void(std::uint8_t)>& afterCall) {
    // Steps nest when the window closes during one: the outer one gets the events again after.
    VxStep* outer = stepNow_;
    stepNow_ = &step;
    for (;;) {
        if (abort_)
            step.cancel(VxClock::now());
        if (step.action().kind == VxAction::Call) {
            const auto asked = VxClock::now();
            const std::uint8_t result = callLink(call);
            step.onCallResult(result, asked);
            if (afterCall)
                afterCall(result);
        }
        if (step.done())
            break;
        pumpUntil([&step, this] {
            if (abort_)
                step.cancel(VxClock::now());
            step.onTick(VxClock::now());
            return step.done() || step.action().kind == VxAction::Call;
        });
    }
    stepNow_ = outer;
}

void TAntForm::countRecords() {
    CountStep counting(VxTimings{}, false);
    runStep(counting, [id = deviceId_] { return request_record_number(id); },
            [this](std::uint8_t result) { setPanel(2, hex(result)); });
}

FetchStep TAntForm::fetchRecording(int index, int progressMs) {
    FetchStep step(index);
    runStep(step, [id = deviceId_, index] { return request_file(id, std::uint16_t(index)); },
            [&](std::uint8_t result) {
                if (result == antlink::kDone)
                    startFileProgress(progressMs);
                else
                    message(QString::number(result));
                setPanel(2, QString::number(index + 1));
            });
    stopFileProgress();
    return step;
}

void TAntForm::startFileProgress(int intervalMs) {
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    tmProgress.start(intervalMs);
}

void TAntForm::stopFileProgress() { tmProgress.stop(); }

void TAntForm::setPanel(int panel, const QString& text) { panels_[panel]->setText(text); }

QString TAntForm::hex(std::uint8_t result) { return QString("0x%1").arg(result, 0, 16); }

void TAntForm::setWaitCursor(bool on) {
    if (on == waitCursor_)
        return;
    waitCursor_ = on;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

QMessageBox::StandardButton TAntForm::message(const QString& text, const QString& caption,
                                              QMessageBox::StandardButtons buttons) {
    // Before the window shows (the link did not open), the message stands over the owner.
    QMessageBox box(QMessageBox::NoIcon, caption.isEmpty() ? windowTitle() : caption, text,
                    buttons, isVisible() ? this : parentWidget());
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

std::string TAntForm::recordingPath(const std::string& name) const {
    // The name comes from the link: only a plain file name may name a file in the folder.
    if (!isPlainFileName(name) || name.size() > 256)
        return {};
    return folder_ + std::to_string(deviceId_) + "/" + name;
}

} // namespace vd::vximport
