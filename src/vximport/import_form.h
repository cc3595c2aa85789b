// The import window: pairs with a VX8.x device and downloads the recordings in its memory that
// the archive does not hold yet (every one when the user ticks chkAll). ImportVX adds those
// that arrived to the raw-data archive once the window closed.
#pragma once

#include <map>
#include <vector>

#include "vximport/ant_form.h"
#include "vximport/core/archive_update.h"
#include "vximport/core/downloads.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace vd::vximport {

class TFormTImport : public TAntForm {
public:
    // archive: the archive the import adds to, read before the window opens.
    TFormTImport(int language, QWidget* owner, const platform::HostRect& host,
                 const ArchiveUpdate& archive);

    // Which recordings arrived and how the download ended, for ImportVX to pack and report.
    const ImportResult& result() const { return result_; }

protected:
    void setTexts() override;
    void handlerTick() override;
    void antEvent(const AntEvent& e) override;

private:
    void download();
    // The recordings (from 0) to fetch: those whose header the archive lacks, unless chkAll.
    std::vector<int> wantedRecordings(int n);
    // Asks for recording k and waits for it: its file when it arrived whole, else empty with
    // why not.
    std::string fetch(int k, VxMissingReason& why);
    void showUsage();

    QLabel* lblPercent;
    QProgressBar* ProgressBar2;
    QLabel* lblDeviceFull;
    QLabel* lblfPercent;
    QProgressBar* ProgressBar3;
    QCheckBox* chkAll;
    QPushButton* btnExit;

    const ArchiveUpdate& archive_;
    int count_ = 0;
    int fetching_ = -1;
    std::map<int, long long> sizes_; // bytes on disk of each recording received
    bool downloadStarted_ = false;
    ImportResult result_;
};

} // namespace vd::vximport
