// What the service and the import window share: the top panel with the search animation and the
// link label, the three-panel status line with the file progress, the handler and progress
// timers, pairing, the link's events and closing with the link released.
//
// The windows never block their thread: the link's calls run on the module's link thread, and a
// wait runs a local event loop until a flag that an event or a call's outcome sets, so the
// search animation runs and "Abbruch" works meanwhile.
//
// The search for a device is bounded: a channel that times out is opened again until the
// window's search time (settings [ANT] SEARCHSECONDS, 30 s) has passed; then the window says
// that no VX8.x was found and what to check, and closes.
#pragma once

#include <QDialog>
#include <QMessageBox>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/library_exports.h"
#include "vximport/ant_link.h"
#include "vximport/core/fetch_step.h"

class QLabel;
class QProgressBar;
class QWidget;

namespace vd::vximport {

class SearchAnimation;

class TAntForm : public QDialog {
public:
    // mode 1 the service window, 2 the import window.
    TAntForm(int mode, int language, QWidget* owner, const platform::HostRect& host,
             QSize clientSize);
    ~TAntForm() override;

    // Opens the link and makes the download folder; false (with the reason shown) when the
    // window cannot run. Starts the handler timer.
    bool openLink();

    int language() const { return language_; }
    bool linked() const { return linked_; }
    bool aborted() const { return abort_; }
    bool closing() const { return closing_; }
    std::uint32_t deviceId() const { return deviceId_; }
    // The folder the link writes this window's recordings into (with a trailing slash).
    const std::string& downloadFolder() const { return folder_; }
    // After a lost link: the stick itself was gone.
    bool stickGone() const { return stickGone_; }

protected:
    QString text(int id) const;
    void showEvent(QShowEvent* event) override;
    // Closing stops the timers and ends the link, waiting until it is released.
    void done(int result) override;

    // Sets the texts of the language (on show).
    virtual void setTexts() = 0;
    // One tick of the handler timer while linked.
    virtual void handlerTick() = 0;
    // The events the windows treat each their own way.
    virtual void antEvent(const AntEvent& e) = 0;

    // Runs the event loop until done() holds or timeoutMs have passed (-1: no limit).
    void pumpUntil(const std::function<bool()>& done, int timeoutMs = -1);
    void pause(int ms);
    // Makes a call of the link on the link thread and waits for its result, running the event
    // loop meanwhile; 0 when no result came in time.
    std::uint8_t callLink(std::function<std::uint8_t()> call);

    // Makes the link calls the step asks for and hands it the link's events and the clock,
    // running the event loop, until it is done; afterCall sees each call's result. "Abbruch"
    // and closing cancel a step that may be cancelled.
    void runStep(VxStep& step, const std::function<std::uint8_t()>& call,
                 const std::function<void(std::uint8_t)>& afterCall = {});
    // Asks for the record count at every tick until the device tells it, the result of each
    // request in the status line.
    void countRecords();
    // Asks for recording index (from 0) and waits for it as the fetch sequence says, the file
    // progress shown every progressMs meanwhile; the fetch, done.
    FetchStep fetchRecording(int index, int progressMs);

    // The file progress in status panel 1, from file_percentage every intervalMs.
    void startFileProgress(int intervalMs);
    void stopFileProgress();

    void setPanel(int panel, const QString& text);
    // A result code as the status line shows it: "0x10".
    static QString hex(std::uint8_t result);
    void setWaitCursor(bool on);
    QMessageBox::StandardButton message(const QString& text, const QString& caption = {},
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok);
    // The path of a recording the link reported complete.
    std::string recordingPath(const std::string& name) const;

    int step_ = 0;
    bool linked_ = false;
    bool abort_ = false;
    bool close_ = false;
    std::uint32_t deviceId_ = 0;
    QTimer tmHandler;
    QTimer tmProgress;
    QWidget* pnlState;
    SearchAnimation* Animate1;
    QLabel* lblPair;
    QProgressBar* ProgressBar1;

private:
    void dispatch(const AntEvent& e);
    void stopSearch(const QString& state);
    // Asks the link thread for a channel that searches (opening the stick when needed).
    void startPairing();
    void pairingStarted(const PairStart& p);
    void searchOver();
    // A message, then the window closes.
    void fail(const QString& text);

    int mode_;
    int language_;
    platform::HostRect host_;
    std::string folder_;
    QLabel* panels_[3];
    bool shown_ = false;
    bool closing_ = false;
    bool waitCursor_ = false;
    bool inTick_ = false;
    int searchSeconds_;
    QTimer searchTimer_;
    bool pairingPending_ = false; // a pairing job is posted and has not answered yet
    bool searchAgain_ = false;
    bool stickCheckPending_ = false;
    bool stickGone_ = false;
    bool percentPending_ = false;
    std::map<int, std::uint8_t> answers_; // results of callLink by ticket
    VxStep* stepNow_ = nullptr;           // the step that the link's events go to
};

} // namespace vd::vximport
