// The tour window: an MDI child holding one tour record and the pages that show it.
#pragma once

#include <QWidget>
#include <cstddef>

#include "device/core/memory_image.h"
#include "tour/tour_data.h"
#include "views/pages/page_host.h"

class QTabWidget;

namespace vd::shell {
class TMainHost;
}
namespace vd::device {
struct TourOrigin;
}

namespace vd::views {

class TGraphPage;
class TTourPages;

class TChildTour : public QWidget, public TPageHost {
    Q_OBJECT
public:
    // A tour window for a tour file or a VX text file. number and name name a tour taken from
    // a VX archive (number -1: none).
    TChildTour(shell::TMainHost& owner, int number, const QString& name, const QString& path,
               QWidget* parent = nullptr);
    // A tour window for one tour of a memory image, opened from the device memory window: the
    // tour whose start record is at firstWord (in 16-bit words), with the header date, counters,
    // row number and file name of origin. It has no tour file yet: closing asks to save it.
    TChildTour(shell::TMainHost& owner, const device::TourOrigin& origin, device::ImageView image,
               std::size_t firstWord, QWidget* parent = nullptr);

    tour::TTourData& data() { return data_; }
    const tour::TTourData& data() const { return data_; }
    const std::string& FileName() const { return data_.FileName; }
    // The page control "pcTour"; the pages put their tabs into it.
    QTabWidget* pages() const { return pcTour_; }
    bool tablePageActive() const;
    bool comparing() const { return data_.comparing(); }

    // Writes the tour to path as a tour file and takes path as its file name; a failure is
    // shown and returns false.
    bool saveAs(const QString& path);
    // The mark the pulse page evaluates (-1: none); saved with the tour.
    void setPulsMarkIndex(int index) { pulsMarkIndex_ = index; }
    int pulsMarkIndex() const { return pulsMarkIndex_; }
    // Runs the check of the field being edited; false while a field holds a refused value,
    // so saving and printing wait.
    bool CommitPendingInput();

    TGraphPage* graphPage() const { return graph_; }
    TTourPages* tourPages() const { return tourPages_; }

    // The options dialog was confirmed: new units rebuild the whole window, a changed
    // names-in-diagram option redraws the graphs.
    void applyOptions(bool unitsChanged, bool nameBitChanged);

    // The pages' host.
    QMessageBox::StandardButton message(QMessageBox::Icon icon, const QString& caption,
                                        const QString& text,
                                        QMessageBox::StandardButtons buttons) override;
    void powerChanged() override;
    void pulsLimitsChanged() override;
    void tourEdited(const tour::edit::EditResult& result) override;
    void pulsMarkChosen(int index) override;
    void editRowsRequested(int first, int last) override;
    void endCompareRequested() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    TChildTour(shell::TMainHost& owner, QWidget* parent);
    void load(int number, const QString& name, const QString& path);
    void loadFromImage(const device::TourOrigin& origin, device::ImageView image,
                       std::size_t firstWord);
    void buildPages();
    void updateOptionalTabs();
    bool namesInDiagram() const;
    bool FormCloseQuery();
    void FormClose();
    void writeRider();
    QString editText(const char* editName, int value) const;

    shell::TMainHost& owner_;
    tour::TTourData data_;
    QTabWidget* pcTour_;
    TGraphPage* graph_ = nullptr;
    TTourPages* tourPages_ = nullptr;
    int pulsMarkIndex_ = -1;
};

} // namespace vd::views
