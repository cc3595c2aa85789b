// velodat-sim: the device side of the system's protocols on a pseudo-terminal. Each mode prints
// the path it serves on stdout (one line) and serves until it is killed or the host leaves.
#include <cstdio>
#include <cstring>

#include "ant_mode.h"
#include "memory_mode.h"
#include "tav4pro_mode.h"
#include "tav5_settings_mode.h"
#include "tav5_boot_mode.h"

namespace {

// run gets the arguments after the mode name and returns the exit status. usage starts with the
// mode name itself, since it is printed straight after "velodat-sim".
struct Mode {
    const char* name;
    int (*run)(int argc, char** argv);
    const char* usage;
};

// The usage texts are only printed here; each mode parses its own options, so a changed option has
// to be edited in both places.
constexpr Mode kModes[] = {
    {"memory", vd::sim::runMemory,
     "memory --kind tav4|tav5 --image FILE.dat [--baud 9600] "
     "[--fault lost|checksum|stall|disconnect] [--repeat]"},
    {"ant", vd::sim::runAnt,
     "ant --dir FOLDER [--device-id N] [--baud 57600] [--period-ms MS] [--burst-us 3200] "
     "[--search-ms 10000] [--key HEX16] [--stats FILE] "
     "[--fault none|burst|lost|absent|away|held|refuse|mute] [--fault-file K]"},
    {"tav4pro", vd::sim::runTav4Pro,
     "tav4pro [--baud 9600] [--fault silence|wrong|garbage|drop] [--fault-after COMMANDS] "
     "[--remote-attempt N] [--gap-tolerance-ms MS] [--dump MEMORY.bin] [--report REPORT.txt]"},
    {"tav5-settings", vd::sim::runTav5Settings,
     "tav5-settings [--load SETTINGS.dat] [--dump SETTINGS.dat] [--baud 9600] "
     "[--answer CODE --record 0..5] [--lowbatt] [--silent] [--no-version] [--repeat]"},
    {"tav5-boot", vd::sim::runTav5Boot,
     "tav5-boot [--baud 9600] [--dump-dir DIR] "
     "[--fault fail-page|lobatt|silent|stall|disconnect] [--page N] [--times K]"},
};

// The modes and their options, on out.
void printUsage(std::FILE* out) {
    std::fprintf(out, "usage:\n");
    for (const Mode& m : kModes)
        std::fprintf(out, "  velodat-sim %s\n", m.usage);
}

} // namespace

// Help that was asked for goes to stdout with status 0; wrong usage goes to stderr with status 2.
int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        printUsage(stdout);
        return 0;
    }
    if (argc >= 2) {
        for (const Mode& m : kModes)
            if (std::strcmp(argv[1], m.name) == 0) {
                // Skips the program and mode names.
                const int rc = m.run(argc - 2, argv + 2);
                // Status 2 means wrong usage, so a mode must not return it for other failures.
                // Only the line of the chosen mode is printed then.
                if (rc == 2)
                    std::fprintf(stderr, "usage: velodat-sim %s\n", m.usage);
                return rc;
            }
    }
    if (argc >= 2)
        std::fprintf(stderr, "velodat-sim: no mode %s\n", argv[1]);
    // Reached without a mode or with an unknown one, so all modes are listed.
    printUsage(stderr);
    return 2;
}
