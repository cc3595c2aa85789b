// velodat-cli's manners: --version, COMMAND --help, "--name=value", "--" before an operand that
// begins with a dash, and wrong usage answered with what is wrong and the usage, on stderr, with
// exit status 2 and nothing on standard output.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

#include "run_cli.h"
#include "support/scratch_dir.h"

namespace {
namespace fs = std::filesystem;
using vd::test::fileText;

const std::string kRef = VELODAT_SOURCE_DIR "/tests/reference/tour_v1.tur";
const std::string kRaw = VELODAT_TEST_DATA "/device/corpus_raw/tav4.dat";

class CliManners : public ::testing::Test {
protected:
    struct Result {
        int rc;
        std::string out, err;
    };
    Result run(const std::vector<std::string>& args, const std::function<void()>& inChild = {}) {
        const auto r = vd::test::runCli(args, (dir_.path() / "out").string(),
                                        dir_.path() / "err", inChild);
        return {r.rc, fileText(dir_.path() / "out"), r.err};
    }
    vd::test::ScratchDir dir_{"cli_manners_test"};
};

TEST_F(CliManners, VersionAndHelpGoToStandardOutput) {
    const Result version = run({"--version"});
    EXPECT_EQ(version.rc, 0);
    EXPECT_TRUE(std::regex_match(version.out, std::regex("velodat-cli \\d+\\.\\d+\\.0\\.\\d+\n")))
        << version.out;
    EXPECT_EQ(version.err, "");

    for (const std::string command : {"kind", "tour", "export", "tav5-settings", "help"}) {
        for (const auto& args : {std::vector<std::string>{command, "--help"}, {command, "-h"},
                                 {"help", command}}) {
            const Result r = run(args);
            SCOPED_TRACE(testing::PrintToString(args));
            EXPECT_EQ(r.rc, 0);
            EXPECT_TRUE(r.out.starts_with("usage: velodat-cli " + command)) << r.out;
            EXPECT_NE(r.out.find("--ini PATH"), std::string::npos) << r.out;
            EXPECT_EQ(r.err, "");
        }
    }
    // The help names every option of the command with its value.
    const Result exportHelp = run({"export", "--help"});
    for (const char* option : {"--format csv|tcx|fit", "-o OUT", "--number N", "--json"})
        EXPECT_NE(exportHelp.out.find(option), std::string::npos) << option;
    // --help wins over a missing operand, so it can always be asked for.
    EXPECT_EQ(run({"save", "--help"}).rc, 0);
}

TEST_F(CliManners, AnOptionAndItsValueMayBeJoinedByAnEqualsSign) {
    const Result apart = run({"export", kRef, "--format", "csv"});
    const Result joined = run({"export", "--format=csv", kRef});
    ASSERT_EQ(apart.rc, 0) << apart.err;
    EXPECT_EQ(joined.rc, 0) << joined.err;
    EXPECT_EQ(joined.out, apart.out);
    EXPECT_FALSE(apart.out.empty());

    const Result second = run({"tour", kRaw, "--number=2", "--ref-date=2008-01-05", "--json"});
    const Result secondApart =
        run({"tour", kRaw, "--number", "2", "--ref-date", "2008-01-05", "--json"});
    ASSERT_EQ(second.rc, 0) << second.err;
    EXPECT_EQ(second.out, secondApart.out);
    EXPECT_NE(second.out, run({"tour", kRaw, "--number=1", "--ref-date=2008-01-05", "--json"}).out);
}

TEST_F(CliManners, ADoubleDashMakesWhatFollowsAnOperand) {
    fs::copy_file(kRef, dir_.path() / "-x.tur");
    const auto inFolder = [this] { (void)::chdir(dir_.path().c_str()); };
    const Result r = run({"kind", "--", "-x.tur"}, inFolder);
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.out, "kind: 1\n");
    // Without it the name is an unknown option.
    EXPECT_EQ(run({"kind", "-x.tur"}, inFolder).rc, 2);
}

TEST_F(CliManners, WrongUsageSaysWhatAndShowsTheUsageOnStandardError) {
    const std::string general = "usage: velodat-cli COMMAND";
    struct Case {
        std::vector<std::string> args;
        std::string what;  // the first line on stderr, when the parser finds the fault
        std::string usage; // a line stderr must hold
    };
    const Case cases[] = {
        {{}, "velodat-cli: no command given", general},
        {{"nope"}, "velodat-cli: unknown command nope", general},
        {{"--bogus"}, "velodat-cli: unknown option --bogus", general},
        {{"help", "nope"}, "velodat-cli: help: no command nope", general},
        {{"tour", kRef, "--bogus"}, "velodat-cli: tour: ", "usage: velodat-cli tour FILE"},
        {{"tour", kRaw, "--number"}, "velodat-cli: tour: --number", "usage: velodat-cli tour FILE"},
        {{"export", kRef, "--format", "csv", "--format", "tcx"}, "velodat-cli: export: --format",
         "usage: velodat-cli export IN"},
        {{"kind", "--json=maybe", kRef}, "velodat-cli: kind: ", "usage: velodat-cli kind FILE"},
        // Faults only the command can see: its own usage line.
        {{"kind"}, "", "usage: velodat-cli kind FILE"},
        {{"kind", kRef, kRef}, "", "usage: velodat-cli kind FILE"},
        {{"export", kRef, "--format", "gpx"}, "", "usage: velodat-cli export IN"},
        {{"tour", kRaw, "--number", "2x"}, "velodat-cli: --number 2x: not a tour number",
         "usage: velodat-cli tour"},
        {{"export", kRaw, "--format", "csv", "--number", "0"}, "velodat-cli: --number 0: ",
         "usage: velodat-cli export"},
        {{"tours", kRaw, "--ref-date", "2008-02-30"},
         "velodat-cli: --ref-date 2008-02-30: not a date", "usage: velodat-cli tours"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const Result r = run(c.args);
        EXPECT_EQ(r.rc, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.err.starts_with(c.what)) << r.err;
        EXPECT_TRUE(r.err.starts_with(c.usage) || r.err.find("\n" + c.usage) != std::string::npos)
            << r.err;
    }
}

// The manual page names every command the help lists, and every option of its usage line.
TEST_F(CliManners, TheManualPageKeepsInStepWithTheHelp) {
    std::string man = fileText(VELODAT_SOURCE_DIR "/packaging/man/velodat-cli.1");
    for (std::size_t at; (at = man.find("\\-")) != std::string::npos;) man.replace(at, 2, "-");
    const Result help = run({"--help"});
    ASSERT_EQ(help.rc, 0);
    std::istringstream lines(help.out);
    std::set<std::string> commands;
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("  velodat-cli ")) continue;
        std::istringstream words(line);
        std::string word, name;
        words >> word >> name;
        commands.insert(name);
        EXPECT_TRUE(man.find("\n.BI " + name + " ") != std::string::npos ||
                    man.find("\n.B " + name + "\n") != std::string::npos)
            << name << " is not in the manual page";
        while (words >> word) {
            word.erase(0, word.find_first_not_of("[(|"));
            if (word.starts_with("-")) {
                EXPECT_NE(man.find(word.substr(0, word.find_first_of("])|"))), std::string::npos)
                    << name << ": " << word << " is not in the manual page";
            }
        }
    }
    // And lists no command the program does not have.
    std::istringstream manLines(man);
    bool inCommands = false;
    for (std::string line; std::getline(manLines, line);) {
        if (line.starts_with(".SH")) inCommands = line == ".SH COMMANDS";
        if (inCommands && line.starts_with(".BI ")) {
            EXPECT_EQ(commands.count(line.substr(4, line.find(' ', 4) - 4)), 1u) << line;
        }
    }
}

} // namespace
