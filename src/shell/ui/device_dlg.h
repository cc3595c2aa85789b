// The device dialog: which kind of device "Verbinden" reads this time.
#pragma once

#include <QDialog>

class QButtonGroup;

namespace vd::shell {

class TDeviceDlg : public QDialog {
    Q_OBJECT
public:
    // Device choices, the index of the radio items.
    enum Device { kTav4Family = 0, kTav5 = 1, kVx8 = 2 };

    // askDevice: the choice to preselect (the last one made); a value outside 0..2 preselects
    // the first item, so that OK always returns a valid choice.
    explicit TDeviceDlg(int askDevice, QWidget* parent = nullptr);

    // The selected item's index.
    int selectedDevice() const;

private:
    QButtonGroup* rdDevice_;
};

} // namespace vd::shell
