#include "views/print/print_parts.h"

#include <QStringList>

namespace vd::views {

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

QString riderText(const tour::TRider& r) {
    return (qs(r.FirstName) + " " + qs(r.Name)).trimmed();
}

// Date, time, title and rider of a tour joined with ", ", empty parts left out.
QString tourLine(const tour::TUnits& units, DateTime start, const tour::TTourTexts& texts) {
    QStringList parts;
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
    if (t.comparing() && in.compare) {
        c.title = QStringLiteral("Vergleich");
        c.first = {{"Haupttour:", qs(t.FileName)}, {"Untertour:", qs(in.compare->FileName)}};
        c.second = {{"", tourLine(u, t.RecStart, t.Texts)},
                    {"", tourLine(u, in.compare->RecStart, in.compare->Texts)}};
        return c;
    }
    c.title = qs(t.Texts.Title);
    c.first = {{"Name:", riderText(t.Texts.Rider)},
               {"Verein:", qs(t.Texts.Rider.Club)},
               {"Datei:", qs(t.FileName)}};
    c.second = {{"Start:", qs(t.Texts.StartPlace)},
                {"Ende:", qs(t.Texts.Destination)},
                {"Zeit:", qs(u.DateText(t.RecStart)) + ", " + qs(u.TimeText(t.RecStart))}};
    return c;
}

} // namespace vd::views
