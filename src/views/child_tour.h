// The tour window: an MDI child holding one tour record and the pages that show it.
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstddef>

#include "device/core/memory_image.h"
#include "tour/edit/compare.h"
#include "tour/edit/edit_range.h"
#include "tour/tour_data.h"
#include "views/pages/page_host.h"

class QDropEvent;
class QMenu;
class QTabWidget;

namespace vd::shell {
class TMainHost;
}
namespace vd::device {
struct TourOrigin;
}

namespace vd::views {

class TComparePage;
class TGraphPage;
class TTourPages;

class TChildTour : public QWidget, public TPageHost {
    Q_OBJECT
public:
    // A tour window for a tour file or a VX text file. number and name name a tour taken from
    // a VX archive (number -1: none).
    TChildTour(shell::TMainHost& owner, int number, const QString& name, const QString& path,
               QWidget* parent = nullptr);
    // A tour window for one tour of a memory image, opened from the device memory window: the
    // tour whose start record is at firstWord (in 16-bit words), with the header date, counters,
    // row number and file name of origin. It has no tour file yet: closing asks to save it.
    TChildTour(shell::TMainHost& owner, const device::TourOrigin& origin, device::ImageView image,
               std::size_t firstWord, QWidget* parent = nullptr);

    tour::TTourData& data() { return data_; }
    const tour::TTourData& data() const { return data_; }
    const std::string& FileName() const { return data_.FileName; }
    // The caption without the unsaved-changes mark ("Tour - path", "Tour3 - name").
    QString caption() const;
    // The page control "pcTour"; the pages put their tabs into it.
    QTabWidget* pages() const { return pcTour_; }
    bool tablePageActive() const;
    bool comparing() const { return data_.comparing(); }

    // Writes the tour to path as a tour file and takes path as its file name; a failure is
    // shown and returns false. A ride of another device first says what a tour file cannot
    // hold; the user may cancel.
    bool saveAs(const QString& path);
    // "FIT", "TCX" or "GPX" while the tour is a ride read from such a file (not yet saved as a
    // tour file); empty otherwise.
    const QString& rideKind() const { return rideKind_; }
    // The mark the pulse page evaluates (-1: none); saved with the tour.
    void setPulsMarkIndex(int index) { pulsMarkIndex_ = index; }
    int pulsMarkIndex() const { return pulsMarkIndex_; }
    // Runs the check of the field being edited; false while a field holds a refused value,
    // so saving and printing wait.
    bool CommitPendingInput();

    TGraphPage* graphPage() const { return graph_; }
    TTourPages* tourPages() const { return tourPages_; }
    TComparePage* comparePage() const { return compare_; }
    // What the compared tour's window showed when the comparison started (printed with it).
    const tour::edit::TCompareHeader& compareHeader() const { return compareHeader_; }

    // The main window's tour menu: edit or delete the rows selected on the table page, end the
    // comparison.
    void EditTableSelection();
    void DeleteTableSelection();
    void CancelCompare();

    // A tour dropped on the table or the graph image offers this menu ("PopupMenuTour").
    QMenu* tourPopup() const { return popupTour_; }
    // "Anhängen": the dropped tour is appended for good.
    void PopupItemAddTourClick();
    // "Vergleichen": the dropped tour is shown beside this one until the comparison ends.
    void PopupItemCmpTourClick();

    // The options dialog was confirmed: new units rebuild the whole window, a changed
    // names-in-diagram option redraws the graphs.
    void applyOptions(bool unitsChanged, bool nameBitChanged);

    // The pages' host.
    QMessageBox::StandardButton message(QMessageBox::Icon icon, const QString& caption,
                                        const QString& text,
                                        QMessageBox::StandardButtons buttons) override;
    void powerChanged() override;
    void pulsLimitsChanged() override;
    void tourEdited(const tour::edit::EditResult& result) override;
    void pulsMarkChosen(int index) override;
    void editRowsRequested(int first, int last) override;
    void endCompareRequested() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Drops of a tour on the table (its viewport) and on the graph image.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setCaption(const QString& caption);
    TChildTour(shell::TMainHost& owner, QWidget* parent);
    void load(int number, const QString& name, const QString& path);
    void loadFromImage(const device::TourOrigin& origin, device::ImageView image,
                       std::size_t firstWord);
    void buildPages();
    void updateOptionalTabs();
    void activateInFrame();
    // The window of the tour being dragged over target, when this window takes it.
    TChildTour* sgDataDragOver(QObject* target, const QDropEvent* event) const;
    void AddDataDragDrop(QObject* target, QDropEvent* event);
    // The graph popup's commands.
    tour::edit::TRange cursorRange(tour::edit::CursorStretch stretch) const;
    void graphEdit(tour::edit::CursorStretch stretch);
    void graphDelete(tour::edit::CursorStretch stretch);
    void graphSetMark(bool rightCursor);
    void openEditForm(const tour::edit::TRange& range);
    // Refreshes the pages and the rest of the window after an operation on the tour.
    void applyEdit(const tour::edit::EditResult& result);
    bool namesInDiagram() const;
    bool FormCloseQuery();
    void FormClose();
    void writeRider();
    QString editText(const char* editName, int value) const;

    shell::TMainHost& owner_;
    tour::TTourData data_;
    QTabWidget* pcTour_;
    TGraphPage* graph_ = nullptr;
    TTourPages* tourPages_ = nullptr;
    TComparePage* compare_ = nullptr;
    QMenu* popupTour_ = nullptr;
    // The window whose tour was dropped last; gone when that window closed before the menu.
    QPointer<TChildTour> dropSource_;
    tour::edit::TCompareHeader compareHeader_;
    int pulsMarkIndex_ = -1;
    QString rideKind_;
};

} // namespace vd::views
