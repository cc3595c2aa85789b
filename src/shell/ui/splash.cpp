/*
 * Shows a borderless window with a painted picture and a progress bar that closes itself. Showing
 * it starts a timer; each timeout moves the bar one step, and the last one accepts the dialog.
 * With 5 ticks of 50 ms it stays for about 250 ms. The bar follows the timer alone and does not
 * measure any loading work.
 */
#include "shell/ui/splash.h"
#include "platform/version_info.h"
#include "views/ui_text.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace vd::shell {

namespace {

QLabel* label(const QString& text, int pointSize, bool bold, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont font("Arial", pointSize);
    font.setBold(bold);
    l->setFont(font);
    // The transparent background lets the sky from paintEvent() show behind the text.
    l->setStyleSheet("color: white; background: transparent;");
    return l;
}

} // namespace

TSplash::TSplash(QWidget* parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint),
      progress_(new QProgressBar(this)), timer_(new QTimer(this)) {
    setObjectName("Splash");
    setFixedSize(kWidth, kHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 40, 32, 24);
    auto* name = label(VdText::tr("Velodat"), 36, true, this);
    name->setObjectName("lblProduct");
    auto* version = label("Version " VD_VERSION_NUMBER, 14, false, this);
    version->setObjectName("lblVersion");
    auto* loading = label("Loading...", 10, false, this);
    loading->setObjectName("lblLoading");
    layout->addWidget(name);
    layout->addWidget(version);
    layout->addStretch();
    layout->addWidget(loading);
    progress_->setObjectName("ProgressBar");
    progress_->setRange(0, kTicks);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    progress_->setFixedHeight(12);
    layout->addWidget(progress_);

    timer_->setInterval(kTickMs);
    connect(timer_, &QTimer::timeout, this, &TSplash::tick);
}

void TSplash::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred over the main window once it is placed, else over the screen.
    QRect area = parentWidget() && parentWidget()->isVisible() ? parentWidget()->frameGeometry()
                                                               : screen()->availableGeometry();
    // rect().center() is the window's own middle, here (242, 153). Over a 1920 x 1080 area at the
    // origin, whose centre is (959, 539), the window moves to (717, 386).
    move(area.center() - rect().center());
    // Started on showing rather than in the constructor, so time spent before that does not
    // shorten the display.
    timer_->start();
}

void TSplash::tick() {
    progress_->setValue(++count_);
    // count_ runs from 1 to kTicks; the timer is stopped before accept() so that no further tick
    // follows the closing.
    if (count_ >= kTicks) {
        timer_->stop();
        accept();
    }
}

void TSplash::paintEvent(QPaintEvent*) {
    // The picture: an evening sky over a road with a wheel, drawn rather than loaded.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(18, 52, 110));
    sky.setColorAt(0.7, QColor(40, 110, 170));
    sky.setColorAt(1, QColor(235, 150, 60));
    p.fillRect(rect(), sky);
    p.setPen(QPen(QColor(255, 255, 255, 90), 6));
    // With the fixed size of 486 x 308 the hub lies at (376, 178), in the lower right.
    const QPoint hub(width() - 110, height() - 130);
    p.drawEllipse(hub, 70, 70);
    // Twelve spokes, 30 degrees apart. save() and restore() undo the shift and rotation each time;
    // otherwise they would add up from spoke to spoke. At 66 long, the spokes end just inside the
    // ring, whose 6-wide pen covers radii 67 to 73.
    for (int i = 0; i < 12; ++i) {
        p.save();
        p.translate(hub);
        p.rotate(i * 30);
        p.setPen(QPen(QColor(255, 255, 255, 70), 1.5));
        p.drawLine(0, 0, 0, 66);
        p.restore();
    }
    p.setPen(QPen(QColor(255, 255, 255, 160), 2));
    // drawRect() reaches one pixel beyond the given width and height, so the rectangle is made one
    // smaller to keep the right and bottom edges in view.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace vd::shell
