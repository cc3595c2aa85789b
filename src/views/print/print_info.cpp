/*
 * Prints the information pages of a tour: label and value lines, recovery lines where there are
 * some, a statistics block and the note, which may run over several pages. printInfo drives an
 * InfoPrinter whose drawing methods take a y position, and most return the y for whatever follows,
 * so the blocks stack without knowing each other's height. The first page has to be drawn before
 * its footer, because only then is it known how many note lines are left and so how many pages
 * there will be.
 */
#include <QFontMetrics>
#include <QString>
#include <algorithm>
#include <vector>

#include "tour/derived/zones.h"
#include "tour/eval/mark_rows.h"
#include "views/diagram/painting.h"
#include "views/print/info_stats.h"
#include "views/print/print_parts.h"
#include "views/ui_text.h"

namespace vd::views {

namespace {

// One row of the information block. `other` is the compared tour's value; it stays an empty string
// when there is no second tour, and infoLine then skips it.
struct InfoLine {
    QString label, own, other;
};

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

QString duration(int seconds) {
    return qs(tour::DurationText(seconds, tour::kDurTourWindow));
}

QString zoneText(const tour::ZoneRow& r) {
    return qs(r.time) + " (" + qs(r.share) + ")";
}

// The lines of the information block: own tour, and the compared tour while comparing.
std::vector<InfoLine> infoLines(const TourPrintInput& in) {
    // Tour and units are dereferenced without a test here; printTour has already turned back input
    // where either is null.
    const tour::TTourData& t = *in.tour;
    const tour::TUnits& u = *in.units;
    // Null unless the tour is comparing and a compare header was passed. Each second-column value
    // below tests `o` first, so a new line must do the same before it reads `o` or `s1`.
    const tour::edit::TCompareHeader* o = t.comparing() ? in.compare : nullptr;
    const tour::TTourSlot& s0 = t.Slots[0];
    const tour::TTourSlot& s1 = t.Slots[1];
    auto when = [&](DateTime d) { return qs(u.DateText(d)) + ", " + qs(u.TimeText(d)); };
    auto name = [](const tour::TRider& r) { return (qs(r.FirstName) + " " + qs(r.Name)).trimmed(); };
    auto dist = [&](int d) { return qs(u.DistText(d).text); };
    // Only the own tour's zones are worked out here. The compared tour brings finished texts in
    // ZoneLines, whose entries 0, 1 and 2 are used as inside, above and below.
    const tour::ZoneTable zone = tour::ZoneTableRows(s0.Zone, s0.TotalTime);
    const QString bpm = QStringLiteral("bpm");
    const QString dUnit = qs(u.DistUnitText(true)), aUnit = qs(u.AltiUnitText(true));

    // The second column has two sources: texts, weights and pulse limits come from the compare
    // header, while run time, distance, climbs and calories come from slot 1. The total weight is
    // not stored but added up here, so 75 kg and 10 kg print as 85.
    std::vector<InfoLine> lines = {
        {VdText::tr("Aufzeichnung:"), when(t.RecStart), o ? when(o->RecStart) : ""},
        {VdText::tr("Titel:"), qs(t.Texts.Title), o ? qs(o->Texts.Title) : ""},
        {VdText::tr("Startort:"), qs(t.Texts.StartPlace), o ? qs(o->Texts.StartPlace) : ""},
        {VdText::tr("Zielort:"), qs(t.Texts.Destination), o ? qs(o->Texts.Destination) : ""},
        {VdText::tr("Name:", "first name and surname"), name(t.Texts.Rider), o ? name(o->Texts.Rider) : ""},
        {VdText::tr("Geburtstag:"), qs(t.Texts.Rider.Birthday), o ? qs(o->Texts.Rider.Birthday) : ""},
        {VdText::tr("Verein:"), qs(t.Texts.Rider.Club), o ? qs(o->Texts.Rider.Club) : ""},
        {VdText::tr("Körpergewicht [kg]:"), QString::number(t.BodyWeight),
         o ? QString::number(o->BodyWeight) : ""},
        {VdText::tr("Material:"), qs(t.Texts.Rider.Material), o ? qs(o->Texts.Rider.Material) : ""},
        {VdText::tr("Materialgewicht [kg]:"), QString::number(t.MatWeight),
         o ? QString::number(o->MatWeight) : ""},
        {VdText::tr("Gesamtgewicht [kg]:"), QString::number(t.BodyWeight + t.MatWeight),
         o ? QString::number(o->BodyWeight + o->MatWeight) : ""},
        {VdText::tr("Fahrzeit:"), duration(s0.RunTime), o ? duration(s1.RunTime) : ""},
        {VdText::tr("Strecke %1:").arg(dUnit), dist(s0.TotalDist), o ? dist(s1.TotalDist) : ""},
        {VdText::tr("Höhenmeter auf %1:").arg(aUnit), qs(u.AltiText(s0.UpAlti).text),
         o ? qs(u.AltiText(s1.UpAlti).text) : ""},
        {VdText::tr("Höhenmeter ab %1:").arg(aUnit), qs(u.AltiText(s0.DownAlti).text),
         o ? qs(u.AltiText(s1.DownAlti).text) : ""},
        {VdText::tr("Anzahl Steigen:"), QString::number(s0.CountSteigen),
         o ? QString::number(s1.CountSteigen) : ""},
        {VdText::tr("Anzahl Sinken:"), QString::number(s0.CountSinken),
         o ? QString::number(s1.CountSinken) : ""},
        {QString(VdText::tr("obere Pulsgrenze [%1]:")).arg(bpm), QString::number(t.PulsOtg),
         o ? QString::number(o->PulsOtg) : ""},
        {QString(VdText::tr("untere Pulsgrenze [%1]:")).arg(bpm), QString::number(t.PulsUtg),
         o ? QString::number(o->PulsUtg) : ""},
        {VdText::tr("Training innerhalb:"), zoneText(zone.inside), o ? qs(o->ZoneLines[0]) : ""},
        {VdText::tr("Training oberhalb:"), zoneText(zone.above), o ? qs(o->ZoneLines[1]) : ""},
        {VdText::tr("Training unterhalb:"), zoneText(zone.below), o ? qs(o->ZoneLines[2]) : ""},
        {VdText::tr("Kalorien:"), QString::number(s0.Calories) + " kcal",
         o ? QString::number(s1.Calories) + " kcal" : ""},
    };
    return lines;
}

// Recovery lines of the chosen mark (only while comparing, for a tour with marks).
std::vector<InfoLine> recoveryLines(const TourPrintInput& in) {
    const tour::TTourData& t = *in.tour;
    // An empty result makes drawInformation leave out the gray line as well. The test for empty
    // marks also guarantees that the fallback index 0 below exists.
    if (!t.comparing() || t.Marks.empty())
        return {};
    // An index outside the list falls back to the first mark: with three marks, both -1 and 3
    // select mark 0.
    const int index =
        in.pulsMarkIndex >= 0 && in.pulsMarkIndex < int(t.Marks.size()) ? in.pulsMarkIndex : 0;
    const tour::TTourSample& m = t.Marks[index];
    const tour::TUnits& u = *in.units;
    const QString at = duration(m.Time) + "; " + qs(u.DistText(m.Dist).text) + " " +
                       qs(u.DistUnitText()) + "; " + qs(m.Name);
    const tour::RecoveryTexts r = tour::RecoveryTextsOf(m);
    // The third text stays empty although a comparison is running, because drawInformation prints
    // these rows as single-value rows.
    return {{VdText::tr("Erholung bei:"), at, ""},
            {VdText::tr("Startpuls [bpm]:"), qs(r.start), ""},
            {VdText::tr("Erholungspuls [bpm]:"), qs(r.recovery), ""}};
}

// Lays out the information on a grid of six equal columns inside the page body. It keeps
// references to the painter and the input, so both must outlive it. All measures are device
// pixels, fixed once in the constructor.
class InfoPrinter {
public:
    InfoPrinter(QPainter& p, const TPageHeader& header, const TourPrintInput& in)
        : p_(p), in_(in), body_(header.body()) {
        normal_ = arialFont(pointsToFontHeight(10, p.device()->logicalDpiY()));
        bold_ = normal_;
        bold_.setBold(true);
        // Measured against the painter's device, since font metrics for the screen would give
        // wrong heights and widths at printer resolution.
        const QFontMetrics fm(normal_, p.device());
        line_ = fm.height();
        // Rows advance by one and a half text lines: a line of 100 pixels gives a step of 150,
        // which leaves 50 pixels between rows.
        step_ = line_ * 3 / 2;
        digit_ = fm.horizontalAdvance(QLatin1Char('0'));
        sixth_ = body_.width / 6;
    }

    // Draws the first page's information and returns where the note starts.
    int drawInformation(int y) {
        const tour::TTourData& t = *in_.tour;
        // Must stay the same condition as for `o` in infoLines, or the column headings and the
        // second values would no longer appear together.
        const bool comparing = t.comparing() && in_.compare;
        if (comparing) {
            p_.setFont(bold_);
            text(col(2), y, VdText::tr("Haupttour:"));
            text(col(4), y, VdText::tr("Untertour:"));
            y += step_;
        }
        for (const InfoLine& l : infoLines(in_))
            y = infoLine(y, l, comparing);
        const std::vector<InfoLine> recovery = recoveryLines(in_);
        if (!recovery.empty()) {
            y = grayLine(y);
            // Passing false gives the value all four remaining sixths, which the long text of
            // time, distance and mark name needs.
            for (const InfoLine& l : recovery)
                y = infoLine(y, l, false);
        }
        y = statistics(y + step_ / 2, comparing);
        return grayLine(y);
    }

    // Draws note lines from `first` while they fit; returns the index of the next line.
    std::size_t drawNote(int y, std::size_t first) {
        const tour::TTourData& t = *in_.tour;
        const bool comparing = t.comparing() && in_.compare;
        const std::vector<std::string>& own = t.Texts.Note;
        const std::vector<std::string> none;
        // Binding to an empty list when there is no second tour lets the loop below treat both
        // cases alike, without a null test.
        const std::vector<std::string>& other = comparing ? in_.compare->Texts.Note : none;
        const int half = body_.width / 2;
        // The text is inset by one digit width on both sides. With a body of 4800 and a digit of
        // 50 pixels the column is 4700 wide, or 2300 while comparing.
        const QRect ownColumn(body_.left + digit_, 0, (comparing ? half : body_.width) - 2 * digit_,
                              line_);
        const QRect otherColumn(body_.left + half + digit_, 0, half - 2 * digit_, line_);
        p_.setFont(normal_);
        std::size_t i = first;
        // Runs to the end of the longer note; the shorter one just leaves its half blank. A row is
        // drawn only if its full text height ends within the body. If not even the first row fits,
        // `first` comes back unchanged and the note starts on the next page.
        for (; i < std::max(own.size(), other.size()) && y + line_ <= body_.bottom();
             ++i, y += step_) {
            if (i < own.size())
                clipped(ownColumn.translated(0, y), qs(own[i]));
            if (i < other.size())
                clipped(otherColumn.translated(0, y), qs(other[i]));
        }
        return i;
    }

    // Counts rows as drawNote does, by the longer of the two notes, so that printInfo can subtract
    // the index drawNote returns.
    int noteLines() const {
        const tour::TTourData& t = *in_.tour;
        std::size_t n = t.Texts.Note.size();
        if (t.comparing() && in_.compare)
            n = std::max(n, in_.compare->Texts.Note.size());
        return int(n);
    }
    int linesFrom(int y) const { return std::max(0, (body_.bottom() - y - line_) / step_ + 1); }
    int top() const { return body_.top + step_ / 2; }

private:
    // Labels take sixths 0 and 1, the own value starts at 2 and the compared one at 4; the four
    // statistics columns use 2 to 5.
    int col(int sixths) const { return body_.left + sixths * sixth_; }

    void text(int x, int y, const QString& s) { textOut(p_, x, y, s); }

    // Cuts a long text at the cell's edge so that it can't run into the next column. Saving and
    // restoring the painter keeps the clip from affecting later drawing.
    void clipped(const QRect& cell, const QString& s) {
        p_.save();
        p_.setClipRect(cell);
        textOut(p_, cell.left(), cell.top(), s);
        p_.restore();
    }

    int infoLine(int y, const InfoLine& l, bool comparing) {
        p_.setFont(bold_);
        clipped(QRect(body_.left + digit_, y, 2 * sixth_ - 2 * digit_, line_), l.label);
        p_.setFont(normal_);
        // Without a second tour the value may use the four sixths up to the right edge, otherwise
        // two. The digit taken off keeps a gap before the next column.
        const int valueWidth = (comparing ? 2 * sixth_ : 4 * sixth_) - digit_;
        clipped(QRect(col(2), y, valueWidth, line_), l.own);
        if (comparing)
            clipped(QRect(col(4), y, 2 * sixth_ - digit_, line_), l.other);
        return y + step_;
    }

    int grayLine(int y) {
        p_.save();
        p_.setPen(QPen(bgrColour(kGray), 3));
        // The line runs through the middle of a text line but uses up a whole row step, so it
        // keeps the spacing of the rows around it.
        const int at = y + line_ / 2;
        p_.drawLine(body_.left, at, body_.right() - 1, at);
        p_.restore();
        return y + step_;
    }

    // Silver head band, then one row per channel with its label on a silver cell.
    int statistics(int y, bool comparing) {
        const QColor silver = bgrColour(kSilver);
        // PageRect's right edge lies one pixel outside, whereas a QRect built from two points
        // includes both corners. Hence the `- 1` here and in the fills, which makes neighbouring
        // bands touch without overlapping.
        const int left = body_.left, right = body_.right() - 1;
        p_.fillRect(QRect(QPoint(left, y), QPoint(right, y + step_ - 1)), silver);
        p_.setFont(bold_);
        // Centres the text in its band: with a step of 150 and a line of 100 it starts 25 pixels
        // below the band's top.
        const int textY = y + (step_ - line_) / 2;
        if (comparing)
            clipped(QRect(left + digit_, textY, 2 * sixth_ - 2 * digit_, line_),
                    VdText::tr("Differenz (Haupttour-Untertour)"));
        const QString heads[] = {VdText::tr("Maximum"), VdText::tr("Mittelwert"), VdText::tr("Minimum"),
                                VdText::tr("Differenz")};
        for (int i = 0; i < 4; ++i)
            rightAligned(i, textY, heads[i]);
        y += step_;
        for (const StatRow& row : statisticsRows(*in_.tour, *in_.units, comparing)) {
            p_.fillRect(QRect(QPoint(left, y), QPoint(col(2) - 1, y + step_ - 1)), silver);
            const int rowY = y + (step_ - line_) / 2;
            p_.setFont(bold_);
            clipped(QRect(left + digit_, rowY, 2 * sixth_ - 2 * digit_, line_), coreText(row.label));
            p_.setFont(normal_);
            // The order must match `heads` above, because both are placed by index only.
            const std::string* cells[] = {&row.max, &row.mean, &row.min, &row.range};
            for (int i = 0; i < 4; ++i)
                rightAligned(i, rowY, qs(*cells[i]));
            y += step_;
        }
        return y;
    }

    // Measures with the painter's current font, so the caller has to set the font first. A text
    // wider than its cell loses characters on the left.
    void rightAligned(int column, int y, const QString& s) {
        const QRect cell(col(2 + column), y, sixth_ - digit_, line_);
        p_.save();
        p_.setClipRect(cell);
        textOut(p_, cell.right() + 1 - p_.fontMetrics().horizontalAdvance(s), y, s);
        p_.restore();
    }

    QPainter& p_;
    const TourPrintInput& in_;
    PageRect body_;
    QFont normal_, bold_;
    int line_ = 0, step_ = 0, digit_ = 0, sixth_ = 0;
};

} // namespace

void printInfo(QPrinter& printer, QPainter& p, TPageHeader& header, const TourPrintInput& in) {
    InfoPrinter info(p, header, in);
    const PageHeaderContent content = tourHeaderContent(in);

    // The first page is drawn before the page count is known: its note start fixes how many
    // further pages the rest of the note needs.
    header.draw(content);
    p.save();
    p.setPen(Qt::black);
    const int noteTop = info.drawInformation(info.top());
    std::size_t next = info.drawNote(noteTop, 0);
    p.restore();
    const int remaining = info.noteLines() - int(next);
    // At least one, as it is the divisor below.
    const int perPage = std::max(1, info.linesFrom(info.top()));
    // Rounds up to whole pages. With 40 note lines, 12 of them on page one and 15 per further
    // page, 28 remain: (28 + 14) / 15 = 2 further pages, so 3 in all.
    const int pages = 1 + (remaining > 0 ? (remaining + perPage - 1) / perPage : 0);
    header.drawFooter(1, pages);
    for (int page = 2; page <= pages; ++page) {
        printer.newPage();
        header.draw(content);
        p.save();
        p.setPen(Qt::black);
        // `next` carries the position in the note from page to page, so each page goes on where
        // the one before stopped.
        next = info.drawNote(info.top(), next);
        p.restore();
        header.drawFooter(page, pages);
    }
}

} // namespace vd::views
