// TGraphPage: the graph page of a tour window. Up to eight diagrams of one tour stacked over a
// common x axis (distance, elapsed time or clock time), two cursors selecting a stretch, zoom,
// the tour's marks as flags and dotted lines, the heart-rate zone band and, while comparing,
// the compared tour's curves.
//
// All drawing goes to one 1280 x 1024 image; the usable part is the smaller of the image and the
// page's canvas. Moving a cursor never redraws a diagram: only the cursor's head and line and
// the value cells that changed are repainted; the range figures come from per-channel indexes
// of the sample table, so a step costs the same anywhere on a long tour.
#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

#include "tour/cursor_values.h"
#include "tour/edit/edit_result.h"
#include "tour/tour_data.h"
#include "tour/units.h"
#include "views/diagram/diagram.h"
#include "views/diagram/info_bar.h"
#include "views/diagram/slider.h"
#include "views/graph/graph_channels.h"

class QAction;
class QMenu;
class QMimeData;
class QTimer;
class QToolButton;

namespace vd::views {

class TGraphPage : public QWidget {
    Q_OBJECT
public:
    enum class Axis { Distance, Time, Clock };
    static constexpr int kImageWidth = 1280, kImageHeight = 1024;
    static constexpr int kInfoBarHeight = 30, kXAxisHeight = 22, kRightMargin = 95;
    static constexpr int kHeadHeight = 28;

    // Drags of a whole tour carry this type; the data name the source (see draggedTour).
    static constexpr const char* kTourMimeType = "application/x-velodat-tour";
    static constexpr int kDragThreshold = 5; // pixels before a press becomes a tour drag

    TGraphPage(tour::TTourData& tour, const tour::TUnits& units, QWidget* parent = nullptr);
    ~TGraphPage() override;

    // Identity of the tour record whose graph image started a drag in this program (null for
    // other data): compare it with the open windows' records, never dereference it.
    static const void* draggedTour(const QMimeData* data);

    // Channel name and unit as a title inside each diagram (the program's option).
    void setNamesInDiagram(bool on);
    // Full redraw keeping the current x range (after edits, options, comparisons): the sample
    // table may have changed, so the range indexes, y scales and compare state are taken anew.
    void RedrawAll();
    // An operation changed the tour: the graph follows what the result names. Changed samples
    // rescale the graph as opening the tour does (whole tour, cursors at its ends).
    void TourEdited(const tour::edit::EditResult& result);
    // After a change of the unit settings: unit texts, cursor heads and the distance axis
    // follow the new units, then everything is redrawn.
    void UnitsChanged();
    // Redraws one channel's diagram after its values were recomputed (power after a weight).
    void RedrawChannel(int channel);
    // The heart-rate limits changed: the zone band is painted anew.
    void PulsLimitsChanged();
    // Re-layout after a size change.
    void Relayout();
    // The marks button follows the tour's marks; with pressIfOff a button that was off (or
    // disabled) is pressed, so that new marks are shown.
    void UpdateMarkButton(bool pressIfOff);
    // The mark evaluated on the pulse page (-1: none); its hint adds the heart-rate values.
    void setPulsMark(int index) { pulsMark_ = index; }
    // Enables the popup's edit, delete and set-mark items once their dialogs are wired.
    void setEditCommandsAvailable(bool on);
    QMenu* popupMenu() const { return popup_; }

    void ClickGraphButton(int channel, bool down);
    void ClickXAchsenButton(Axis axis);
    void ClickZoomIn();
    void ClickZoomOut();
    void btnGraphMarkeClick(bool down);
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
    bool marksShown() const;
    // The hint the graph image shows for a pointer position ("" = none).
    QString markHint(QPoint pos) const;

signals:
    // Popup menu commands for the host's dialogs and operations.
    void editRequested(vd::tour::edit::CursorStretch stretch);   // "Daten editieren"
    void deleteRequested(vd::tour::edit::CursorStretch stretch); // "Daten löschen"
    void setMarkRequested(bool rightCursor);                     // "Marke setzen"
    void endCompareRequested();                                  // "Vergleich beenden"

protected:
    void showEvent(QShowEvent* e) override;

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
    void buildPopup();
    void updatePopup();
    void updateButtons();
    bool altiSensorless() const;
    void setFullRange();
    void applyXScale();
    void applyYScale(int channel);
    void layoutDiagrams();
    void rescaleAndDraw();
    void drawAll();
    void drawDiagram(int channel);
    void compose();
    void paintPulsBand();
    void paintMarks();
    void canvasResized();
    void setPanelLabels();
    void findCursorRows();
    const tour::RangeIndex& rangeIndex(int channel);
    double cursorValueX(bool right) const;
    void resetCursors();
    void placeCursors();
    int cursorPixel(bool right) const;
    void setCursorReadout(bool right);
    QRect updateValuePanels();
    QRect updateValuePanel(int channel);

    void mouseDown(QPoint pos, Qt::MouseButton button);
    void mouseMove(QPoint pos, Qt::MouseButtons buttons);
    void mouseUp();
    void startTourDrag();
    void showHint(QPoint pos);

    tour::TTourData& tour_;
    const tour::TUnits& units_;
    QImage image_;
    Canvas* canvas_ = nullptr;
    std::array<QToolButton*, kGraphChannels> channelButtons_{};
    std::array<QToolButton*, 3> axisButtons_{};
    QToolButton* zoomIn_ = nullptr;
    QToolButton* zoomOut_ = nullptr;
    QToolButton* markButton_ = nullptr;
    QMenu* popup_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QMenu* deleteMenu_ = nullptr;
    QMenu* markMenu_ = nullptr;
    QAction* endCompare_ = nullptr;
    QTimer* hintTimer_ = nullptr;
    QImage markFlag_; // 16 x 16, silver where transparent

    std::array<std::unique_ptr<TDiagramm>, kGraphChannels> diagrams_;
    std::array<bool, kGraphChannels> shown_{};
    std::array<int, kGraphChannels> diagramTop_{};
    std::unique_ptr<TInfoBar> infoBar_;
    std::unique_ptr<TSlider> leftCursor_, rightCursor_;
    std::array<tour::CursorPos, 2> cursor_{};
    std::array<tour::CursorPos, 2> compareCursor_{};
    // Range figures of slot 0 per channel, built on first use after the table changed.
    std::array<std::optional<tour::RangeIndex>, kGraphChannels> rangeIndex_;
    bool editCommands_ = false;
    bool graphDirty_ = false;
    bool compareLabels_ = false; // the value panels carry the comparison's labels
    int pulsMark_ = -1;
    std::optional<QPoint> dragStart_; // press outside the cursors: a tour drag may follow
    QString hint_;
    QPoint hintPos_;
    bool namesInDiagram_ = true;
    Axis axis_ = Axis::Time;
    double rangeStart_ = 0, rangeEnd_ = 0, xOffset_ = 0;
    int plotsBottom_ = 0;
    int grabbed_ = -1; // 0 left, 1 right cursor, -1 none
    int grabOffset_ = 0;
};

} // namespace vd::views
