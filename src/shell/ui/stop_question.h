// The question before a window closes while it writes to a device: a warning box that says what
// happens to the device, with one button that ends the run and one that lets it go on. Escape,
// the window's close button and Return all let it go on; only the stop button ends it.
#pragma once

#include <QString>

class QWidget;

namespace vd::shell {

// True when the user chose stopText.
bool askStopRun(QWidget* parent, const QString& caption, const QString& text,
                const QString& stopText, const QString& keepText);

} // namespace vd::shell
