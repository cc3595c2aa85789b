// A FlashView that keeps what the session showed, and fast timings for runs over a
// pseudo-terminal.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tav5flash/core/flash_session.h"

namespace vd::test {

struct RecordingView : tav5flash::FlashView {
    std::vector<std::string> lines;
    std::vector<std::string> statuses;
    std::vector<std::string> portErrors;
    std::string counters_;
    int meter_ = -1;
    int lowBatteries = 0;
    int finishes = 0;
    bool ok = false;
    tav5flash::FlashResult result;

    std::function<void(const std::string&)> onLine;

    void log(const std::string& line) override {
        lines.push_back(line);
        if (onLine)
            onLine(line);
    }
    void status(const std::string& text) override { statuses.push_back(text); }
    void counters(const std::string& text) override { counters_ = text; }
    void meter(int value) override { meter_ = value; }
    void lowBattery() override { ++lowBatteries; }
    void portFailed(const std::string& text) override { portErrors.push_back(text); }
    void finished(const tav5flash::FlashResult& r) override {
        ++finishes;
        ok = r.ok();
        result = r;
    }

    // Lines that start with prefix.
    int count(const std::string& prefix) const {
        return int(std::count_if(lines.begin(), lines.end(),
                                 [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }
    std::string text() const {
        std::string s;
        for (const auto& l : lines)
            s += l + "\n";
        return s;
    }
};

// The session's waits cut short, so a run over a pseudo-terminal takes a fraction of a second.
inline tav5flash::FlashTiming fastTiming() {
    tav5flash::FlashTiming t;
    t.pingMs = 1000;
    t.answerMs = 300;
    t.flashMs = 2000;
    t.flashTryMs = 2000;
    t.settleMs = 0;
    t.pageRetryMs = 1;
    t.flashRetryMs = 1;
    t.closeBeforeMs = 0;
    t.closeAfterMs = 0;
    return t;
}

} // namespace vd::test
