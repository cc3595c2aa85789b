// velodat-cli vx-device list|download N|import|delete: the VX8.x over the ANT stick, on the same
// session the service and import windows run: pairing, the record count, then the headers, one
// recording, every recording packed into the raw-data archive, or the deletion of the memory.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "antlink/antbridge.h"
#include "commands.h"
#include "device_line.h"
#include "json.h"
#include "platform/app_paths.h"
#include "vx/core/archive.h"
#include "vx/core/vx_files.h"
#include "vximport/core/archive_update.h"
#include "vximport/core/import_texts.h"
#include "vximport/core/vx_session.h"

namespace vd::cli {

namespace {

namespace fs = std::filesystem;
using namespace vximport;

// The stick's tty, when given, is where the link library looks first.
constexpr const char* kAntDeviceEnv = "VELODAT_ANT_DEVICE";
// The link keeps at most this many characters of a profile folder.
constexpr std::size_t kMaxProfileFolder = 260;

// The session the link's callback hands its events to; one link per process.
std::atomic<VxSession*> gSession{nullptr};
// Handed to the link in open() and read again in onAntEvent(). It lives at file scope because the
// callback receives only a device id and a kind, with no pointer through which it could find an
// object.
std::array<std::uint8_t, antlink::kSharedBufferSize> gShared{};
// The target of each header request, read when the next event is posted. There is just one, so a
// second header request would write over the first one's result.
antlink::FileHeader gHeader{};

// Runs on the link's thread.
std::int32_t onAntEvent(std::uint32_t deviceId, std::uint8_t kind) {
    // The pointer is loaded once, so the test and the call use the same session. While gSession is
    // null, before cmdVxDevice sets it and after it is cleared, events are dropped.
    if (VxSession* s = gSession.load())
        s->post(linkEvent(deviceId, kind, gShared.data(), gShared.size(), gHeader));
    return 0;
}

// libantbridge.so's exports, with a private download folder made the link's profile folder.
class BridgeLink : public VxLink {
public:
    // Removes the download folder with everything in it, so a recording that is to last must be
    // copied out while the link still exists. The error_code form keeps remove_all from throwing
    // out of a destructor over a file system error; a failed removal is ignored.
    ~BridgeLink() override {
        std::error_code ec;
        if (!folder_.empty())
            fs::remove_all(folder_, ec);
    }
    std::uint8_t open() override { return DLL_init(&onAntEvent, gShared.data()); }
    // Returns the folder the link will write to, or an empty string when it could not be made or
    // the link did not take it. The path is put in folder_ before those checks, so the destructor
    // also removes a folder that was refused.
    std::string folder() override {
        std::string made;
        if (vx::makePrivateTempFolder(made) != Status::Ok)
            return {};
        folder_ = made + "/";
        // One byte more than the size passed to the link and zeroed, so the text ends in a null
        // even if all 2048 bytes are filled. The link is told to change its folder only when it
        // does not already name this one.
        std::array<char, 2049> stored{};
        const bool same = get_profile_path(stored.data(), 2048) == 1 && folder_ == stored.data();
        if (folder_.size() > kMaxProfileFolder || (!same && change_profile_path(folder_.c_str()) != 1))
            return {};
        return folder_;
    }
    std::uint8_t pairingRequest() override { return pairing_request(0); }
    std::uint8_t requestRecordNumber(std::uint32_t id) override { return request_record_number(id); }
    std::uint8_t requestFileHeader(std::uint32_t id, std::uint16_t index) override {
        return request_file_header(id, index, &gHeader);
    }
    std::uint8_t requestFile(std::uint32_t id, std::uint16_t index) override {
        return request_file(id, index);
    }
    std::uint8_t deleteAllFile(std::uint32_t id) override { return delete_all_file(id); }
    std::uint8_t endComm(std::uint32_t id) override { return end_comm(id); }
    std::uint16_t filePercentage(std::uint32_t id) override { return file_percentage(id); }
    void close() override { DLL_close(); }

private:
    std::string folder_;
};

enum class Op { List, Download, Import, Delete };

// The archive an import writes when -o is not given: "Connect.daz" in the data folder.
std::string defaultArchive() {
    return (fs::path(platform::documentsDir()) / "Connect.daz").string();
}

// The archive -o names, else "Connect.daz" in the data folder.
std::string archivePath(const Options& o) {
    const std::string given = optionValue(o, "-o");
    return given.empty() ? defaultArchive() : given;
}

// Asks on the terminal; anything but yes keeps the memory.
bool confirmDelete() {
    // The question goes to standard error, which keeps it out of redirected output. At the end of
    // input answer stays empty and counts as no, and so does "YES", since only "y", "Y" and "yes"
    // are accepted.
    std::cerr << importText(txReallyDelete, kEnglish) << " [y/N] " << std::flush;
    std::string answer;
    std::getline(std::cin, answer);
    return answer == "y" || answer == "Y" || answer == "yes";
}

// Why the session did not reach the device (status 3), or what broke once it did (status 1).
std::string failureText(const VxSession& s) {
    // The link's result code is put only into the texts where it says more than the failure
    // itself. The callers set their own words in front, so these texts have to read on after a
    // colon or a semicolon.
    const std::string code = std::to_string(s.code());
    switch (s.failure()) {
    case VxFailure::None:
        return {};
    case VxFailure::NoStick:
        return antOpenFailedText(s.code(), kEnglish);
    case VxFailure::NoFolder:
        return "no private download folder could be made in the temporary folder; check that "
               "it exists and is writable";
    case VxFailure::PairingRefused:
        return "Pairing Error (result " + code + "); unplug the stick, plug it in again and retry";
    case VxFailure::NoDevice:
        return "no VX8.x found; switch the device on, bring it near the stick and try again";
    case VxFailure::NoCount:
        return "the VX8.x linked but never told how many tours it holds; try again";
    case VxFailure::RequestRefused:
        return "the ANT link did not take a request (result " + code + "); try again";
    case VxFailure::NoAnswer:
        return "the VX8.x stopped answering; bring it nearer to the stick and try again";
    case VxFailure::DeviceError:
        return "the VX8.x refused a request (FError)";
    case VxFailure::LinkLost:
        return "the link to the VX8.x was lost; bring it nearer to the stick and try again";
    case VxFailure::Cancelled:
        return "cancelled (Abbruch)";
    }
    return {};
}

// Nothing reached: the stick, the search or the count failed before anything was read.
bool unreached(const VxSession& s) {
    // Decides between the two exit statuses when connect() fails. A lost link counts as unreached
    // only if the device was never reached or had announced no recordings; a cancelled run, a
    // missing folder and a refused request fall to the default and end with status 1.
    switch (s.failure()) {
    case VxFailure::NoStick:
    case VxFailure::PairingRefused:
    case VxFailure::NoDevice:
    case VxFailure::NoCount:
        return true;
    case VxFailure::LinkLost:
        return !s.reached() || s.count() == 0;
    default:
        return false;
    }
}

// fresh runs parallel to rows and must be at least as long, since it is read by the same index.
void printRows(const std::vector<HeaderRow>& rows, const std::vector<bool>& fresh) {
    std::printf("%3s  %-10s  %-8s  %-8s  %6s  %7s  %s\n", "ID", "Date", "Time", "Rec-Time",
                "Blocks", "Bytes", "New");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const HeaderRow& r = rows[i];
        std::printf("%3s  %-10s  %-8s  %-8s  %6s  %7s  %s\n", r.id.c_str(), r.date.c_str(),
                    r.time.c_str(), r.recTime.c_str(), r.blocks.c_str(), r.bytes.c_str(),
                    fresh[i] ? "new" : "");
    }
}

// Turns the table's text columns back into numbers. std::stoi throws on text that does not start
// with a number, so id and blocks must be numeric in every row passed here.
Json rowsJson(const std::vector<HeaderRow>& rows, const std::vector<bool>& fresh) {
    Json list = Json::array();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const HeaderRow& r = rows[i];
        list.push_back({{"id", std::stoi(r.id)}, {"date", r.isoDate}, {"time", r.time},
                        {"rec_time", r.recTime}, {"blocks", std::stoi(r.blocks)},
                        {"bytes", r.byteCount}, {"new", bool(fresh[i])}});
    }
    return list;
}

// Recordings are counted from 0 in the session and from 1 for the user, hence index + 1. Only the
// file name is given for an arrived recording, because its folder is the link's temporary one. An
// empty archive name becomes null, which tells the reader that no archive was written.
Json importJson(const VxSession& s, const std::string& archive) {
    Json arrived = Json::array(), missing = Json::array();
    for (const auto& [index, path] : s.imported().arrived)
        arrived.push_back({{"number", index + 1}, {"file", fs::path(path).filename().string()}});
    for (const auto& [index, why] : s.missingReasons())
        missing.push_back({{"number", index + 1}, {"reason", missingReasonText(why)}});
    Json j = Json::object();
    j["archive"] = archive.empty() ? Json() : Json(archive);
    j["count"] = s.count();
    j["arrived"] = arrived;
    j["missing"] = missing;
    return j;
}

// "2 (refused by the device), 5 (link lost)": the tours that did not arrive and why.
std::string missingText(const VxSession& s) {
    std::string text;
    for (const auto& [index, why] : s.missingReasons())
        text += (text.empty() ? "" : ", ") + std::to_string(index + 1) + " (" +
                missingReasonText(why) + ")";
    return text;
}

// What each run function hands back instead of printing its own failure. The defaults describe
// success; a failure sets both status and message, because report() prints an error only when
// message is not empty. extra must stay an object, since its members are merged into the JSON
// document.
struct Outcome {
    int status = 0;
    std::string message; // stderr, on failure
    Json extra = Json::object();
};

// The one place where the JSON document and the final error are put out, for a failed connection
// as well as for a finished operation. The members of extra are copied after ok, log and device,
// so one of the same name would replace them. The error also goes to deviceFailure when it is
// already in the JSON.
void report(const Options& o, const VxSession& s, const DeviceLine& stick, const Outcome& out) {
    if (o.json) {
        Json j = Json::object();
        j["ok"] = out.status == 0;
        j["log"] = s.log();
        if (s.reached())
            j["device"] = s.deviceId();
        for (const auto& [k, v] : out.extra.items())
            j[k] = v;
        if (!out.message.empty())
            j["error"] = out.message;
        std::cout << jsonText(j) << "\n";
    }
    if (!out.message.empty())
        deviceFailure(stick, out.message, out.status);
}

// Here -o names the archive to compare with, not a file to write. Rows that did arrive are shown
// even when the listing broke off; the outcome then gets status 1 and the reason.
Outcome runList(VxSession& s, const Options& o) {
    Outcome out;
    const bool whole = s.list();
    // A row is new when the archive lacks its recording.
    const ArchiveUpdate archive(archivePath(o));
    std::vector<bool> fresh;
    for (const HeaderRow& r : s.rows()) {
        // Row ids count from 1 and headers() from 0, so the row with id "3" looks at headers()[2].
        // A recording whose header is missing cannot be looked up in the archive and is marked
        // new.
        const auto& h = s.headers()[std::size_t(std::stoi(r.id) - 1)];
        fresh.push_back(!h || !archive.holds(recordingKey(*h)));
    }
    if (!o.json)
        printRows(s.rows(), fresh);
    out.extra["rows"] = rowsJson(s.rows(), fresh);
    if (!whole) {
        out.status = 1;
        out.message = "the list is not complete: " + failureText(s);
    }
    return out;
}

// Fetches the recording into the link's temporary folder, then reads it and writes it to the
// target. number counts from 1; cmdVxDevice has already ruled out anything below that and a
// missing -o, so only the upper bound remains, which needs the count from the device.
Outcome runDownload(VxSession& s, const Options& o, int number, Progress& progress) {
    Outcome out;
    const std::string target = optionValue(o, "-o");
    if (number > s.count()) {
        out.status = 1;
        out.message = "there is no tour " + std::to_string(number) + ": the device holds " +
                      std::to_string(s.count());
        return out;
    }
    // The percentage is capped at 100 so that the bar cannot pass its end, whatever figure the
    // link reports.
    s.onFilePercent = [&](int percent) {
        progress.show(std::min(percent, 100) / 100.0, "tour " + std::to_string(number));
    };
    const auto path = s.download(number - 1);
    // The progress line is ended before any result or error text is printed, on success and on
    // failure alike.
    progress.finish();
    if (!path) {
        out.status = 1;
        out.message = "tour " + std::to_string(number) + " was not downloaded: " +
                      missingText(s) + "; " + failureText(s) + "; " + shownName(target) +
                      " was not written";
        return out;
    }
    std::vector<std::uint8_t> bytes;
    // The file is read whole, up to the largest recording allowed and without following a link.
    // The target is written only if that read succeeded, and one check below then covers a fault
    // in either step.
    FileStatus io = readFile(*path, vx::kMaxRecordingBytes, bytes, ReadPart::Whole, Links::Refuse);
    if (io.ok())
        io = writeOutput(target, std::string_view(reinterpret_cast<const char*>(bytes.data()),
                                                  bytes.size()));
    if (!io.ok()) {
        out.status = 1;
        out.message = fileMessage(io);
        return out;
    }
    out.extra["file"] = target;
    // With -o - the recording itself goes to standard output, where this line would land among its
    // bytes.
    if (!o.json && target != kStandardStream)
        std::cout << "written " << shownName(target) << " (" << bytes.size() << " bytes)\n";
    return out;
}

// The key of each recording the device listed, none where its header did not come.
std::vector<std::optional<RecordingKey>> listedKeys(const VxSession& s) {
    // A missing header keeps its place as an empty entry. The position in the result is therefore
    // still the device's index, which would shift if such entries were left out.
    std::vector<std::optional<RecordingKey>> keys;
    for (const auto& h : s.headers())
        keys.push_back(h ? std::optional(recordingKey(*h)) : std::nullopt);
    return keys;
}

// Works out which recordings to fetch, fetches them, merges them with the archive and reports on
// each. A partial import can therefore write the archive and still end with status 1, because some
// tours did not arrive.
Outcome runImport(VxSession& s, const Options& o, Progress& progress) {
    Outcome out;
    const std::string archive = archivePath(o);
    if (optionValue(o, "-o").empty()) {
        std::error_code ec;
        fs::create_directories(fs::path(archive).parent_path(), ec);
    }
    ArchiveUpdate update(archive);
    // Which recordings travel: the headers tell which ones the archive holds already.
    std::vector<int> wanted;
    // With --all, or when the archive holds no earlier recordings, every index is wanted and the
    // headers need not be fetched first. Otherwise list() has to run before listedKeys(), which
    // reads the headers it brought in.
    if (hasOption(o, "--all") || update.earlierRecordings() == 0) {
        for (int k = 0; k < s.count(); ++k)
            wanted.push_back(k);
    } else {
        s.list();
        wanted = update.toFetch(listedKeys(s), false);
    }
    // Whole tours plus the share of the one arriving.
    int done = 0;
    // At least 1, because it is the divisor of the progress share and wanted may be empty.
    const int total = std::max(int(wanted.size()), 1);
    s.onFilePercent = [&](int percent) {
        // With 2 of 4 tours done and the third at 50 percent, this is (2 + 0.5) / 4 = 0.625, shown
        // as "tour 3 of 4".
        progress.show((done + std::min(percent, 100) / 100.0) / total,
                      "tour " + std::to_string(done + 1) + " of " + std::to_string(total));
    };
    s.onRecording = [&](int finished, int) {
        // done is what onFilePercent builds on, so it has to move on here before the next
        // recording reports its share.
        done = finished;
        progress.show(double(done) / total,
                      std::to_string(done) + " of " + std::to_string(total) + " tours",
                      done == total);
    };
    const ImportResult& r = s.importSome(wanted);
    progress.finish();
    std::string written;
    ArchiveUpdate::Written added;
    if (r.packable()) {
        // The archive is replaced only by one written whole that holds the earlier tours too.
        FileStatus io;
        // A failed write returns at once with a null archive in the JSON. The members known, kept
        // and kept_copy, which are added further down, are absent in that case.
        if (update.write(r.files(), added, &io) != Status::Ok) {
            out.status = 1;
            out.message = importText(txArchiveFailed, kEnglish, archive) +
                          (io.ok() ? "" : " " + fileMessage(io)) + "; " + shownName(archive) +
                          " was left as it was";
            out.extra = importJson(s, {});
            return out;
        }
        written = archive;
    }
    out.extra = importJson(s, written);
    Json known = Json::array();
    for (int k : r.known)
        known.push_back(k + 1);
    out.extra["known"] = known;
    // When nothing was packed, added is still in its initial state and written is empty; the
    // members are put out all the same, so their names are there for the reader.
    out.extra["kept"] = added.kept;
    out.extra["kept_copy"] = added.keptCopy.empty() ? Json() : Json(added.keptCopy);
    // Sent to standard error even with --json, so the user learns of the kept copy without
    // disturbing the document.
    if (!added.keptCopy.empty())
        std::cerr << "velodat-cli: " << shownName(archive) << ": " << update.reason()
                  << "; the earlier file is kept unchanged as " << shownName(added.keptCopy)
                  << "\n";
    if (!o.json) {
        for (const auto& [index, path] : r.arrived)
            std::cout << "tour " << index + 1 << ": " << shownName(fs::path(path).filename().string())
                      << "\n";
        if (!written.empty())
            std::cout << "written " << shownName(written) << " (" << r.arrived.size() << " new of "
                      << r.count << " tours on the device, " << added.kept
                      << " earlier kept)\n";
        else if (r.end == ImportEnd::Empty)
            std::cout << importText(txNoTours, kEnglish) << " " << shownName(archive)
                      << " was left as it was.\n";
        else if (r.end == ImportEnd::NothingNew)
            std::cout << importOutcomeText(r, kEnglish, shownName(archive)) << "\n";
    }
    // Cancelling is tested first, so a cancelled import is reported as such and not as a list of
    // tours that failed to arrive.
    if (r.end == ImportEnd::Cancelled) {
        out.status = 1;
        out.message = "import cancelled (Abbruch); " + shownName(archive) + " was left as it was";
    } else if (!r.missing().empty()) {
        out.status = 1;
        // Says where things stand as well as what is missing: whether the archive was written with
        // the others or left alone. The session's failure is added only if there is one, since
        // single tours can be missing without it.
        out.message = "tours not received: " + missingText(s) +
                      (written.empty() ? "; " + shownName(archive) + " was left as it was"
                                       : "; the others are in " + shownName(written)) +
                      (s.failure() == VxFailure::None ? "" : "; " + failureText(s));
    }
    return out;
}

// The deleted member is set on both paths, so a JSON reader can test it without looking at the
// error first.
Outcome runDelete(VxSession& s, const Options& o) {
    Outcome out;
    if (s.deleteMemory()) {
        out.extra["deleted"] = true;
        if (!o.json)
            std::cout << "device memory deleted\n";
        return out;
    }
    out.extra["deleted"] = false;
    out.status = 1;
    out.message = "the device memory was not deleted: " + failureText(s);
    return out;
}

} // namespace

// Settles everything that can fail without the device first: the operands, the options, the
// confirmation and the target file. Only then is the link set up, one operation run and the
// outcome reported. The return value is the exit status.
int cmdVxDevice(const Options& o) {
    const std::vector<std::string> words = positional(o);
    if (words.empty())
        return usageError(o, "missing what to do: list, download N, import or delete");
    // Left without a value on purpose of the branches below: each of them either sets op or
    // returns.
    Op op;
    int number = 0;
    if (words[0] == "list" && words.size() == 1) {
        op = Op::List;
    } else if (words[0] == "import" && words.size() == 1) {
        op = Op::Import;
    } else if (words[0] == "delete" && words.size() == 1) {
        op = Op::Delete;
    } else if (words[0] == "download" && words.size() == 2) {
        op = Op::Download;
        char* end = nullptr;
        const long n = std::strtol(words[1].c_str(), &end, 10);
        // The test on *end rejects trailing text such as "12x". The upper bound keeps number - 1
        // within the 16-bit index the link's requests take, and a value too large for strtol comes
        // back as the largest long, which fails the same test.
        if (words[1].empty() || *end != '\0' || n < 1 || n > 0xFFFF)
            return usageError(o, "download needs the number of a tour as listed (1, 2, ...)");
        number = int(n);
        if (optionValue(o, "-o").empty())
            return usageError(o, "download needs -o OUT");
    } else if (words[0] == "list" || words[0] == "import" || words[0] == "delete" ||
               (words[0] == "download" && words.size() > 2)) {
        return usageError(o, "extra operand '" + words.back() + "'");
    } else if (words[0] == "download") {
        return usageError(o, "download needs the number of a tour as listed (1, 2, ...)");
    } else {
        return usageError(o, "'" + words[0] + "': not list, download N, import or delete");
    }
    // Only import is refused here; download may write its recording to standard output.
    if (op == Op::Import && optionValue(o, "-o") == kStandardStream)
        return usageError(o, "-o -: import keeps an archive; name its file with -o");
    if (op == Op::Delete && !hasOption(o, "--yes")) {
        // Without a terminal nobody can be asked, and a line read from a pipe must not pass for
        // consent, so --yes is required there.
        if (!::isatty(STDIN_FILENO))
            return usageError(o, "delete asks before it deletes the device memory; without a "
                                 "terminal, give --yes");
        if (!confirmDelete()) {
            std::cerr << "velodat-cli: the device memory was left as it was\n";
            return 1;
        }
    }

    // The file a transfer ends in must be writable before the device is asked for anything,
    // or the transfer would be lost at its end.
    if (op == Op::Import || op == Op::Download) {
        const bool toDataFolder = op == Op::Import && optionValue(o, "-o").empty();
        const std::string target = toDataFolder ? defaultArchive() : optionValue(o, "-o");
        // The data folder is the program's own to make, as the import makes it; a folder the
        // user named must be there.
        if (toDataFolder) {
            std::error_code ec;
            fs::create_directories(fs::path(target).parent_path(), ec);
        }
        if (const FileStatus st = checkWritable(target); !st.ok()) {
            const std::string why = fileFaultText(st) + "; nothing was fetched from the device";
            if (o.json) {
                // No session exists yet, so the document is built by hand with the ok, log and
                // error members that report() also writes; log is simply empty.
                Json j = Json::object();
                j["ok"] = false;
                j["log"] = Json::array();
                j["error"] = shownName(target) + ": " + why;
                std::cout << jsonText(j) << "\n";
            }
            return fail(target, why);
        }
    }

    DeviceLine stick;
    const std::string ant = optionValue(o, "--ant");
    stick.shown = ant.empty() ? "the ANT stick" : "the ANT stick (" + ant + ")";
    stick.path = ant;
    // Has to happen before the link is opened, because the link library looks in the environment
    // for the tty. The last argument replaces a value that was already set.
    if (!ant.empty())
        ::setenv(kAntDeviceEnv, ant.c_str(), 1);

    // The order of these declarations matters because they are destroyed in reverse: the session
    // goes before the link it refers to, and the interrupt scope whose flag the session was given
    // goes last.
    const InterruptScope interrupt;
    Progress progress(o, op == Op::Import ? "import" : "download");
    BridgeLink link;
    VxSession session(link, InterruptScope::flag());
    // Set before connect(), since events that arrive while gSession is null are lost and the
    // session would wait for them in vain.
    gSession = &session;
    Outcome out;
    if (!session.connect()) {
        // kExitNoDevice is kept for a device that was not reached; a cancelled connection gets
        // status 1 and the added words that nothing was changed.
        out.status = unreached(session) ? kExitNoDevice : 1;
        out.message = failureText(session) + (session.failure() == VxFailure::Cancelled
                                                  ? "; nothing was changed"
                                                  : "");
    } else {
        switch (op) {
        case Op::List:
            out = runList(session, o);
            break;
        case Op::Download:
            out = runDownload(session, o, number, progress);
            break;
        case Op::Import:
            out = runImport(session, o, progress);
            break;
        case Op::Delete:
            out = runDelete(session, o);
            break;
        }
    }
    // The session is finished while events can still reach it, and gSession is cleared before the
    // session goes out of scope, so the callback cannot pick up a pointer to a destroyed object.
    // The report comes last but still reads the log and the device id from the session.
    session.finish();
    gSession = nullptr;
    report(o, session, stick, out);
    return out.status;
}

} // namespace vd::cli
