/*
 * Checks that the options dialog copies settings and units into its controls, and that it writes
 * them back on Ok but not on Cancel. The tests build a TOptionsDlg over the fixture's settings and
 * units, find controls by object name, operate them as a user would and then look at the same two
 * objects again. The dialog's outcome tells separately whether the units or the name bit changed.
 * The last test covers the small device dialog, and main() supplies the QApplication that the
 * widgets need.
 */
#include "shell/ui/options_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

#include "shell/ui/device_dlg.h"

using vd::shell::Settings;
using vd::shell::TDeviceDlg;
using vd::shell::TOptionsDlg;
using vd::tour::TUnits;

namespace {

// GoogleTest builds a new fixture object for each test, so settings and units start from their
// defaults and a change made by one test cannot reach the next.
class OptionsDlgTest : public ::testing::Test {
protected:
    // Looks a control up by object name at any depth below parent. A missing name records a
    // failure but still returns null, so a caller that dereferences the result at once would crash
    // after the message.
    template <class T> T* child(QWidget& parent, const char* name) {
        T* w = parent.findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // click() runs the connected slots before it returns, so result(), outcome() and the settings
    // can be read on the next line without an event loop.
    static void press(QDialog& dlg, QDialogButtonBox::StandardButton which) {
        dlg.findChild<QDialogButtonBox*>()->button(which)->click();
    }
    // Shown on its page; pages other than the active one are hidden as a whole.
    static bool shown(const QWidget* w) { return !w->isHidden(); }
    static QString activePage(QDialog& dlg) {
        return dlg.findChild<QTabWidget*>()->currentWidget()->objectName();
    }

    Settings settings;
    TUnits units;
};

TEST_F(OptionsDlgTest, ShiftOffersTheBaudRateAndOpensAtTheDevicePage) {
    for (bool shift : {false, true}) {
        TOptionsDlg dlg(settings, units, shift);
        // isHidden() reports an explicit hide, not whether the widget is on the screen, so this
        // check works although the dialog is never shown.
        EXPECT_EQ(shown(child<QLabel>(dlg, "lblBaud")), shift);
        EXPECT_EQ(shown(child<QComboBox>(dlg, "cboBaud")), shift);
        EXPECT_EQ(activePage(dlg), shift ? "TabDevice" : "TabRegion");
    }
}

TEST_F(OptionsDlgTest, ControlsShowTheSettings) {
    // The name bit is left out here, and cbBoldDgrName is expected to be checked below: that box
    // shows the bit inverted.
    settings.Flags = vd::shell::kOptPrintLandscape | vd::shell::kOptPrintLogo;
    settings.LogoName = "logo.bmp";
    // Mode 7 is expected to appear as the entry "Bestätigen", so an unusual number still selects
    // something.
    settings.DeviceMode = 7;
    units.SetDistUnit(1);
    TOptionsDlg dlg(settings, units, false);
    EXPECT_EQ(dlg.windowTitle(), "Optionen");
    EXPECT_FALSE(child<QCheckBox>(dlg, "cbConnectBackup")->isChecked());
    EXPECT_FALSE(shown(child<QLineEdit>(dlg, "edConnectBackupName")));
    EXPECT_TRUE(child<QCheckBox>(dlg, "cbPrintQuer")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(dlg, "cbPrintLogo")->isChecked());
    EXPECT_TRUE(shown(child<QLineEdit>(dlg, "edLogoName")));
    EXPECT_EQ(child<QLineEdit>(dlg, "edLogoName")->text(), "logo.bmp");
    EXPECT_TRUE(child<QCheckBox>(dlg, "cbBoldDgrName")->isChecked());
    EXPECT_EQ(child<QComboBox>(dlg, "cbDistUnit")->currentText(), "miles; mph");
    EXPECT_EQ(child<QComboBox>(dlg, "cbAltiUnit")->currentIndex(), 0);
    EXPECT_EQ(child<QComboBox>(dlg, "cboTavMode")->currentText(), "Bestätigen");
    // The baud rate is filled in even though the dialog was opened without shift and hides it.
    EXPECT_EQ(child<QComboBox>(dlg, "cboBaud")->currentText(), "4800");
}

TEST_F(OptionsDlgTest, CheckingBackupWithoutNameProposesOne) {
    TOptionsDlg dlg(settings, units, false);
    auto* box = child<QCheckBox>(dlg, "cbConnectBackup");
    auto* name = child<QLineEdit>(dlg, "edConnectBackupName");
    box->click();
    EXPECT_EQ(name->text(), "connect.bak");
    EXPECT_TRUE(shown(name));
    EXPECT_TRUE(shown(child<QLabel>(dlg, "stConnectBackupName")));
    name->setText("mine.bak");
    // Unchecking hides the field but keeps its text, so the next check finds a name and proposes
    // nothing.
    box->click();
    EXPECT_FALSE(shown(name));
    box->click();
    EXPECT_EQ(name->text(), "mine.bak"); // a name given stays

    // The box stays checked while the name is emptied, so no click can propose a name here; Ok
    // itself has to fill in the default.
    name->clear();
    press(dlg, QDialogButtonBox::Ok); // closing with the box checked and no name
    EXPECT_EQ(settings.BackupName, "connect.bak");
    EXPECT_TRUE(settings.Flags & vd::shell::kOptBackup);
}

TEST_F(OptionsDlgTest, EveryLogoClickClearsTheName) {
    // The bit is added to the default flags, so the dialog opens with the logo box checked and the
    // first click below switches it off.
    settings.Flags |= vd::shell::kOptPrintLogo;
    settings.LogoName = "logo.bmp";
    TOptionsDlg dlg(settings, units, false);
    auto* box = child<QCheckBox>(dlg, "cbPrintLogo");
    auto* name = child<QLineEdit>(dlg, "edLogoName");
    box->click();
    EXPECT_EQ(name->text(), "");
    EXPECT_FALSE(shown(name));
    // Switching back on brings up an empty field, unlike the backup box, which proposes a name.
    box->click();
    EXPECT_TRUE(shown(name));
    EXPECT_EQ(name->text(), "");

    press(dlg, QDialogButtonBox::Ok); // a logo without a name is switched off on closing
    EXPECT_FALSE(settings.Flags & vd::shell::kOptPrintLogo);
    EXPECT_EQ(settings.LogoName, "");
}

TEST_F(OptionsDlgTest, OkReportsANameBitChangeWithoutUnitChange) {
    const Settings before = settings;
    TOptionsDlg dlg(settings, units, false);
    // The default flags hold the name bit and the box shows it inverted, so this click checks the
    // box and clears the bit. With no other flag set, Flags ends at 0.
    child<QCheckBox>(dlg, "cbBoldDgrName")->click();
    press(dlg, QDialogButtonBox::Ok);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(dlg.outcome().nameBitChanged);
    EXPECT_FALSE(dlg.outcome().unitsChanged);
    EXPECT_EQ(settings.Flags, 0u);
    EXPECT_EQ(settings.DeviceMode, before.DeviceMode);
    EXPECT_EQ(settings.Baud, before.Baud);
    EXPECT_EQ(settings.BackupName, before.BackupName);
    // Ok with untouched unit lists must not mark the units as changed, or the windows would follow
    // a change that did not happen.
    EXPECT_FALSE(units.TakeChanged());
}

TEST_F(OptionsDlgTest, OkTakesOverUnitsAndDevice) {
    TOptionsDlg dlg(settings, units, true);
    child<QComboBox>(dlg, "cbDistUnit")->setCurrentIndex(1);
    // Distance and temperature change while altitude stays, so the three unit checks below would
    // notice lists that were mixed up.
    child<QComboBox>(dlg, "cbTempUnit")->setCurrentIndex(1);
    child<QComboBox>(dlg, "cboTavMode")->setCurrentIndex(2);
    child<QComboBox>(dlg, "cboBaud")->setCurrentIndex(1);
    press(dlg, QDialogButtonBox::Ok);
    EXPECT_TRUE(dlg.outcome().unitsChanged);
    EXPECT_FALSE(dlg.outcome().nameBitChanged);
    EXPECT_TRUE(units.miles());
    EXPECT_TRUE(units.fahrenheit());
    EXPECT_FALSE(units.feet());
    EXPECT_EQ(settings.DeviceMode, 2);
    EXPECT_EQ(settings.Baud, 9600);
}

TEST_F(OptionsDlgTest, CancelTakesNothingOver) {
    // Backup starts switched on, so the click further down switches it off, and Cancel has to
    // leave both the bit and the name a.bak in place.
    settings.Flags |= vd::shell::kOptBackup;
    settings.BackupName = "a.bak";
    const Settings before = settings;
    TOptionsDlg dlg(settings, units, true);
    child<QCheckBox>(dlg, "cbBoldDgrName")->click();
    child<QCheckBox>(dlg, "cbConnectBackup")->click();
    child<QLineEdit>(dlg, "edConnectBackupName")->setText("b.bak");
    child<QComboBox>(dlg, "cbDistUnit")->setCurrentIndex(1);
    child<QComboBox>(dlg, "cboTavMode")->setCurrentIndex(0);
    child<QComboBox>(dlg, "cboBaud")->setCurrentIndex(1);
    press(dlg, QDialogButtonBox::Cancel);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(settings.Flags, before.Flags);
    EXPECT_EQ(settings.BackupName, before.BackupName);
    EXPECT_EQ(settings.DeviceMode, before.DeviceMode);
    EXPECT_EQ(settings.Baud, before.Baud);
    EXPECT_FALSE(units.miles());
    EXPECT_FALSE(units.TakeChanged());
    EXPECT_FALSE(dlg.outcome().unitsChanged);
    EXPECT_FALSE(dlg.outcome().nameBitChanged);
}

TEST_F(OptionsDlgTest, ABaudRateNotOfferedIsKept) {
    // 19200 is not in the list, so the combo box has no current entry and its index is -1. Ok must
    // then leave the stored rate alone instead of taking a value from the list.
    settings.Baud = 19200;
    TOptionsDlg dlg(settings, units, true);
    EXPECT_EQ(child<QComboBox>(dlg, "cboBaud")->currentIndex(), -1);
    press(dlg, QDialogButtonBox::Ok);
    EXPECT_EQ(settings.Baud, 19200);
}

TEST_F(OptionsDlgTest, HelpUsesTheActivePagesContext) {
    TOptionsDlg dlg(settings, units, false);
    // The spy records signals from its construction on, so it has to exist before Help is pressed.
    QSignalSpy spy(&dlg, &TOptionsDlg::helpRequested);
    auto* tabs = dlg.findChild<QTabWidget*>();
    const std::pair<const char*, int> pages[] = {{"TabBackup", 60},
                                                 {"TabDrucken", 61},
                                                 {"TabAllgemein", 62},
                                                 {"TabRegion", 63},
                                                 {"TabDevice", 0}};
    for (const auto& [page, context] : pages) {
        tabs->setCurrentWidget(child<QWidget>(dlg, page));
        EXPECT_EQ(dlg.helpContext(), context) << page;
    }
    tabs->setCurrentWidget(child<QWidget>(dlg, "TabDrucken"));
    press(dlg, QDialogButtonBox::Help);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 61);
}

TEST_F(OptionsDlgTest, EveryPageTabIsInSight) {
    TOptionsDlg dlg(settings, units, false);
    // The tab bar gets its real width from the layout, which runs when the dialog is shown; before
    // that the comparison below would mean nothing.
    dlg.show();
    QTabBar* bar = dlg.findChild<QTabWidget*>()->tabBar();
    ASSERT_EQ(bar->count(), 5);
    for (int i = 0; i < bar->count(); ++i)
        EXPECT_LE(bar->tabRect(i).right(), bar->width()) << bar->tabText(i).toStdString();
    dlg.hide();
}

TEST(DeviceDlg, PresetsTheLastChoiceAndReturnsTheSelection) {
    // The last choice and the selection it should lead to. 0 to 2 select themselves; -1 and 7 lie
    // outside that range and fall back to 0.
    struct Case {
        int askDevice, shown;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {-1, 0}, {7, 0}};
    for (const auto& c : cases) {
        TDeviceDlg dlg(c.askDevice);
        EXPECT_EQ(dlg.selectedDevice(), c.shown) << c.askDevice;
    }
    TDeviceDlg dlg(2);
    EXPECT_EQ(dlg.windowTitle(), "Übertragungsmodus");
    EXPECT_TRUE(dlg.windowFlags() & Qt::Tool);
    auto* group = dlg.findChild<QWidget*>("rdDevice");
    ASSERT_NE(group, nullptr);
    dlg.findChild<QAbstractButton*>("rdDevice1")->click();
    EXPECT_EQ(dlg.selectedDevice(), TDeviceDlg::kTav5);
}

} // namespace

// QApplication has to exist before the first widget. It also comes first so that it can take its
// own options out of argv before GoogleTest reads the rest.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
