// Logos of the page header: the program's own logo, painted here, and the user's logo file.
#pragma once

#include <QImage>
#include <QString>

namespace vd::views {

// The built-in header logo, 400 x 210 pixels.
QImage builtInLogo();

// The user's logo file, or a null image when it cannot be read.
QImage loadUserLogo(const QString& path);

} // namespace vd::views
