/*
 * Shows the ports a user can choose from and gives the choice back as a number. The constructor
 * builds the widgets and starts the port probe last; rows appear only when the probe's message
 * reaches event(), where fillList() makes them from the USB descriptions and the probe's findings.
 * A list item holds just the first column's text, while status_ and remark_ keep the other two
 * under the same row index, from where RowPainter draws them. SetPort() has to come before that
 * message for its port to be preselected, and ComPort() works the number out from the selected
 * row's text.
 */
#include "device/ui/interface_dlg.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "device/ui/com_checker.h"
#include "platform/serial/usb_serial.h"
#include "views/ui_text.h"

namespace vd::device {

namespace {

constexpr int kRowHeight = 13;
constexpr int kTextIndent = 4;
const char* const kUsbRowPrefix = "USB Device";

} // namespace

// A port that may not be opened keeps its path in front: "/dev/ttyS0" becomes "/dev/ttyS0: keine
// Berechtigung (Gruppe dialout)" when the text is not translated.
QString comRemark(const QString& devicePath, bool noPermission) {
    if (!noPermission)
        return devicePath;
    return devicePath + VdText::tr(": keine Berechtigung (Gruppe dialout)");
}

// Draws a row in the three columns of the header, at the row's top.
class TInterfaceDlg::RowPainter : public QStyledItemDelegate {
public:
    explicit RowPainter(TInterfaceDlg& dialog) : QStyledItemDelegate(&dialog), dialog_(dialog) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& pal = option.palette;
        painter->fillRect(option.rect, selected ? pal.highlight() : pal.base());
        painter->setPen(selected ? pal.highlightedText().color() : pal.text().color());
        const int row = index.row();
        // With the starting widths of 80 and 80 the texts begin 4, 84 and 164 pixels from the
        // row's left edge. The third runs to the row's right edge, whatever the width of its
        // header section.
        const int x0 = option.rect.left() + kTextIndent;
        const int x1 = x0 + dialog_.header_->sectionSize(0);
        const int x2 = x1 + dialog_.header_->sectionSize(1);
        const int top = option.rect.top();
        const int h = option.rect.height();
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
        painter->drawText(QRect(x0, top, x1 - x0, h), flags, index.data().toString());
        painter->drawText(QRect(x1, top, x2 - x1, h), flags, dialog_.StatusText(row));
        painter->drawText(QRect(x2, top, option.rect.right() - x2, h), flags,
                          dialog_.RemarkText(row));
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), kRowHeight};
    }

private:
    TInterfaceDlg& dialog_;
};

TInterfaceDlg::TInterfaceDlg(QWidget* owner, platform::PortTable ports,
                             UsbDescriptions usbDescriptions)
    : QDialog(owner), usbDescriptions_(std::move(usbDescriptions)) {
    setObjectName("InterfaceDlg");
    setWindowTitle(VdText::tr("Schnittstelle"));
    setModal(true);

    // A model without rows that only supplies the header's labels; the header does not own it, so
    // the dialog is its parent.
    auto* columns = new QStandardItemModel(0, 3, this);
    columns->setHorizontalHeaderLabels(
        {VdText::tr("Port"), VdText::tr("Status"), VdText::tr("Bemerkung")});
    header_ = new QHeaderView(Qt::Horizontal, this);
    header_->setObjectName("hcPorts");
    header_->setModel(columns);
    header_->setSectionResizeMode(QHeaderView::Interactive);
    header_->setStretchLastSection(false);
    header_->resizeSection(0, 80);
    header_->resizeSection(1, 80);
    header_->resizeSection(2, 140);
    // A header alone under a layout would take a share of the height; it keeps one text line.
    header_->setFixedHeight(header_->fontMetrics().height() + 10);

    lbPorts_ = new QListWidget(this);
    lbPorts_->setObjectName("lbPorts");
    lbPorts_->setItemDelegate(new RowPainter(*this));
    lbPorts_->setUniformItemSizes(true);
    // A text size that fits the rows' fixed height.
    QFont rowFont = lbPorts_->font();
    rowFont.setPixelSize(kRowHeight - 2);
    lbPorts_->setFont(rowFont);
    // The remark may run past the last column; the list stays wide enough to show it.
    lbPorts_->setMinimumSize(560, 12 * kRowHeight);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(VdText::tr("Abbrechen"), QDialogButtonBox::RejectRole);
    buttons->addButton(VdText::tr("Hilfe"), QDialogButtonBox::HelpRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this,
            [this] { emit helpRequested(kHelpContext); });
    // RowPainter reads the section widths while painting, so a dragged column edge shows in the
    // rows only after a repaint.
    connect(header_, &QHeaderView::sectionResized, this,
            [this] { lbPorts_->viewport()->update(); });
    connect(lbPorts_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(header_);
    layout->addWidget(lbPorts_, 1);
    layout->addSpacing(8);
    layout->addWidget(buttons);

    // Started last, because fillList() needs the list widget and the checker when the scan message
    // arrives.
    checker_ = std::make_unique<TMyComChecker>(this, std::move(ports));
    checker_->Start();
}

TInterfaceDlg::~TInterfaceDlg() {
    // Before the widgets go: the probe's worker may still want to notify this window.
    checker_.reset();
}

void TInterfaceDlg::SetPort(int number) {
    configured_ = number;
    currentPort_ = QStringLiteral("COM%1:").arg(number);
}

QString TInterfaceDlg::StatusText(int row) const {
    return row >= 0 && row < status_.size() ? status_[row] : QString();
}

QString TInterfaceDlg::RemarkText(int row) const {
    return row >= 0 && row < remark_.size() ? remark_[row] : QString();
}

bool TInterfaceDlg::event(QEvent* e) {
    if (e->type() == QEvent::Type(kMsgScanFinished)) {
        fillList();
        return true;
    }
    return QDialog::event(e);
}

// Starts from empty lists, so a repeated scan message rebuilds the rows instead of doubling them.
// Every addItem() goes with one append to status_ and one to remark_; dropping one would shift the
// texts of all later rows.
void TInterfaceDlg::fillList() {
    lbPorts_->clear();
    status_.clear();
    remark_.clear();
    const std::vector<std::string> usb = usbDescriptions_ ? usbDescriptions_()
                                                          : std::vector<std::string>();
    for (std::size_t i = 0; i < usb.size(); ++i) {
        if (!platform::isCableDescription(usb[i]))
            continue;
        // The number is the device's place in the library's list, with skipped devices counted: a
        // cable in second place behind another device becomes "USB Device 2".
        lbPorts_->addItem(QStringLiteral("%1 %2").arg(QLatin1String(kUsbRowPrefix)).arg(i + 1));
        status_.append(QStringLiteral("-"));
        remark_.append(QString::fromStdString(usb[i]));
    }
    // Row 0 stands when no COM row matches, for instance for the USB port number -1. Cables are
    // listed first, so row 0 is then a cable if there is one.
    int preselect = 0;
    for (int index = 0; index < platform::kPortCount; ++index) {
        bool busy = false;
        if (!checker_->PortStatus(index, &busy))
            continue;
        const QString name = QString::fromStdString(platform::PortTable::displayName(index + 1));
        lbPorts_->addItem(name);
        status_.append(busy ? VdText::tr("belegt") : VdText::tr("frei"));
        remark_.append(comRemark(QString::fromStdString(checker_->DevicePath(index)),
                                 checker_->NoPermission(index)));
        if (name == currentPort_)
            preselect = lbPorts_->count() - 1;
    }
    if (lbPorts_->count() > 0)
        lbPorts_->setCurrentRow(preselect);
    scanFinished_ = true;
}

int TInterfaceDlg::ComPort() const {
    const QListWidgetItem* item = lbPorts_->currentItem();
    // Also covers the time before the scan ends, when the list is still empty.
    if (!item)
        return configured_;
    const QString text = item->text();
    if (text.startsWith(QLatin1String(kUsbRowPrefix)))
        return platform::kUsbCablePort;
    // Finds the number by comparing the row's text with the display name of each port, so the
    // texts fillList() gives the rows must stay in step with this search.
    for (int n = 1; n <= platform::kPortCount; ++n)
        if (text.compare(QString::fromStdString(platform::PortTable::displayName(n)),
                         Qt::CaseInsensitive) == 0)
            return n;
    return 1;
}

} // namespace vd::device
