// The VX data window: the recordings of one raw-data archive as a table; a double click opens
// a recording as a tour.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QTableWidget;

namespace vd::platform {
class Library;
}
namespace vd::shell {
class TMainHost;
}

namespace vd::vx {

class TVX2007DataWin : public QWidget {
    Q_OBJECT
public:
    // vxLib gives the main window's handle of the import library (nullptr when it is missing).
    TVX2007DataWin(shell::TMainHost& host, std::function<const platform::Library*()> vxLib,
                   QWidget* parent = nullptr);

    // Shows an archive: takes its path, fills the grid and marks the window as showing data.
    void ShowFile(const QString& path);
    // Refills the grid from the archive, in the current units.
    void FillGrid();
    const QString& FileName() const { return fileName_; }
    bool HasData() const { return hasData_; }
    // Copies the shown archive to target. An existing target is never overwritten; nothing is
    // copied for an empty target or when the shown file is gone.
    bool CopyTo(const QString& target) const;

    QTableWidget* grid() const { return StringGrid; }
    // Opens the recording of a grid row (from 1) as a tour.
    void StringGridDblClick(int row);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool FormCloseQuery();
    QString tourList();

    shell::TMainHost& host_;
    std::function<const platform::Library*()> vxLib_;
    QLabel* Panel1;
    QTableWidget* StringGrid;
    QString fileName_;
    bool hasData_ = false;
};

} // namespace vd::vx
