/*
 * Runs a print job on a given printer, after a dialog or into a PDF file. Both of the other entry
 * points end in printTour, which sets up the page, opens the painter, creates the header and
 * passes control to the printout of the chosen kind. A false result means that nothing was
 * printed, the dialog was cancelled or the job failed.
 */
#include "views/print/tour_print.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryFile>

#include "shell/core/settings.h"
#include "views/print/print_parts.h"
#include "views/ui_text.h"

namespace vd::views {

QString printDocumentTitle(PrintKind kind) {
    switch (kind) {
    case PrintKind::Graphic:
        return VdText::tr("Velodat - Grafikausdruck");
    case PrintKind::Table:
        return VdText::tr("Velodat - Tabellenausdruck");
    case PrintKind::Info:
        break;
    }
    return VdText::tr("Velodat - Informationen");
}

bool printTour(QPrinter& printer, const TourPrintInput& in) {
    // The printouts dereference both pointers without further tests.
    if (!in.tour || !in.units)
        return false;
    const bool landscape =
        in.kind == PrintKind::Graphic &&
        graphicLandscape(in.graph.shownCount(), in.flags & shell::kOptPrintLandscape);
    // Set before the painter begins, because the layout must be fixed before the first page is
    // started.
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setDocName(printDocumentTitle(in.kind));
    // The table print repeats its pages itself, in the order the dialog asked for.
    const int copies = printer.copyCount();
    // Both values are read before the count is reset to 1 for tables. Without that reset, three
    // copies would be repeated by the table and again by the printer.
    const bool collate = printer.collateCopies();
    if (in.kind == PrintKind::Table)
        printer.setCopyCount(1);

    QPainter p;
    if (!p.begin(&printer))
        return false;
    TPageHeader header(p, printerPageArea(printer, landscape), landscape,
                       {bool(in.flags & shell::kOptPrintLogo), in.logoName}, in.message);
    switch (in.kind) {
    case PrintKind::Graphic:
        printGraphic(p, header, in);
        break;
    case PrintKind::Table:
        printTable(printer, p, header, in, copies, collate);
        break;
    case PrintKind::Info:
        printInfo(printer, p, header, in);
        break;
    }
    return p.end();
}

bool printTourWithDialog(QWidget* parent, QPrinter& printer, const TourPrintInput& in) {
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(VdText::tr("Drucken"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return printTour(printer, in);
}

bool printTourToPdf(const QString& path, const TourPrintInput& in) {
    // Written under a temporary name beside the target, so a failed job leaves no half file.
    QTemporaryFile part(QFileInfo(path).absolutePath() + "/.velodat-XXXXXX.pdf");
    if (!part.open())
        return false;
    // open() has created the file under its unique name; closing it lets the printer write to that
    // name, while the object still owns the file and deletes it on an early return.
    part.close();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(part.fileName());
    printer.setResolution(600);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // The unprintable edge of a paper printer.
    printer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
    if (!printTour(printer, in))
        return false;
    // QFile's rename doesn't replace an existing file, so the old target has to go first.
    QFile::remove(path);
    if (!part.rename(path))
        return false;
    // From here on the file is the finished PDF, which the destructor would otherwise delete.
    part.setAutoRemove(false);
    return true;
}

} // namespace vd::views
