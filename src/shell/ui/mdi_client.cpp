/*
 * Draws the area that holds the child windows and arranges them. tile and cascade take their
 * windows from arranged, let tileRects or cascadeRects compute the rectangles, and hand the two
 * over in pairs to place, so both lists must keep the same order. addChildWindow stands apart from
 * the class and prepares the frame of a new child. The optional picture is kept as a member and
 * painted over the background.
 */
#include "shell/ui/mdi_client.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QStyle>

#include "shell/core/window_layout.h"
#include "shell/ui/screen_fit.h"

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
    // Loading into a local pixmap keeps the picture in use when the new file cannot be loaded.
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

QMdiSubWindow* addChildWindow(QMdiArea& area, QWidget* w) {
    QMdiSubWindow* sub = area.addSubWindow(w);
    if (QMenu* menu = sub->systemMenu())
        for (QAction* item : menu->actions())
            item->setShortcuts({});
    return sub;
}

static void place(QMdiSubWindow* sub, const WindowRect& r) {
    // A maximised window is set back to normal first, so that it does not keep the maximised state
    // with an arranged window's geometry.
    if (sub->isMaximized())
        sub->showNormal();
    fitInArea(sub, QRect(r.x, r.y, r.width, r.height));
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
        // Raising in list order, bottom to top, puts each window above the one before, so the
        // window that was on top ends there again.
        subs[i]->raise();
    }
}

void TMdiClient::paintEvent(QPaintEvent* event) {
    QMdiArea::paintEvent(event);
    if (picture_.isNull())
        return;
    QPainter painter(viewport());
    // The size is in logical pixels: a 400 by 200 picture with a device pixel ratio of 2 is drawn
    // 200 by 100.
    QRect target(QPoint(), picture_.deviceIndependentSize().toSize());
    target.moveCenter(viewport()->rect().center());
    painter.drawPixmap(target, picture_);
}

} // namespace vd::shell
