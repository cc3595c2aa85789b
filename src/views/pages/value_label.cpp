/*
 * Builds the framed, right-aligned label used for read-only values; the parent widget owns and
 * deletes it.
 */
#include "views/pages/value_label.h"

namespace vd::views {

QLabel* valueLabel(const char* name, QWidget* parent, int minWidth) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(minWidth);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace vd::views
