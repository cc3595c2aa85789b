/*
 * Builds ride libraries on disk for the tests and the benchmark, and returns what was put in them
 * as a list of MadeRide to compare with. makeRecording packs a ride into a device recording;
 * textOf and tourFileOf turn those bytes into the text and tour file forms. makeLibrary gives each
 * ride one of four forms by its index: text and tour files are written at once, while archive
 * recordings and memory image tours are collected and written in batches. makeDiaryYear writes a
 * varied year of text files, and benchLibrary keeps a generated library between runs.
 */
#include "library_gen.h"

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <map>
#include <span>

#include "common/file_io.h"
#include "device/core/raw_file.h"
#include "device/core/tour_from_image.h"
#include "device/core/tour_scan.h"
#include "device/image_builder.h"
#include "tour/files/tour_file.h"
#include "vx/core/archive.h"
#include "vx/core/conversion.h"
#include "vx/core/recording.h"
#include "vx/core/text_file.h"

namespace vd::book::test {
namespace fs = std::filesystem;
namespace {

constexpr int kRecords = 360;           // 20-second records: two hours
constexpr int kRawRecords = 60;         // sample records of six 20-second samples: two hours
constexpr int kPerArchive = 10;
// Has to stay below 100: the names of tour files saved from images are numbered image times 100
// plus the position in the image.
constexpr int kPerImage = 12;
// TAV4 images keep their date as BCD words, valid up to this year; later rides go elsewhere.
constexpr int kLastImageYear = 2020;

// Swapped BCD: the first digit in the low nibble.
unsigned char swapped(int two) {
    // 24 becomes 0x42: the 2 in the low nibble, the 4 in the high one. Only 0 to 99 fits, which is
    // why putDate splits the year into century and rest.
    return static_cast<unsigned char>((two / 10) | (two % 10) << 4);
}

void putDate(unsigned char* p, int y, int mo, int d, int h, int mi, int s) {
    p[0] = swapped(y / 100);
    p[1] = swapped(y % 100);
    p[2] = swapped(mo);
    p[3] = swapped(d);
    p[4] = swapped(h);
    p[5] = swapped(mi);
    p[6] = swapped(s);
}

// Plain writes: the shared file functions sync every file, which makes a library of 50,000
// rides take many minutes.
void write(const fs::path& p, std::string_view bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

// The view points into the vector, so it holds only while the vector lives and is not resized.
std::string_view view(const std::vector<unsigned char>& b) {
    return {reinterpret_cast<const char*>(b.data()), b.size()};
}

struct Slot {
    int year, month, day, hour, minute;
};

// Places ride i of the plan. Start times repeat after 12 rides: ride 5 starts at 11:15, ride 23 at
// 17:45 and ride 24 at 6:00 again.
Slot slotOf(int i, const LibraryPlan& plan) {
    // Spread evenly over the years, starting between 6:00 and 17:45.
    const long long first = static_cast<long long>(*encodeDate(plan.firstYear, 1, 1));
    // Whole days from the first 1 January to the one after the last year. As i stays below
    // plan.rides, the day never reaches that end, and multiplying before dividing in 64 bits keeps
    // the spread even without overflow.
    const long long span = static_cast<long long>(*encodeDate(plan.firstYear + plan.years, 1, 1)) - first;
    const long long day = first + span * i / plan.rides;
    const DateParts d = decodeDateTime(DateTime(day));
    return {d.year, d.month, d.day, 6 + i % 12, (i * 15) % 60};
}

DateTime startOf(const Slot& s) {
    return *encodeDate(s.year, s.month, s.day) + *encodeTime(s.hour, s.minute, 0);
}

std::string textOf(const std::vector<unsigned char>& recording) {
    vx::VxRecording rec;
    vx::readRecording(recording, rec);
    return vx::textFileContent(vx::convertRecording(rec));
}

// Takes the VX text, not the recording, so a copy of an archived ride goes through the same
// conversion as the rides saved as text.
std::string tourFileOf(const std::string& vxText, int i) {
    tour::TUnits units;
    tour::TTourData t;
    tour::loadTourFile({reinterpret_cast<const std::uint8_t*>(vxText.data()), vxText.size()}, t,
                       tour::LoadContext{units});
    t.Texts.Title = "Runde " + std::to_string(i);
    t.Texts.StartPlace = i % 3 ? "Freiburg" : "Titisee";
    return tour::TourFileBytes(t, -1);
}

// Pads the number to five digits, so ride 7 with prefix vx gives vx00007.txt and the names sort in
// ride order.
std::string name(const char* prefix, int i, const char* ext) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%05d%s", prefix, i, ext);
    return buf;
}

} // namespace

std::vector<unsigned char> makeRecording(int year, int month, int day, int hour, int minute,
                                         int records, int speed01, int puls) {
    return makeRecording(year, month, day, hour, minute, std::vector<int>(std::size_t(records), speed01),
                         std::vector<int>(std::size_t(records), puls), 0);
}

std::vector<unsigned char> makeRecording(int year, int month, int day, int hour, int minute,
                                         const std::vector<int>& speeds,
                                         const std::vector<int>& pulses, int mode) {
    // The shorter list sets the length, so neither is read past its end.
    const int records = int(std::min(speeds.size(), pulses.size()));
    const std::size_t used = vx::kHeaderSize + std::size_t(records) * vx::kRecordSize + 4;
    // Rounds up to whole 64-byte blocks: 64 used bytes take one block, 65 take two. The 4 added to
    // the used size ensure that at least four bytes of 0xFF follow the last record.
    const std::size_t blocks = (used + 63) / 64;
    std::vector<unsigned char> b(blocks * 64, 0xFF);
    std::fill(b.begin(), b.begin() + vx::kHeaderSize, 0);
    putDate(&b[0], year, month, day, hour, minute, 0);
    b[12] = static_cast<unsigned char>(mode);
    b[13] = static_cast<unsigned char>(blocks - 1);
    // The header holds the block count less one, low byte first.
    b[14] = static_cast<unsigned char>((blocks - 1) >> 8);
    // Seconds since midnight: a start at 9:00 with 90 records of 20 s gives 32400 + 1800 = 34200,
    // written as 9:30:00.
    const int end = hour * 3600 + minute * 60 + records * vx::kRecordSeconds;
    putDate(&b[15], year, month, day, end / 3600 % 24, end / 60 % 60, end % 60);
    for (int r = 0; r < records; ++r) {
        // Up for the first third, down for the second: 3 ft per record.
        const int climb = r < records / 3 ? 3 : r < 2 * records / 3 ? 1024 + 3 : 0;
        // Speed in 0.1 km/h takes bits 0 to 11, the pulse bits 12 to 19 and the climb the bits
        // from 20 up; the 1024 in the climb marks a descent. A speed above 4095 or a pulse above
        // 255 would spill into the next field.
        const std::uint32_t w = std::uint32_t(speeds[std::size_t(r)]) |
                                std::uint32_t(pulses[std::size_t(r)]) << 12 |
                                std::uint32_t(climb) << 20;
        unsigned char* p = &b[vx::kHeaderSize + std::size_t(r) * vx::kRecordSize];
        p[0] = static_cast<unsigned char>(w);
        p[1] = static_cast<unsigned char>(w >> 8);
        p[2] = static_cast<unsigned char>(w >> 16);
        p[3] = static_cast<unsigned char>(w >> 24);
        p[4] = 85;
        p[5] = 18;
    }
    return b;
}

std::vector<MadeRide> makeLibrary(const std::string& folder, const LibraryPlan& plan) {
    const fs::path root(folder);
    fs::create_directories(root / "texte");
    fs::create_directories(root / "touren");
    fs::create_directories(root / "archive");
    fs::create_directories(root / "geraet");
    std::vector<MadeRide> made;
    std::vector<std::pair<std::string, std::vector<unsigned char>>> archive;
    int archives = 0;
    // Raw-data images by year: a start record keeps month and day, the year comes from the image's
    // date.
    std::map<int, std::vector<std::pair<Slot, bool>>> images;

    // Writes the collected recordings as one archive. writeArchive takes file paths, so they go to
    // a temporary folder first; that folder lies inside the library and has to be gone afterwards,
    // or the recordings would also be there as loose files.
    auto flushArchive = [&] {
        if (archive.empty())
            return;
        const fs::path tmp = root / "archive" / name("tmp", archives, "");
        fs::create_directories(tmp);
        std::vector<std::string> files;
        for (auto& [n, bytes] : archive) {
            write(tmp / n, view(bytes));
            files.push_back((tmp / n).string());
        }
        vx::writeArchive((root / "archive" / name("connect", archives++, ".daz")).string(), files);
        fs::remove_all(tmp);
        archive.clear();
    };

    for (int i = 0; i < plan.rides; ++i) {
        const Slot s = slotOf(i, plan);
        MadeRide m;
        m.start = startOf(s);
        // A recording in an archive and a memory image's tour, each also saved as a tour file.
        const bool copy = plan.copyEvery > 0 && (i % plan.copyEvery == 7 || i % plan.copyEvery == 18);
        // Remainder 7 meets an archived recording and 18 an image tour only when copyEvery is a
        // multiple of 10. With 50, ride 57 has kind 7 and ride 68 kind 8. A copyEvery of 18 or
        // less never yields remainder 18.
        m.copies = copy ? 2 : 1;
        const int kind = i % 10;
        // Of ten rides four become texts, two tour files, two archived recordings and two image
        // tours. Past the last image year the image rides fall through to the archive branch.
        if (kind < 8 || s.year > kLastImageYear) {
            // 20 s records at 24.3 to 32.4 km/h: 135 to 180 m per record, in whole 10 m steps.
            const int speed01 = 243 + 9 * (i % 10);
            const auto rec = makeRecording(s.year, s.month, s.day, s.hour, s.minute, kRecords,
                                           speed01, 120 + i % 30);
            // Multiplied out before dividing, so nothing is lost per record: 243 gives 360 * 243 *
            // 20 / 360 = 4860, or 48.6 km in two hours.
            m.dist10m = kRecords * speed01 * vx::kRecordSeconds / 360;
            m.durationS = kRecords * vx::kRecordSeconds;
            const std::string text = textOf(rec);
            if (kind < 4) {
                write(root / "texte" / name("vx", i, ".txt"), text);
            } else if (kind < 6) {
                write(root / "touren" / name("tour", i, ".tur"), tourFileOf(text, i));
            } else {
                archive.emplace_back(name("R", i, ".dat"), rec);
                if (archive.size() == kPerArchive)
                    flushArchive();
            }
            if (copy)
                write(root / "touren" / name("kopie", i, ".tur"), tourFileOf(text, i));
        } else {
            images[s.year].emplace_back(s, copy);
            // Six samples per record, each of 10 units of 10 m and 20 s: 3600 units are 36 km, in
            // 7200 s. The 10 has to match the one given to sampleWord below.
            m.dist10m = kRawRecords * 6 * 10;
            m.durationS = kRawRecords * 6 * 20;
        }
        made.push_back(m);
    }
    // The last archive may hold fewer than kPerArchive recordings; without this call they would be
    // listed in the result but not be on disk.
    flushArchive();

    int n = 0;
    for (auto& [year, rides] : images) {
        // Images never mix years, since the header has one date for all their tours: 30 rides of a
        // year make images of 12, 12 and 6. The header date of 31 December puts no ride after it.
        for (std::size_t from = 0; from < rides.size(); from += kPerImage) {
            device::test::ImageBuilder b(device::DeviceKind{1, 0});
            b.setHeaderDate(year, 12, 31);
            for (std::size_t k = from; k < std::min(rides.size(), from + kPerImage); ++k) {
                const Slot& s = rides[k].first;
                const std::uint16_t word = device::test::sampleWord(10, k % 2 ? 1 : 0, 0);
                b.tour(s.month, s.day, s.hour, s.minute, kRawRecords, 0, word);
            }
            write(root / "geraet" / name("speicher", n, ".dat"),
                  device::writeRawData(b.bytes, device::RawLayout::Text));
            // The copies are built from the image as read back from disk, not from the slots. n
            // moves on here, after the write has used it, so the copies of image 0 are numbered
            // from 100.
            device::MemoryImage image;
            device::loadRawFile((root / "geraet" / name("speicher", n++, ".dat")).string(), {}, image);
            const auto entries = device::scanTours(image.bytes, image.kind, image.headerDate);
            for (std::size_t k = from; k < std::min(rides.size(), from + kPerImage); ++k) {
                // Scanned tours are matched to rides by position, and the size check keeps the
                // index within what the scan found.
                if (!rides[k].second || k - from >= entries.size())
                    continue;
                const device::TourEntry& e = entries[k - from];
                tour::TUnits units;
                tour::TTourData t;
                device::buildTourFromImage(image.bytes, e.firstWord, device::originOf(image, e), {},
                                           units, t);
                write(root / "touren" / name("geraet", n * 100 + int(k - from), ".tur"),
                      tour::TourFileBytes(t, -1));
            }
        }
    }
    return made;
}

std::string vxTextOf(const std::vector<unsigned char>& recording) {
    return textOf(recording);
}

std::vector<MadeRide> makeDiaryYear(const std::string& folder, int year) {
    const fs::path root(folder);
    fs::create_directories(root);
    std::vector<MadeRide> made;
    const int days = daysInYear(year);
    const long long jan1 = static_cast<long long>(*encodeDate(year, 1, 1));
    // A small linear congruential generator: the same year every time.
    std::uint32_t seed = std::uint32_t(year);
    // Gives 0 to n - 1 from the upper half of the seed; n must not be 0. Each call moves the
    // sequence on, so adding, dropping or reordering a call changes all that follows in the year.
    auto next = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % std::uint32_t(n));
    };
    for (int d = 0; d < days; ++d) {
        // Weeks and weekdays count from 1 January, so weekday 0 is whatever day the year begins
        // on. The first hard week is days 21 to 27.
        const int week = d / 7;
        const int weekday = d % 7;
        const bool hardWeek = week % 4 == 3;
        // Days 1 and 3 of a week are free, day 3 only outside hard weeks, and about one in ten of
        // the others. The draw is made only when the first two tests fail.
        if (weekday == 1 || (weekday == 3 && !hardWeek) || next(10) == 0)
            continue;
        const DateParts p = decodeDateTime(DateTime(jan1 + d));
        // Longer rides at the weekend and in summer.
        const bool summer = p.month >= 5 && p.month <= 9;
        const int hours = 1 + (weekday >= 5 ? 2 : 0) + (summer ? 1 : 0);
        // At most 4 * 180 + 59 = 779 records, 4:19:40. With the latest start at 16:45 a ride ends
        // by 21:04:40, on the same day.
        const int records = hours * 180 + next(60);
        std::vector<int> speeds(static_cast<std::size_t>(records)), pulses(speeds.size());
        for (int r = 0; r < records; ++r) {
            // Blocks of ten minutes: easy below the zone, steady in it, intervals above.
            const int block = (r / 30 + d) % (hardWeek ? 3 : 5);
            const int base = block == 0 ? 100 : block == 1 && hardWeek ? 165 : 130;
            pulses[std::size_t(r)] = base + next(15);
            speeds[std::size_t(r)] = 220 + (base - 100) + next(40);
        }
        // True on days 6, 20, 34 and so on, every second week. Mode 1 is the one the diary index
        // test reads back as sport Bike2.
        const int mode = weekday == 6 && d % 14 == 6 ? 1 : 0;
        const auto rec = makeRecording(p.year, p.month, p.day, 8 + next(9), 15 * next(4), speeds,
                                       pulses, mode);
        write(root / name("tag", d, ".txt"), textOf(rec));
        MadeRide m;
        // The day alone, without the time drawn above, unlike the starts makeLibrary returns.
        m.start = DateTime(jan1 + d);
        m.durationS = records * vx::kRecordSeconds;
        made.push_back(m);
    }
    return made;
}

std::string benchLibrary(int rides) {
    namespace fs = std::filesystem;
    const char* base = std::getenv("VELODAT_BOOK_BENCH_DIR");
    const fs::path dir = fs::path(base ? base : fs::temp_directory_path().string()) /
                         ("velodat-book-bench-" + std::to_string(rides));
    // The marker is written last, so a run broken off halfway leaves none and the folder is built
    // afresh. A finished folder is reused as it is: after a change to the generator it has to be
    // deleted by hand.
    if (!fs::exists(dir / "done")) {
        fs::remove_all(dir);
        LibraryPlan plan;
        plan.rides = rides;
        makeLibrary((dir / "lib").string(), plan);
        std::ofstream(dir / "done") << rides;
    }
    return dir.string();
}

} // namespace vd::book::test
