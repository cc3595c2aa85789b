// TDiagramm: one quantity of a tour drawn as a curve (and optionally a compare curve) with its
// axes, grid, labels and a value panel on the right.
//
// The curve data stay in the sample table; the diagram reads x as an integer column and y as a
// float column. It draws into its own image, or straight onto a painter given at construction
// (flag kDgExternalCanvas), e.g. a printer's, at its left/top position there.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "tour/curve_path.h"
#include "tour/scales.h"
#include "tour/tour_grid.h"
#include "tour/units.h"

namespace vd::views {

enum DiagramCreateFlags : std::uint32_t {
    kDgValuePanelArgs = 0x08, // rightMargin and valueDecimals are given
    kDgExternalCanvas = 0x10, // draw on the given painter at left, top
    kDgFontHeight = 0x20,     // the label font height is given; else 8 points
    kDgRaised = 0x40,         // label strips and value panel as raised silver panels
};

enum DiagramDisplayFlags : std::uint32_t {
    kDgShowValuePanel = 0x00000008,
    kDgClockTime = 0x08000000,  // x labels of the time axis are times of day
    kDgBlackCurve = 0x40000000, // main curve black (black-and-white printing)
    kDgTitle = 0x80000000,      // name and unit as a large title inside the plot
};

// Construction values that depend on the flags.
struct DiagramExtras {
    int rightMargin = 0;        // kDgValuePanelArgs
    int valueDecimals = 0;      // kDgValuePanelArgs; negative = panel shows no values
    QPainter* canvas = nullptr; // kDgExternalCanvas
    int fontHeight = 0;         // kDgFontHeight
};

struct DiagramPen {
    int width = 1;
    Qt::PenStyle style = Qt::SolidLine;
    std::uint32_t colour = 0; // 0x00BBGGRR
};

enum PenKind : int { kPenCurve = 0, kPenGrid = 1, kPenBorder = 2 };

struct DiagramXAxis {
    tour::XTicks ticks;
    int xAxisHeight = 0;
};

struct DiagramYAxis {
    tour::YScale scale;
    int yAxisWidth = 0;
};

class TDiagramm {
public:
    TDiagramm(const QString& name, const QString& shortName, const QString& unit,
              std::uint32_t curveColour, std::uint32_t compareColour, int left, int top, int width,
              int height, std::uint32_t createFlags, const DiagramExtras& extras = {});

    void SetBounds(int left, int top, int width, int height, bool redraw);
    void SetPen(int kind, int width, Qt::PenStyle style, std::uint32_t colour);
    void SetDisplayFlags(std::uint32_t bits) { displayFlags_ |= bits; }
    void ClearDisplayFlags(std::uint32_t bits) { displayFlags_ &= ~bits; }
    std::uint32_t DisplayFlags() const { return displayFlags_; }

    void SetXScale(const tour::XTicks& ticks, int xAxisHeight, const QString& xUnitText,
                   bool redraw);
    DiagramXAxis XScale() const { return {xTicks_, xAxisHeight_}; }
    void SetYScale(float yMin, float yStep, int yDivisions, int yAxisWidth, bool redraw);
    DiagramYAxis YScale() const { return {yScale_, yAxisWidth_}; }

    // Main curve; removes the compare curve.
    void SetCurve(const tour::TTourGrid* table, int yColumn, int xColumn, int firstRow, int lastRow,
                  bool redraw);
    // Compare curve on the main curve's columns; a null table removes it.
    void SetCompareCurve(const tour::TTourGrid* table, int firstRow, int lastRow, bool redraw);
    void SetUnit(const QString& unit) { unitText_ = "[" + unit + "]"; }
    const QString& UnitText() const { return unitText_; }
    // Labels of the value panel lines; line 0 carries the title instead of its label.
    void SetValueLabels(const std::vector<QString>& labels);
    // Time format of clock-time labels; the units object must outlive the diagram.
    void SetUnits(const tour::TUnits* units) { units_ = units; }

    // Shows new values on lines 1..; only cells whose value changed are repainted. Returns the
    // area covered by the value texts, to be copied to the screen.
    QRect ShowValues(std::span<const float> values);
    // Repaints line i with a new value, or unconditionally without one. Returns the wider of
    // the old and the new text width (0 when nothing was painted).
    int DrawValue(int i, std::optional<float> value = std::nullopt);

    tour::PixelPoint ValueToPixel(double x, double y) const { return map_.toPixel(x, y); }
    tour::ValuePoint PixelToValue(int px, int py) const { return map_.toValue(px, py); }

    void Clear();
    // Axes, grid, labels and curves; skipped while a scale is zero or there is no canvas.
    void Draw();
    void DrawValuePanel();
    // Clear, Draw and DrawValuePanel.
    void Redraw();

    const QImage& surface() const { return surface_; }
    const tour::PlotMap& plot() const { return map_; }
    int left() const { return left_; }
    int top() const { return top_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int linesShown() const { return linesShown_; }
    QRect valueRect() const { return valueRect_; }

private:
    bool external() const { return createFlags_ & kDgExternalCanvas; }
    int originX() const { return external() ? left_ : 0; }
    int originY() const { return external() ? top_ : 0; }
    bool hasCanvas() const { return external() ? canvas_ != nullptr : !surface_.isNull(); }
    QColor panelColour() const;
    void layout();
    QFont makeLabelFont() const;
    QPen pen(int kind) const;
    template <class F> void paint(F&& f);

    void drawYAxis(QPainter& p);
    void drawXAxis(QPainter& p);
    void drawTitle(QPainter& p);
    void drawCurve(QPainter& p, const tour::CurveSource& src, const QColor& colour);
    int drawValue(QPainter& p, int i, std::optional<float> value);

    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    std::uint32_t createFlags_ = 0;
    int digitWidth_ = 0;
    int tickLength_ = 0;
    DiagramPen pens_[3];
    QPainter* canvas_ = nullptr;
    QString name_, shortName_, unitText_;
    std::uint32_t curveColour_ = 0, compareColour_ = 0;
    std::uint32_t displayFlags_ = 0;
    int fontHeight_ = 0;
    QFont font_; // label and panel font
    int xAxisHeight_ = 0;
    int yAxisWidth_ = 0;
    int rightMargin_ = 0;
    int valueRight_ = 0;
    int lineHeight_ = 0;
    int linesShown_ = 0;
    int valueDecimals_ = -1;
    std::vector<QString> labels_;
    std::vector<int> valueWidths_;
    std::vector<float> values_;
    QRect valueRect_;
    tour::CurveSource main_;
    std::optional<tour::CurveSource> compare_;
    tour::YScale yScale_;
    tour::XTicks xTicks_;
    tour::PlotMap map_;
    QString xUnitText_;
    const tour::TUnits* units_ = nullptr;
    QImage surface_;
    tour::CurvePath path_;         // reused between draws
    std::vector<QPoint> polyline_; // reused between draws
};

} // namespace vd::views
