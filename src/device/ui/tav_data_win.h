// The device memory window: one memory image, downloaded or loaded from a raw-data file, with the
// device's lifetime totals at the top, the list of its tours below and the device kind in the
// status line. A double click (or Enter) on a row opens that tour in a tour window.
#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <vector>

#include "device/core/memory_image.h"
#include "device/core/tour_scan.h"

class QLabel;
class QPrinter;
class QStatusBar;
class QTableWidget;

namespace vd::shell {
class TMainHost;
}
namespace vd::views {
class TChildTour;
}

namespace vd::device {

class TTAVDataWin : public QWidget {
    Q_OBJECT
public:
    // Columns of the tour list.
    enum Column { colNr, colDate, colTime, colRecTime, colDist, colRunTime, colMode, kColumns };

    // An empty window; libraryDir is where the device reader library is loaded from.
    TTAVDataWin(shell::TMainHost& owner, const QString& libraryDir, QWidget* parent = nullptr);

    // Reads the device on a port (1..30, -1 the USB cable) through the device reader library into
    // "connect.dat" in the data folder. The window itself stays as it was; failures are shown.
    bool download(int port, int family);
    // Loads a raw-data file and refills the window from it; on failure it stays as it was.
    bool load(const QString& path);
    // Writes the image in the layout of its kind. With remember the path becomes the window's file
    // name and caption. False, without a message, when there is no image or no path; a write that
    // fails is shown and returns false.
    bool save(const QString& path, bool remember);
    // Captions, list and totals again in the current units.
    void refresh();
    // Prints the tour list onto a printer the print dialog has set up.
    bool print(QPrinter& printer);

    QString FileName() const { return QString::fromStdString(image_.fileName); }
    bool HasData() const { return hasData_; }
    const MemoryImage& image() const { return image_; }
    QTableWidget* grid() const { return sgData; }
    // Opens the tour of the selected row.
    void sgDataDblClick();

signals:
    // A tour window was made from the image; whoever places it takes it as a child.
    void tourOpened(vd::views::TChildTour* tour);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill();
    void setCaptions();
    void fillList();
    void fitColumns();
    void fillTotals();
    void reportDateIssue(const DateIssue& issue);
    bool FormCloseQuery();
    // The data were downloaded and live only in the download file, which the next download
    // overwrites.
    bool onlyInDownloadFile() const;
    QString downloadFile() const;

    shell::TMainHost& owner_;
    QString libraryDir_;
    MemoryImage image_;
    std::vector<TourEntry> entries_;
    bool hasData_ = false;

    std::array<QLabel*, 4> captionLabels_{};
    QLabel* lbGesamt;
    std::array<QLabel*, 4> stGesamt{}, stBike1{}, stBike2{};
    QWidget* pnBike;
    QTableWidget* sgData;
    QStatusBar* StatusBar;
};

} // namespace vd::device
