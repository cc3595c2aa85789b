// Shared pieces of the setup window tests: the application, a simulator serving a TAV5 in
// PC-connect mode, a settings file for it, and a catcher for the window's message boxes.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/file_io.h"
#include "support/sim_process.h"
#include "tav5setup/core/settings_file.h"

namespace vd::tav5::test {

namespace fs = std::filesystem;
inline const char* const kSim = VELODAT_BIN_DIR "/velodat-sim";

inline QApplication& app(const char* name) {
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(name), nullptr};
    static auto* instance = new QApplication(argc, argv);
    return *instance;
}

// The records a device starts with in the tests: recognisable values in every block.
inline SettingsRecords deviceRecords() {
    CommonSettings c;
    c.altitude = -12;
    c.time = {22, 30, 15};
    c.time2Hour = 2;
    c.date = {2007, 12, 31};
    c.birth = {1975, 6, 15};
    c.weight = 82;
    c.hrMax = 190;
    c.countdown = {0, 45, 30};
    std::array<Profile, kProfileCount> p;
    for (int k = 0; k < kProfileCount; ++k)
        p[k] = defaultProfile(k + 1);
    p[2].distanceKm = 1234.5;
    p[2].totalHours = 77;
    p[2].intervalSeconds = 5;
    p[0].circumference = 2150;
    p[4].hr.zones[1].timer = {1, 2, 3};
    return encodeAll(c, p);
}

inline void writeSettingsFile(const fs::path& path, const SettingsRecords& r) {
    const auto bytes = encodeSettingsFile(r);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The bytes of a file, empty when it cannot be read.
inline std::vector<std::uint8_t> fileBytes(const fs::path& path) {
    std::vector<std::uint8_t> bytes;
    readFile(path.string(), kMaxSettingsFileRead, bytes);
    return bytes;
}

inline SettingsRecords readSettingsFile(const fs::path& path) {
    SettingsRecords r;
    const auto bytes = fileBytes(path);
    if (bytes.empty() || decodeSettingsFile(bytes, r) != FileError::None)
        ADD_FAILURE() << path << " is no settings file";
    return r;
}

// Answers every message box that opens while it lives with Yes or OK and notes its text.
class MessageCatcher {
public:
    MessageCatcher() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts.push_back(box->text());
                QAbstractButton* yes = box->button(QMessageBox::Yes);
                (yes ? yes : box->button(QMessageBox::Ok))->click();
            }
        });
        timer_.start(10);
    }
    std::vector<QString> texts;

private:
    QTimer timer_;
};

// The simulator in its tav5-settings mode, starting from a settings file and dumping what it
// holds after every write into another.
class Tav5Sim {
public:
    Tav5Sim(const fs::path& dir, const SettingsRecords& start, std::vector<std::string> extra = {})
        : load_(dir / "device-start.dat"), dump_(dir / "device-now.dat") {
        writeSettingsFile(load_, start);
        std::vector<std::string> args = {"tav5-settings", "--load", load_.string(), "--dump",
                                         dump_.string(), "--baud", "9600", "--repeat"};
        args.insert(args.end(), extra.begin(), extra.end());
        process_ = std::make_unique<vd::test::SimProcess>(kSim, args);
    }
    const std::string& path() const { return process_->path(); }
    SettingsRecords records() const { return readSettingsFile(dump_); }
    // Ends the simulator as a pulled cable would: its end of the line goes away.
    void kill() { process_.reset(); }

private:
    fs::path load_, dump_;
    std::unique_ptr<vd::test::SimProcess> process_;
};

} // namespace vd::tav5::test
