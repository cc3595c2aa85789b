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
    // Asks for recording k and waits for it: its file when it arrived whole, else empty with
    // why not.
    std::string fetch(int k, VxMissingReason& why);
    void showUsage();

    QLabel* lblPercent;
    QProgressBar* ProgressBar2;
    QLabel* lblDeviceFull;
    QLabel* lblfPercent;
    QProgressBar* ProgressBar3;
    QPushButton* btnExit;

    int count_ = 0;
    int fetching_ = -1;
    std::map<int, long long> sizes_; // bytes on disk of each recording received
    bool downloadStarted_ = false;
    ImportResult result_;
};

} // namespace vd::vximport
