// The VX data window over the real import library: filling, opening a tour, copying, closing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>

#include <deque>

#include "common/file_io.h"
#include "platform/library.h"
#include "shell/ui/main_host.h"
#include "tour/units.h"
#include "recording_builder.h"
#include "vx/core/archive.h"
#include "vx/ui/vx_data_win.h"

namespace vd::vx {
namespace {

const QString kArchive = VELODAT_TEST_DATA "/vx/sample.daz";

// Stands in for the main window: it records what the data window asks for and answers from
// prepared values, so no dialog blocks the test.
class FakeHost : public shell::TMainHost {
public:
    QString IniPath() const override { return {}; }
    QString IniDir() const override { return {}; }
    QString DataDir() const override { return {}; }
    const shell::Settings& settings() const override { return settings_; }
    tour::TUnits& units() override { return units_; }
    bool FileSaveAs(QWidget*) override { return ++saveAsCalls, saveAsResult; }
    void OpenByContent(const QString& path, const QString& name, int number) override {
        opened = {path, name, QString::number(number)};
        // The head is read during the call, because the data window removes the folder of the text
        // file before the double click returns.
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            openedHead = f.read(8);
    }
    bool closing() const override { return false; }
    QMessageBox::StandardButton message(QMessageBox::Icon icon, const QString& caption,
                                        const QString& text,
                                        QMessageBox::StandardButtons) override {
        messages.push_back({icon, caption, text});
        // With no answer queued the reply is No, so a test that expects no question must check
        // messages as well.
        if (answers.empty())
            return QMessageBox::No;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }

    struct Message {
        QMessageBox::Icon icon;
        QString caption, text;
    };
    shell::Settings settings_;
    tour::TUnits units_;
    std::vector<Message> messages;
    std::deque<QMessageBox::StandardButton> answers;
    QStringList opened;
    QByteArray openedHead;
    bool saveAsResult = false;
    int saveAsCalls = 0;
};

class VxDataWin : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // QApplication keeps references to argc and argv, so they are static and outlive this
        // function. The application is created once for the process and is not deleted.
        static int argc = 1;
        static char name[] = "vx_data_win_test";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance())
            new QApplication(argc, argv);
    }
    // The window gets a function, not the library itself, and a null result means the library
    // could not be loaded. The function captures the fixture, so a window using it must not
    // outlive the test.
    std::function<const platform::Library*()> library() {
        return [this] { return lib_.loaded() ? &lib_ : nullptr; };
    }
    QStringList rowTexts(const TVX2007DataWin& w, int row) {
        QStringList out;
        // Hidden columns are included, so the file name appears in the expected rows although the
        // grid does not show it.
        for (int c = 0; c < w.grid()->columnCount(); ++c)
            out << w.grid()->item(row, c)->text();
        return out;
    }

    FakeHost host_;
    platform::Library lib_{VELODAT_BIN_DIR, "ZirkoVXImport.dll"};
};

TEST_F(VxDataWin, FillsTheGridInTheUsersUnits) {
    // Stops here when the library is absent; otherwise each later expectation would fail for the
    // same reason.
    ASSERT_TRUE(lib_.loaded());
    TVX2007DataWin w(host_, library());
    w.ShowFile(kArchive);
    EXPECT_TRUE(w.HasData());
    EXPECT_EQ(w.windowTitle(), "Rohdaten - " + kArchive);
    EXPECT_EQ(w.findChild<QLabel*>("Panel1")->text(), " VX8.x Rohdaten");
    ASSERT_EQ(w.grid()->rowCount(), 2);
    EXPECT_TRUE(w.grid()->isColumnHidden(1));
    EXPECT_EQ(w.grid()->horizontalHeaderItem(5)->text(), "Strecke [km]");
    EXPECT_EQ(rowTexts(w, 0), (QStringList{"1", "VX2007_ 51207_003.dat", "05.12.2007", "10:00",
                                           "00:00:50", "0.22", "191", "Bike2"}));
    EXPECT_EQ(rowTexts(w, 1), (QStringList{"2", "VX2007_ 51207_010.dat", "05.12.2007", "11:30",
                                           "00:01:00", "0.50", "-16", "Joggen"}));

    host_.units_.SetDistUnit(1);
    host_.units_.SetAltiUnit(1);
    host_.units_.SetDateFormat(1);
    // Changing the units does not touch the cells; FillGrid has to run again, and no second
    // ShowFile is needed.
    w.FillGrid();
    EXPECT_EQ(w.grid()->horizontalHeaderItem(5)->text(), "Strecke [mi]");
    // 0.22 km is 0.137 mi and shows as 0.14. 191 m is 626.6 ft and shows as 627, because the
    // altitude is converted from whole metres.
    EXPECT_EQ(rowTexts(w, 0), (QStringList{"1", "VX2007_ 51207_003.dat", "12/05/2007", "10:00 am",
                                           "00:00:50", "0.14", "627", "Bike2"}));
    EXPECT_TRUE(host_.messages.empty());
}

TEST_F(VxDataWin, DoubleClickOpensTheRecordingAsATourAndRemovesItsFolder) {
    TVX2007DataWin w(host_, library());
    w.ShowFile(kArchive);
    // The argument counts from 1, with the heading as row 0, so this opens the first tour, which
    // the grid holds as row 0. The same number is passed on to the host.
    w.StringGridDblClick(1);
    ASSERT_EQ(host_.opened.size(), 3);
    EXPECT_EQ(QFileInfo(host_.opened[0]).fileName(), "VX2007_ 51207_003.txt");
    EXPECT_EQ(host_.opened[1], kArchive);
    EXPECT_EQ(host_.opened[2], "1");
    EXPECT_EQ(host_.openedHead, "VXFile\r\n");
    // The folder must be gone as soon as the call returns, which is why the host had to look into
    // the file earlier.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(host_.opened[0]).absolutePath()));
}

TEST_F(VxDataWin, ACutRecordingOpensNothingAndSaysItIsDamaged) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::vector<std::uint8_t> cut = test::ride(6, 0, 0);
    // Six minutes are 18 records, 134 bytes padded to 192, and the header announces 2 blocks after
    // the first. Cut to 100 bytes, the header is intact but the records no longer reach that
    // length.
    cut.resize(100);
    std::string bytes;
    ASSERT_EQ(archiveBytes({{"VX2007_ 51207_001.dat", cut}}, bytes), Status::Ok);
    const QString archive = dir.filePath("cut.daz");
    ASSERT_TRUE(writeFile(archive.toStdString(), bytes).ok());
    TVX2007DataWin w(host_, library());
    ASSERT_TRUE(w.ShowFile(archive));
    // The cut recording is still listed; the refusal comes when it is opened.
    ASSERT_EQ(w.grid()->rowCount(), 1);
    w.StringGridDblClick(1);
    EXPECT_TRUE(host_.opened.isEmpty());
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(host_.messages[0].caption, "Achtung");
    EXPECT_EQ(host_.messages[0].text,
              "Die Aufzeichnung VX2007_ 51207_001.dat in " + archive +
                  " ist beschädigt oder unvollständig übertragen und kann nicht geöffnet werden. "
                  "Lesen Sie die Touren erneut vom Gerät ein.");
}

TEST_F(VxDataWin, MissingLibraryShowsTheErrorBox) {
    // A provider that returns null stands for a library that did not load. ShowFile must then
    // fail, leave the grid empty and report it in one box.
    TVX2007DataWin w(host_, [] { return nullptr; });
    EXPECT_FALSE(w.ShowFile(kArchive));
    EXPECT_FALSE(w.HasData());
    EXPECT_EQ(w.grid()->rowCount(), 0);
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].icon, QMessageBox::Critical);
    EXPECT_EQ(host_.messages[0].caption, "");
    EXPECT_EQ(host_.messages[0].text, "Invalid function call in ZirkoVXImport.dll");
}

TEST_F(VxDataWin, CopyNeverOverwrites) {
    QTemporaryDir dir;
    TVX2007DataWin w(host_, library());
    w.ShowFile(kArchive);
    const QString target = dir.filePath("copy.daz");
    EXPECT_TRUE(w.CopyTo(target));
    EXPECT_EQ(QFileInfo(target).size(), QFileInfo(kArchive).size());
    // The copy is shortened to three bytes so that a second copy writing over it would be noticed
    // by its size.
    QFile::resize(target, 3);
    EXPECT_FALSE(w.CopyTo(target));
    EXPECT_EQ(QFileInfo(target).size(), 3);
    EXPECT_FALSE(w.CopyTo(QString()));
    TVX2007DataWin gone(host_, library());
    // The source does not exist, so there is nothing to copy even though the target name is free.
    gone.ShowFile(dir.filePath("gone.daz"));
    EXPECT_FALSE(gone.CopyTo(dir.filePath("other.daz")));
}

TEST_F(VxDataWin, CloseAsksOnlyWithoutAFileName) {
    struct Case {
        std::vector<QMessageBox::StandardButton> answers;
        bool saveAsResult;
        bool closes;
    };
    // A window without a file name asks on closing. No closes it, Cancel keeps it open, and Yes
    // closes it only when the save succeeded.
    const Case cases[] = {
        {{QMessageBox::No}, false, true},
        {{QMessageBox::Cancel}, false, false},
        {{QMessageBox::Yes}, false, false}, // the save dialog was cancelled
        {{QMessageBox::Yes}, true, true},
    };
    for (const Case& c : cases) {
        // A fresh host per case keeps the message count at one and leaves no answers over from the
        // case before.
        FakeHost host;
        host.answers.assign(c.answers.begin(), c.answers.end());
        host.saveAsResult = c.saveAsResult;
        auto* w = new TVX2007DataWin(host, library());
        // Otherwise a successful close would delete the window, and the delete below would free it
        // a second time.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        EXPECT_EQ(w->close(), c.closes);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].caption, "Achtung");
        EXPECT_EQ(host.messages[0].text, "Möchten Sie die Rohdaten speichern?");
        delete w;
    }
    // With a file shown the raw data already exist on disk, so closing asks nothing.
    TVX2007DataWin shown(host_, library());
    shown.ShowFile(kArchive);
    shown.show();
    EXPECT_TRUE(shown.close());
    EXPECT_TRUE(host_.messages.empty());
}

} // namespace
} // namespace vd::vx
