// Printing a tour file straight to PDF from the command line, without a window or a dialog:
//
//   velodat --print-pdf OUT.pdf [--print-kind graphic|table|info] [--print-channels LIST]
//           [--print-axis time|dist|clock] [--ini PATH] TOUR
//
// LIST names the diagrams of the graphic printout, comma-separated, in any order, from alti,
// grad, puls, speed, skispeed, leist, cad, temp (default alti, as a tour window opens). The
// settings file gives the print options, the logo, the units and the rider (default: none, the
// built-in defaults). Exit status: 0 printed, 1 the tour could not be read or the PDF not
// written (one line on stderr), 2 wrong usage.
#pragma once

#include <QStringList>

namespace vd::views {

// args as QCoreApplication::arguments() gives them (program name first). Needs a QApplication.
int runPrintToPdf(const QStringList& args);

} // namespace vd::views
