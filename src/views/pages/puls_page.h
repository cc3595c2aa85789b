// TPulsPage: the tour window's "Puls" page: the heart-rate curve with the training zone as a
// yellow band, the limits of the zone, the time spent inside, above and below it, and the
// recovery values at a chosen mark.
#pragma once

#include <QImage>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "tour/tour_data.h"
#include "tour/units.h"
#include "views/pages/page_host.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace vd::views {

class TDiagramm;
class TUpDown;

class TPulsPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kImageWidth = 1280, kImageHeight = 800;
    static constexpr int kBarHeight = 22;

    TPulsPage(tour::TTourData& tour, const tour::TUnits& units, TPageHost& host,
              QWidget* parent = nullptr);
    ~TPulsPage() override;

    // The page is not offered for a device without heart rate.
    static bool offered(const tour::TTourData& tour) { return tour.DeviceType != 2; }

    // Rebuilds the diagram, the zone table, the limit fields and the recovery panel.
    void Build();
    // After marks were set, renamed or deleted: the recovery list and its values.
    void RefreshMarks();
    // A renamed mark keeps its entry and the list its chosen item.
    void RenameMarkEntry(int index, const std::string& name);
    void RefreshZoneTable();

    // Leaving a limit field, or Enter in it (which then selects the text). False, after the
    // message, for a refused text; the field then shows the current limit again.
    bool ExitPulsOtg();
    bool ExitPulsUtg();
    bool EnterPulsOtg();
    bool EnterPulsUtg();
    // An arrow step applies the new position as the limit.
    void ChangeOtgPuls(int position);
    void ChangeUtgPuls(int position);
    void ChangeMarke(int index);

    bool isLimitField(const QWidget* w) const;
    int chosenMark() const;
    const QImage& image() const { return image_; }

private:
    class Canvas;

    QSize usable() const;
    void drawDiagram();
    void paintBand();
    bool checkLimit(bool upper);
    void applyLimit(bool upper, int value);
    void showLimits();
    void showRecovery();

    tour::TTourData& tour_;
    const tour::TUnits& units_;
    TPageHost& host_;
    QImage base_;  // bar and diagram
    QImage image_; // with the zone band
    std::unique_ptr<TDiagramm> diagram_;
    Canvas* canvas_;
    QLineEdit *edOtg_, *edUtg_;
    TUpDown *udOtg_, *udUtg_;
    std::array<std::array<QLabel*, 2>, 3> zoneCells_{}; // inside, above, below x time, share
    QWidget* pnErholung_;
    QComboBox* cbPulsMarke_;
    QLabel *startPuls_, *recPuls_;
    std::optional<std::string> chosenName_;
    bool built_ = false;
    bool dirty_ = false;
};

} // namespace vd::views
