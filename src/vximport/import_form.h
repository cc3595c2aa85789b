// The import window: pairs with a VX8.x device and downloads every recording in its memory.
// ImportVX packs them into the raw-data archive once the window closed with OK.
#pragma once

#include <map>

#include "vximport/ant_form.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace vd::vximport {

class TFormTImport : public TAntForm {
public:
    // How the window ended, for the message ImportVX shows.
    enum class Outcome {
        Open,       // still running, or closed before any recording was asked for
        Complete,   // every recording arrived whole
        Empty,      // the device holds no recording
        Cancelled,  // the user stopped the download
        LinkLost,   // the link broke during the download
        Incomplete, // a recording did not arrive whole after its retries
    };

    TFormTImport(int language, QWidget* owner, const platform::HostRect& host);

    Outcome outcome() const { return outcome_; }
    // The recording that did not arrive (from 1), and how many the device holds.
    int failedTour() const { return failedTour_; }
    int tourCount() const { return count_; }
    // The last recording received.
    const std::string& lastPath() const { return lastPath_; }

protected:
    void setTexts() override;
    void handlerTick() override;
    void antEvent(const AntEvent& e) override;

private:
    void download();
    // Asks for recording k and waits for it; whether the link took the request.
    void fetch(int k);
    void showUsage();

    QLabel* lblPercent;
    QProgressBar* ProgressBar2;
    QLabel* lblDeviceFull;
    QLabel* lblfPercent;
    QProgressBar* ProgressBar3;
    QPushButton* btnExit;

    int count_ = 0;
    int requested_ = 0;
    int received_ = 0;
    bool deviceError_ = false;
    int fetching_ = -1;
    std::map<int, long long> sizes_; // bytes on disk of each recording received
    std::string lastPath_;
    std::string fetchedPath_; // the file of the fetch running now
    bool downloadStarted_ = false;
    Outcome outcome_ = Outcome::Open;
    int failedTour_ = 0;
};

} // namespace vd::vximport
