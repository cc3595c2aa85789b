// The options dialog: backup, printing, diagram names, units and device mode.
//
// It shows the program's settings and, on OK, takes the changes over into the Settings and TUnits
// given at construction; Cancel takes nothing over. The settings file is written by the main
// window at the end of the program.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "shell/core/settings.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace vd::shell {

class TOptionsDlg : public QDialog {
    Q_OBJECT
public:
    // What OK changed, for the main window to rebuild or redraw its children.
    struct Outcome {
        bool unitsChanged = false;   // rebuild tour windows, refresh device and VX windows
        bool nameBitChanged = false; // redraw the graphs of tour windows
    };

    // shiftDown: the dialog was opened with Shift held down; it then also offers the baud rate
    // and opens at the device page. The caller passes
    // QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier.
    TOptionsDlg(Settings& settings, tour::TUnits& units, bool shiftDown, QWidget* parent = nullptr);

    // Runs the interface dialog for a port number over a parent; the port picked, nothing on
    // Cancel.
    using InterfaceChooser = std::function<std::optional<int>(int port, QWidget* parent)>;
    // Offers the interface on the device page; OK takes the picked port over as `ComPort`.
    void setInterfaceChooser(InterfaceChooser chooser);

    const Outcome& outcome() const { return outcome_; }
    // Help context of the active page; 0 for a page without one.
    int helpContext() const;

    void done(int result) override;

signals:
    // "Hilfe" was pressed; context as helpContext().
    void helpRequested(int context);

private:
    QWidget* buildBackupPage();
    QWidget* buildPrintPage();
    QWidget* buildGeneralPage();
    QWidget* buildRegionPage();
    QWidget* buildDevicePage(bool shiftDown);
    void fill();
    void takeOver();
    void backupToggled(bool checked);
    void printLogoClicked();
    void chooseInterface();

    Settings& settings_;
    tour::TUnits& units_;
    Outcome outcome_;

    QTabWidget* pages_;
    QWidget* tabBackup_;
    QWidget* tabDrucken_;
    QWidget* tabAllgemein_;
    QWidget* tabRegion_;
    QWidget* tabDevice_;
    QCheckBox* cbConnectBackup_;
    QLabel* stConnectBackupName_;
    QLineEdit* edConnectBackupName_;
    QCheckBox* cbPrintQuer_;
    QCheckBox* cbPrintBlackWhite_;
    QCheckBox* cbPrintLogo_;
    QLabel* stLogoName_;
    QLineEdit* edLogoName_;
    QCheckBox* cbBoldDgrName_;
    QComboBox* cboLanguage_;
    QComboBox* cbAltiUnit_;
    QComboBox* cbDistUnit_;
    QComboBox* cbTempUnit_;
    QComboBox* cbDateTimeFormat_;
    QComboBox* cboTavMode_;
    QLabel* lblBaud_;
    QComboBox* cboBaud_;
    QLabel* lblPort_;
    QPushButton* btnInterface_;
    InterfaceChooser interfaceChooser_;
    int comPort_;
    QDialogButtonBox* buttons_;
};

} // namespace vd::shell
