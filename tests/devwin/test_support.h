// Shared pieces of the device window tests: a Qt application, raw-data files with a fixed file
// date, and a stand-in main window that records its message boxes.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sys/time.h>
#include <vector>

#include "device/core/raw_file.h"
#include "shell/ui/main_host.h"
#include "tour/units.h"

namespace vd::device::test {

inline QApplication& app() {
    static int argc = 1;
    static char name[] = "devwin_test";
    static char* argv[] = {name, nullptr};
    static auto* instance = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    return instance ? *instance : *qApp;
}

// Writes an image as a raw-data file in the layout of its kind, dated (modification time) on a
// day of `year`, so that the tour years are fixed.
inline std::filesystem::path writeRawFile(const std::filesystem::path& path,
                                          const std::vector<std::uint8_t>& image, int year = 2008,
                                          int month = 7) {
    const DeviceKind k = detectKind(image, image.size() == kImageBytesTav5);
    std::ofstream(path, std::ios::binary) << writeRawData(image, *layoutFor(image, k));
    std::tm noon{};
    noon.tm_year = year - 1900;
    noon.tm_mon = month - 1;
    noon.tm_mday = 1;
    noon.tm_hour = 12;
    const timeval times[2] = {{::timegm(&noon), 0}, {::timegm(&noon), 0}};
    ::utimes(path.c_str(), times);
    return path;
}

struct Shown {
    QMessageBox::Icon icon;
    QString caption, text;
    QMessageBox::StandardButtons buttons;
};

class FakeHost : public shell::TMainHost {
public:
    QString IniPath() const override { return iniPath; }
    QString IniDir() const override { return {}; }
    QString DataDir() const override { return dataDir; }
    const shell::Settings& settings() const override { return settings_; }
    tour::TUnits& units() override { return units_; }
    bool FileSaveAs(QWidget*) override { return ++saveAsCalls, saveAsResult; }
    void OpenByContent(const QString&, const QString&, int) override {}
    bool closing() const override { return false; }
    QMessageBox::StandardButton message(QMessageBox::Icon icon, const QString& caption,
                                        const QString& text,
                                        QMessageBox::StandardButtons buttons) override {
        shown.push_back({icon, caption, text, buttons});
        if (answers.empty())
            return QMessageBox::Ok;
        const auto a = answers.front();
        answers.pop_front();
        return a;
    }

    QString iniPath, dataDir;
    shell::Settings settings_ = [] {
        shell::Settings s;
        s.RawFile = 1; // the file's modification date: the tests set it
        return s;
    }();
    tour::TUnits units_;
    std::vector<Shown> shown;
    std::deque<QMessageBox::StandardButton> answers;
    bool saveAsResult = false;
    int saveAsCalls = 0;
};

} // namespace vd::device::test
