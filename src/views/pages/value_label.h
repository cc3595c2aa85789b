// The read-only value fields of the tour pages: a sunken panel with the value right-aligned.
#pragma once

#include <QLabel>

namespace vd::views {

// A value field named `name` (tests and the pages find it by that name), at least minWidth pixels
// wide.
QLabel* valueLabel(const char* name, QWidget* parent, int minWidth);

} // namespace vd::views
