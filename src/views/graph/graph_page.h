// TGraphPage: the graph page of a tour window. Up to eight diagrams of one tour stacked over a
// common x axis (distance, elapsed time or clock time), two cursors selecting a stretch, zoom.
//
// All drawing goes to one 1280 x 1024 image; the usable part is the smaller of the image and the
// page's canvas. Moving a cursor never redraws a diagram: only the cursor's head and line and
// the value cells that changed are repainted.
#pragma once

#include <QImage>
#include <QWidget>
#include <array>
#include <memory>

#include "tour/cursor_values.h"
#include "tour/tour_data.h"
#include "tour/units.h"
#include "views/diagram/diagram.h"
#include "views/diagram/info_bar.h"
#include "views/diagram/slider.h"
#include "views/graph/graph_channels.h"

class QAbstractButton;
class QToolButton;

namespace vd::views {

class TGraphPage : public QWidget {
    Q_OBJECT
public:
    enum class Axis { Distance, Time, Clock };
    static constexpr int kImageWidth = 1280, kImageHeight = 1024;
    static constexpr int kInfoBarHeight = 30, kXAxisHeight = 22, kRightMargin = 95;
    static constexpr int kHeadHeight = 28;

    TGraphPage(tour::TTourData& tour, const tour::TUnits& units, QWidget* parent = nullptr);
    ~TGraphPage() override;

    // Channel name and unit as a title inside each diagram (the program's option).
    void setNamesInDiagram(bool on);
    // Full redraw keeping the current x range (after edits, options, comparisons).
    void RedrawAll();
    // Re-layout after a size change.
    void Relayout();

    void ClickGraphButton(int channel, bool down);
    void ClickXAchsenButton(Axis axis);
    void ClickZoomIn();
    void ClickZoomOut();
    // Moves a cursor to pixel x of the graph image, clamped as dragging does.
    void MoveCursor(bool right, int x);

    // Cursor values: elapsed seconds and distance (display units x 100).
    int cursorTime(bool right) const { return slider(right).timeValue(); }
    int cursorDistance(bool right) const { return slider(right).distanceValue(); }
    tour::CursorPos cursorPos(bool right) const { return cursor_[right]; }
    int cursorX(bool right) const { return slider(right).x(); }
    bool shown(int channel) const { return shown_[channel]; }
    bool buttonEnabled(int channel) const;
    int shownCount() const;
    Axis axis() const { return axis_; }
    double rangeStart() const { return rangeStart_; }
    double rangeEnd() const { return rangeEnd_; }
    const TDiagramm& diagram(int channel) const { return *diagrams_[channel]; }
    int diagramTop(int channel) const { return diagramTop_[channel]; }
    const QImage& image() const { return image_; }
    int plotsTop() const { return kInfoBarHeight; }
    int plotsBottom() const { return plotsBottom_; }

private:
    class Canvas;
    friend class Canvas;

    const TSlider& slider(bool right) const { return right ? *rightCursor_ : *leftCursor_; }
    TSlider& slider(bool right) { return right ? *rightCursor_ : *leftCursor_; }
    QSize usable() const;
    tour::CursorTrack track(int slot) const;
    int firstShown() const;
    int lastShown() const;
    void buildButtons();
    void updateButtons();
    void setFullRange();
    void applyXScale();
    void applyYScale(int channel);
    void layoutDiagrams();
    void drawAll();
    void compose();
    void resetCursors();
    void placeCursors();
    int cursorPixel(bool right) const;
    void setCursorReadout(bool right);
    QRect updateValuePanels();
    QRect updateValuePanel(int channel);

    void mouseDown(QPoint pos, Qt::MouseButton button);
    void mouseMove(QPoint pos);
    void mouseUp();

    tour::TTourData& tour_;
    const tour::TUnits& units_;
    QImage image_;
    Canvas* canvas_ = nullptr;
    std::array<QToolButton*, kGraphChannels> channelButtons_{};
    std::array<QToolButton*, 3> axisButtons_{};
    QToolButton* zoomIn_ = nullptr;
    QToolButton* zoomOut_ = nullptr;

    std::array<std::unique_ptr<TDiagramm>, kGraphChannels> diagrams_;
    std::array<bool, kGraphChannels> shown_{};
    std::array<int, kGraphChannels> diagramTop_{};
    std::unique_ptr<TInfoBar> infoBar_;
    std::unique_ptr<TSlider> leftCursor_, rightCursor_;
    std::array<tour::CursorPos, 2> cursor_{};
    std::array<tour::CursorPos, 2> compareCursor_{};
    bool namesInDiagram_ = true;
    Axis axis_ = Axis::Time;
    double rangeStart_ = 0, rangeEnd_ = 0, xOffset_ = 0;
    int plotsBottom_ = 0;
    int grabbed_ = -1; // 0 left, 1 right cursor, -1 none
    int grabOffset_ = 0;
};

} // namespace vd::views
