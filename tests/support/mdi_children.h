// The child windows of one kind in a main window's MDI area, in the area's order.
#pragma once

#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace vd::test {

template <typename W> QList<W*> mdiChildren(const QMdiArea& area) {
    QList<W*> out;
    for (QMdiSubWindow* sub : area.subWindowList())
        if (auto* w = qobject_cast<W*>(sub->widget()))
            out << w;
    return out;
}

} // namespace vd::test
