// The flasher window driven as a user would: a script that picks a file in the open dialog,
// presses the window's buttons and notes what the window shows.
//
// With VELODAT_HOLD_WINDOW_MS set, each window and each box that is not answered stays up that
// long (for screenshots under a real X server).
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <fstream>
#include <functional>
#include <iterator>

#include "fake_cable.h"
#include "firmware_text.h"
#include "platform/library.h"
#include "platform/library_exports.h"
#include "shell/ui/main_form.h"
#include "support/sim_process.h"
#include "tav5flash/core/firmware_file.h"

namespace vd::tav5flash {

inline const char* const kSim = VELODAT_BIN_DIR "/velodat-sim";
inline const QString kFirmware = QStringLiteral(VELODAT_TEST_DATA "/tav5flash/two_sections.TiHez");

inline QApplication& app() {
    static int argc = 1;
    static char name[] = "test_tav5flash_window";
    static char* argv[] = {name, nullptr};
    static auto* instance = new QApplication(argc, argv);
    return *instance;
}

// What the window showed when its script was done.
struct Seen {
    QString log;
    QString panels[4];
    QString start, test, hint1, history;
    bool startEnabled = false;
    int meter = -1;
    QStringList boxes;
};

// Plays the user: picks `file` in the open dialog (cancels it when empty), then runs `act` on
// the window until it returns true, notes what the window shows and presses Exit. Message boxes
// are noted and closed.
class User : public QObject {
public:
    using Act = std::function<bool(QWidget* window, int& stage)>;

    User(QString file, Act act) : file_(std::move(file)), act_(std::move(act)) {
        timer_.setInterval(20);
        connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
        timer_.start();
        hold_ = qEnvironmentVariableIntValue("VELODAT_HOLD_WINDOW_MS");
    }
    Seen seen;
    bool done = false;
    QString dialogFolder; // where the open dialog started
    QStringList boxAnswers; // a box with one of these buttons gets it clicked; others accepted

private:
    void tick() {
        QWidget* w = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            if (box->property("noted").toBool())
                return;
            box->setProperty("noted", true);
            seen.boxes << box->text();
            for (QAbstractButton* b : box->buttons())
                if (boxAnswers.contains(QString(b->text()).remove('&'))) {
                    b->click();
                    return;
                }
            QTimer::singleShot(hold_, box, &QMessageBox::accept);
            return;
        }
        if (auto* dialog = qobject_cast<QFileDialog*>(w)) {
            dialogFolder = dialog->directory().absolutePath();
            if (file_.isEmpty()) {
                dialog->reject();
            } else {
                // The whole path typed into the name field, as a user may do.
                auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
                if (!name)
                    return;
                name->setText(file_);
                static_cast<QDialog*>(dialog)->accept();
            }
            return;
        }
        if (!w || w->objectName() != "TFTav5Update" || done)
            return;
        if (!act_(w, stage_))
            return;
        done = true;
        note(w);
        QTimer::singleShot(hold_, w, [w] { w->findChild<QPushButton*>("btnExit")->click(); });
    }

    void note(QWidget* w) {
        seen.log = w->findChild<QPlainTextEdit*>("memLog")->toPlainText();
        for (int i = 0; i < 4; ++i)
            seen.panels[i] = w->findChild<QLabel*>(QStringLiteral("pnlStatus%1").arg(i))->text();
        auto* start = w->findChild<QPushButton*>("btnStartUpdate");
        seen.start = start->text();
        seen.startEnabled = start->isEnabled();
        seen.test = w->findChild<QPushButton*>("btnTestConnection")->text();
        seen.hint1 = w->findChild<QLabel*>("lbHint1")->text();
        seen.history = w->findChild<QLabel*>("lbHistory")->text();
        seen.meter = w->findChild<QWidget*>("gmProgress")->property("value").toInt();
    }

    QString file_;
    Act act_;
    QTimer timer_;
    int stage_ = 0;
    int hold_ = 0;
};

inline QPushButton* button(QWidget* w, const char* name) {
    return w->findChild<QPushButton*>(name);
}

// Presses the start button once it is enabled; done when both buttons are enabled again.
inline bool flashAll(QWidget* w, int& stage) {
    if (stage == 0 && button(w, "btnStartUpdate")->isEnabled()) {
        button(w, "btnStartUpdate")->click();
        stage = 1;
        return false;
    }
    return stage == 1 && button(w, "btnStartUpdate")->isEnabled() &&
           button(w, "btnTestConnection")->isEnabled();
}

// Presses the test button; done when it is enabled again.
inline bool testConnection(QWidget* w, int& stage) {
    if (stage == 0) {
        button(w, "btnTestConnection")->click();
        stage = 1;
        return false;
    }
    return button(w, "btnTestConnection")->isEnabled();
}

inline std::vector<std::uint8_t> fileBytes(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline std::vector<std::uint8_t> memoryOf(const ProcessorImage& image) {
    std::vector<std::uint8_t> memory(kMemoryEnd, 0xFF);
    std::copy(image.bytes.begin(), image.bytes.end(), memory.begin() + image.start);
    return memory;
}

class FlasherWindow : public ::testing::Test {
protected:
    void SetUp() override {
        app();
        ASSERT_TRUE(dir_.isValid());
    }
    QString path(const QString& name) const { return dir_.filePath(name); }
    void writeIni(const std::string& text) {
        std::ofstream(path("Velodat.INI").toStdString()) << text;
    }
    QTemporaryDir dir_;
};

} // namespace vd::tav5flash
