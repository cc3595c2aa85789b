// The files the package gives the desktop and the system: the MIME types as GIO resolves them
// for files of every kind and name, and the udev rule for the device cable and other adapters.
#include <fnmatch.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "support/scratch_dir.h"

namespace {
namespace fs = std::filesystem;

// Packaging files and samples are found from here, whatever folder the test is started in.
const fs::path kSource = VELODAT_SOURCE_DIR;

// The standard output of a shell command, or nothing when it fails.
std::optional<std::string> output(const std::string& command) {
    // A command that succeeds without printing gives an empty text, which still counts as a
    // result; only a failed start or a non-zero exit gives nothing. Callers therefore test the
    // optional and not the text.
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string text;
    char buf[512];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) text.append(buf, n);
    return ::pclose(pipe) == 0 ? std::optional(text) : std::nullopt;
}

TEST(DesktopFiles, ContentDecidesTheTypeWhereTheNameSaysLittle) {
    // The shell's && makes the whole command fail if either tool is absent.
    if (!output("command -v gio && command -v update-mime-database"))
        GTEST_SKIP() << "gio or update-mime-database is missing";
    vd::test::ScratchDir dir{"desktop_files_test"};
    // A data folder of its own, laid out as the system's: the package's XML goes into
    // mime/packages and the tool builds the database beside it. The installed types of the machine
    // are not touched.
    const fs::path share = dir.path() / "share";
    fs::create_directories(share / "mime/packages");
    fs::copy_file(kSource / "packaging/velodat-mime.xml", share / "mime/packages/velodat.xml");
    ASSERT_TRUE(output("update-mime-database '" + (share / "mime").string() + "' 2>&1"));

    const fs::path vxText = kSource / "tests/reference/vx_text.txt";
    const fs::path tour = kSource / "tests/reference/tour_v1.tur";
    const fs::path raw = VELODAT_TEST_DATA "/device/corpus_raw/tav4.dat";
    struct Case {
        fs::path content;
        std::string name, type;
    };
    // The same content appears under several names, even without an ending, so the content has to
    // settle the type. An empty path stands for a file with nothing in it.
    const Case cases[] = {
        {vxText, "ride.txt", "application/x-velodat-vxtext"},
        {vxText, "RIDE.TXT", "application/x-velodat-vxtext"},
        {vxText, "ride.dat", "application/x-velodat-vxtext"},
        {vxText, "ride", "application/x-velodat-vxtext"},
        {tour, "tour.tur", "application/x-velodat-tour"},
        {tour, "tour.txt", "application/x-velodat-tour"},
        {raw, "memory.dat", "application/x-velodat-rawdata"},
        // Other text stays text.
        {kSource / "tests/reference/README.md", "notes.txt", "text/plain"},
        {fs::path(), "empty.txt", "text/plain"},
    };
    for (const Case& c : cases) {
        const fs::path file = dir.path() / c.name;
        if (c.content.empty()) std::ofstream{file};
        else fs::copy_file(c.content, file, fs::copy_options::overwrite_existing);
        // The scratch folder comes before /usr/share, which is still needed for general types such
        // as text/plain. The variable is set for this one command only.
        const auto info = output("XDG_DATA_DIRS='" + share.string() +
                                 ":/usr/share' gio info -a standard::content-type '" +
                                 file.string() + "'");
        ASSERT_TRUE(info) << c.name;
        // The newline closes the match, so a longer type that merely begins the same does not
        // pass.
        EXPECT_NE(info->find("standard::content-type: " + c.type + "\n"), std::string::npos)
            << c.name << ": " << *info;
        fs::remove(file);
    }
}

// What a udev rules file assigns to a device with these attributes ("GROUP", "SYMLINK+", ...):
// the rules' == matches with udev's glob patterns and "|" alternatives.
std::multimap<std::string, std::string> assigned(const fs::path& rules,
                                                 const std::map<std::string, std::string>& device) {
    std::multimap<std::string, std::string> result;
    std::ifstream in(rules);
    // Takes a line apart pair by pair: ATTRS{idVendor}=="0403" gives the key ATTRS{idVendor}, the
    // operator == and the value 0403.
    const std::regex pair(R"re(\s*([A-Z]+(?:\{[^}]*\})?)\s*(==|!=|\+=|=)\s*"([^"]*)"\s*,?)re");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        // A line without any == would apply to every device. One condition that fails is enough to
        // rule the line out.
        bool matches = true;
        std::multimap<std::string, std::string> assignments;
        for (std::sregex_iterator it(line.begin(), line.end(), pair), end; it != end; ++it) {
            const std::string key = (*it)[1], op = (*it)[2], value = (*it)[3];
            if (op == "==") {
                // An attribute the device does not have matches no pattern. The value is split at
                // "|", and one fitting alternative is enough; fnmatch returns 0 for a match.
                const auto attr = device.find(key);
                bool any = false;
                std::istringstream alternatives(value);
                for (std::string pattern; std::getline(alternatives, pattern, '|');)
                    any = any || (attr != device.end() &&
                                  ::fnmatch(pattern.c_str(), attr->second.c_str(), 0) == 0);
                matches = matches && any;
            } else {
                // An added value is filed under the key with a plus sign, so SYMLINK+="x" is found
                // as "SYMLINK+".
                assignments.emplace(key + (op == "+=" ? "+" : ""), value);
            }
        }
        // Assignments are held back until the whole line has been read, since a condition may
        // follow them.
        if (matches) result.insert(assignments.begin(), assignments.end());
    }
    return result;
}

TEST(DesktopFiles, OnlyTheDeviceCableGetsTheStableName) {
    const fs::path rules = kSource / "packaging/udev/60-velodat-cable.rules";
    struct Case {
        std::string vendor, product, productText;
        bool named, dialout;
    };
    // The vendor and product numbers decide on the group, and the product text in either spelling
    // decides on the name. The fifth row has the right text with another product number and gets
    // neither.
    const Case cases[] = {
        {"0403", "6001", "ZIRKOSPORT", true, true},
        {"0403", "6001", "ZirkoSport TAV5", true, true},
        {"0403", "6001", "FT232R USB UART", false, true},
        {"0403", "6001", "USB <-> Serial", false, true},
        {"0403", "6015", "ZIRKOSPORT", false, false},
        {"067b", "2303", "USB-Serial Controller", false, false},
    };
    for (const Case& c : cases) {
        const auto a = assigned(rules, {{"SUBSYSTEM", "tty"},
                                        {"ATTRS{idVendor}", c.vendor},
                                        {"ATTRS{idProduct}", c.product},
                                        {"ATTRS{product}", c.productText}});
        SCOPED_TRACE(c.vendor + ":" + c.product + " " + c.productText);
        EXPECT_EQ(a.count("SYMLINK+"), c.named ? 1u : 0u);
        if (c.named) {
            EXPECT_EQ(a.find("SYMLINK+")->second, "velodat-cable");
        }
        // The count is tested first, so the entry is looked at only when there is one.
        EXPECT_EQ(a.count("GROUP") == 1 && a.find("GROUP")->second == "dialout", c.dialout);
    }
}

} // namespace
