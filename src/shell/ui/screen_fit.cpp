#include "shell/ui/screen_fit.h"

#include <QApplication>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include "shell/core/window_layout.h"

namespace vd::shell {

namespace {

QRect fitted(const QRect& wanted, const QRect& room) {
    const WindowRect r = fitInside({wanted.x(), wanted.y(), wanted.width(), wanted.height()},
                                   {room.x(), room.y(), room.width(), room.height()});
    return {r.x, r.y, r.width, r.height};
}

} // namespace

QRect availableArea(const QWidget* window) {
    const QWidget* parent = window->parentWidget();
    QScreen* screen = parent ? parent->screen() : window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1280, 900);
}

QMargins frameMargins(const QWidget* window) {
    if (window->isVisible() && window->frameGeometry() != window->geometry()) {
        const QRect frame = window->frameGeometry(), inner = window->geometry();
        return {inner.left() - frame.left(), inner.top() - frame.top(),
                frame.right() - inner.right(), frame.bottom() - inner.bottom()};
    }
    // Not framed yet: a title bar's height with thin borders stands for the frame.
    const int border = 4;
    return {border, window->style()->pixelMetric(QStyle::PM_TitleBarHeight) + border, border,
            border};
}

QRect clientRoom(const QWidget* window) {
    return availableArea(window).marginsRemoved(frameMargins(window));
}

void fitOnScreen(QWidget* window) {
    window->setGeometry(fitted(window->geometry(), clientRoom(window)));
}

bool scrollWhenLarger(QWidget* window) {
    const QSize room = clientRoom(window).size();
    // The size the window was made for, or more when its contents need more.
    const QSize need =
        window->size().expandedTo(window->minimumSize()).expandedTo(window->minimumSizeHint());
    if (need.width() <= room.width() && need.height() <= room.height())
        return false;
    auto* page = new QWidget;
    page->setObjectName("ScrolledContents");
    QLayout* layout = window->layout();
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow())
            continue;
        const bool hidden = child->isHidden();
        child->setParent(page);
        child->setVisible(!hidden);
    }
    // Room for the scroll bars the contents need.
    const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QSize want(need.width() + (need.height() > room.height() ? bar : 0),
                     need.height() + (need.width() > room.width() ? bar : 0));
    if (layout) {
        page->setLayout(layout); // taken from the window with its items
        page->setMinimumSize(need);
    } else {
        page->setFixedSize(need);
        window->setMaximumSize(want);
    }
    auto* scroll = new QScrollArea(window);
    scroll->setObjectName("ScrollArea");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(page);
    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    // At once, not when the layout gets round to it: the window may be on the screen already.
    scroll->show();
    const QSize least = QSize(160, 120).boundedTo(room);
    window->setMinimumSize(least);
    window->resize(want.boundedTo(room).expandedTo(least));
    return true;
}

void fitInArea(QMdiSubWindow* sub, const QRect& wanted) {
    const QMdiArea* area = sub->mdiArea();
    const QRect room = area ? QRect(QPoint(), area->viewport()->size()) : wanted;
    // A window may be made smaller than its pages would like: they are cut at its edge, and the
    // window still fits the area.
    sub->setMinimumSize(0, 0);
    sub->setGeometry(fitted(wanted, room));
}

} // namespace vd::shell
