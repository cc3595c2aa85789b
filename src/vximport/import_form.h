// The import window: pairs with a VX8.x device and downloads every recording in its memory.
// ImportVX packs those that arrived into the raw-data archive once the window closed.
#pragma once

#include <map>

#include "vximport/ant_form.h"
#include "vximport/core/downloads.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace vd::vximport {

class TFormTImport : public TAntForm {
public:
    TFormTImport(int language, QWidget* owner, const platform::HostRect& host);

    // Which recordings arrived and how the download ended, for ImportVX to pack and report.
    const ImportResult& result() const { return result_; }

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
    std::string fetchedPath_; // the file of the fetch running now
    bool downloadStarted_ = false;
    ImportResult result_;
};

} // namespace vd::vximport
