/*
 * Runs the program's main window: an MDI area with menus and a tool bar that share the same
 * actions. The constructor goes from places to settings to menus and tool bar, and later steps use
 * members the earlier ones set. Commands then look up the active child and act on it. Before the
 * event loop waits, idleUpdate brings the item states and the window list into line with the
 * children. An application-wide event filter handles F1 and the placing of other windows.
 * settings_ and units_ hold the options for the session, and the destructor writes them back.
 */
#include "shell/ui/main_form.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QKeyEvent>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include "platform/app_paths.h"
#include <functional>

#include "platform/ini.h"
#include "platform/serial/port_settings.h"
#include "shell/ui/help_window.h"
#include "shell/ui/info_form.h"
#include "shell/ui/language_setup.h"
#include "shell/ui/mdi_client.h"
#include "shell/ui/options_dlg.h"
#include "shell/ui/screen_fit.h"
#include "shell/ui/splash.h"
#include "device/ui/device_reader.h"
#include "device/ui/interface_dlg.h"
#include "device/ui/tav_data_win.h"
#include "views/child_tour.h"
#include "views/graph/graph_page.h"
#include "views/print/graph_print_state.h"
#include "views/print/tour_print.h"
#include "vx/ui/vx_data_win.h"
#include "views/ui_text.h"

namespace vd::shell {

namespace {

const char* const kBackgroundName = "ZirkoSport.png";

// The theme offers no printer symbol everywhere: a small one of our own.
QIcon printerIcon() {
    // Drawn from back to front: the body covers the foot of the upper sheet, and the lower sheet
    // covers the body. The green dot is the lamp. Coordinates ending in .5 lie at the middle of a
    // pixel, which keeps the straight lines even.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9.5, 3.5, 13, 9));
    p.setBrush(QColor(120, 130, 145));
    p.drawRoundedRect(QRectF(3.5, 11.5, 25, 12), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9.5, 19.5, 13, 9));
    p.setBrush(QColor(90, 200, 90));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(24.5, 15), 1.5, 1.5);
    return QIcon(pixmap);
}

} // namespace

// The order counts. findPlaces sets programDir_ and iniPath_, which the background picture, the
// settings and the menus need. buildToolBar looks up actions that buildMenus made, and placeWindow
// uses the geometry read by readSettings.
TMainForm::TMainForm(const Places& places, bool showSplash, QWidget* parent)
    : QMainWindow(parent), mdi_(new TMdiClient(this)) {
    setObjectName("MainForm");
    setWindowTitle("Velodat");
    // exec() holds the constructor here until the splash window is closed; the rest of the set-up
    // follows after that.
    if (showSplash) {
        TSplash splash(this);
        splash.exec();
    }
    setAcceptDrops(true);
    findPlaces(places);
    static_cast<TMdiClient*>(mdi_)->setBackgroundPicture(programDir_ + "/" + kBackgroundName);
    setCentralWidget(mdi_);
    readSettings();
    buildMenus();
    buildToolBar();
    statusBar()->setObjectName("StatusLine");
    placeWindow();

    // The menu states follow the children whenever the program has nothing else to do.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &TMainForm::idleUpdate);
    // Sets the states once by hand, so that they are right before the event loop first gets idle.
    idleUpdate();
    // Installed on the application, the filter sees the events of all its objects, not just this
    // window's. It comes last, when the members it uses are set.
    qApp->installEventFilter(this);
}

// The body runs before the child widgets and members are destroyed, so the geometry and the
// settings can still be read here.
TMainForm::~TMainForm() {
    writeSettings();
}

// Each entry of places that is empty falls back to a default: the program's own folder, the
// platform's settings file and the documents folder. Given entries win, which lets a caller run
// the window on other folders.
void TMainForm::findPlaces(const Places& places) {
    programDir_ =
        places.programDir.isEmpty() ? QCoreApplication::applicationDirPath() : places.programDir;
    const QString ini = places.iniPath.isEmpty()
                            ? QFile::decodeName(platform::defaultIniPath().c_str())
                            : places.iniPath;
    // Made absolute, so that the path means the same file even if the working directory changes
    // later, and also for the libraries that get it through the environment.
    iniPath_ = QFileInfo(ini).absoluteFilePath();
    iniDir_ = QFileInfo(iniPath_).absolutePath();
    // Creates the folder with any missing parents; an existing one is left as it is.
    QDir().mkpath(iniDir_);
    // The libraries the program loads (the device reader) read the same settings file.
    qputenv(platform::kIniEnvVar, QFile::encodeName(iniPath_));
    dataDir_ = places.dataDir.isEmpty()
                   ? QString::fromStdString(platform::documentsDir())
                   : places.dataDir;
}

// Fills settings_ and units_ together from one reading of the file. The qualified call is needed
// because the member function hides the free function of the same name.
void TMainForm::readSettings() {
    platform::IniFile ini;
    ini.load(iniPath_.toStdString());
    settings_ = shell::readSettings(ini, units_);
    units_.TakeChanged();
}

// Looks for the screen by the middle of the last rectangle: x = 2000 with a width of 1000 asks for
// the screen at 2500. If that screen is gone, the primary one is used and the rectangle is moved
// into it.
void TMainForm::placeWindow() {
    // On the screen that showed the window last, else on the primary screen.
    const WindowRect& last = settings_.MainWindow;
    QScreen* screen = last.width > 0 && last.height > 0
                          ? QGuiApplication::screenAt(QPoint(last.x + last.width / 2, last.y + last.height / 2))
                          : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // The window's own area, with its frame around it, stays inside the screen's free area.
    const QRect area = (screen ? screen->availableGeometry() : QRect(0, 0, 1280, 900))
                           .marginsRemoved(frameMargins(this));
    // Without a stored size the window takes 1280 x 900 at the area's top left, cut down if the
    // area is smaller.
    const WindowRect r = fitMainWindow(last, {area.x(), area.y(), area.width(), area.height()}, 1280, 900);
    // setGeometry counts without the frame, which is why the frame's margins were taken off the
    // area above.
    setGeometry(r.x, r.y, r.width, r.height);
    // Set after the normal geometry, so that leaving the maximised state returns to that
    // rectangle.
    if (settings_.MainMaximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TMainForm::writeSettings() {
    // While the window is maximised or full screen, geometry() is the size of the screen. The
    // restored size is the one to keep, and the maximised state is stored apart from it.
    const QRect normal = isMaximized() || isFullScreen() ? normalGeometry() : geometry();
    if (normal.isValid())
        settings_.MainWindow = {normal.x(), normal.y(), normal.width(), normal.height()};
    settings_.MainMaximized = isMaximized();
    // Read the file again: tour windows write the rider's section while the program runs.
    platform::IniFile ini;
    // A failed load ends the method before anything is written. After a good one, the sections
    // written by others are in ini and go back to the file together with this window's values.
    if (!ini.load(iniPath_.toStdString()))
        return;
    shell::writeSettings(ini, settings_, units_);
    ini.save();
}

// Makes the action and gives it its object name, by which buildToolBar finds it again. With a null
// slot the action stays unconnected, for callers that connect a lambda or another object's slot
// themselves.
QAction* TMainForm::addItem(QMenu* menu, const char* name, const QString& caption,
                            void (TMainForm::*slot)()) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    if (slot)
        connect(item, &QAction::triggered, this, slot);
    return item;
}

// Builds the menus from left to right and keeps pointers to the items whose state changes later.
// idleUpdate, updateWindowList and buildToolBar use those pointers and names, so this has to run
// before any of them.
void TMainForm::buildMenus() {
    QMenu* file = menuBar()->addMenu(VdText::tr("&Datei"));
    file->setObjectName("FileMenu");
    QAction* connectItem =
        addItem(file, "FileConnectItem", VdText::tr("&Verbinden..."), &TMainForm::FileConnect);
    connectItem->setStatusTip(VdText::tr("Verbinden"));
    QAction* openItem = addItem(file, "FileOpenItem", VdText::tr("Ö&ffnen..."), &TMainForm::FileOpen);
    openItem->setShortcut(QKeySequence::Open);
    openItem->setStatusTip(VdText::tr("Öffnen"));
    QAction* bookItem =
        addItem(file, "FileBookItem", VdText::tr("&Tourenbuch..."), &TMainForm::FileBook);
    bookItem->setStatusTip(VdText::tr("Tourenbuch: alle Fahrten mit Summen je Woche, Monat und Jahr"));
    bookItem->setShortcut(Qt::CTRL | Qt::Key_B);
    fileSaveItem_ = addItem(file, "FileSaveItem", VdText::tr("&Speichern"), &TMainForm::FileSave);
    fileSaveItem_->setStatusTip(VdText::tr("Speichern"));
    fileSaveItem_->setShortcut(QKeySequence::Save);
    // Connected by a lambda, since FileSaveAs takes an argument and addItem accepts only slots
    // without one.
    fileSaveAsItem_ = addItem(file, "FileSaveAsItem", VdText::tr("Speichern &unter..."), nullptr);
    connect(fileSaveAsItem_, &QAction::triggered, this, [this] { FileSaveAs(nullptr); });
    fileExportItem_ = addItem(file, "FileExportItem", VdText::tr("E&xportieren..."), &TMainForm::FileExport);
    fileExportItem_->setStatusTip(VdText::tr("Tour für andere Trainingsprogramme exportieren"));
    file->addSeparator();
    QMenu* firmware = file->addMenu(VdText::tr("Firmware aktualisieren"));
    firmware->menuAction()->setObjectName("mnuFirmware");
    addItem(firmware, "FileTAV4ProFwUpdate", VdText::tr("TAV4Pro/TAV4000 Firmware aktualisieren..."),
            &TMainForm::FileTAV4ProFwUpdateClick);
    QAction* tav5Fw = addItem(firmware, "FileTAV5ProFwUpdate", VdText::tr("TAV5 Firmware aktualisieren..."),
                              &TMainForm::FileTAV5ProFwUpdateClick);
    // The item shows only if the library is found for the program's folder; this is looked up
    // once, when the menu is built. The TAV5 service item below works in the same way.
    tav5Fw->setVisible(platform::libraryExists(programDir_.toStdString(), "ZirkoFirmFlash.dll"));
    addItem(file, "mnuVXServ", VdText::tr("VX8.x Service..."), &TMainForm::mnuVXServClick);
    QAction* tav5Serv =
        addItem(file, "mnuTAV5Serv", VdText::tr("TAV5 Service..."), &TMainForm::mnuTAV5ServClick);
    tav5Serv->setVisible(platform::libraryExists(programDir_.toStdString(), "ZirkoTAV5Setup.dll"));
    file->addSeparator();
    filePrintItem_ = addItem(file, "FilePrintItem", VdText::tr("&Drucken..."), &TMainForm::FilePrint);
    filePrintItem_->setStatusTip(VdText::tr("Drucken"));
    filePrintItem_->setShortcut(QKeySequence::Print);
    addItem(file, "FilePrintSetupItem", VdText::tr("Drucker&einrichtung..."), &TMainForm::FilePrintSetup);
    file->addSeparator();
    recentMenu_ = file->addMenu(VdText::tr("&Zuletzt geöffnet"));
    recentMenu_->setObjectName("RecentMenu");
    // Opening the file menu decides whether the submenu can be entered; its entries are made only
    // when the submenu itself opens, so they match the list of that moment.
    connect(file, &QMenu::aboutToShow, this, [this] {
        recentMenu_->setEnabled(!settings_.RecentFiles.empty());
    });
    connect(recentMenu_, &QMenu::aboutToShow, this, &TMainForm::fillRecentMenu);
    file->addSeparator();
    QAction* exitItem = addItem(file, "FileExitItem", VdText::tr("&Beenden"), nullptr);
    connect(exitItem, &QAction::triggered, this, &QWidget::close);

    QMenu* view = menuBar()->addMenu(VdText::tr("&Ansicht"));
    view->setObjectName("ViewMenu");
    viewToolPanelItem_ = addItem(view, "ViewItemToolPanel", VdText::tr("Mauspallette"), nullptr);
    viewToolPanelItem_->setCheckable(true);
    // Set before the tool bar exists and before toggled is connected, so this does not trigger
    // anything.
    viewToolPanelItem_->setChecked(true);
    viewToolPanelItem_->setShortcut(Qt::Key_F10);

    QMenu* tour = menuBar()->addMenu(VdText::tr("&Tour"));
    tour->setObjectName("TourMenu");
    tourEditItem_ = addItem(tour, "TourEditItem", VdText::tr("Daten &editieren..."), &TMainForm::TourEditieren);
    tourClearItem_ = addItem(tour, "TourClearItem", VdText::tr("Daten &löschen..."), &TMainForm::TourClearData);
    tourCancelCompareItem_ =
        addItem(tour, "TourCancelCompareItem", VdText::tr("Vergleich &beenden"), &TMainForm::TourCancelCompare);

    QMenu* set = menuBar()->addMenu(VdText::tr("&Einstellungen"));
    set->setObjectName("SetMenu");
    addItem(set, "SetInterfaceItem", VdText::tr("&Schnittstelle..."), &TMainForm::SetInterfaceItemClick);
    addItem(set, "SetOptionenItem", VdText::tr("&Optionen..."), &TMainForm::SetOptionsItemClick);

    windowMenu_ = menuBar()->addMenu(VdText::tr("&Fenster"));
    windowMenu_->setObjectName("WindowMenu");
    QAction* tile = addItem(windowMenu_, "WindowTileItem", VdText::tr("&Nebeneinander"), nullptr);
    // The cast holds because the constructor creates mdi_ as a TMdiClient.
    connect(tile, &QAction::triggered, static_cast<TMdiClient*>(mdi_), &TMdiClient::tile);
    QAction* cascade = addItem(windowMenu_, "WindowCascadeItem", VdText::tr("Ü&bereinander"), nullptr);
    connect(cascade, &QAction::triggered, static_cast<TMdiClient*>(mdi_), &TMdiClient::cascade);
    // Minimised children line up along the bottom edge.
    QAction* arrange = addItem(windowMenu_, "WindowArrangeItem", VdText::tr("&Symbole anordnen"), nullptr);
    // Places the minimised children from left to right in the viewport's coordinates: two of width
    // 160 get x = 0 and x = 160. Children that are not minimised are skipped and take up no room.
    connect(arrange, &QAction::triggered, this, [this] {
        int x = 0;
        for (QMdiSubWindow* sub : mdi_->subWindowList()) {
            if (!sub->isMinimized())
                continue;
            sub->move(x, mdi_->viewport()->height() - sub->height());
            x += sub->width();
        }
    });
    // Has no slot of this class: the MDI area closes its active child, which may still refuse in
    // its own close handling.
    closeItem_ = addItem(windowMenu_, "WindowCloseItem", VdText::tr("S&chließen"), nullptr);
    // Ctrl+W as the help names it on every desktop (the platform's "Close" keys differ), and
    // Ctrl+F4 as before.
    closeItem_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_F4)});
    connect(closeItem_, &QAction::triggered, mdi_, &QMdiArea::closeActiveSubWindow);
    // Refreshes the list of windows once more as the menu opens, in case something changed since
    // the last idle moment.
    connect(windowMenu_, &QMenu::aboutToShow, this, &TMainForm::idleUpdate);

    QMenu* help = menuBar()->addMenu(VdText::tr("&Hilfe"));
    help->setObjectName("HelpMenu");
    // F1 is caught for every window (eventFilter): the menu only names it.
    addItem(help, "HelpContentsItem", VdText::tr("&Inhalt\tF1"), &TMainForm::HelpContents);
    addItem(help, "HelpSearchItem", VdText::tr("&Suchen..."), &TMainForm::HelpSearch);
    addItem(help, "HelpAboutItem", VdText::tr("Inf&o..."), &TMainForm::HelpAbout);
}

// Puts the menus' own actions on the bar, so a button and its menu item share one enabled state,
// one icon and one slot. Enabling or disabling the item in idleUpdate is enough for both.
void TMainForm::buildToolBar() {
    speedBar_ = addToolBar(VdText::tr("Mauspallette"));
    speedBar_->setObjectName("SpeedBar");
    speedBar_->setMovable(false);
    struct Button {
        const char* item;
        const char* name;
        QIcon icon;
    };
    const Button buttons[] = {
        {"FileConnectItem", "ConnectButton", style()->standardIcon(QStyle::SP_DriveNetIcon)},
        {"FileOpenItem", "OpenFileButton", style()->standardIcon(QStyle::SP_DialogOpenButton)},
        {"FileSaveItem", "SaveFileButton", style()->standardIcon(QStyle::SP_DialogSaveButton)},
        {"FileBookItem", "BookButton", style()->standardIcon(QStyle::SP_FileDialogDetailedView)},
        {"FilePrintItem", "PrintButton", printerIcon()},
    };
    for (const auto& b : buttons) {
        // The result is used without a check, so each name in the table must be that of an item
        // made by buildMenus.
        auto* item = menuBar()->findChild<QAction*>(b.item);
        item->setIcon(b.icon);
        speedBar_->addAction(item);
        // The button exists only after addAction has put the action on the bar.
        QWidget* button = speedBar_->widgetForAction(item);
        button->setObjectName(b.name);
        // The item's status tip serves as tool tip, which avoids the caption with its dots.
        button->setToolTip(item->statusTip());
    }
    // Item and bar follow each other. There is no endless loop, because setChecked with the
    // present value emits no signal.
    connect(viewToolPanelItem_, &QAction::toggled, speedBar_, &QWidget::setVisible);
    // The bar also reports itself invisible when the whole main window is hidden. The check for
    // isHidden() keeps that from clearing the item's mark, which would hide the bar on the next
    // show.
    connect(speedBar_, &QToolBar::visibilityChanged, viewToolPanelItem_, [this](bool visible) {
        if (!isHidden())
            viewToolPanelItem_->setChecked(visible);
    });
}

// A sink, if set, gets the message in place of the box, and its return value counts as the user's
// answer. Code that shows a message through this method therefore runs without a modal box when a
// sink is there.
QMessageBox::StandardButton TMainForm::message(QMessageBox::Icon icon, const QString& caption,
                                               const QString& text,
                                               QMessageBox::StandardButtons buttons) {
    if (messageSink_)
        return messageSink_(icon, caption, text, buttons);
    QMessageBox box(icon, caption, text, buttons, this);
    return QMessageBox::StandardButton(box.exec());
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A window can be shown more than once. startFile_ is emptied when the opening is scheduled
    // below, so later shows return here and the file is opened a single time.
    if (startFile_.isEmpty())
        return;
    // Opened once the event loop runs, so the main window is on screen before the file loads.
    QTimer::singleShot(0, this, [this, file = std::exchange(startFile_, QString())] {
        openFile(file);
    });
}

// Children are closed first, and one that stays in the list keeps the program open: tag_ goes back
// to 1 and the close is called off. Children closed up to then stay closed.
void TMainForm::closeEvent(QCloseEvent* event) {
    // Children see the program ending while they close and skip their redrawing.
    tag_ = 0;
    mdi_->closeAllSubWindows();
    if (!mdi_->subWindowList().isEmpty()) {
        tag_ = 1;
        event->ignore();
        return;
    }
    // Released only here, when no child window is left in the area.
    vxLib_.reset();
    event->accept();
}

// Accepts anything that carries URLs; whether the first one is a local file is decided at the
// drop.
void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

// Opens the first file only. Further files in the same drop are ignored, and so is a drop whose
// first entry is not a local file.
void TMainForm::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    event->acceptProposedAction();
    openFile(urls.first().toLocalFile());
}

views::TChildTour* TMainForm::tourOf(QWidget* w) const {
    return mdiChild<views::TChildTour>(w);
}

QMdiSubWindow* TMainForm::activeChild() const {
    // A device or VX window stays hidden until its load succeeds (under a download's error
    // box it is not open yet).
    QMdiSubWindow* sub = mdi_->currentSubWindow();
    // The current child, unlike the active one, stays known while another window of the desktop
    // has the focus. Callers get null for a hidden child and must check for it.
    return sub && !sub->isHidden() ? sub : nullptr;
}

views::TChildTour* TMainForm::activeTour() const {
    return tourOf(activeChild());
}

// Runs each time the event loop is about to wait, so it must stay cheap and must not cause events
// when nothing changed. Setting an enabled state that is already in place does nothing, and titles
// are touched only when a flag differs.
void TMainForm::idleUpdate() {
    views::TChildTour* tour = activeTour();
    tourEditItem_->setEnabled(tour && tour->tablePageActive());
    tourClearItem_->setEnabled(tour && tour->tablePageActive());
    tourCancelCompareItem_->setEnabled(tour && tour->comparing());
    const bool device = activeDevice() != nullptr;
    // A tour in comparison cannot be saved, while a device window can. For a VX window this is
    // false, so it gets "save as" but not "save".
    const bool savable = (tour && !tour->comparing()) || device;
    fileSaveItem_->setEnabled(savable);
    const bool vxWin = activeVx() != nullptr;
    fileSaveAsItem_->setEnabled(savable || vxWin);
    fileExportItem_->setEnabled(tour != nullptr);
    filePrintItem_->setEnabled(tour != nullptr || device || vxWin);
    closeItem_->setEnabled(activeChild() != nullptr);
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
        views::TChildTour* t = tourOf(sub);
        // The two flags are opposites, so equal values mean that the title is out of date: Saved =
        // false with no modified mark sets the mark. After that they differ, and the next run
        // skips the window.
        if (t && t->isWindowModified() == t->data().Saved) {
            t->setWindowModified(!t->data().Saved);
            windowListDirty_ = true;
        }
    }
    updateWindowList();
}

// Keeps one menu item per child, with windowItems_[i] belonging to subs[i]. Items are made anew
// only if the set or order of the children changed; captions are rewritten if windowListDirty_ is
// set, and the marks are set on each call.
void TMainForm::updateWindowList() {
    const QList<QMdiSubWindow*> subs = mdi_->subWindowList();
    bool changed = subs.size() != qsizetype(listedWindows_.size());
    // Stops at the first difference. The index is valid because the loop runs only when both lists
    // have the same size.
    for (qsizetype i = 0; !changed && i < subs.size(); ++i)
        changed = listedWindows_[std::size_t(i)] != subs[i];
    if (changed) {
        for (QAction* item : windowItems_)
            delete item;
        windowItems_.clear();
        // Deleting a null pointer is allowed, so the first run needs no check. The pointer is
        // cleared at once because no new separator is made when no child is left, and the next run
        // would delete the old one again.
        delete windowSeparator_;
        windowSeparator_ = nullptr;
        listedWindows_.assign(subs.begin(), subs.end());
        if (!subs.isEmpty())
            windowSeparator_ = windowMenu_->addSeparator();
        for (qsizetype i = 0; i < subs.size(); ++i) {
            QAction* item = windowMenu_->addAction(QString());
            item->setCheckable(true);
            // A guarded pointer, since the child can be destroyed while its item still stands in
            // the menu; the lambda then finds null and does nothing.
            QPointer<QMdiSubWindow> sub = subs[i];
            connect(item, &QAction::triggered, this, [this, sub] {
                if (sub)
                    mdi_->setActiveSubWindow(sub);
            });
            windowItems_.push_back(item);
        }
        // New items have no text yet, so the captions have to be written below.
        windowListDirty_ = true;
    }
    if (windowListDirty_) {
        for (qsizetype i = 0; i < subs.size(); ++i) {
            // Qt titles mark the place of the modified star with "[*]", and a single "&" in a menu
            // text would underline a letter. As first child, a modified "A & B[*]" becomes "&1 A
            // && B*".
            QString caption = subs[i]->windowTitle()
                                  .replace("[*]", subs[i]->isWindowModified() ? "*" : "")
                                  .replace('&', "&&");
            windowItems_[std::size_t(i)]->setText(QString("&%1 %2").arg(i + 1).arg(caption));
        }
        windowListDirty_ = false;
    }
    // Marked on each call, as the current child changes without any change to the list. It also
    // corrects the mark that a click on a checkable item toggles.
    QMdiSubWindow* current = mdi_->currentSubWindow();
    for (qsizetype i = 0; i < subs.size(); ++i)
        windowItems_[std::size_t(i)]->setChecked(subs[i] == current);
}

void TMainForm::notAvailable(const QString& what) {
    message(QMessageBox::Information, VdText::tr("Velodat"),
            what + VdText::tr(" ist in dieser Version noch nicht verfügbar."), QMessageBox::Ok);
}

// Asks for a device window, then a VX window, then a tour; without any of them nothing happens.
// The lambdas hold a plain pointer to the window, which printList uses before it returns.
void TMainForm::FilePrint() {
    if (device::TTAVDataWin* win = activeDevice())
        return printList([win](QPrinter& printer) { return win->print(printer); });
    if (vx::TVX2007DataWin* win = activeVx())
        return printList([win](QPrinter& printer) { return win->print(printer); });
    if (views::TChildTour* win = activeTour())
        return printTour(win);
}

// The device and VX windows print their lists after the print dialog.
void TMainForm::printList(const std::function<bool(QPrinter&)>& print) {
    // Uses the printer's own resolution rather than the screen's.
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(VdText::tr("Drucken"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Cancelling the dialog ended the method silently above; a message comes only when the print
    // function itself reports failure.
    if (!print(printer))
        message(QMessageBox::Warning, VdText::tr("Achtung"), VdText::tr("Der Druck konnte nicht gestartet werden."),
                QMessageBox::Ok);
}

// Collects what the printout needs from the window and passes it on to the print dialog. An entry
// still being edited is committed first, so that the paper shows the same data as the window; if
// that fails, nothing is printed.
void TMainForm::printTour(views::TChildTour* win) {
    if (!win->CommitPendingInput())
        return;
    // The structure holds pointers to the window's data and to units_, not copies. It must not
    // outlive this call.
    views::TourPrintInput in;
    in.tour = &win->data();
    in.units = &units_;
    // The page the window shows chooses the printout.
    QWidget* page = win->pages()->currentWidget();
    // The graphic page is compared directly and the table page is asked for; the remaining pages
    // print the info sheet.
    in.kind = page == win->graphPage() ? views::PrintKind::Graphic
              : win->tablePageActive() ? views::PrintKind::Table
                                       : views::PrintKind::Info;
    // The state of the graph is taken from the page only when it is going to be printed.
    if (in.kind == views::PrintKind::Graphic)
        in.graph = views::graphPrintState(*win->graphPage(), win->data());
    in.flags = settings_.Flags;
    in.logoName = QString::fromStdString(settings_.LogoName);
    in.pulsMarkIndex = win->pulsMarkIndex();
    in.compare = &win->compareHeader();
    // Sends the printing code's warnings through message(), so that a message sink receives them
    // too.
    in.message = [this](const QString& caption, const QString& text) {
        message(QMessageBox::Warning, caption, text, QMessageBox::Ok);
    };
    QPrinter printer;
    views::printTourWithDialog(this, printer, in);
}

void TMainForm::FilePrintSetup() {
    QPrinter printer;
    QPageSetupDialog dialog(&printer, this);
    dialog.exec();
}

// The tour commands check for an active tour themselves and do nothing without one, independent of
// the menu item's state.
void TMainForm::TourEditieren() {
    if (views::TChildTour* win = activeTour())
        win->EditTableSelection();
}

void TMainForm::TourClearData() {
    if (views::TChildTour* win = activeTour())
        win->DeleteTableSelection();
}

void TMainForm::TourCancelCompare() {
    if (views::TChildTour* win = activeTour())
        win->CancelCompare();
}

// Runs the interface dialog over the given parent with port preselected. An empty result means
// that the dialog was cancelled, so callers can tell it from any port number. It changes no
// settings; storing the port is up to the caller.
std::optional<int> TMainForm::chooseInterface(int port, QWidget* parent) {
    device::TInterfaceDlg dialog(parent, platform::portTableFromSettings(),
                                 [dir = programDir_.toStdString()] {
                                     return device::readerUsbDescriptions(dir);
                                 });
    dialog.SetPort(port);
    connect(&dialog, &device::TInterfaceDlg::helpRequested, this, &TMainForm::showHelp);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.ComPort();
}

// Cancelling leaves the old port. A new one takes effect in settings_ at once and reaches the file
// when the main window is destroyed.
void TMainForm::SetInterfaceItemClick() {
    if (const auto port = chooseInterface(settings_.ComPort, this))
        settings_.ComPort = *port;
}

void TMainForm::SetOptionsItemClick() {
    // Asks for the state of the keyboard at this moment, not at the last event handled, so Shift
    // has to be held when the dialog is about to open.
    const bool shift = QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
    TOptionsDlg dialog(settings_, units_, shift, this);
    // The options dialog can open the interface dialog through this function; it passes the
    // parent, so that the second dialog lies over the first one.
    dialog.setInterfaceChooser(
        [this](int port, QWidget* parent) { return chooseInterface(port, parent); });
    connect(&dialog, &TOptionsDlg::helpRequested, this, &TMainForm::showHelp);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const auto outcome = dialog.outcome();
    // Tour windows are made by the main window and by the device and VX windows alike.
    for (QMdiSubWindow* sub : mdi_->subWindowList())
        if (auto* tour = qobject_cast<views::TChildTour*>(sub->widget()))
            tour->applyOptions(outcome.unitsChanged, outcome.nameBitChanged);
    // Tours were told directly above; the signal is for whoever else is connected to it.
    emit optionsChanged(outcome.unitsChanged, outcome.nameBitChanged);
}

void TMainForm::showHelp(int context) {
    helpWindow()->showPage(helpPageForContext(context));
}

// Gives the help window that can be used right now and makes it if needed. Each modal dialog gets
// one of its own, found again among its direct children and destroyed with it. The main window
// keeps a single one in help_ for all other cases.
THelpWindow* TMainForm::helpWindow() {
    // A help window opened over a modal dialog belongs to it, or the dialog would block it.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        auto* own = modal->findChild<THelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
        if (!own) {
            own = new THelpWindow(helpFolder(programDir_), modal);
            own->setWindowModality(Qt::WindowModal);
        }
        return own;
    }
    if (!help_)
        help_ = new THelpWindow(helpFolder(programDir_), this);
    return help_;
}

// Picks the window the user is working in: a modal dialog first, then the active window. If that
// is the main window or none, the current MDI child counts, and without a child the main window
// itself.
void TMainForm::helpForActiveWindow() {
    QWidget* active = QApplication::activeModalWidget();
    if (!active)
        active = QApplication::activeWindow();
    if (active == this || !active)
        active = mdi_->currentSubWindow() ? mdi_->currentSubWindow()->widget() : this;
    helpWindow()->showPage(helpPageFor(active));
}

// Called for the events of all objects in the application, so the cheap test of the event type
// comes first. Returning true swallows an event; the rest goes on to the base class.
bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    // F1 reaches us from every window of the program, modal dialogs included.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
        watched->isWidgetType()) {
        // The key is used up here. Passed on, an ignored F1 would travel to the parent widgets and
        // come through this filter again for each of them.
        helpForActiveWindow();
        return true;
    }
    // Every other window of the program opens inside the free area of its screen.
    if (event->type() == QEvent::Show && watched != this && watched->isWidgetType()) {
        // The cast is allowed because isWidgetType() was tested before. The main window is left
        // out, since placeWindow takes care of it.
        auto* w = static_cast<QWidget*>(watched);
        const Qt::WindowType type = w->windowType();
        // Child widgets get show events too, but only windows of their own are moved. Popups and
        // tool tips are left alone because their place depends on the menu or the mouse.
        if (w->isWindow() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop)
            fitOnScreen(w);
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::HelpContents() {
    helpWindow()->showPage("index.html");
}

// Over a modal dialog this too works on the dialog's own help window, as helpWindow() makes the
// choice.
void TMainForm::HelpSearch() {
    helpWindow()->startSearch();
}

// Passes on the folders that findPlaces settled on, so the box shows the ones in use, not the
// defaults.
void TMainForm::HelpAbout() {
    TInfoForm info(iniDir_, dataDir_, this);
    info.exec();
}

} // namespace vd::shell
