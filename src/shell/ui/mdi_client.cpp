#include "shell/ui/mdi_client.h"

#include <QPainter>
#include <QStyle>

#include "shell/core/window_layout.h"

namespace vd::shell {

TMdiClient::TMdiClient(QWidget* parent) : QMdiArea(parent) {
    setObjectName("ClientArea");
    // A child reaching past the client area (larger than its share after tiling, or moved
    // out) stays reachable.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void TMdiClient::setBackgroundPicture(const QString& path) {
    QPixmap picture;
    if (picture.load(path))
        picture_ = picture;
    viewport()->update();
}

QList<QMdiSubWindow*> TMdiClient::arranged() const {
    QList<QMdiSubWindow*> out;
    for (QMdiSubWindow* sub : subWindowList(QMdiArea::StackingOrder))
        if (!sub->isHidden() && !sub->isMinimized())
            out << sub;
    return out;
}

// A window may be made smaller than its pages would like: they are cut at its edge, and the
// window still fits its share of the area.
static void place(QMdiSubWindow* sub, const WindowRect& r) {
    if (sub->isMaximized())
        sub->showNormal();
    sub->setMinimumSize(0, 0);
    sub->setGeometry(r.x, r.y, r.width, r.height);
}

void TMdiClient::tile() {
    const QList<QMdiSubWindow*> subs = arranged();
    const QSize area = viewport()->size();
    const std::vector<WindowRect> rects = tileRects(int(subs.size()), area.width(), area.height());
    for (qsizetype i = 0; i < subs.size(); ++i)
        place(subs[i], rects[std::size_t(i)]);
}

void TMdiClient::cascade() {
    const QList<QMdiSubWindow*> subs = arranged();
    if (subs.isEmpty())
        return;
    const QSize area = viewport()->size();
    const int step = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, subs.first());
    const std::vector<WindowRect> rects =
        cascadeRects(int(subs.size()), area.width(), area.height(), step);
    for (qsizetype i = 0; i < subs.size(); ++i) {
        place(subs[i], rects[std::size_t(i)]);
        subs[i]->raise();
    }
}

void TMdiClient::paintEvent(QPaintEvent* event) {
    QMdiArea::paintEvent(event);
    if (picture_.isNull())
        return;
    QPainter painter(viewport());
    QRect target(QPoint(), picture_.deviceIndependentSize().toSize());
    target.moveCenter(viewport()->rect().center());
    painter.drawPixmap(target, picture_);
}

} // namespace vd::shell
