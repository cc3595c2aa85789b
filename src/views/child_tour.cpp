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
#include "views/graph/graph_page.h"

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
    auto* graph = new TGraphPage(data_, owner_.units(), pcTour_);
    graph->setObjectName("tsGraph");
    pcTour_->addTab(graph, "Grafik");
}

bool TChildTour::tablePageActive() const {
    QWidget* page = pcTour_->currentWidget();
    return page && page->objectName() == "tsTable";
}

bool TChildTour::saveAs(const QString& path) {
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
