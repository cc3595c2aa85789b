/*
 * Connects the flasher window's controls to a FlashSession and drives that session from a timer.
 * The constructor chooses the USB or COM port and sets the session and its FlashRun on top of it;
 * the first show event loads the file chosen beforehand. A button starts the session, startRun()
 * starts the ticker, and step() advances the run until the session no longer runs. The session
 * answers through the FlashView methods, which update log, panels and meter. Messages from these
 * callbacks wait in boxes_, so that no callback blocks on the user.
 */
#include "tav5flash/tav5_update.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "common/file_io.h"
#include "platform/last_folder.h"
#include "platform/library.h"
#include "platform/serial/port_settings.h"
#include "platform/version_info.h"
#include "shell/ui/file_filter.h"
#include "shell/ui/screen_fit.h"
#include "shell/ui/stop_question.h"
#include "tav5flash/core/firmware_file.h"
#include "tav5flash/flash_ports.h"
#include "tav5flash/vertical_meter.h"

namespace vd::tav5flash {

namespace {

// Panel 0 shows the status, 1 the port name, 2 the target and 3 the counters; the FlashView
// methods rely on these positions.
constexpr int kPanelWidths[4] = {90, 200, 90, 60};
constexpr int kTickMs = 2;
constexpr int kExitWaitMs = 100;
const char* const kFirmwareFolderKey = "TAV5FIRMWARE";

// The device on the white top panel: a small cycling computer with its display.
QPixmap devicePicture() {
    QPixmap pix(64, 80);
    pix.fill(Qt::white);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x30, 0x30, 0x38));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(6, 4, 52, 72), 12, 12);
    p.setBrush(QColor(0xC8, 0xD8, 0xB0));
    p.drawRoundedRect(QRectF(13, 14, 38, 32), 3, 3);
    p.setPen(QPen(QColor(0x30, 0x30, 0x38), 2));
    p.drawLine(QPointF(18, 24), QPointF(46, 24));
    p.drawLine(QPointF(18, 34), QPointF(38, 34));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xB0, 0xB0, 0xB8));
    p.drawEllipse(QPointF(22, 60), 5, 5);
    p.drawEllipse(QPointF(42, 60), 5, 5);
    return pix;
}

QString versionText() {
    const std::string path =
        platform::programDir() + "/" + platform::libraryFileName("ZirkoFirmFlash.DLL");
    return QString::fromStdString(
        platform::TMyFileVersionInfo(path).GetString(platform::TMyFileVersionInfo::kFileVersion));
}

} // namespace

TFTav5Update::TFTav5Update(QWidget* owner, const Setup& setup)
    : QDialog(owner), setup_(setup), texts_(flashTexts(setup.language)) {
    setObjectName("TFTav5Update");
    setWindowTitle(QString::fromUtf8("TAV5 Firmware Flasher"));
    setModal(true);
    // The controls come first, since setLanguageTexts() writes through pointers that are null
    // until buildControls() has set them.
    buildControls();
    setLanguageTexts();

    const int baud = flashBaud(setup.baud);
    if (setup.usb) {
        // The callback can fire inside a driver call, even in findCable() below while the window
        // is still being set up. showBox() only queues the text, so the driver call returns
        // without waiting for the user.
        driver_ = std::make_unique<FtdiBinding>([this](const std::string& text) {
            showBox(QMessageBox::Critical, QString(), QString::fromStdString(text));
        });
        std::string description = setup.description;
        if (description.empty())
            description = driver_->findCable();
        portName_ = QString::fromStdString(description);
        auto port = std::make_unique<UsbFlashPort>(*driver_, description, baud);
        // The address is taken through the concrete type before port_ takes the object over.
        // Moving a unique_ptr leaves the object where it is, so openFailure_ stays valid as long
        // as port_ holds it.
        openFailure_ = &port->failure();
        port_ = std::move(port);
    } else {
        portName_ = QString::fromStdString(comPortName(setup.port));
        auto port = std::make_unique<ComFlashPort>(setup.port, baud,
                                                   platform::portTableFromSettings());
        openFailure_ = &port->failure();
        port_ = std::move(port);
    }
    panels_[1]->setText(portName_);
    const FlashPath path = setup.usb ? FlashPath::Usb : FlashPath::Com;
    session_ = std::make_unique<FlashSession>(*port_, *this, path, baud,
                                              FlashTiming::forPath(path));
    run_ = std::make_unique<FlashRun>(*session_, *port_);
    ticker_.setInterval(kTickMs);
    connect(&ticker_, &QTimer::timeout, this, &TFTav5Update::step);
}

// The ticker stops first so that no step() meets a closed port. The close has to run while driver_
// still exists, because the USB port works through it; the member order keeps driver_ alive longer
// than port_.
TFTav5Update::~TFTav5Update() {
    ticker_.stop();
    if (port_)
        port_->close();
}

void TFTav5Update::buildControls() {
    auto* top = new QFrame(this);
    top->setObjectName("pnlTop");
    top->setAutoFillBackground(true);
    // Black text is set along with the white ground, because a dark desktop theme would otherwise
    // put light hints on white.
    QPalette white = top->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    top->setPalette(white);
    auto* picture = new QLabel(top);
    picture->setObjectName("imgDevice");
    picture->setPixmap(devicePicture());
    lbHint1_ = new QLabel(top);
    lbHint1_->setObjectName("lbHint1");
    lbHint2_ = new QLabel(top);
    lbHint2_->setObjectName("lbHint2");
    QFont bold = lbHint1_->font();
    bold.setBold(true);
    lbHint1_->setFont(bold);
    auto* hints = new QVBoxLayout;
    hints->addStretch();
    hints->addWidget(lbHint1_);
    hints->addWidget(lbHint2_);
    hints->addStretch();
    auto* topLayout = new QHBoxLayout(top);
    topLayout->addWidget(picture);
    topLayout->addLayout(hints, 1);

    btnStart_ = new QPushButton(this);
    btnStart_->setObjectName("btnStartUpdate");
    btnStart_->setEnabled(false);
    btnTest_ = new QPushButton(this);
    btnTest_->setObjectName("btnTestConnection");
    btnAbort_ = new QPushButton(this);
    btnAbort_->setObjectName("btnAbort");
    btnExit_ = new QPushButton(this);
    btnExit_->setObjectName("btnExit");
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then press one
    // of them.
    for (QPushButton* b : {btnStart_, btnTest_, btnAbort_, btnExit_})
        b->setAutoDefault(false);
    connect(btnStart_, &QPushButton::clicked, this, &TFTav5Update::btnStartUpdateClick);
    connect(btnTest_, &QPushButton::clicked, this, &TFTav5Update::btnTestConnectionClick);
    connect(btnAbort_, &QPushButton::clicked, this, &TFTav5Update::btnAbortClick);
    connect(btnExit_, &QPushButton::clicked, this, &TFTav5Update::btnExitClick);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnStart_, 2);
    buttons->addWidget(btnTest_, 1);
    buttons->addWidget(btnAbort_, 1);
    buttons->addWidget(btnExit_, 1);

    lbHistory_ = new QLabel(this);
    lbHistory_->setObjectName("lbHistory");
    memLog_ = new QPlainTextEdit(this);
    memLog_->setObjectName("memLog");
    memLog_->setReadOnly(true);
    memLog_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memLog_->setContextMenuPolicy(Qt::CustomContextMenu);
    mnuCopy_ = new QAction(this);
    mnuCopy_->setObjectName("mnuCopyToClipboard");
    mnuSave_ = new QAction(this);
    mnuSave_->setObjectName("mnuSaveToFile");
    connect(mnuCopy_, &QAction::triggered, this,
            [this] { QApplication::clipboard()->setText(memLog_->toPlainText()); });
    connect(mnuSave_, &QAction::triggered, this, &TFTav5Update::saveLog);
    // For a scroll area such as the log the position arrives in viewport coordinates, so the
    // viewport has to map it to the screen.
    connect(memLog_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(mnuCopy_);
        menu.addAction(mnuSave_);
        menu.exec(memLog_->viewport()->mapToGlobal(at));
    });
    meter_ = new TVerticalMeter(this);
    meter_->setObjectName("gmProgress");
    auto* logColumn = new QVBoxLayout;
    logColumn->addWidget(lbHistory_);
    logColumn->addWidget(memLog_, 1);
    auto* middle = new QHBoxLayout;
    middle->addLayout(logColumn, 1);
    middle->addWidget(meter_);

    lbVersion_ = new QLabel(this);
    lbVersion_->setObjectName("lbVersion");

    auto* statusBar = new QStatusBar(this);
    statusBar->setObjectName("sbStatus");
    statusBar->setSizeGripEnabled(false);
    for (int i = 0; i < 4; ++i) {
        panels_[i] = new QLabel(statusBar);
        panels_[i]->setObjectName(QString::fromUtf8("pnlStatus%1").arg(i));
        panels_[i]->setFixedWidth(kPanelWidths[i]);
        panels_[i]->setFrameShape(QFrame::StyledPanel);
        statusBar->addWidget(panels_[i]);
    }
    // The progress bar lies over the port name while a target is flashed.
    progressBar_ = new QProgressBar(panels_[1]);
    progressBar_->setObjectName("pbProgress");
    progressBar_->setRange(0, 100);
    progressBar_->setTextVisible(false);
    progressBar_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(top);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 6, 8, 0);
    body->addLayout(buttons);
    body->addLayout(middle, 1);
    body->addWidget(lbVersion_);
    layout->addLayout(body, 1);
    layout->addWidget(statusBar);
    resize(560, 480);
}

void TFTav5Update::setLanguageTexts() {
    btnStart_->setText(texts_.start);
    btnTest_->setText(texts_.test);
    btnAbort_->setText(texts_.abort);
    btnExit_->setText(texts_.exit);
    lbHistory_->setText(texts_.history);
    mnuCopy_->setText(texts_.copy);
    mnuSave_->setText(texts_.save);
    lbHint1_->setText(texts_.hint1);
    lbHint2_->setText(texts_.hint2);
}

// Stores only the name; loading is left to the first showEvent(), so the file has to be chosen
// before the window is shown. encodeName() and decodeName() convert between Qt's strings and the
// system's file name encoding, which the std::string functions are given.
void TFTav5Update::chooseFirmware(const QString& startFolder) {
    const QString start = QFile::decodeName(QByteArray::fromStdString(platform::lastFolder(
        kFirmwareFolderKey, QFile::encodeName(startFolder).toStdString())));
    QFileDialog dialog(this, texts_.openTitle, start);
    dialog.setObjectName("dlgOpenFirmware");
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(shell::qtNameFilters(texts_.openFilter));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        fileName_ = dialog.selectedFiles().first();
        platform::rememberFolder(kFirmwareFolderKey, QFile::encodeName(fileName_).toStdString());
    } else {
        fileName_.clear();
        btnStart_->setEnabled(false);
    }
}

void TFTav5Update::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Qt sends a further show event when a hidden window comes back; without the flag the file
    // would be loaded anew and the window moved.
    if (shown_)
        return;
    shown_ = true;
    shell::scrollWhenLarger(this);
    if (setup_.host) {
        const auto& r = *setup_.host;
        // Centres the window on the host's rectangle: with left 100, right 900 and a frame 560
        // wide, x is 100 + (800 - 560) / 2 = 220. A window wider than the host gets a negative
        // offset, so fitOnScreen() comes after the move.
        move(r.left + ((r.right - r.left) - frameGeometry().width()) / 2,
             r.top + ((r.bottom - r.top) - frameGeometry().height()) / 2);
    }
    shell::fitOnScreen(this);
    const QString version = QString::fromUtf8("Version: (") + versionText() + ")";
    lbVersion_->setText(version);
    memLog_->appendPlainText(version);
    if (!fileName_.isEmpty())
        loadFirmwareFile();
}

void TFTav5Update::loadFirmwareFile() {
    memLog_->clear();
    log("--- Start Loading Firmware ---");
    const FirmwareLoad load = loadFirmware(QFile::encodeName(fileName_).toStdString());
    for (const std::string& line : load.log)
        log(line);
    panels_[3]->setText(QString::fromStdString(load.counters));
    meter_->setValue(0);
    // A loaded file fills the meter: 120 pages give maximum 120 and value 120. Without pages the
    // old maximum stays and the meter shows 0.
    if (load.totalPages > 0) {
        meter_->setMaximum(int(load.totalPages));
        meter_->setValue(int(load.totalPages));
    }
    log("--- End Loading Firmware ---");
    log("");
    loaded_ = load.ok;
    unclosed_ = load.unclosed;
    // A failed load hands the session nothing, and loaded_ then keeps Start disabled here, in
    // finished() and in the click handler.
    if (load.ok)
        session_->setImages(load.images);
    btnStart_->setEnabled(loaded_);
}

// To be called after the session's own start call, because step() stops the ticker once the
// session is not running. If a start ends at once, the first tick clears the ticker again.
void TFTav5Update::startRun() {
    ticker_.start();
}

void TFTav5Update::step() {
    run_->step(0);
    if (!session_->running())
        ticker_.stop();
}

void TFTav5Update::btnStartUpdateClick() {
    if (!loaded_ || session_->running())
        return;
    // Anything but Yes leaves without a change, and No is preselected so that a quick Enter does
    // not flash a cut file. The buttons are still enabled at this point, so leaving needs no undo.
    if (unclosed_ &&
        QMessageBox::warning(this, texts_.warningCaption, texts_.unclosedFile,
                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                             QMessageBox::No) != QMessageBox::Yes)
        return;
    // Disabled before the start call because finished() enables them again; in the other order a
    // run that ended within startUpdate() would leave both buttons dead.
    btnStart_->setEnabled(false);
    btnTest_->setEnabled(false);
    session_->startUpdate(FlashRun::steadyMillis());
    startRun();
}

void TFTav5Update::btnTestConnectionClick() {
    if (session_->running())
        return;
    // Start stays enabled during a test, but its handler returns while the session runs.
    btnTest_->setEnabled(false);
    session_->startTest(FlashRun::steadyMillis());
    startRun();
}

// Does not check for a run, and btnExitClick() calls it in the idle state too, so the session's
// abort() has to accept that.
void TFTav5Update::btnAbortClick() {
    session_->abort(FlashRun::steadyMillis());
}

void TFTav5Update::btnExitClick() {
    if (!confirmStop())
        return;
    btnAbortClick();
    // The delay leaves room for up to 50 ticks of 2 ms in which step() can still serve the session
    // after the abort. With the window as context object, the call is dropped if the window is
    // destroyed earlier.
    QTimer::singleShot(kExitWaitMs, this, [this] { done(kClosed); });
}

// Qt brings Escape and the title bar's close button here. Unlike Exit this closes without the
// delay, but it gives the same result, kClosed, in place of Qt's Rejected.
void TFTav5Update::reject() {
    if (!confirmStop())
        return;
    if (session_->running())
        session_->abort(FlashRun::steadyMillis());
    done(kClosed);
}

bool TFTav5Update::confirmStop() {
    // Only an update leaves the device half-written; a connection test just ends.
    if (!session_->running() || !session_->result().update)
        return true;
    return shell::askStopRun(this, texts_.warningCaption, texts_.closeRunning, texts_.abortButton,
                             texts_.continueButton);
}

void TFTav5Update::log(const std::string& line) {
    memLog_->appendPlainText(QString::fromStdString(line));
}

void TFTav5Update::status(const std::string& text) {
    panels_[0]->setText(QString::fromStdString(text));
}

void TFTav5Update::target(const std::string& text) {
    panels_[2]->setText(QString::fromStdString(text));
}

void TFTav5Update::counters(const std::string& text) {
    panels_[3]->setText(QString::fromStdString(text));
}

void TFTav5Update::meter(int value) {
    meter_->setValue(value);
}

void TFTav5Update::progress(int percent) {
    if (percent < 0) {
        progressBar_->hide();
        return;
    }
    // No layout manages the bar, so it is fitted to the panel on each update. Hiding it, on a
    // negative percent, uncovers the port name.
    progressBar_->setGeometry(panels_[1]->contentsRect());
    progressBar_->setValue(percent);
    progressBar_->show();
}

void TFTav5Update::lowBattery() {
    showBox(QMessageBox::Warning, texts_.warningCaption, texts_.lowBattery);
}

// The session's reason is the command line's English; the window says it in its own language.
QString TFTav5Update::portReason() const {
    // flashBaud() is applied again so that a message names the rate the port was given, not the
    // raw setup value.
    return openFailureText(texts_, *openFailure_, flashBaud(setup_.baud));
}

void TFTav5Update::portFailed(const std::string&) {
    showBox(QMessageBox::Critical, QString(), texts_.portError + "\n\n" + portReason());
}

// Ends tests and updates alike, but the summary box appears only for a failed update.
void TFTav5Update::finished(const FlashResult& result) {
    btnTest_->setEnabled(true);
    btnStart_->setEnabled(loaded_);
    if (result.update && !result.ok())
        showBox(QMessageBox::Warning, texts_.warningCaption, failureBoxText(texts_, result, portReason()));
}

// Boxes come up from the event loop, not from inside the session's call that asked for them, and
// one after the other.
void TFTav5Update::showBox(int icon, const QString& caption, const QString& text) {
    // Size 1 means the queue was empty, so no showBoxes() is pending or active. A second text that
    // arrives while the first box is open makes the size 2, starts no timer and is picked up by
    // the running loop.
    boxes_.push_back({icon, caption, text});
    if (boxes_.size() == 1)
        QTimer::singleShot(0, this, &TFTav5Update::showBoxes);
}

void TFTav5Update::showBoxes() {
    while (!boxes_.empty()) {
        const PendingBox b = boxes_.front();
        QMessageBox box(QMessageBox::Icon(b.icon), b.caption, b.text, QMessageBox::Ok, this);
        box.exec();
        // Removed only after exec() has returned: the entry of the open box keeps the queue
        // filled, which stops showBox() from starting a second loop. exec() runs the event loop,
        // so ticks and new texts keep arriving meanwhile.
        boxes_.pop_front();
    }
}

void TFTav5Update::saveLog() {
    const QString name = shell::askSaveName(this, QString(), QDir::home().filePath("Flashprotokoll"),
                                            QString::fromUtf8("txt"), texts_.saveFilter, 1);
    if (name.isEmpty())
        return;
    // The log's text has no line end after its last line, so one is added. The file is written as
    // UTF-8, which keeps umlauts whatever the system's encoding.
    const QByteArray text = memLog_->toPlainText().toUtf8() + '\n';
    if (!writeFile(QFile::encodeName(name).toStdString(), text.toStdString()).ok())
        showBox(QMessageBox::Critical, QString(), texts_.saveError + name);
}

} // namespace vd::tav5flash
