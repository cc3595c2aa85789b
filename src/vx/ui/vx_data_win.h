// The VX data window: the recordings of one raw-data archive as a table; a double click opens
// a recording as a tour.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPrinter;
class QTableWidget;

namespace vd::platform {
class Library;
}
namespace vd::shell {
class TMainHost;
}

namespace vd::vx {

// Deletes the private temporary folder holding a VX text file converted from an archive entry.
void removeTextFolder(const QString& textPath);

class TVX2007DataWin : public QWidget {
    Q_OBJECT
public:
    // vxLib gives the main window's handle of the import library (nullptr when it is missing).
    TVX2007DataWin(shell::TMainHost& host, std::function<const platform::Library*()> vxLib,
                   QWidget* parent = nullptr);

    // Shows an archive: takes its path, fills the grid and marks the window as showing data.
    // False when the import library cannot list it (the error box has been shown).
    bool ShowFile(const QString& path);
    // Refills the grid from the archive, in the current units; false as for ShowFile.
    bool FillGrid();
    const QString& FileName() const { return fileName_; }
    bool HasData() const { return hasData_; }
    // Copies the shown archive to target. An existing target is never overwritten; nothing is
    // copied for an empty target or when the shown file is gone.
    bool CopyTo(const QString& target) const;
    // Prints the list onto a printer the print dialog has set up; false when it cannot start.
    bool print(QPrinter& printer);

    QTableWidget* grid() const { return StringGrid; }
    // Opens the recording of a grid row (from 1) as a tour.
    void StringGridDblClick(int row);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool FormCloseQuery();
    // The library's tour list of the shown archive; false when the library cannot be called.
    bool tourList(QString& list);
    // Makes the client area as wide as the columns ask for.
    void fitWidth(int clientWidth);

    shell::TMainHost& host_;
    std::function<const platform::Library*()> vxLib_;
    QLabel* Panel1;
    QTableWidget* StringGrid;
    QString fileName_;
    bool hasData_ = false;
};

} // namespace vd::vx
