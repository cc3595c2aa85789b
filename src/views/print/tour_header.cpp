/*
 * Builds the title and the two groups of label and text cells for the page header of a tour
 * printout. With a compared tour the cells hold both file names and one summary line per tour;
 * otherwise they hold rider, club, file, places and time.
 */
#include "views/print/print_parts.h"
#include "views/ui_text.h"

#include <QStringList>

namespace vd::views {

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// Trimming removes the joining space when one of the names is empty.
QString riderText(const tour::TRider& r) {
    return (qs(r.FirstName) + " " + qs(r.Name)).trimmed();
}

// Date, time, title and rider of a tour joined with ", ", empty parts left out.
QString tourLine(const tour::TUnits& units, DateTime start, const tour::TTourTexts& texts) {
    QStringList parts;
    // Skipping empty parts avoids doubled commas: without a title the line reads date, time,
    // rider.
    for (const QString& part : {qs(units.DateText(start)), qs(units.TimeText(start)),
                                qs(texts.Title), riderText(texts.Rider)})
        if (!part.isEmpty())
            parts << part;
    return parts.join(", ");
}

} // namespace

PageHeaderContent tourHeaderContent(const TourPrintInput& in) {
    const tour::TTourData& t = *in.tour;
    const tour::TUnits& u = *in.units;
    PageHeaderContent c;
    // If the compare header is null, a comparing tour still gets the single-tour cells.
    if (t.comparing() && in.compare) {
        c.title = VdText::tr("Vergleich");
        c.first = {{VdText::tr("Haupttour:"), qs(t.FileName)}, {VdText::tr("Untertour:"), qs(in.compare->FileName)}};
        // The labels stay empty because the lines follow the order of the file names above, main
        // tour first.
        c.second = {{"", tourLine(u, t.RecStart, t.Texts)},
                    {"", tourLine(u, in.compare->RecStart, in.compare->Texts)}};
        return c;
    }
    c.title = qs(t.Texts.Title);
    c.first = {{VdText::tr("Name:", "first name and surname"), riderText(t.Texts.Rider)},
               {VdText::tr("Verein:"), qs(t.Texts.Rider.Club)},
               {VdText::tr("Datei:"), qs(t.FileName)}};
    c.second = {{VdText::tr("Start:", "start place"), qs(t.Texts.StartPlace)},
                {VdText::tr("Ende:", "finish place"), qs(t.Texts.Destination)},
                {VdText::tr("Zeit:", "date and time of the ride"), qs(u.DateText(t.RecStart)) + ", " + qs(u.TimeText(t.RecStart))}};
    return c;
}

} // namespace vd::views
