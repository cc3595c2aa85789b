#include "views/child_tour.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "device/core/tour_from_image.h"
#include "platform/ini.h"
#include "shell/core/file_kind.h"
#include "shell/core/settings.h"
#include "shell/ui/main_host.h"
#include "shell/core/tour_source.h"
#include "tour/files/tour_file.h"
#include "tour/derived/calculate.h"
#include "tour/edit/tour_edit.h"
#include "views/graph/graph_page.h"
#include "views/pages/evaluation_page.h"
#include "views/pages/info_page.h"
#include "views/pages/mark_page.h"
#include "views/pages/puls_page.h"
#include "views/pages/table_page.h"
#include "views/pages/tour_pages.h"
#include "views/pages/user_page.h"

namespace vd::views {

TChildTour::TChildTour(shell::TMainHost& owner, QWidget* parent)
    : QWidget(parent), owner_(owner), pcTour_(new QTabWidget(this)) {
    setObjectName("ChildTour");
    pcTour_->setObjectName("pcTour");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pcTour_);
}

TChildTour::TChildTour(shell::TMainHost& owner, int number, const QString& name,
                       const QString& path, QWidget* parent)
    : TChildTour(owner, parent) {
    load(number, name, path);
}

TChildTour::TChildTour(shell::TMainHost& owner, const device::TourOrigin& origin,
                       device::ImageView image, std::size_t firstWord, QWidget* parent)
    : TChildTour(owner, parent) {
    loadFromImage(origin, image, firstWord);
}

void TChildTour::load(int number, const QString& name, const QString& path) {
    const bool vxText = shell::fileKind(path.toStdString()) == shell::FileKind::VxText;
    platform::IniFile ini;
    ini.load(owner_.IniPath().toStdString());
    const shell::UserSettings user = shell::readUser(ini);
    // A file that cannot be read, or reads only in part, still opens a window with what it holds.
    shell::loadTourFromFile(path.toStdString(), shell::TourSource{owner_.units(), user}, data_);
    data_.FileName = path.toStdString();
    setWindowTitle("Tour - " + path);
    if (vxText) {
        if (number < 0) {
            QString base = QFileInfo(path).completeBaseName();
            data_.FileName = base.toStdString();
            setWindowTitle("Tour - " + base);
        } else {
            data_.FileName = name.toStdString();
            setWindowTitle(QString("Tour%1 - %2").arg(number).arg(name));
        }
        data_.TourNumber = number;
    }
    // A tour converted from a VX recording has no tour file yet: closing asks to save it.
    data_.Saved = !vxText;
    pulsMarkIndex_ = tour::DefaultPulsMarkIndex(data_);
    buildPages();
}

void TChildTour::loadFromImage(const device::TourOrigin& origin, device::ImageView image,
                               std::size_t firstWord) {
    platform::IniFile ini;
    ini.load(owner_.IniPath().toStdString());
    const shell::UserSettings user = shell::readUser(ini);
    const device::TourBuild build =
        device::buildTourFromImage(image, firstWord, origin, user, owner_.units(), data_);
    // The file name stays that of the raw-data file, so that saving asks for a tour file name.
    data_.FileName = origin.imageName;
    setWindowTitle(QString("Tour%1 - %2")
                       .arg(origin.tourNumber)
                       .arg(QString::fromStdString(origin.imageName)));
    if (build.iniFormatError)
        owner_.message(QMessageBox::Warning, "Achtung", "Fehlerhaftes Format in der Ini-Datei",
                       QMessageBox::Ok);
    pulsMarkIndex_ = tour::DefaultPulsMarkIndex(data_);
    buildPages();
}

void TChildTour::buildPages() {
    graph_ = new TGraphPage(data_, owner_.units(), pcTour_);
    graph_->setObjectName("tsGraph");
    graph_->setNamesInDiagram(namesInDiagram());
    graph_->setPulsMark(pulsMarkIndex_);
    pcTour_->addTab(graph_, "Grafik");

    tourPages_ = new TTourPages(data_, owner_.units(), *this, pcTour_);
    for (QWidget* page : {static_cast<QWidget*>(tourPages_->info()),
                          static_cast<QWidget*>(tourPages_->user()),
                          static_cast<QWidget*>(tourPages_->evaluation()),
                          static_cast<QWidget*>(tourPages_->puls()),
                          static_cast<QWidget*>(tourPages_->table()),
                          static_cast<QWidget*>(tourPages_->marks())})
        pcTour_->addTab(page, page->windowTitle());
    updateOptionalTabs();
}

// The pulse page is not offered for a device without heart rate, the marks page only while
// the tour has marks.
void TChildTour::updateOptionalTabs() {
    auto show = [this](QWidget* page, bool on) {
        pcTour_->setTabVisible(pcTour_->indexOf(page), on);
    };
    show(static_cast<QWidget*>(tourPages_->puls()), TPulsPage::offered(data_));
    show(static_cast<QWidget*>(tourPages_->marks()), tourPages_->marks()->offered());
}

bool TChildTour::namesInDiagram() const {
    return owner_.settings().Flags & shell::kOptNamesInDiagram;
}

bool TChildTour::CommitPendingInput() {
    return tourPages_ ? tourPages_->CommitPendingInput() : !pendingError;
}

void TChildTour::applyOptions(bool unitsChanged, bool nameBitChanged) {
    graph_->setNamesInDiagram(namesInDiagram());
    if (unitsChanged) {
        // The table grid keeps display-unit values: everything is computed anew.
        tour::CalculateValues(data_, 0, tour::cvAll, owner_.units());
        if (data_.comparing())
            tour::CalculateValues(data_, 1, tour::cvAll, owner_.units());
        tourPages_->RebuildAll();
        graph_->RedrawAll();
    } else if (nameBitChanged) {
        graph_->RedrawAll();
    }
}

QMessageBox::StandardButton TChildTour::message(QMessageBox::Icon icon, const QString& caption,
                                                const QString& text,
                                                QMessageBox::StandardButtons buttons) {
    return owner_.message(icon, caption, text, buttons);
}

void TChildTour::powerChanged() { graph_->RedrawChannel(tour::chLeist); }

void TChildTour::pulsLimitsChanged() { graph_->PulsLimitsChanged(); }

void TChildTour::tourEdited(const tour::edit::EditResult& result) {
    graph_->UpdateAvailability();
    graph_->UpdateMarkButton(result.marksChanged && !data_.Marks.empty());
    graph_->RedrawAll();
    updateOptionalTabs();
}

void TChildTour::pulsMarkChosen(int index) {
    pulsMarkIndex_ = index;
    graph_->setPulsMark(index);
}

void TChildTour::editRowsRequested(int, int) {
    owner_.message(QMessageBox::Information, "Velodat",
                   "Das Editieren von Daten ist in dieser Version noch nicht verfügbar.",
                   QMessageBox::Ok);
}

void TChildTour::endCompareRequested() {
    tourEdited(tour::edit::EndCompare(data_));
    tourPages_->SetCompareMode(false);
}

bool TChildTour::tablePageActive() const {
    QWidget* page = pcTour_->currentWidget();
    return page && page->objectName() == "tsTable";
}

bool TChildTour::saveAs(const QString& path) {
    if (!CommitPendingInput())
        return false;
    if (tour::SaveTour(path.toStdString(), data_, pulsMarkIndex_) != Status::Ok) {
        owner_.message(
            QMessageBox::Warning, "Achtung",
            QString("Die Tour konnte nicht in der Datei %1 gespeichert werden.").arg(path),
            QMessageBox::Ok);
        return false;
    }
    setWindowTitle("Tour - " + path);
    writeRider();
    return true;
}

void TChildTour::writeRider() {
    platform::IniFile ini;
    if (!ini.load(owner_.IniPath().toStdString()))
        return;
    shell::UserSettings user = shell::readUser(ini);
    const tour::TRider& rider = data_.Texts.Rider;
    user.Name = rider.Name;
    user.FirstName = rider.FirstName;
    user.Birthday = rider.Birthday;
    user.Union = rider.Club;
    user.Material = rider.Material;
    user.BodyWeight = editText("edUserBodyWeight", data_.BodyWeight).toStdString();
    user.MatWeight = editText("edUserMatWeight", data_.MatWeight).toStdString();
    shell::writeUser(ini, user);
    ini.save();
}

void TChildTour::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

bool TChildTour::FormCloseQuery() {
    if (data_.Saved)
        return true;
    auto answer = owner_.message(QMessageBox::Warning, "Achtung",
                                 QString("Möchten Sie die Änderungen der Tour %1 speichern?")
                                     .arg(QString::fromStdString(data_.FileName)),
                                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes)
        return owner_.FileSaveAs(this);
    return answer == QMessageBox::No;
}

QString TChildTour::editText(const char* editName, int value) const {
    // The pages' edits hold what the user typed last; where a page has none, the record's
    // value stands for it.
    if (auto* edit = findChild<QLineEdit*>(editName))
        return edit->text();
    return QString::number(value);
}

void TChildTour::FormClose() {
    platform::IniFile ini;
    if (ini.load(owner_.IniPath().toStdString())) {
        ini.set("USER", "UHEART", editText("edPulsValOtg", data_.PulsOtg).toStdString());
        ini.set("USER", "LHEART", editText("edPulsValUtg", data_.PulsUtg).toStdString());
        ini.save();
    }
    data_.DeviceType = 4;
}

} // namespace vd::views
