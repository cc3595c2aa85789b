// The interface dialog: lists the machine's serial ports with their state and the program's USB
// cables, preselects the configured port and returns the one the user picks (1..30 for COM1 to
// COM30, -1 for the USB cable).
//
// The list fills itself when the port probe, started with the dialog, has visited all 30 ports.
// A COM row's remark names the port's device path and, for a port the user may not open, why.
#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/serial/port_table.h"

class QHeaderView;
class QListWidget;

namespace vd::device {

class TMyComChecker;

class TInterfaceDlg : public QDialog {
    Q_OBJECT
public:
    // The descriptions of the USB devices in the device reader library's order.
    using UsbDescriptions = std::function<std::vector<std::string>()>;

    static constexpr int kHelpContext = 23;

    TInterfaceDlg(QWidget* owner, platform::PortTable ports, UsbDescriptions usbDescriptions);
    ~TInterfaceDlg() override;

    // The port number configured now; its row is preselected.
    void SetPort(int number);
    // The port number of the selected row; with no row (no ports, no cable) the configured one.
    int ComPort() const;

    // The row texts, for the drawing and for tests.
    QString StatusText(int row) const;
    QString RemarkText(int row) const;
    // Whether the probe has reported the end of its scan.
    bool ScanFinished() const { return scanFinished_; }

signals:
    // "Hilfe" was pressed.
    void helpRequested(int context);

protected:
    bool event(QEvent* e) override;

private:
    void fillList();

    class RowPainter;
    QHeaderView* header_;
    QListWidget* lbPorts_;
    std::unique_ptr<TMyComChecker> checker_;
    UsbDescriptions usbDescriptions_;
    QString currentPort_;
    int configured_ = 1;
    QStringList status_;
    QStringList remark_;
    bool scanFinished_ = false;
};

// The remark of a COM row: its device path, and why the user may not open it.
QString comRemark(const QString& devicePath, bool noPermission);

} // namespace vd::device
