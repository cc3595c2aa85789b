// The tour window: an MDI child holding one tour record and the pages that show it.
#pragma once

#include <QWidget>
#include <cstddef>

#include "device/core/memory_image.h"
#include "tour/tour_data.h"

class QTabWidget;

namespace vd::shell {
class TMainHost;
}
namespace vd::device {
struct TourOrigin;
}

namespace vd::views {

class TChildTour : public QWidget {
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

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    TChildTour(shell::TMainHost& owner, QWidget* parent);
    void load(int number, const QString& name, const QString& path);
    void loadFromImage(const device::TourOrigin& origin, device::ImageView image,
                       std::size_t firstWord);
    void buildPages();
    bool FormCloseQuery();
    void FormClose();
    void writeRider();
    QString editText(const char* editName, int value) const;

    shell::TMainHost& owner_;
    tour::TTourData data_;
    QTabWidget* pcTour_;
    int pulsMarkIndex_ = -1;
};

} // namespace vd::views
