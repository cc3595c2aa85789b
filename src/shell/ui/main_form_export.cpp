// The main window's export command: the active tour as CSV, TCX or FIT.
#include <QFileDialog>
#include <QFileInfo>

#include <array>

#include "common/file_io.h"
#include "common/time_zone.h"
#include "shell/ui/main_form.h"
#include "tour/files/export.h"
#include "views/child_tour.h"
#include "views/ui_text.h"

namespace vd::shell {
namespace {

// One row ties the suffix, the untranslated dialog filter and the writer together; the save dialog
// and both lookups below work from this table, so they cannot disagree about the formats.
struct ExportFormat {
    const char* suffix;
    const char* filter;
    std::string (*write)(const tour::TTourData&, const TimeZone&);
};
// The last row is the preset: FileExport selects its filter and suffix first, and formatOfFilter
// falls back to it. Reordering the rows changes both.
const std::array<ExportFormat, 3> kFormats = {{
    // The table keeps the local clock time the device recorded.
    {"csv", QT_TRANSLATE_NOOP("Velodat", "CSV-Tabelle (*.csv)"), [](const tour::TTourData& t, const TimeZone&) { return tour::TourCsv(t); }},
    {"tcx", QT_TRANSLATE_NOOP("Velodat", "Training Center XML (*.tcx)"), tour::TourTcx},
    {"fit", QT_TRANSLATE_NOOP("Velodat", "FIT-Aktivität (*.fit)"), tour::TourFit},
}};

const ExportFormat* formatOfSuffix(const QString& suffix) {
    for (const ExportFormat& f : kFormats)
        if (suffix.compare(QLatin1String(f.suffix), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

// The dialog returns the translated filter text, so the comparison must translate each entry in
// the same way.
const ExportFormat& formatOfFilter(const QString& filter) {
    for (const ExportFormat& f : kFormats)
        if (filter == VdText::tr(f.filter))
            return f;
    return kFormats.back();
}

} // namespace

void TMainForm::FileExport() {
    views::TChildTour* tour = activeTour();
    if (!tour)
        return;
    // The zone is checked before the dialog opens, so an unknown entry stops the export before the
    // user has chosen a name.
    const std::optional<TimeZone> zone = TimeZone::chosen(settings_.TimeZone);
    if (!zone) {
        message(QMessageBox::Warning, VdText::tr("Achtung"),
                VdText::tr("Die Zeitzone \"%1\" (Eintrag TIMEZONE im Abschnitt REGION der Datei %2) ist "
                        "unbekannt, daher wird nicht exportiert. Tragen Sie einen Namen wie "
                        "Europe/Berlin ein oder löschen Sie den Eintrag, um die Zeitzone des "
                        "Computers zu verwenden.")
                    .arg(QString::fromStdString(settings_.TimeZone), QDir::toNativeSeparators(iniPath_)),
                QMessageBox::Ok);
        return;
    }
    QFileDialog dialog(this, VdText::tr("Tour exportieren"), dataDir_);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList filters;
    for (const ExportFormat& f : kFormats)
        filters << VdText::tr(f.filter);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.back());
    dialog.setDefaultSuffix(kFormats.back().suffix);
    // The default suffix follows the filter, so that a name typed without one gets the ending of
    // the selected format.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(formatOfFilter(filter).suffix);
    });
    // completeBaseName cuts just the last suffix: ride.2.tur is offered as ride.2. A tour without
    // a file name leaves the name field empty.
    const QString base = QFileInfo(QString::fromStdString(tour->FileName())).completeBaseName();
    if (!base.isEmpty())
        dialog.selectFile(base);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString target = dialog.selectedFiles().first();
    // A name with a known extension picks its format; otherwise the chosen filter does.
    const ExportFormat* format = formatOfSuffix(QFileInfo(target).suffix());
    // For ride.2 the suffix 2 matches no row, so the selected filter decides; a file typed as
    // ride.csv is written as CSV even with the TCX filter selected.
    if (!format)
        format = &formatOfFilter(dialog.selectedNameFilter());
    if (const FileStatus written = writeFile(target.toStdString(), format->write(tour->data(), *zone));
        !written.ok())
        message(QMessageBox::Warning, VdText::tr("Achtung"),
                QString(VdText::tr("Die Tour konnte nicht in die Datei %1 exportiert werden: %2."))
                    .arg(QDir::toNativeSeparators(target),
                         coreText(fileFaultTextGerman(written))),
                QMessageBox::Ok);
}

} // namespace vd::shell
