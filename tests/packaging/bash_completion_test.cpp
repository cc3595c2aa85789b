// The bash completion of velodat-cli, run by bash itself against the built program: commands,
// options from the program's help, the choices of an option, ports that are present, zones and
// the file kinds of each argument.
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/scratch_dir.h"

namespace {
namespace fs = std::filesystem;

// The completions bash offers for the words (the last one being completed), sorted, one blank
// between them.
std::string complete(const fs::path& dir, const std::string& words) {
    // Sets up what bash itself provides when the user presses Tab: the words, and the index of the
    // one being completed. "velodat-cli tav" gives two words and index 1; a final '' is an empty
    // word just begun. The build folder comes first in PATH, so an installed velodat-cli is not
    // picked up instead. extglob has to be on before the source line, because bash parses extended
    // patterns as it reads them.
    const fs::path script = dir / "complete.sh";
    std::ofstream(script) << "cd '" << dir.string() << "'\n"
                          << "PATH='" VELODAT_BIN_DIR "':$PATH\n"
                          << "shopt -s extglob\n"
                          << "source '" VELODAT_SOURCE_DIR "/packaging/bash-completion/velodat-cli'\n"
                          << "COMP_WORDS=(" << words << ")\n"
                          << "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
                          << "_velodat_cli\n"
                          << "for w in \"${COMPREPLY[@]}\"; do echo \"$w\"; done | sort | tr '\\n' ' '\n";
    const std::string command = "bash '" + script.string() + "'";
    std::string out;
    // If bash cannot be started the result is empty, the same as for no completions.
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buf[4096];
        // fread gives the number of bytes and no terminator, so exactly n are appended until it
        // returns 0.
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;)
            out.append(buf, n);
        ::pclose(pipe);
    }
    return out;
}

} // namespace

TEST(BashCompletion, OffersWhatEachArgumentTakes) {
    vd::test::ScratchDir scratch("velodat-completion");
    const fs::path dir = scratch.path();
    ASSERT_FALSE(dir.empty());
    fs::create_directories(dir / "rides");
    // One file per kind, with B.TUR to show that capitals make no difference. Each holds a mere
    // "x", so its name alone has to decide. f.csv fits none of the arguments and must not turn up.
    for (const char* name : {"a.tur", "B.TUR", "c.txt", "d.dat", "e.fit", "f.csv", "g.TiHex",
                             "h.json", "i.daz", "j.ini"})
        std::ofstream(dir / name) << "x";
    // A port of the settings file that is present: a pseudo-terminal.
    int master = -1, slave = -1;
    // Both ends stay open until the last check, as the terminal's path exists only that long.
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    const std::string pty = ::ttyname(slave);
    const fs::path ini = dir / "Velodat.INI";
    std::ofstream(ini) << "[PORTS]\nCOM7=" << pty << "\n";
    ::setenv("VELODAT_INI", ini.c_str(), 1);

    // Expected lists are in byte order, capitals before small letters, with a blank after each
    // entry, the last included. An empty string means nothing is offered, as for a number.
    const struct {
        const char* words;
        std::string offered;
    } cases[] = {
        {"velodat-cli ''",
         "--help --version book download export firmware flash help kind ports raw save "
         "tav4pro-update tav5-settings tour tours vx-convert vx-device vx-list "},
        {"velodat-cli tav", "tav4pro-update tav5-settings "},
        {"velodat-cli export --", "--format --help --ini --json --number --ref-date --tz "},
        {"velodat-cli export a.tur -", "--format --help --ini --json --number --ref-date --tz -h -o "},
        {"velodat-cli export a.tur --format ''", "csv fit tcx "},
        {"velodat-cli book a.tur --totals m", "month "},
        {"velodat-cli download --device ''", "tav4 tav4pro tav5 "},
        {"velodat-cli flash g.TiHex --baud ''", "4800 9600 "},
        {"velodat-cli export a.tur --tz Europe/Be", "Europe/Belgrade Europe/Berlin "},
        {"velodat-cli tour ''", "B.TUR a.tur c.txt d.dat e.fit i.daz rides "},
        {"velodat-cli export --number 2 ''", "B.TUR a.tur c.txt d.dat e.fit i.daz rides "},
        {"velodat-cli firmware ''", "g.TiHex rides "},
        {"velodat-cli vx-list ''", "i.daz rides "},
        {"velodat-cli book ''", "rides "},
        {"velodat-cli save a.tur -o ''", "B.TUR a.tur rides "},
        {"velodat-cli tav5-settings --from-json ''", "h.json rides "},
        {"velodat-cli kind --ini ''", "Velodat.INI j.ini rides "},
        {"velodat-cli help v", "vx-convert vx-device vx-list "},
        {"velodat-cli vx-device ''", "delete download import list "},
        {"velodat-cli vx-device list ''", ""},
        {"velodat-cli tour a.tur --number ''", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(complete(dir, c.words), c.offered) << c.words;

    // Ports as `velodat-cli ports` lists them, by name and by path.
    const std::string ports = complete(dir, "velodat-cli download --port ''");
    // Searched for rather than compared whole, since the machine may have ports of its own. The
    // blank keeps COM7 from being found in a longer name such as COM70.
    EXPECT_NE(ports.find("COM7 "), std::string::npos) << ports;
    EXPECT_NE(ports.find(pty + " "), std::string::npos) << ports;
    EXPECT_EQ(complete(dir, "velodat-cli download --port COM7"), "COM7 ");
    ::close(slave);
    ::close(master);
    ::unsetenv("VELODAT_INI");
}
