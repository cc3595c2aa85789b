/*
 * Draws the graphic printout on a single page: header, the shown diagrams stacked from top to
 * bottom, mark lines across all of them, a frame and the footer. The state taken from the graph
 * page decides which channels appear and with which scales, axis and cursors. All diagrams share
 * left edge, width, margins and ticks, so one x value falls on the same pixel column in each. They
 * are kept until the end because the marks need the first one's mapping and the last one's bottom
 * edge.
 */
#include <QFontMetrics>
#include <algorithm>
#include <memory>
#include <vector>

#include "shell/core/settings.h"
#include "views/diagram/diagram.h"
#include "views/diagram/painting.h"
#include "tour/scales.h"
#include "views/print/graph_print_state.h"
#include "views/print/print_parts.h"
#include "views/ui_text.h"

namespace vd::views {

namespace {

constexpr std::uint32_t kPrintCreateFlags = 0x01 | kDgValuePanelArgs | kDgExternalCanvas | kDgRaised;
// Colours are written with blue in the high and red in the low byte, so yellow is 0x00FFFF and red
// 0x0000FF; bgrColour() converts them.
constexpr std::uint32_t kYellow = 0x00FFFF;
constexpr std::uint32_t kRed = 0x0000FF;

// Width of the value panel: the widest label with nine digits, or a channel's title line.
int panelWidth(const QFontMetrics& fm, const TourPrintInput& in) {
    int width = 0;
    for (const char* label :
         {QT_TRANSLATE_NOOP("Velodat", "Start:"), QT_TRANSLATE_NOOP("Velodat", "Ziel:"),
          QT_TRANSLATE_NOOP("Velodat", "Diff:"), QT_TRANSLATE_NOOP("Velodat", "Mittel:"),
          QT_TRANSLATE_NOOP("Velodat", "Max:"), QT_TRANSLATE_NOOP("Velodat", "Min:")})
        width = std::max(width, fm.horizontalAdvance(VdText::tr(label)));
    width += fm.horizontalAdvance(QStringLiteral("000000000"));
    // Only shown channels count, so a long name of a hidden one does not take width from the
    // plots.
    for (int c = 0; c < kGraphChannels; ++c)
        if (in.graph.shown[c])
            width = std::max(width, fm.horizontalAdvance(
                                        VdText::tr(graphChannel(c).shortName) + "[" +
                                        graphUnit(c, *in.units) + "]" + "00 "));
    return width;
}

// The heart-rate zone across the plot, under grid and curve.
void fillPulsBand(QPainter& p, const TDiagramm& dg, int pulsOtg, int pulsUtg) {
    const tour::PlotMap& m = dg.plot();
    const tour::PixelRows rows = tour::bandRows(m, dg.top(), pulsOtg, pulsUtg);
    // Both corners of the QRect are inclusive, so the row rows.bottom is filled too.
    if (!rows.empty())
        p.fillRect(QRect(QPoint(m.plotLeft, rows.top), QPoint(m.plotRight(), rows.bottom)),
                   bgrColour(kYellow));
}

} // namespace

void printGraphic(QPainter& p, TPageHeader& header, const TourPrintInput& in) {
    const tour::TTourData& t = *in.tour;
    const tour::TUnits& units = *in.units;
    const GraphPrintState& g = in.graph;
    // Has to come before the footer at the end, which writes into the page cell stored here.
    header.draw(tourHeaderContent(in));
    const PageRect body = header.body();

    const QFont font = arialFont(pointsToFontHeight(8, p.device()->logicalDpiY()));
    const QFontMetrics fm(font, p.device());
    // One margin for all diagrams, taken from the widest panel, keeps their plots aligned.
    const int rightMargin = panelWidth(fm, in);
    const int yStrip = fm.horizontalAdvance(QStringLiteral("00000000"));
    // Room for two text lines below the plot; only the lowest diagram gets it, as the x axis is
    // labelled once.
    const int xStrip = 2 * fm.height();

    std::vector<int> channels;
    for (int c = 0; c < kGraphChannels; ++c)
        if (g.shown[c])
            channels.push_back(c);
    const std::vector<int> heights = diagramHeights(body.height, int(channels.size()), xStrip);
    // Clock time also plots over the time column; it differs only by the display flag set below.
    const int xColumn = g.distanceAxis ? tour::colDist : tour::colTime;
    const tour::TTourGrid& own = t.Slots[0].Grid;
    const tour::TTourGrid& other = t.Slots[1].Grid;
    const std::vector<QString> labels = panelLabels(t.comparing());

    std::vector<std::unique_ptr<TDiagramm>> diagrams;
    int y = body.top;
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const int c = channels[i];
        const bool last = i + 1 == channels.size();
        const GraphChannel& ch = graphChannel(c);
        auto dg = std::make_unique<TDiagramm>(
            graphName(c), VdText::tr(ch.shortName), graphUnit(c, units), ch.curveColour,
            ch.compareColour, body.left, y, body.width, heights[i], kPrintCreateFlags,
            DiagramExtras{rightMargin, graphDecimals(c), &p, 0});
        dg->SetPen(kPenCurve, 4, Qt::SolidLine, 0x000000);
        dg->SetPen(kPenGrid, 2, Qt::SolidLine, kGray);
        dg->SetPen(kPenBorder, 6, Qt::SolidLine, kGray);
        if (in.flags & shell::kOptNamesInDiagram)
            dg->SetDisplayFlags(kDgTitle);
        if (in.flags & shell::kOptBlackWhite)
            dg->SetDisplayFlags(kDgBlackCurve);
        if (g.clockTime)
            dg->SetDisplayFlags(kDgClockTime);
        dg->SetValueLabels(labels);
        dg->SetUnits(&units);
        const tour::YScale& ys = g.yScales[c];
        dg->SetYScale(ys.yMin, ys.yStep, ys.yDivisions, yStrip, false);
        dg->SetXScale(g.ticks, last ? xStrip : 0, QString(), false);
        // A channel's values stand three columns to the right of its number, so channel 2 is read
        // from column 5. The last row is given inclusively, hence rowCount() - 1.
        dg->SetCurve(&own, c + 3, xColumn, tour::kFirstDataRow, own.rowCount() - 1, false);
        if (t.comparing())
            dg->SetCompareCurve(&other, tour::kFirstDataRow, other.rowCount() - 1, false);
        // Placed after the scales, which turn heart rates into pixel rows, and before Draw(),
        // which would otherwise be painted over. The zone is left out while two tours are
        // compared.
        if (c == tour::chPuls && !t.comparing())
            fillPulsBand(p, *dg, t.PulsOtg, t.PulsUtg);
        dg->Draw();
        dg->DrawValuePanel();
        const std::array<float, 7> values = panelValues(t, g, c);
        dg->ShowValues(values);
        y += heights[i];
        diagrams.push_back(std::move(dg));
    }

    // Runs after the loop so that the lines lie on top of the diagrams. Without a shown channel
    // there is no mapping to use, and the page keeps just header, frame and footer.
    if (g.marksShown && !diagrams.empty()) {
        const TDiagramm& first = *diagrams.front();
        const int bottom = diagrams.back()->plot().plotBottom;
        p.save();
        p.setPen(QPen(bgrColour(kRed), 1));
        for (int i : tour::marksInRange(t.Marks, g.distanceAxis, units, g.rangeStart, g.rangeEnd)) {
            // Only x is used, so the 0 passed as the y value has no effect on the line.
            const int px = first.ValueToPixel(tour::markX(t.Marks[i], g.distanceAxis, units), 0).x;
            p.drawLine(px, body.top, px, bottom);
        }
        p.restore();
    }

    // Drawn after the diagrams, so that they cannot cover the frame around the body.
    p.save();
    p.setPen(QPen(Qt::black, 5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(QPoint(body.left, body.top),
                     QPoint(body.left + body.width - 2, body.top + body.height - 1)));
    p.restore();
    // The diagrams' heights are divided out of one body, so this printout is page 1 of 1.
    header.drawFooter(1, 1);
}

} // namespace vd::views
