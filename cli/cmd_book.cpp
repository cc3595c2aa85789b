// velodat-cli book FOLDER... [--json] [--totals week|month|year] [--load] [--bikes] [--bests]:
// the rides of the folders as the tour book lists them, through the same index, their totals per
// period and the diary's load, bikes and bests.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "book/core/bikes.h"
#include "book/core/book_index.h"
#include "book/core/book_totals.h"
#include "commands.h"
#include "common/number_format.h"
#include "common/time_zone.h"
#include "json.h"
#include "platform/ini.h"
#include "raw_input.h"
#include "shell/core/settings.h"

namespace vd::cli {
namespace {

// "YYYY-MM-DDTHH:MM:SS", the tour's own clock time.
std::string startText(DateTime start) {
    // Callers test for a start of 0 first and print null or "(no date)" instead, so a ride without
    // a date does not get here.
    const DateParts d = decodeDateTime(start);
    // The text takes 19 characters for a four-digit year; snprintf cuts off whatever would not
    // fit.
    char out[32];
    std::snprintf(out, sizeof out, "%04d-%02d-%02dT%02d:%02d:%02d", d.year, d.month, d.day, d.hour,
                  d.minute, d.second);
    return out;
}

// Hours run on past 24 rather than turning into days, since the sums of a whole period pass
// through here too: 90061 s gives 25:01:01. Only minutes and seconds are padded to two digits.
std::string hms(long long s) {
    char out[32];
    std::snprintf(out, sizeof out, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    return out;
}

// Distances are kept as whole numbers of 10 m, so a hundred of them make a kilometre: 4235 becomes
// 42.35. Sums stay exact in that unit and are converted only for output.
double km(long long dist10m) {
    return double(dist10m) / 100.0;
}

// Shared by the JSON reason and the error line of cmdBook, so both give the same words.
const char* const kChanging = "changed while it was read; read again on the next run";

// Why a folder given is not indexed: a file where the folder should be, or nothing there.
std::string folderFault(const std::string& folder) {
    // The error_code overload does not throw. When the check itself fails, exists returns false
    // and the folder counts as not found. cmdBook compares the returned text with "not a folder"
    // to choose its advice, so change the wording in both places.
    std::error_code ec;
    return std::filesystem::exists(folder, ec) ? "not a folder" : "folder not found";
}

// What the diary's options ask for beside the rides.
struct DiaryParts {
    // bikeList is filled only when bikes is set; the other two parts are computed from the rides
    // alone.
    bool load = false, bikes = false, bests = false;
    book::BikeList bikeList;
};

// Adds its keys to an object the caller has opened and must close. A part that was not asked for
// leaves no key at all, so a reader can tell it from a part that is there but empty.
void printDiary(JsonWriter& w, const book::Book& b, const DiaryParts& d) {
    if (d.load) {
        w.key("load").beginArray();
        for (const book::LoadDay& day : book::loadSeries(b.rides))
            w.beginObject()
                .key("date").value(book::dateText(day.day))
                .key("trimp").value(day.trimp)
                .key("fitness").value(day.fitness)
                .key("fatigue").value(day.fatigue)
                .key("form").value(day.form())
                .endObject();
        w.endArray();
    }
    if (d.bikes) {
        w.key("bikes").beginArray();
        // The result runs parallel to the bike list: use[i] belongs to bikes[i], and its
        // components[c] to that bike's components[c]. Both loops rely on this, so neither list may
        // be sorted or filtered on its own.
        const auto use = book::bikeUse(d.bikeList, b.rides);
        for (std::size_t i = 0; i < use.size(); ++i) {
            const book::Bike& bike = d.bikeList.bikes[i];
            w.beginObject().key("name").value(bike.name).key("sports").beginArray();
            for (const std::string& s : bike.sports)
                w.value(s);
            w.endArray().key("distance_km").value(km(use[i].totals.dist10m));
            w.key("rides").value(use[i].totals.rides).key("components").beginArray();
            for (std::size_t c = 0; c < bike.components.size(); ++c) {
                const book::Component& comp = bike.components[c];
                w.beginObject().key("name").value(comp.name).key("fitted").value(book::dateText(comp.fitted));
                w.key("distance_km").value(km(use[i].components[c].dist10m));
                // serviceKm is already in kilometres and must not go through km(), unlike the
                // distance beside it.
                w.key("service_km").value(comp.serviceKm).key("due").value(use[i].components[c].due);
                w.endObject();
            }
            w.endArray().endObject();
        }
        w.endArray();
    }
    if (d.bests) {
        w.key("bests").beginArray();
        for (const book::Best& best : book::bestsOf(b.rides)) {
            w.beginObject().key("what").value(book::bestName(best.kind)).key("year");
            // A best without a year is the one of all time. It is written as null, so that the key
            // is present in every entry.
            if (best.year)
                w.value(*best.year);
            else
                w.null();
            // best.ride is an index into the rides handed to bestsOf, so it holds only for this
            // same vector in the same order.
            const DateTime start = b.rides[best.ride].summary.start;
            w.key("value").value(best.value).key("start");
            if (start == 0)
                w.null();
            else
                w.value(startText(start));
            w.endObject();
        }
        w.endArray();
    }
}

// Builds the whole document in memory and prints it once at the end: rides, totals, unreadable,
// then the diary's parts.
void printJson(const book::Book& b, const std::vector<book::PeriodTotals>& totals,
               const DiaryParts& diary) {
    JsonWriter w;
    // A folder that is not there or cannot be read, or a file that changed while it was read,
    // fails the run, as the exit status says.
    const bool ok = b.missingFolders.empty() && b.folderErrors.empty() && b.changing.empty();
    // Files in b.unreadable are listed below but leave ok true, just as they leave the exit status
    // of cmdBook at 0.
    w.beginObject().key("ok").value(ok).key("rides").beginArray();
    for (const book::BookRide& r : b.rides) {
        const book::RideSummary& s = r.summary;
        w.beginObject().key("start");
        if (s.start == 0)
            w.null();
        else
            w.value(startText(s.start));
        w.key("device").value(s.device);
        // The key is left out when there is no text, while "start" is always written and may be
        // null.
        if (!s.deviceText.empty())
            w.key("device_text").value(s.deviceText);
        w.key("duration_s").value(s.durationS);
        w.key("riding_s").value(s.ridingS).key("distance_km").value(km(s.dist10m));
        w.key("ascent_m").value(s.ascentM).key("damaged").value(s.damaged != 0);
        w.key("sport").value(s.diary.sport).key("zone_below_s").value(s.diary.zoneBelowS);
        w.key("zone_in_s").value(s.diary.zoneInS).key("zone_above_s").value(s.diary.zoneAboveS);
        w.key("trimp").value(s.diary.trimp).key("files").beginArray();
        // One ride can come from several files. Only the path is given here; the text output also
        // names the part inside the file.
        for (const book::RideFile& f : r.files)
            w.value(f.path);
        w.endArray().endObject();
    }
    w.endArray().key("totals").beginArray();
    for (const book::PeriodTotals& p : totals) {
        const book::Totals& t = p.totals;
        w.beginObject().key("period").value(p.period).key("rides").value(t.rides);
        w.key("distance_km").value(km(t.dist10m)).key("duration_s").value(t.durationS);
        w.key("riding_s").value(t.ridingS).key("ascent_m").value(t.ascentM);
        w.key("damaged").value(t.damaged).endObject(); // of the rides, counted in the sums
    }
    w.endArray().key("unreadable").beginArray();
    // Four lists end up in this one array: missing folders, folder errors, unreadable files and
    // files that changed. Each entry has the same two keys, file and reason, so a reader needs no
    // case for where it came from.
    for (const std::string& folder : b.missingFolders)
        w.beginObject().key("file").value(folder).key("reason").value(folderFault(folder)).endObject();
    for (const FileStatus& f : b.folderErrors)
        w.beginObject().key("file").value(f.path).key("reason").value(fileFaultText(f)).endObject();
    for (const book::Unreadable& u : b.unreadable)
        w.beginObject().key("file").value(u.path).key("reason").value(book::faultText(u.fault)).endObject();
    for (const std::string& path : b.changing)
        w.beginObject().key("file").value(path).key("reason").value(kChanging).endObject();
    w.endArray();
    // The outer object is still open here, so the diary's keys land beside "rides" and "totals".
    printDiary(w, b, diary);
    std::cout << w.endObject().str() << "\n";
}

// printf-style formatting into a string, so every line goes through the checked standard output.
template <class... Args> std::string format(const char* pattern, Args... args) {
    // A longer line is cut at 255 characters. The arguments reach snprintf unchecked, so each must
    // match its pattern: strings as c_str(), long long with %lld.
    char out[256];
    std::snprintf(out, sizeof out, pattern, args...);
    return out;
}

// Prints rides, totals, unreadable files and the diary's parts. Folder errors and changed files
// are not mentioned here; cmdBook reports them after the listing.
void printText(const book::Book& b, const std::vector<book::PeriodTotals>& totals,
               const DiaryParts& d, const book::ReadOptions& options) {
    for (const book::BookRide& r : b.rides) {
        const book::RideSummary& s = r.summary;
        // The strings behind these c_str() calls are temporaries that live until the end of the
        // statement, long enough for format to copy them. Don't move the pointers into variables
        // of their own.
        std::cout << format("%-19s  device %d  %9s  %9s  %9s km  %5d m ",
                            s.start == 0 ? "(no date)" : startText(s.start).c_str(), s.device,
                            hms(s.durationS).c_str(), hms(s.ridingS).c_str(),
                            formatFixed(km(s.dist10m), 2).c_str(),
                            s.ascentM);
        // A file with a part prints as path#part. Both halves are escaped separately by shownName
        // before they are joined.
        for (const book::RideFile& f : r.files)
            std::cout << " " << shownName(f.path) << (f.part.empty() ? "" : "#")
                      << shownName(f.part);
        std::cout << (s.damaged ? "  (damaged file)\n" : "\n");
    }
    if (!totals.empty())
        std::cout << "\n";
    for (const book::PeriodTotals& p : totals) {
        const book::Totals& t = p.totals;
        std::cout << format("%-8s  %4d rides  %10s km  %10s  %10s  %7lld m", p.period.c_str(),
                            t.rides, formatFixed(km(t.dist10m), 2).c_str(), hms(t.durationS).c_str(),
                            hms(t.ridingS).c_str(), t.ascentM);
        // The damaged rides are already in the sums of the line; the note only says how many there
        // are.
        std::cout << (t.damaged ? format("  (%d from damaged files included)\n", t.damaged) : "\n");
    }
    for (const book::Unreadable& u : b.unreadable)
        std::cout << "unreadable: " << shownName(u.path) << ": " << book::faultText(u.fault)
                  << "\n";
    if (d.load) {
        // A comma-separated table with its own header line, set off by a blank line. The figures
        // are rounded here, trimp to one decimal and the rest to two; printJson hands them over
        // without this rounding.
        std::cout << "\ndate,trimp,fitness,fatigue,form\n";
        for (const book::LoadDay& day : book::loadSeries(b.rides))
            std::cout << book::dateText(day.day) << ',' << formatFixed(day.trimp, 1) << ','
                      << formatFixed(day.fitness, 2) << ',' << formatFixed(day.fatigue, 2) << ','
                      << formatFixed(day.form(), 2) << "\n";
    }
    if (d.bikes) {
        const auto use = book::bikeUse(d.bikeList, b.rides);
        for (std::size_t i = 0; i < use.size(); ++i) {
            const book::Bike& bike = d.bikeList.bikes[i];
            std::cout << "\n" << bike.name << ": " << use[i].totals.rides << " rides, "
                      << formatFixed(km(use[i].totals.dist10m), 2) << " km\n";
            for (std::size_t c = 0; c < bike.components.size(); ++c)
                std::cout << "  " << bike.components[c].name << " (fitted "
                          << book::dateText(bike.components[c].fitted) << "): "
                          << formatFixed(km(use[i].components[c].dist10m), 2) << " of "
                          << formatFixed(bike.components[c].serviceKm, 0) << " km"
                          << (use[i].components[c].due ? "  SERVICE DUE" : "") << "\n";
        }
        // The counters are optional, and nothing is printed when no ride yields them. Reading them
        // needs the raw and unit options, which is why printText takes the read options and
        // printJson does not.
        if (const auto counters = book::deviceCounters(b.rides, options.raw, options.units)) {
            std::cout << "\ndevice counters (" << shownName(counters->file) << "):";
            for (const auto& [mode, dist] : counters->dist)
                std::cout << " " << mode << " " << dist << " " << counters->unit;
            std::cout << "\n";
        }
    }
    if (d.bests) {
        std::cout << "\n";
        for (const book::Best& best : book::bestsOf(b.rides)) {
            const DateTime start = b.rides[best.ride].summary.start;
            // bestName goes straight to %s and so has to return a C string. The year's temporary
            // string lives until the statement ends.
            std::cout << format("%-16s %-8s ", book::bestName(best.kind),
                                best.year ? std::to_string(*best.year).c_str() : "all time")
                      << formatFixed(best.value, 2) << "  "
                      << (start == 0 ? "(no date)" : startText(start)) << "\n";
        }
    }
}

} // namespace

// Operands, settings and the bike list are checked before the index is opened, so a mistake in any
// of them ends the run without touching the index. Problems with folders and files come out after
// the listing.
int cmdBook(const Options& o) {
    const std::vector<std::string> folders = positional(o);
    const std::string periodText = optionValue(o, "--totals");
    // Without --totals the period is the year. An unknown period is reported only after the check
    // for folders, so a command with both mistakes hears about the missing folder first.
    const auto period = book::parsePeriod(periodText.empty() ? "year" : periodText);
    if (folders.empty())
        return operandError(o, 1, "FOLDER");
    if (!period)
        return usageError(o, "--totals " + periodText + ": not a period (week, month or year)");

    platform::IniFile ini;
    if (int rc = loadIni(o, ini))
        return rc;
    book::ReadOptions options;
    // Called here for the units it fills in; the settings it returns are used for the time zone
    // below.
    shell::readSettings(ini, options.units);
    options.user = shell::readUser(ini);
    if (int rc = rawLoadOptions(o, ini, options.raw))
        return rc;
    options.zone = TimeZone::chosen(shell::readSettings(ini, options.units).TimeZone);

    DiaryParts diary;
    diary.load = hasOption(o, "--load");
    diary.bests = hasOption(o, "--bests");
    diary.bikes = hasOption(o, "--bikes");
    // The bike list, and with it --bikes-file, is looked at only when --bikes is given.
    if (diary.bikes) {
        const std::string given = optionValue(o, "--bikes-file");
        const std::string path = given.empty() ? book::defaultBikesPath() : given;
        const book::BikesLoad l = book::loadBikes(path, diary.bikeList);
        // A missing list is an error only when the user named the file. Without --bikes-file the
        // default list may not exist yet, and the run goes on.
        if (l.result == book::BikesRead::Missing && !given.empty())
            return failFile(l.io);
        if (l.result == book::BikesRead::Unreadable)
            return failFile(l.io);
        // A damaged list stops the run even at the default path, as an unreadable one does.
        if (l.result == book::BikesRead::Damaged)
            return fail(path, "not a bike list (" + l.error + "); correct or remove the file");
    }

    // sync has to come before book: it brings the index up to date with the folders, and book then
    // takes the rides of those same folders from it. The totals and the diary are worked out from
    // that one result.
    auto index = book::BookIndex::open(book::defaultIndexPath());
    index->sync(folders, options);
    const book::Book b = index->book(folders);
    const auto totals = book::totalsPer(b.rides, *period);
    if (o.json)
        printJson(b, totals, diary);
    else
        printText(b, totals, diary, options);
    // The index is only a cache: the rides are complete without it, so this is a warning.
    if (b.problem)
        std::cerr << "velodat-cli: warning: " << book::problemText(b.problem) << "\n";
    // A folder that is not there or cannot be read is input that could not be read: say so
    // after the rest.
    int rc = 0;
    // Each fault is reported on its own, and rc keeps the status of the last one. An empty list
    // leaves it alone, so a run without such faults returns 0.
    for (const std::string& folder : b.missingFolders)
        rc = folderFault(folder) == "not a folder"
                 ? fail(folder, "not a folder; name the folder that holds the rides")
                 : fail(folder, "folder not found; its rides return when it is back");
    for (const FileStatus& f : b.folderErrors)
        rc = fail(f.path, fileFaultText(f) + "; the rides indexed below it before are listed");
    for (const std::string& path : b.changing)
        rc = fail(path, kChanging);
    return rc;
}

} // namespace vd::cli
