/*
 * Runs a simulated TAV5 that holds settings records and answers a host over a pseudo-terminal. The
 * records come from a settings file or from built-in defaults and are handed to one DeviceModel,
 * which serveHost feeds with requests and the current time. A change in the model's write count
 * triggers a fresh dump, so the dump file follows the device. With repeat set, the same model
 * serves further hosts.
 */
#include "tav5_settings_mode.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "common/file_io.h"
#include "pty_server.h"
#include "sim_options.h"
#include "tav5setup/core/device_model.h"
#include "tav5setup/core/protocol.h"
#include "tav5setup/core/settings_check.h"

namespace vd::sim {
namespace {

struct Options {
    std::string load; // settings file the device starts with; window defaults without one
    std::string dump; // settings file rewritten after every write the device takes
    int baud = 9600;
    tav5::DeviceFaults faults;
    bool repeat = false;
};

bool parseOptions(int argc, char** argv, Options& o) {
    // Flags take one word and continue early; the other options also consume the next word as
    // their value, which is why i moves inside the loop.
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--repeat") {
            o.repeat = true;
            continue;
        }
        if (arg == "--lowbatt") {
            o.faults.lowBattery = true;
            continue;
        }
        if (arg == "--silent") {
            o.faults.silent = true;
            continue;
        }
        if (arg == "--no-version") {
            o.faults.noVersion = true;
            continue;
        }
        if (i + 1 >= argc)
            return false;
        const std::string_view value = argv[++i];
        bool ok = true;
        if (arg == "--load")
            o.load = value;
        else if (arg == "--dump")
            o.dump = value;
        else if (arg == "--baud")
            ok = parseNumber(value, 300, 4000000, o.baud);
        else if (arg == "--answer")
            ok = parseNumber(value, 0, 255, o.faults.answerCode);
        else if (arg == "--record")
            ok = parseNumber(value, 0, tav5::kBlockCount - 1, o.faults.answerBlock);
        else
            return false;
        if (!ok)
            return false;
    }
    // An answer code and a record belong together: a non-zero code needs a record of 0 or above,
    // and a zero code must have none. "--answer 0 --record 3" is therefore refused.
    return (o.faults.answerCode == 0) == (o.faults.answerBlock < 0);
}

// A file that cannot be read or decoded gives false and a message on stderr. For a value out of
// range the message describes the problem the decoder filled in; other errors have a fixed text.
bool loadRecords(const std::string& path, tav5::SettingsRecords& recs) {
    std::vector<std::uint8_t> bytes;
    if (const FileStatus read = readFile(path, tav5::kMaxSettingsFileRead, bytes); !read.ok()) {
        std::fprintf(stderr, "%s\n", fileMessage(read).c_str());
        return false;
    }
    tav5::FieldProblem problem;
    if (const auto e = tav5::decodeSettingsFile(bytes, recs, &problem); e != tav5::FileError::None) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(),
                     e == tav5::FileError::OutOfRange ? tav5::problemText(problem).c_str()
                                                      : tav5::fileErrorText(e));
        return false;
    }
    return true;
}

// A failed write is only reported; the simulator goes on serving.
void dumpRecords(const std::string& path, const tav5::SettingsRecords& recs) {
    const auto file = tav5::encodeSettingsFile(recs);
    if (const FileStatus written = writeFile(
            path, std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
        !written.ok())
        std::fprintf(stderr, "%s\n", fileMessage(written).c_str());
}

std::int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Serves one host until it closes the line; the device keeps its records across hosts.
void serveHost(PtyServer& pty, tav5::DeviceModel& dev, const std::string& dump) {
    for (;;) {
        std::vector<std::uint8_t> request;
        const PtyServer::Wait w = pty.read(request, 20);
        if (w == PtyServer::Wait::HostGone)
            return;
        // Taken before the request is processed, so that a difference afterwards means this round
        // wrote to the records.
        const int writesBefore = dev.writes();
        // This runs on idle rounds too, with an empty request, so the device sees time pass about
        // every 20 ms. Whatever poll yields is appended, and so follows the direct answer on the
        // line.
        auto answer = dev.receive(request, nowMs());
        const auto late = dev.poll(nowMs());
        answer.insert(answer.end(), late.begin(), late.end());
        // The dump comes before the answer is sent, so a host that has its answer finds the file
        // already rewritten.
        if (!dump.empty() && dev.writes() != writesBefore)
            dumpRecords(dump, dev.records());
        if (!answer.empty() && !pty.send(answer))
            return;
    }
}

} // namespace

int runTav5Settings(int argc, char** argv) {
    Options o;
    if (!parseOptions(argc, argv, o))
        return 2;
    tav5::SettingsRecords recs;
    if (o.load.empty()) {
        std::array<tav5::Profile, tav5::kProfileCount> profiles;
        // Profiles are numbered from 1, the array from 0: profiles[0] holds profile 1.
        for (int k = 0; k < tav5::kProfileCount; ++k)
            profiles[k] = tav5::defaultProfile(k + 1);
        recs = tav5::encodeAll(tav5::defaultCommon(), profiles);
    } else if (!loadRecords(o.load, recs)) {
        return 1;
    }
    // Written before the path is announced, so the file shows the starting records even if the
    // host never writes.
    if (!o.dump.empty())
        dumpRecords(o.dump, recs);

    PtyServer pty;
    if (!pty.openAndAnnounce(o.baud))
        return 1;

    tav5::DeviceModel dev(recs, o.faults);
    // The first host is served in any case; only repeat brings another round. read must forget the
    // departed host first, or the next serveHost would return at once.
    do {
        serveHost(pty, dev, o.dump);
        pty.awaitNextHost();
    } while (o.repeat);
    return 0;
}

} // namespace vd::sim
