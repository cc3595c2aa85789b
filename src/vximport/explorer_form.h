// The service window: pairs with a VX8.x device, lists the recordings in its memory (marking
// those the archive lacks as new), downloads the one chosen by a double click, or deletes the
// device memory.
#pragma once

#include "vximport/ant_form.h"
#include "vximport/core/archive_update.h"
#include "vximport/core/header_listing.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vd::vximport {

class TFormTExplorer : public TAntForm {
public:
    // archive: the archive an import adds to, which tells the new recordings.
    TFormTExplorer(int language, QWidget* owner, const platform::HostRect& host,
                   const ArchiveUpdate& archive);

    // The first recording received, empty when none.
    const std::string& firstPath() const { return firstPath_; }
    QTreeWidget* list() const { return ListView1; }

    void ListView1DblClick();
    void btnDeleteClick();

protected:
    void setTexts() override;
    void handlerTick() override;
    void antEvent(const AntEvent& e) override;

private:
    void listMemory();
    void addRow(const antlink::FileHeader& h);
    void showUsage();

    QLabel* lblTour;
    QLabel* lblTCounter;
    QLabel* lblPercent;
    QTreeWidget* ListView1;
    QPushButton* btnDelete;
    QPushButton* btnExit;

    const ArchiveUpdate& archive_;
    int count_ = 0;
    int listedIndex_ = 0;
    HeaderListing listing_;
    int received_ = 0;
    std::string firstPath_;
};

} // namespace vd::vximport
