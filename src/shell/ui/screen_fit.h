// Windows that open inside the free area of their screen (the screen without its panels) and can
// be used there: no larger than that area, placed so that the title bar and every button can be
// reached, and contents whose smallest size is larger than the area scroll.
#pragma once

#include <QMargins>
#include <QRect>

class QMdiSubWindow;
class QWidget;

namespace vd::shell {

// The free area of the screen a window opens on: its parent's screen, else the primary one.
QRect availableArea(const QWidget* window);

// The window manager's frame around a window; before it is framed, a title bar and thin borders.
QMargins frameMargins(const QWidget* window);

// Where the window's own area (inside its frame) may lie so that the frame stays in the free area.
QRect clientRoom(const QWidget* window);

// Shrinks and moves a top-level window into that room, before or after it is shown.
void fitOnScreen(QWidget* window);

// When a window needs more room than the free area has (the size it was made for, or its
// contents' smallest size), moves its contents (layout and child widgets) into a scroll area that
// fills the window, and the contents keep that size; true when it did. A window whose contents
// have no layout may then be made smaller than their size, never larger.
bool scrollWhenLarger(QWidget* window);

// Places an MDI child at the wanted rectangle (its frame), made to fit the MDI area's visible
// part; the contents' smallest size gives way to the area.
void fitInArea(QMdiSubWindow* sub, const QRect& wanted);

} // namespace vd::shell
