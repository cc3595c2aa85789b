// The main window: an MDI frame with the program's menus, tool bar and settings.
//
// It finds the settings file and the data folder, reads the settings at start and writes them at
// the end, opens files by their content, runs the connect flow and binds the system's libraries.
#pragma once

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

#include "platform/library.h"
#include "platform/library_exports.h"
#include "shell/core/file_kind.h"
#include "shell/ui/main_host.h"
#include "tour/units.h"

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

class QPrinter;

namespace vd::views {
class TChildTour;
}
namespace vd::device {
class TTAVDataWin;
}
namespace vd::vx {
class TVX2007DataWin;
}

namespace vd::shell {

class THelpWindow;

class TMainForm : public QMainWindow, public TMainHost {
    Q_OBJECT
public:
    // Places the program uses; an empty member takes the default (settings file below the user's
    // config folder, data in the documents folder, libraries and pictures beside the program).
    struct Places {
        QString iniPath;
        QString dataDir;
        QString programDir;
    };
    using MessageSink = std::function<QMessageBox::StandardButton(
        QMessageBox::Icon, const QString& caption, const QString& text,
        QMessageBox::StandardButtons buttons)>;

    explicit TMainForm(const Places& places = {}, bool showSplash = true,
                       QWidget* parent = nullptr);
    ~TMainForm() override;

    // TMainHost
    QString IniPath() const override { return iniPath_; }
    QString IniDir() const override { return iniDir_; }
    QString DataDir() const override { return dataDir_; }
    const Settings& settings() const override { return settings_; }
    tour::TUnits& units() override { return units_; }
    bool FileSaveAs(QWidget* sender) override;
    void OpenByContent(const QString& path, const QString& name, int number) override;
    bool closing() const override { return tag_ == 0; }
    QMessageBox::StandardButton message(QMessageBox::Icon icon, const QString& caption,
                                        const QString& text,
                                        QMessageBox::StandardButtons buttons) override;

    // Replaces the message boxes (tests read the texts instead of answering a dialog).
    void setMessageSink(MessageSink sink) { messageSink_ = std::move(sink); }
    // The file to open when the window is first shown (the command line's file).
    void setStartFile(const QString& path) { startFile_ = path; }
    QString programDir() const { return programDir_; }
    QMdiArea* mdiArea() const { return mdi_; }
    // Menu and button states after the children changed; runs whenever the program is idle.
    void idleUpdate();

public slots:
    void FileConnect();
    void FileOpen();
    // The tour book: every ride of the data folder and the added folders.
    void FileBook();
    void FileSave();
    // Writes the active tour as CSV, TCX or FIT for other training software.
    void FileExport();
    void FilePrint();
    void FilePrintSetup();
    void FileTAV4ProFwUpdateClick();
    void FileTAV5ProFwUpdateClick();
    void mnuVXServClick();
    void mnuTAV5ServClick();
    void TourEditieren();
    void TourClearData();
    void TourCancelCompare();
    void SetInterfaceItemClick();
    void SetOptionsItemClick();
    void HelpContents();
    void HelpSearch();
    void HelpAbout();
    void showHelp(int context) override;

signals:
    // The options dialog was confirmed: children rebuild (units) or redraw (names bit).
    void optionsChanged(bool unitsChanged, bool nameBitChanged);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void findPlaces(const Places& places);
    void readSettings();
    void writeSettings();
    // Opens the window where it was last, within the available area of the screen.
    void placeWindow();
    void buildMenus();
    void buildToolBar();
    QAction* addItem(QMenu* menu, const char* name, const QString& caption,
                     void (TMainForm::*slot)());
    void updateWindowList();

    // The active child window; null while none is shown.
    QMdiSubWindow* activeChild() const;
    views::TChildTour* activeTour() const;
    views::TChildTour* tourOf(QWidget* w) const;
    // A file the user chose (dialog, recent list, drop, command line): opened by content and
    // kept in the recent list.
    void openFile(const QString& path);
    // The data folder, created when missing.
    QString dataFolder() const;
    void fillRecentMenu();
    // A file of no known kind (or unreadable): the message naming the files the program opens.
    void unknownKind(const QString& path);
    views::TChildTour* openTour(const QString& path, const QString& name, int number);
    // Puts a new tour window into the frame, shown and active.
    views::TChildTour* placeTour(views::TChildTour* tour);
    void download(int deviceChoice);
    void openRawFile(const QString& path);
    // A ride double-clicked in the tour book: the file, and the tour in it (see TBookWindow).
    void openBookRide(const QString& path, const QString& part);
    device::TTAVDataWin* deviceOf(QWidget* w) const;
    device::TTAVDataWin* activeDevice() const;
    // The first device memory window among the children.
    device::TTAVDataWin* firstDevice() const;
    // A new device memory window in the frame, hidden until a load fills and shows it.
    device::TTAVDataWin* newDevice();
    void dropDevice(device::TTAVDataWin* win);
    // "Es sind bereits Daten geladen..." answered with Yes.
    bool replaceDataConfirmed();
    bool saveDeviceAs(device::TTAVDataWin* win);
    void printList(const std::function<bool(QPrinter&)>& print);
    void printTour(views::TChildTour* win);
    vx::TVX2007DataWin* vxOf(QWidget* w) const;
    vx::TVX2007DataWin* activeVx() const;
    // The first VX data window among the children.
    vx::TVX2007DataWin* firstVx() const;
    // A new VX data window in the frame, hidden until an archive fills and shows it.
    vx::TVX2007DataWin* newVx();
    void openVxArchive(const QString& path);
    bool saveVxAs(vx::TVX2007DataWin* win);
    void notAvailable(const QString& what);
    // The interface dialog preset to port, over parent; the port picked, nothing on Cancel.
    std::optional<int> chooseInterface(int port, QWidget* parent);
    // The help window to use now: the program's own, or one of the active modal dialog.
    THelpWindow* helpWindow();
    // F1: the page of the active window or dialog (for the main window: of its active child).
    void helpForActiveWindow();
    // The VX import library, loaded at first use; nullptr when it cannot be loaded.
    const platform::Library* vxLib();
    void importVX();
    void libraryError(const char* dllName);
    platform::HostRect hostRect() const;

    QString iniPath_, iniDir_, dataDir_, programDir_;
    QString startFile_;
    Settings settings_;
    tour::TUnits units_;
    std::optional<platform::Library> vxLib_;
    bool saveConfirmed_ = false;
    // Set while the import's archive is opened: "Es sind bereits Daten geladen..." was asked
    // before the import began (or nothing needed asking).
    bool vxReplaceAsked_ = false;
    int tag_ = 1;                                        // 0 while the program ends
    std::vector<QPointer<QMdiSubWindow>> listedWindows_; // children the window list shows
    std::vector<QAction*> windowItems_;
    QAction* windowSeparator_ = nullptr;
    bool windowListDirty_ = false;
    MessageSink messageSink_;

    QMdiArea* mdi_;
    QToolBar* speedBar_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QPointer<THelpWindow> help_;
    QAction* fileSaveItem_ = nullptr;
    QAction* fileSaveAsItem_ = nullptr;
    QAction* fileExportItem_ = nullptr;
    QAction* filePrintItem_ = nullptr;
    QAction* closeItem_ = nullptr;
    QAction* tourEditItem_ = nullptr;
    QAction* tourClearItem_ = nullptr;
    QAction* tourCancelCompareItem_ = nullptr;
    QAction* viewToolPanelItem_ = nullptr;
};

} // namespace vd::shell
