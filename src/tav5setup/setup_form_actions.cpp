// The setup window's actions: device exchanges, settings files, options file and languages.
#include <QAbstractButton>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSocketNotifier>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTimer>

#include "common/file_io.h"
#include "device/link/link_runner.h"
#include "platform/app_paths.h"
#include "platform/ini.h"
#include "platform/library.h"
#include "platform/serial/port_settings.h"
#include "platform/serial/tty_link.h"
#include "platform/version_info.h"
#include "setup_form.h"
#include "shell/ui/screen_fit.h"
#include "tav5flash/flash_ports.h"
#include "time2_spin_box.h"

namespace vd::tav5 {

namespace {

// readOptions and writeOptions both build the path from this name and the host's options folder,
// so a change here leaves the options saved so far unread.
const char* const kOptionsFile = "ZirkoTAV5Setup.ini";
const char* const kOptionsSection = "Options";
const char* const kLibraryName = "ZirkoTAV5Setup.dll";
constexpr int kSettleMs = 400; // after a write, before the device is read back

// Holds one .lng file per language: buildLanguageMenu lists the folder and applyLanguage opens a
// file in it by its base name.
QString langDir() { return QDir(QString::fromStdString(platform::programDir())).filePath("lang"); }

// Waits in a local event loop instead of sleeping, so the window keeps painting and other slots
// can run before this returns.
void waitMs(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

// Call this before the window is first shown: the first showEvent uses the port, the options
// folder and the language, and does not look at them again. The baud rate passes through flashBaud
// here, so baud_ holds its result and not the host's raw number.
void TFormTAV5Setup::setHostArguments(int baud, int port, const QString& optionsDir, int language) {
    baud_ = tav5flash::flashBaud(baud);
    port_ = port;
    optionsDir_ = optionsDir;
    hostLanguage_ = language;
}

void TFormTAV5Setup::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Qt sends a show event again whenever a hidden window reappears; the setup below belongs to
    // the first one. The same flag tells writeOptions that the saved options have been read.
    if (optionsRead_)
        return;
    optionsRead_ = true;
    // True when a language name was stored and its file could be read. A stored name whose file is
    // gone gives false, and the host's language is used after all.
    const bool savedLanguage = readOptions();
    // Port -1: the first USB device with the cable's description; otherwise "COM<port>".
    usb_ = port_ == platform::kUsbCablePort;
    // For the cable this is the result of one search; runExchange reports an empty name as a
    // missing cable and does not search again.
    linkName_ = QString::fromStdString(usb_ ? driver_->findCable() : tav5flash::comPortName(port_));
    status_[1]->setText(linkName_);
    const platform::TMyFileVersionInfo info(platform::programDir() + "/" +
                                            platform::libraryFileName(kLibraryName));
    status_[2]->setText("Vers. " + QString::fromStdString(info.GetString(info.kFileVersion)));
    static const char* const kHostLanguages[] = {"German", "English", "French"};
    // The language saved by the last session wins over the host's.
    if (!savedLanguage && hostLanguage_ >= 1 && hostLanguage_ <= 3)
        applyLanguage(kHostLanguages[hostLanguage_ - 1]);
    // Sized by the texts of its language: on a small screen the pages scroll, and "Daten senden"
    // and "Beenden" stay within reach.
    shell::scrollWhenLarger(this);
    shell::fitOnScreen(this);
}

// QDialog leads accept(), reject() and an accepted close event through done(), so the options are
// saved whichever way the dialog ends.
void TFormTAV5Setup::done(int r) {
    writeOptions();
    QDialog::done(r);
}

void TFormTAV5Setup::closeEvent(QCloseEvent* e) {
    // The event loop inside runExchange still delivers close events, and that function goes on
    // using this window's widgets until the exchange is over.
    if (busy_) {
        e->ignore(); // an exchange is running; it ends within its timeout
        return;
    }
    QDialog::closeEvent(e);
}

bool TFormTAV5Setup::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(e);
    auto* w = qobject_cast<QWidget*>(watched);
    // A button keeps Enter for itself. isAncestorOf() is true just for widgets inside this same
    // window, so a message box opened above it keeps its own Enter key. w is null when the watched
    // object is no widget.
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || !w || !isAncestorOf(w) ||
        qobject_cast<QAbstractButton*>(w))
        return false;
    // Enter moves on to the next field, Shift+Enter back.
    focusNextPrevChild(!(key->modifiers() & Qt::ShiftModifier));
    // Swallows the key press; passed on, it would reach the dialog, which answers Enter by
    // pressing its default button.
    return true;
}

// Returns whether a stored language was applied, not whether the file was found. Missing entries
// come back as the empty strings given as defaults, and fileDialogStart skips empty paths.
bool TFormTAV5Setup::readOptions() {
    if (optionsDir_.isEmpty())
        return false;
    platform::IniFile ini;
    ini.load(QDir(optionsDir_).filePath(kOptionsFile).toStdString());
    const QString lang = QString::fromStdString(ini.get(kOptionsSection, "Lang", ""));
    destDir_ = QString::fromStdString(ini.get(kOptionsSection, "DestDir", ""));
    lastFile_ = QString::fromStdString(ini.get(kOptionsSection, "LastFile", ""));
    return !lang.isEmpty() && applyLanguage(lang);
}

// Does nothing before readOptions has had its turn in showEvent; a window closed unshown would
// otherwise replace the saved entries with its empty members.
void TFormTAV5Setup::writeOptions() {
    if (optionsDir_.isEmpty() || !optionsRead_)
        return;
    platform::IniFile ini;
    // The load must come first even though all three values are set below: save() takes no path,
    // so the object knows its file from here alone.
    ini.load(QDir(optionsDir_).filePath(kOptionsFile).toStdString());
    ini.set(kOptionsSection, "Lang", language_.toStdString());
    ini.set(kOptionsSection, "DestDir", destDir_.toStdString());
    ini.set(kOptionsSection, "LastFile", lastFile_.toStdString());
    ini.save();
}

void TFormTAV5Setup::buildLanguageMenu() {
    const QStringList files = QDir(langDir()).entryList({"*.lng"}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        // completeBaseName() cuts off the last suffix and no more, so applyLanguage gets the same
        // file back by adding ".lng", even when the name itself has a dot in it.
        const QString name = QFileInfo(file).completeBaseName();
        QAction* a = mnuLanguage_->addAction(name);
        // applyLanguage finds the entry by this object name; "German.lng" gives the entry "German"
        // and the name "mnuGerman".
        a->setObjectName("mnu" + name);
        a->setCheckable(true);
        // The group is still empty for the first file, so the first name in the sorted list starts
        // checked. This has to be asked before addAction below fills the group.
        a->setChecked(languages_->actions().isEmpty());
        languages_->addAction(a);
        connect(a, &QAction::triggered, this, [this, name] { applyLanguage(name); });
    }
}

// Returns false if the file cannot be read, with the texts, the language name and the menu mark
// left as they were. On success the new table replaces the old one whole, and captions already on
// screen are renewed at once.
bool TFormTAV5Setup::applyLanguage(const QString& name) {
    const QString path = QDir(langDir()).filePath(name + ".lng");
    // Language files hold a few hundred short lines.
    constexpr std::size_t kMaxLangFileBytes = 1u << 20;
    std::vector<std::uint8_t> bytes;
    if (!readFile(path.toStdString(), kMaxLangFileBytes, bytes).ok())
        return false;
    texts_ = parseLangFile(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    language_ = name;
    // A caption whose id is missing from the file keeps the text it is showing.
    for (const auto& [id, set] : captions_)
        if (const auto it = texts_.find(id); it != texts_.end())
            set(QString::fromStdString(it->second));
    // The zone check boxes join a number and a word, so they are put together here: z = 0 with
    // "active" gives "HR 1 active".
    const QString active = text("stractive", "active");
    for (ProfilePage& p : profiles_)
        for (int z = 0; z < 3; ++z) {
            p.hr.zones[z].active->setText(QString("HR %1 %2").arg(z + 1).arg(active));
            p.cad.zones[z].active->setText(QString("CAD %1 %2").arg(z + 1).arg(active));
        }
    // setChecked() does not emit triggered(), so marking the entry does not call applyLanguage a
    // second time.
    if (QAction* item = mnuLanguage_->findChild<QAction*>("mnu" + name))
        item->setChecked(true);
    return true;
}

// Looks the id up at the moment of the call, so messages follow a change of language without being
// registered in captions_. The fallback is used when the id is absent, not when its text is empty.
QString TFormTAV5Setup::text(const char* id, const QString& fallback) const {
    const auto it = texts_.find(id);
    return it == texts_.end() ? fallback : QString::fromStdString(it->second);
}

// Blocks until the user answers and returns the standard button chosen. Callers that ask a
// question compare it with QMessageBox::Yes, so any other answer counts as a refusal.
int TFormTAV5Setup::message(int icon, const QString& caption, const QString& text, int buttons) {
    QMessageBox box(QMessageBox::Icon(icon), caption, text, QMessageBox::StandardButtons(buttons),
                    this);
    return box.exec();
}

void TFormTAV5Setup::monitor(const QString& line) {
    lstMonitor_->addItem(line);
    lstMonitor_->scrollToBottom();
}

// Qt keeps override cursors on a stack, so every call with true needs one call with false. The
// callers ensure this by testing busy_ first and clearing it as soon as runExchange returns.
void TFormTAV5Setup::setBusy(bool busy) {
    busy_ = busy;
    for (QPushButton* b : {btnTest_, btnGet_, btnSet_})
        b->setEnabled(!busy);
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// Opens the port, drives the exchange from a local event loop and tells the user about a failure
// itself, so callers need just the result. Set busy_ before the call: the loop lets clicks
// through, and a second exchange must not start on the same link. NoLink means that no exchange
// took place.
TFormTAV5Setup::Outcome TFormTAV5Setup::runExchange(Exchange::Action action,
                                                    const SettingsRecords& records) {
    std::unique_ptr<tav5flash::FlashPort> port;
    const platform::PortTable ports = platform::portTableFromSettings();
    if (usb_) {
        if (linkName_.isEmpty()) {
            message(QMessageBox::Critical, QString(),
                    text("strNoCable", "No TAV5 USB cable was found.\nPlug the cable into the "
                                       "computer and open this window again."),
                    QMessageBox::Ok);
            return Outcome::NoLink;
        }
        port = std::make_unique<tav5flash::UsbFlashPort>(*driver_, linkName_.toStdString(), baud_);
    } else {
        port = std::make_unique<tav5flash::ComFlashPort>(port_, baud_, ports);
    }
    if (!port->open()) {
        // A failing driver call has told its name and status already.
        if (!usb_) {
            // The error number is available from a serial link alone; otherwise portMessage gets
            // 0.
            const auto* tty = dynamic_cast<const platform::TtyLink*>(&port->link());
            message(QMessageBox::Critical, QString(),
                    portMessage(ports.devicePath(port_), tty ? tty->lastError() : 0),
                    QMessageBox::Ok);
        }
        return Outcome::NoLink;
    }
    // A reference into *port, which therefore has to outlive the runner and the notifier that work
    // on it.
    ByteLink& line = port->link();
    auto* tty = dynamic_cast<platform::TtyLink*>(&line);

    Exchange ex(action, records);
    device::LinkRunner<Exchange> runner(ex, line);
    status_[0]->setText(action == Exchange::Action::GetData ? "Read" : "Wait");
    int shown = 0; // blocks decoded into the window
    // Runs after each step and shows what is new since the last one. Because shown lives outside
    // the lambda, a block is decoded once: if blocksDone() goes from 1 to 3, blocks 1 and 2 are
    // shown now. Block 0 is the common settings and block n the profile at index n - 1.
    auto takeProgress = [&] {
        for (const std::string& l : ex.takeMonitor())
            monitor(QString::fromStdString(l));
        if (action == Exchange::Action::GetData) {
            for (; shown < ex.blocksDone(); ++shown) {
                const SettingsRecords& r = ex.records();
                if (shown == 0) {
                    // Starts from the window's present values, so anything decodeCommon does not
                    // fill in stays as shown.
                    CommonSettings c = commonSettings();
                    decodeCommon(r.common, c);
                    showCommon(c);
                } else {
                    Profile p = profile(shown);
                    decodeProfile(r.profiles[shown - 1], p);
                    showProfile(shown, p);
                }
            }
        }
        progress_->setValue(ex.blocksDone());
    };

    QEventLoop loop;
    bool stepping = false;
    auto step = [&] {
        // If code inside a step runs an event loop, the timer or the notifier could call step
        // again; this turns the inner call into nothing, so the runner is not entered twice.
        if (stepping)
            return;
        const QScopedValueRollback<bool> guard(stepping, true);
        const bool running = runner.step(0);
        // Taken before the loop is told to quit, so the blocks and monitor lines of the last step
        // are shown too.
        takeProgress();
        if (!running)
            loop.quit();
    };
    // A serial port wakes the loop when bytes arrive; the cable is asked on the timer.
    std::unique_ptr<QSocketNotifier> arrived;
    if (tty) {
        arrived = std::make_unique<QSocketNotifier>(tty->fd(), QSocketNotifier::Read);
        // With the loop as context object the connection ends when the loop is destroyed; the
        // lambda refers to locals of this function and must not be called after that.
        connect(arrived.get(), &QSocketNotifier::activated, &loop, step);
    }
    QTimer deadlines;
    connect(&deadlines, &QTimer::timeout, &loop, step);
    // Runs for a serial port as well: a device that stays quiet never wakes the notifier, and
    // without a further step nothing would end the loop.
    deadlines.start(10);
    // Queued, not called directly: a quit() made before exec() has no effect, so an exchange that
    // ended in its very first step would leave the loop running.
    QTimer::singleShot(0, &loop, step);
    loop.exec();
    // The notifier goes before the port is closed, so that it does not watch a closed descriptor.
    arrived.reset();
    port->close();

    // Shown even if a later step failed. Version numbers 1, 2 and 3 appear as "Vers.: 01.02.03".
    if (ex.hasVersion())
        lblVersion_->setText(QString::asprintf("Vers.: %.2d.%.2d.%.2d", ex.version()[0],
                                               ex.version()[1], ex.version()[2]));
    if (ex.state() == Exchange::State::Done) {
        status_[0]->clear();
        return Outcome::Done;
    }
    status_[0]->setText("Abort");
    // A device that never answered, or failed the version request, is not in PC-connect mode.
    const bool silent = ex.failure() == Exchange::Failure::NoAnswer && ex.blocksDone() == 0 &&
                        ex.failedStep() != Exchange::StepKind::Write;
    // An unanswered write takes the other branch even with no block done, because there the user
    // is told which settings the device now holds.
    if (ex.failedStep() == Exchange::StepKind::Version || silent) {
        QString notAnswering =
            text("strMess1", "The TAV5 on %1 does not answer.\nSwitch it into PC-connect mode "
                             "(choose PC-connect in its menu; the display then waits for the "
                             "computer), check that the cable sits firmly in the device and the "
                             "computer, then try again.");
        // A translation may leave out the port name; arg() on a text without a place marker prints
        // a warning.
        if (notAnswering.contains("%1"))
            notAnswering = notAnswering.arg(linkName_);
        message(QMessageBox::Warning,
                usb_ ? text("strInform", "Information") : text("strWarning", "Warning"),
                notAnswering, QMessageBox::Ok);
    } else {
        message(QMessageBox::Warning, text("strWarning", "Warning"),
                exchangeFailureMessage(ex, action), QMessageBox::Ok);
    }
    return Outcome::Failed;
}

bool TFormTAV5Setup::testConnection() {
    if (busy_)
        return false;
    setBusy(true);
    const bool ok = runExchange(Exchange::Action::TestConnection) == Outcome::Done;
    setBusy(false);
    return ok;
}

// Blocks go into the window as they arrive and are not taken back, so after a failed read it shows
// a mix of device values and earlier ones; exchangeFailureMessage tells which are which.
bool TFormTAV5Setup::getData() {
    if (busy_)
        return false;
    setBusy(true);
    progress_->setValue(0);
    const bool ok = runExchange(Exchange::Action::GetData) == Outcome::Done;
    setBusy(false);
    return ok;
}

// Checks the values, sends them, waits for the device to settle and reads everything back, so the
// window ends up showing what the device really holds. True means that the reading back succeeded
// as well.
bool TFormTAV5Setup::setData() {
    if (busy_)
        return false;
    if (chkPCTime_->isChecked()) // the second time keeps its offset to the clock sent
        timeDiff_ = mEdTime2_->value() - QTime::currentTime().hour();
    // Encoded once, so the records that were checked are the very ones sent, even if the
    // computer's clock moves on while a question is open.
    const SettingsRecords records = encodeRecords();
    // Values out of range stop the sending; limits in the wrong order are put to the user, and
    // just if the ranges are fine. Nothing has gone to the device yet.
    if (!valuesFit(records) || !limitsOrderAccepted(records))
        return false;
    setBusy(true);
    progress_->setValue(0);
    const bool ok = runExchange(Exchange::Action::SetData, records) == Outcome::Done;
    // Has to come before getData, which returns false at once while busy_ is set.
    setBusy(false);
    if (!ok)
        return false;
    waitMs(kSettleMs);
    return getData();
}

bool TFormTAV5Setup::valuesFit(const SettingsRecords& records) {
    const auto problem = checkRecords(records);
    if (!problem)
        return true;
    message(QMessageBox::Warning, text("strWarning", "Warning"),
            text("strOwnValue", "%1\nCorrect the value, then try again.")
                .arg(problemMessage(*problem)),
            QMessageBox::Ok);
    return false;
}

// Puts all the reversed limits into one question, a line for each. saveSettingsFile does not ask
// this, so such values can be kept in a file.
bool TFormTAV5Setup::limitsOrderAccepted(const SettingsRecords& records) {
    const std::vector<FieldProblem> reversed = limitsInWrongOrder(records);
    if (reversed.empty())
        return true;
    QStringList lines;
    for (const FieldProblem& p : reversed)
        lines << problemMessage(p);
    return message(QMessageBox::Warning, text("strWarning", "Warning"),
                   text("strOrderSend", "%1\nSend the values as they are?").arg(lines.join("\n")),
                   QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// The whole file is decoded before anything is shown, so a file that is refused leaves the window,
// the folder and the last file unchanged.
bool TFormTAV5Setup::loadSettingsFile(const QString& path) {
    const QString shown = QDir::toNativeSeparators(path);
    std::vector<std::uint8_t> bytes;
    if (const FileStatus read = readFile(path.toStdString(), kMaxSettingsFileRead, bytes);
        !read.ok()) {
        message(QMessageBox::Warning, text("strWarning", "Warning"),
                text("strReadFailed", "%1 could not be read: %2.").arg(shown, fileFaultMessage(read)),
                QMessageBox::Ok);
        return false;
    }
    SettingsRecords r;
    // Read below for OutOfRange alone; the other errors concern the file as a whole and have no
    // field to name.
    FieldProblem problem;
    if (const FileError e = decodeSettingsFile(bytes, r, &problem); e != FileError::None) {
        QString why;
        if (e == FileError::OutOfRange)
            why = text("strFileValue", "%1 holds a value the window cannot show:\n%2\nThe "
                                       "file was not loaded; the window keeps its values.")
                      .arg(shown, problemMessage(problem));
        else
            why = (e == FileError::WrongSize
                       ? text("strFileSize", "%1 is not a TAV5 settings file: it is not 800 "
                                             "bytes long.")
                       : text("strFileHeader", "%1 is not a TAV5 settings file: the header is "
                                               "not \"TSET002\"."))
                      .arg(shown) +
                  "\n" + text("strFileChoose", "Choose a file saved with \"Save Settings\".");
        message(QMessageBox::Warning, text("strWarning", "Warning"), why, QMessageBox::Ok);
        return false;
    }
    showRecords(r);
    destDir_ = QFileInfo(path).absolutePath();
    lastFile_ = QFileInfo(path).absoluteFilePath();
    return true;
}

bool TFormTAV5Setup::saveSettingsFile(const QString& path) {
    const SettingsRecords records = encodeRecords();
    if (!valuesFit(records))
        return false;
    const auto file = encodeSettingsFile(records);
    if (const FileStatus written = writeFile(
            path.toStdString(),
            std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
        !written.ok()) {
        message(QMessageBox::Warning, text("strWarning", "Warning"),
                text("strWriteFailed", "%1 could not be written: %2.\nChoose a folder you may "
                                       "write to.")
                    .arg(QDir::toNativeSeparators(path), fileFaultMessage(written)),
                QMessageBox::Ok);
        return false;
    }
    // Remembered after a successful write, so a path that failed does not become the next starting
    // point.
    destDir_ = QFileInfo(path).absolutePath();
    lastFile_ = QFileInfo(path).absoluteFilePath();
    return true;
}

// Both remembered paths are tested on disk, as the options may name something deleted since. A
// file that still exists is returned with its name, which lets the dialog preselect it.
QString TFormTAV5Setup::fileDialogStart() const {
    if (!lastFile_.isEmpty() && QFileInfo(lastFile_).isFile())
        return lastFile_;
    if (!destDir_.isEmpty() && QFileInfo(destDir_).isDir())
        return destDir_;
    // Never the program's folder: it is read-only once installed.
    return QString::fromStdString(platform::documentsDir());
}

void TFormTAV5Setup::loadDialog() {
    const QString path = QFileDialog::getOpenFileName(this, text("strLoad", "Load Settings"),
                                                      fileDialogStart(), filter());
    // An empty path means that the dialog was cancelled.
    if (!path.isEmpty())
        loadSettingsFile(path);
}

void TFormTAV5Setup::saveDialog() {
    QString path = QFileDialog::getSaveFileName(this, text("strSave", "Save Settings"),
                                                fileDialogStart(), filter());
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += ".dat";
    saveSettingsFile(path);
}

// A translated text must keep "(*.dat)", because Qt takes the pattern from the parentheses.
QString TFormTAV5Setup::filter() const { return text("strFilter", "Setup Files (*.dat)"); }

} // namespace vd::tav5
