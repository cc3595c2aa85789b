/*
 * Ties one tour record to the pages that show it and carries each change of the record to the
 * views. The record is filled first, from a file or a memory image, and only then are the pages
 * built on it. Edits start at the graph's cursors, the table, the tour menu or a dropped tour; the
 * functions of tour::edit change data_ and return a result, which applyEdit hands to the pages,
 * the graph and the tabs. A comparison keeps the second tour in slot 1 of the same record and its
 * header in compareHeader_. Saving and closing also write rider data and pulse limits back to the
 * settings file.
 */
#include "views/child_tour.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "common/time_zone.h"
#include "device/core/tour_from_image.h"
#include "platform/ini.h"
#include "shell/core/file_kind.h"
#include "shell/core/settings.h"
#include "shell/core/tour_source.h"
#include "shell/ui/main_host.h"
#include "tour/derived/calculate.h"
#include "tour/edit/tour_edit.h"
#include "tour/files/tour_file.h"
#include "views/compare/compare_page.h"
#include "views/dialogs/edit_tour_form.h"
#include "views/dialogs/form_set_mark.h"
#include "views/graph/graph_page.h"
#include "views/pages/evaluation_page.h"
#include "views/pages/info_page.h"
#include "views/pages/mark_page.h"
#include "views/pages/puls_page.h"
#include "views/pages/table_page.h"
#include "views/pages/tour_pages.h"
#include "views/pages/user_page.h"
#include "views/ui_text.h"

namespace vd::views {

namespace ed = tour::edit;

// Makes only the empty tab widget. Both public constructors delegate here, so pcTour_ and its
// layout exist before load or loadFromImage adds pages; the page pointers stay null until
// buildPages.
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

void TChildTour::setCaption(const QString& caption) {
    // The frame shows "*" after the caption while the tour has unsaved changes.
    setWindowTitle(caption + "[*]");
}

QString TChildTour::caption() const {
    return windowTitle().remove("[*]");
}

// Fills data_, names the tour and builds the pages, in that order. No status of the read ends the
// method early: a failure is reported and the pages are built all the same, so the later code can
// rely on them.
void TChildTour::load(int number, const QString& name, const QString& path) {
    const shell::FileKind kind = shell::fileKind(path.toStdString());
    const bool vxText = kind == shell::FileKind::VxText;
    // Set before reading, because the choice of message below depends on it; saveAs looks at it
    // again later. It stays empty for a tour file or a VX text.
    if (shell::isForeignRide(kind))
        rideKind_ = QString::fromLatin1(shell::kindName(kind));
    platform::IniFile ini;
    ini.load(owner_.IniPath().toStdString());
    const shell::UserSettings user = shell::readUser(ini);
    // A file that cannot be read, or reads only in part, still opens a window with what it holds.
    FileStatus read;
    // The source only points at read, why and the zone, so these locals must live until
    // loadTourFromFile returns. Without a chosen zone, source.zone keeps its default.
    shell::TourSource source{owner_.units(), user};
    source.io = &read;
    std::string why;
    source.damage = &why;
    // A ride of another device gets the rider's clock by the zone the exports use.
    const std::optional<TimeZone> zone = TimeZone::chosen(owner_.settings().TimeZone);
    if (zone)
        source.zone = &*zone;
    const Status loaded = shell::loadTourFromFile(path.toStdString(), source, data_);
    // At most one message appears, so the order of the branches matters. A foreign ride that is
    // damaged but has samples in slot 0 passes over the second branch and gets the milder text of
    // the third; with no samples it is reported as unreadable.
    if (loaded == Status::IoError)
        owner_.readFailed(read);
    else if (!rideKind_.isEmpty() && loaded != Status::Ok && data_.SampleCount(0) == 0)
        owner_.message(QMessageBox::Warning, VdText::tr("Achtung"),
                       QString(VdText::tr("Die Datei %1 kann nicht als Fahrt gelesen werden (%2). "
                                          "Prüfen Sie, ob sie vollständig übertragen wurde."))
                           .arg(path, QString::fromStdString(why)),
                       QMessageBox::Ok);
    else if (loaded == Status::Damaged)
        owner_.message(QMessageBox::Warning, VdText::tr("Achtung"),
                       QString(VdText::tr("Die Datei %1 ist beschädigt oder unvollständig. Gezeigt "
                                          "wird, was sie bis zur beschädigten Stelle enthält."))
                           .arg(path),
                       QMessageBox::Ok);
    data_.FileName = path.toStdString();
    setCaption(VdText::tr("Tour - ") + path);
    // A VX text replaces the name and caption set just above. With number -1 and a path ending in
    // "a.b.txt" the tour is called "a.b", as only the last suffix is dropped; with number 3 and
    // name "N" the caption becomes "Tour3 - N".
    if (vxText) {
        if (number < 0) {
            QString base = QFileInfo(path).completeBaseName();
            data_.FileName = base.toStdString();
            setCaption(VdText::tr("Tour - ") + base);
        } else {
            data_.FileName = name.toStdString();
            setCaption(QString(VdText::tr("Tour%1 - %2")).arg(number).arg(name));
        }
        data_.TourNumber = number;
    }
    // A tour converted from a VX recording has no tour file yet: closing asks to save it.
    data_.Saved = !vxText;
    // Needs the loaded record, and must come before buildPages, which passes the index to the
    // graph.
    pulsMarkIndex_ = tour::DefaultPulsMarkIndex(data_);
    buildPages();
}

// The counterpart of load for a tour that lies in device memory. The only message here concerns
// the settings file, not the image, and the window opens after it as usual.
void TChildTour::loadFromImage(const device::TourOrigin& origin, device::ImageView image,
                               std::size_t firstWord) {
    platform::IniFile ini;
    ini.load(owner_.IniPath().toStdString());
    const shell::UserSettings user = shell::readUser(ini);
    const device::TourBuild build =
        device::buildTourFromImage(image, firstWord, origin, user, owner_.units(), data_);
    // The file name stays that of the raw-data file, so that saving asks for a tour file name.
    data_.FileName = origin.imageName;
    setCaption(QString(VdText::tr("Tour%1 - %2"))
                   .arg(origin.tourNumber)
                   .arg(QString::fromStdString(origin.imageName)));
    if (build.iniFormatError)
        owner_.message(QMessageBox::Warning, VdText::tr("Achtung"), VdText::tr("Fehlerhaftes Format in der Ini-Datei"),
                       QMessageBox::Ok);
    pulsMarkIndex_ = tour::DefaultPulsMarkIndex(data_);
    buildPages();
}

// Expects data_ and pulsMarkIndex_ to be set. The order in which tabs are added is the order the
// user sees: graph, the record's pages, comparison. The drop targets and the tab visibility come
// last because they reach into pages created above.
void TChildTour::buildPages() {
    graph_ = new TGraphPage(data_, owner_.units(), pcTour_);
    graph_->setObjectName("tsGraph");
    graph_->setNamesInDiagram(namesInDiagram());
    graph_->setPulsMark(pulsMarkIndex_);
    pcTour_->addTab(graph_, VdText::tr("Grafik"));
    connect(graph_, &TGraphPage::editRequested, this, &TChildTour::graphEdit);
    connect(graph_, &TGraphPage::deleteRequested, this, &TChildTour::graphDelete);
    connect(graph_, &TGraphPage::setMarkRequested, this, &TChildTour::graphSetMark);
    connect(graph_, &TGraphPage::endCompareRequested, this, &TChildTour::CancelCompare);
    graph_->setEditCommandsAvailable(true);

    tourPages_ = new TTourPages(data_, owner_.units(), *this, pcTour_);
    for (QWidget* page :
         {static_cast<QWidget*>(tourPages_->info()), static_cast<QWidget*>(tourPages_->user()),
          static_cast<QWidget*>(tourPages_->evaluation()),
          static_cast<QWidget*>(tourPages_->puls()), static_cast<QWidget*>(tourPages_->table()),
          static_cast<QWidget*>(tourPages_->marks())})
        pcTour_->addTab(page, page->windowTitle());
    compare_ = new TComparePage(pcTour_);
    pcTour_->addTab(compare_, compare_->windowTitle());

    popupTour_ = new QMenu(this);
    popupTour_->setObjectName("PopupMenuTour");
    popupTour_->addAction(VdText::tr("Anhängen"), this, &TChildTour::PopupItemAddTourClick);
    popupTour_->addAction(VdText::tr("Vergleichen"), this, &TChildTour::PopupItemCmpTourClick);
    // The table and the graph image take tours dragged from other windows.
    for (QWidget* target :
         {tourPages_->table()->grid()->viewport(), graph_->findChild<QWidget*>("GraphicImage")}) {
        // Qt delivers the drag events of a scroll area to its viewport, so the filter sits there
        // and not on the grid itself.
        target->setAcceptDrops(true);
        target->installEventFilter(this);
    }
    updateOptionalTabs();
}

// The pulse page is not offered for a device without heart rate, the marks page only while
// the tour has marks. A comparison shows the graph, evaluation and compare pages only.
void TChildTour::updateOptionalTabs() {
    // Hiding keeps the page in the tab widget, so the order of the tabs stays and indexOf still
    // finds the page when it is to be shown again.
    auto show = [this](QWidget* page, bool on) {
        pcTour_->setTabVisible(pcTour_->indexOf(page), on);
    };
    const bool own = !data_.comparing();
    show(compare_, !own);
    show(tourPages_->info(), own);
    show(tourPages_->user(), own);
    show(tourPages_->table(), own);
    // During a comparison own is false, which hides these two pages whatever the record holds;
    // afterwards their own conditions decide again.
    show(tourPages_->puls(), own && TPulsPage::offered(data_));
    show(tourPages_->marks(), own && tourPages_->marks()->offered());
}

bool TChildTour::namesInDiagram() const {
    return owner_.settings().Flags & shell::kOptNamesInDiagram;
}

// Before the pages exist there is none to ask, and pendingError alone decides.
bool TChildTour::CommitPendingInput() {
    return tourPages_ ? tourPages_->CommitPendingInput() : !pendingError;
}

// A change of units includes the redraw that the names option needs, so the second branch runs
// only when the units stayed. The option itself is handed to the graph first, so that either
// redraw already uses it.
void TChildTour::applyOptions(bool unitsChanged, bool nameBitChanged) {
    graph_->setNamesInDiagram(namesInDiagram());
    if (unitsChanged) {
        // The table grid keeps display-unit values: everything is computed anew.
        tour::CalculateValues(data_, 0, tour::cvAll, owner_.units());
        // Slot 1 holds a tour only during a comparison. Both slots must be computed before the
        // pages are rebuilt from them.
        if (data_.comparing())
            tour::CalculateValues(data_, 1, tour::cvAll, owner_.units());
        tourPages_->RebuildAll();
        if (data_.comparing())
            compare_->Build(data_, compareHeader_, owner_.units());
        graph_->UnitsChanged();
    } else if (nameBitChanged) {
        graph_->RedrawAll();
    }
}

QMessageBox::StandardButton TChildTour::message(QMessageBox::Icon icon, const QString& caption,
                                                const QString& text,
                                                QMessageBox::StandardButtons buttons) {
    return owner_.message(icon, caption, text, buttons);
}

void TChildTour::powerChanged() {
    graph_->RedrawChannel(tour::chLeist);
}

void TChildTour::pulsLimitsChanged() {
    graph_->PulsLimitsChanged();
}

// Refreshes what lies outside tourPages_: the graph, the comparison page and the tabs. The tabs
// are checked after each change, since an edit can add the first mark or remove the last one and
// so show or hide the marks page.
void TChildTour::tourEdited(const ed::EditResult& result) {
    if (!result.changed)
        return;
    const unsigned r = result.refresh;
    graph_->TourEdited(result);
    if (r & ed::rfCompare)
        compare_->Build(data_, compareHeader_, owner_.units());
    updateOptionalTabs();
}

// Used for operations started by this window, where the pages still have to be told. tourEdited
// alone leaves tourPages_ untouched.
void TChildTour::applyEdit(const ed::EditResult& result) {
    tourPages_->Apply(result);
    tourEdited(result);
}

// The index is kept here as well as in the graph because saveAs writes it with the tour.
void TChildTour::pulsMarkChosen(int index) {
    pulsMarkIndex_ = index;
    graph_->setPulsMark(index);
}

void TChildTour::editRowsRequested(int first, int last) {
    openEditForm({ed::RangeKind::Rows, first, last});
}

void TChildTour::endCompareRequested() {
    CancelCompare();
}

void TChildTour::EditTableSelection() {
    tourPages_->table()->ItemTableEditClick();
}

void TChildTour::DeleteTableSelection() {
    tourPages_->table()->ItemTableDeleteClick();
}

// Safe to call with no comparison running: EndCompare then reports no change and nothing is
// refreshed. The pages leave compare mode before they apply the result, and the graph is brought
// to the front because the comparison page has just lost its tab.
void TChildTour::CancelCompare() {
    const ed::EditResult result = ed::EndCompare(data_);
    if (!result.changed)
        return;
    tourPages_->SetCompareMode(false);
    applyEdit(result);
    pcTour_->setCurrentWidget(graph_);
}

// The form only collects the request; the record changes after it was accepted, through ApplyEdit.
// A range the form finds invalid ends here without a dialog, and during a comparison no edit is
// offered.
void TChildTour::openEditForm(const ed::TRange& range) {
    if (data_.comparing())
        return;
    TEditTourForm form(this, range, data_, owner_.units(), *this);
    if (!form.valid())
        return;
    connect(&form, &TEditTourForm::helpRequested, this,
            [this](int context) { owner_.showHelp(context); });
    if (form.exec() == QDialog::Accepted)
        applyEdit(ed::ApplyEdit(data_, form.request(), owner_.units()));
}

// A cursor's key is its time, or on the distance axis its distance in units of 10 m.
ed::TRange TChildTour::cursorRange(ed::CursorStretch stretch) const {
    const bool byDistance = graph_->axis() == TGraphPage::Axis::Distance;
    // The argument chooses the cursor: false is the left one, true the right one. Both keys must
    // be of the same kind, matching byDistance, or CursorRange would take a time for a distance.
    auto key = [&](bool right) {
        return byDistance ? ed::CursorDistance(graph_->cursorDistance(right), owner_.units())
                          : graph_->cursorTime(right);
    };
    return ed::CursorRange(data_, stretch, byDistance, key(false), key(true));
}

void TChildTour::graphEdit(ed::CursorStretch stretch) {
    openEditForm(cursorRange(stretch));
}

void TChildTour::graphDelete(ed::CursorStretch stretch) {
    // Checked before the question, so that the user is not asked to confirm a deletion that will
    // not happen.
    if (data_.comparing())
        return;
    if (!confirmDelete())
        return;
    applyEdit(ed::DeleteStretch(data_, cursorRange(stretch), owner_.units()));
}

// Marks are set at the cursor's time whatever the axis.
void TChildTour::graphSetMark(bool rightCursor) {
    // The proposal carries the place and a suggested name. Nothing is stored until the form is
    // accepted, when SetMark takes the same proposal together with the name typed.
    const ed::MarkProposal proposal =
        ed::ProposeMark(data_, false, graph_->cursorTime(rightCursor));
    if (!proposal.valid)
        return;
    TFormSetMark form(this, owner_.units());
    form.ShowMark(proposal.mark, proposal.index, QString::fromStdString(proposal.name));
    if (form.exec() == QDialog::Accepted)
        applyEdit(ed::SetMark(data_, proposal, form.name().toStdString()));
}

// Returns the source window, or null when the drag is to be refused: no tour in it, dropped on the
// widget it came from, a record that accepts no drop, or the clock axis shown.
TChildTour* TChildTour::sgDataDragOver(QObject* target, const QDropEvent* event) const {
    const void* dragged = TGraphPage::draggedTour(event->mimeData());
    // A graph image is not taken while the clock axis is shown: the tours' clock times would
    // not line up.
    if (!dragged || event->source() == target || !ed::AcceptsDrop(data_) ||
        graph_->axis() == TGraphPage::Axis::Clock)
        return nullptr;
    // The dragged pointer is only compared with the records of existing windows, never followed.
    // If its window is gone, no match is found and the drag is refused.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* win = qobject_cast<TChildTour*>(w); win && &win->data_ == dragged)
            return win;
    return nullptr;
}

// popup returns at once, so the chosen command runs later and finds the source in dropSource_.
// That member must therefore be set before the menu opens; a refused drop clears it.
void TChildTour::AddDataDragDrop(QObject* target, QDropEvent* event) {
    dropSource_ = sgDataDragOver(target, event);
    if (!dropSource_) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    popupTour_->popup(static_cast<QWidget*>(target)->mapToGlobal(event->position().toPoint()));
}

// Returning true ends the event here, even for a tour that is refused, so the watched widget does
// not handle it in its own way. Anything that is not a tour falls through to the base class. Moves
// are answered like the entry, because the target may change its answer while the drag goes on.
bool TChildTour::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* e = static_cast<QDropEvent*>(event);
        if (!TGraphPage::draggedTour(e->mimeData()))
            break; // files and the like go on to the main window
        if (sgDataDragOver(watched, e))
            e->acceptProposedAction();
        else
            e->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        if (!TGraphPage::draggedTour(e->mimeData()))
            break;
        AddDataDragDrop(watched, e);
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Does nothing when the window does not sit in an MDI frame.
void TChildTour::activateInFrame() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
}

void TChildTour::PopupItemAddTourClick() {
    activateInFrame();
    // dropSource_ becomes null when the source window is destroyed while the menu is open; the
    // command then has no effect.
    if (TChildTour* source = dropSource_)
        applyEdit(ed::AppendTour(data_, source->data_, owner_.units()));
}

// Starts the comparison in the reverse order of CancelCompare's end: the record first, then the
// pages' mode, then the refresh.
void TChildTour::PopupItemCmpTourClick() {
    activateInFrame();
    TChildTour* source = dropSource_;
    if (!source)
        return;
    ed::CompareResult compare = ed::StartCompare(data_, source->data_, owner_.units());
    if (!compare.result.changed)
        return;
    // Must be stored before applyEdit, as the refresh builds the comparison page from this member.
    // Only the header is moved out; compare.result remains usable below.
    compareHeader_ = std::move(compare.header);
    tourPages_->SetCompareMode(true);
    applyEdit(compare.result);
    pcTour_->setCurrentWidget(graph_);
}

bool TChildTour::tablePageActive() const {
    QWidget* page = pcTour_->currentWidget();
    return page && page->objectName() == "tsTable";
}

// Pending input is checked first, so a refused value stops the save before any question or file
// access. Each early return leaves caption and rideKind_ as they were, so another attempt behaves
// the same.
bool TChildTour::saveAs(const QString& path) {
    if (!CommitPendingInput())
        return false;
    // Both texts go into one arg call, which keeps a "%1" or "%2" inside the path from being
    // replaced in turn.
    if (!rideKind_.isEmpty() &&
        owner_.message(QMessageBox::Information, VdText::tr("Achtung"),
                       QString(VdText::tr("Die Fahrt aus der %1-Datei wird als Tourdatei %2 "
                                          "gespeichert; die %1-Datei bleibt unverändert. Eine "
                                          "Tourdatei nimmt nicht auf: die Positionen, die "
                                          "Geschwindigkeit und Leistung der Datei (Velodat "
                                          "berechnet beide aus Strecke und Höhe), Höhen und "
                                          "Temperaturen genauer als auf ganze Grad und Meter "
                                          "und das Gerät, das die Fahrt aufgezeichnet hat."))
                           .arg(rideKind_, path),
                       QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return false;
    FileStatus written;
    if (tour::SaveTour(path.toStdString(), data_, pulsMarkIndex_, &written) != Status::Ok) {
        owner_.message(QMessageBox::Warning, VdText::tr("Achtung"),
                       QString(VdText::tr("Die Tour konnte nicht in der Datei %1 gespeichert werden: %2."))
                           .arg(path, coreText(fileFaultTextGerman(written))),
                       QMessageBox::Ok);
        return false;
    }
    setCaption(VdText::tr("Tour - ") + path);
    // From here on the tour counts as a tour file, and the next save asks no question about the
    // foreign format. A failed or cancelled save does not get this far.
    rideKind_.clear();
    writeRider();
    return true;
}

// Reads the whole user section before changing it, so values this window does not set, such as the
// pulse limits, are written back as they were. If the settings file cannot be loaded nothing is
// written, rather than a file holding this section alone.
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
    // The weights come from the edits on the pages where these exist, and otherwise from the
    // record.
    user.BodyWeight = editText("edUserBodyWeight", data_.BodyWeight).toStdString();
    user.MatWeight = editText("edUserMatWeight", data_.MatWeight).toStdString();
    shell::writeUser(ini, user);
    ini.save();
}

// The closing work runs only once the close is certain; after "Cancel" or a failed save the window
// goes on unchanged.
void TChildTour::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

// Returns whether the window may close. "Yes" passes on the outcome of the save, so a save that
// fails or is cancelled keeps the window open; "No" closes and drops the changes; "Cancel" stays.
bool TChildTour::FormCloseQuery() {
    if (data_.Saved)
        return true;
    auto answer = owner_.message(QMessageBox::Warning, VdText::tr("Achtung"),
                                 QString(VdText::tr("Möchten Sie die Änderungen der Tour %1 speichern?"))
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

// Stores the pulse limits even when the tour's changes were dropped, since they belong to the
// settings file. Only these two keys are set, and only in a file that could be loaded, so its
// other entries stay.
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
