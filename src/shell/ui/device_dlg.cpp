/*
 * Builds a modal dialog with three radio buttons and hands back the number of the checked one. The
 * constructor makes the group, preselects an item and wires OK and Cancel to accept and reject.
 * The caller runs the dialog and asks for the selection after it was accepted; the choice lives in
 * the button group alone.
 */
#include "shell/ui/device_dlg.h"
#include "views/ui_text.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vd::shell {

TDeviceDlg::TDeviceDlg(int askDevice, QWidget* parent) : QDialog(parent) {
    setObjectName("DeviceDlg");
    setWindowTitle(VdText::tr("Übertragungsmodus"));
    setWindowFlags(windowFlags() | Qt::Tool);
    setModal(true);

    auto* group = new QGroupBox(VdText::tr("Gerät"), this);
    group->setObjectName("rdDevice");
    rdDevice_ = new QButtonGroup(this);
    auto* groupLayout = new QVBoxLayout(group);
    const QString items[] = {QStringLiteral("TAV4(Pro)/TAV4000/VX4xyM"), QStringLiteral("TAV5"),
                             QStringLiteral("VX8.x")};
    // The loop index becomes the button's id, so the order of items must match the Device values:
    // id 1 is the TAV5 entry and kTav5.
    for (int i = 0; i < 3; ++i) {
        auto* item = new QRadioButton(items[i], group);
        item->setObjectName(QStringLiteral("rdDevice%1").arg(i));
        rdDevice_->addButton(item, i);
        groupLayout->addWidget(item);
    }
    // The id must exist in the group, since button() returns null for an unknown one and the next
    // line dereferences it.
    const int preset = (askDevice >= kTav4Family && askDevice <= kVx8) ? askDevice : kTav4Family;
    rdDevice_->button(preset)->setChecked(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(VdText::tr("Abbrechen"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

// The group is exclusive and starts with a checked button, so checkedId() does not come back as
// -1.
int TDeviceDlg::selectedDevice() const {
    return rdDevice_->checkedId();
}

} // namespace vd::shell
