// The program's icon: a wheel, drawn in code so that no picture file is needed. The window icon
// and the icon files of the desktop package come from this one drawing.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace vd::shell {

// The wheel at size x size pixels on a transparent ground.
QPixmap wheelPixmap(int size);
// The wheel in the sizes window lists, title bars and task bars take.
QIcon wheelIcon();

} // namespace vd::shell
