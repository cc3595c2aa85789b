// velodat-cli's manners: --version, COMMAND --help, "--name=value", "--" before an operand that
// begins with a dash, and wrong usage answered with what is wrong and the usage, on stderr, with
// exit status 2 and nothing on standard output.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "run_cli.h"
#include "support/scratch_dir.h"

namespace {
namespace fs = std::filesystem;
using vd::test::fileText;

const std::string kRef = VELODAT_SOURCE_DIR "/tests/reference/tour_v1.tur";
// The --number tests need at least two tours in this recording, and tours 1 and 2 must print
// differently.
const std::string kRaw = VELODAT_TEST_DATA "/device/corpus_raw/tav4.dat";

// Runs the program with its output captured in a scratch folder. Successive runs use the same two
// files there, so run hands back their text as strings and earlier results stay usable for
// comparison.
class CliManners : public ::testing::Test {
protected:
    struct Result {
        int rc;
        std::string out, err;
    };
    // inChild is passed on to runCli for preparing the program's process, such as its working
    // directory or standard input; the default prepares nothing.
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
    // The project's version, the one the package and the program show.
    EXPECT_EQ(version.out, "velodat-cli " VELODAT_PROJECT_VERSION "\n");
    EXPECT_EQ(version.err, "");

    for (const std::string command : {"kind", "tour", "export", "tav5-settings", "help"}) {
        // Three spellings of the same request, for 5 commands: 15 runs that must each print that
        // command's usage and leave stderr empty. The command help is among them, so "help help"
        // has to work too.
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
    // The values belong to the searched text, so an option listed without its value, or with
    // another set of formats, fails as well.
    for (const char* option : {"--format csv|tcx|fit", "-o OUT", "--number N", "--json"})
        EXPECT_NE(exportHelp.out.find(option), std::string::npos) << option;
    // --help wins over a missing operand, so it can always be asked for.
    EXPECT_EQ(run({"save", "--help"}).rc, 0);
}

TEST_F(CliManners, AnOptionAndItsValueMayBeJoinedByAnEqualsSign) {
    const Result apart = run({"export", kRef, "--format", "csv"});
    // The option also moves in front of the operand here, so the equal output shows that neither
    // the joined form nor the order makes a difference.
    const Result joined = run({"export", "--format=csv", kRef});
    ASSERT_EQ(apart.rc, 0) << apart.err;
    EXPECT_EQ(joined.rc, 0) << joined.err;
    EXPECT_EQ(joined.out, apart.out);
    // Two empty outputs would be equal too, so the comparison above means something only with this
    // check.
    EXPECT_FALSE(apart.out.empty());

    const Result second = run({"tour", kRaw, "--number=2", "--ref-date=2008-01-05", "--json"});
    const Result secondApart =
        run({"tour", kRaw, "--number", "2", "--ref-date", "2008-01-05", "--json"});
    ASSERT_EQ(second.rc, 0) << second.err;
    EXPECT_EQ(second.out, secondApart.out);
    // Tour 1 must differ from tour 2. Otherwise the equality above would also hold for a program
    // that ignores --number in both spellings.
    EXPECT_NE(second.out, run({"tour", kRaw, "--number=1", "--ref-date=2008-01-05", "--json"}).out);
}

TEST_F(CliManners, ADoubleDashMakesWhatFollowsAnOperand) {
    fs::copy_file(kRef, dir_.path() / "-x.tur");
    // The operand must be the bare name: a full path starts with a slash and not with a dash, and
    // would prove nothing. So the command runs inside the folder that holds the file.
    const auto inFolder = [this] { (void)::chdir(dir_.path().c_str()); };
    const Result r = run({"kind", "--", "-x.tur"}, inFolder);
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.out, "kind: 1\n");
    // Without it the name is an unknown option.
    EXPECT_EQ(run({"kind", "-x.tur"}, inFolder).rc, 2);
}

TEST_F(CliManners, WrongUsageSaysWhatAndShowsTheUsageOnStandardError) {
    const std::string general = "usage: velodat-cli COMMAND";
    // Nothing exists at this path. Given as the port, it keeps the device commands away from real
    // hardware, and the fault in the usage must be reported rather than the absent line.
    const std::string missing = (dir_.path() / "nothing").string();
    struct Case {
        std::vector<std::string> args;
        std::string what;  // the first line on stderr: the reason
        std::string usage; // the line after it
    };
    // Where a reason ends in a colon and a space, the rest of the line is left open. Other
    // arguments are valid so that one fault stands out: 2008 is a leap year whose February has 29
    // days, so the 30th is well formed but no date, and the folder given to book exists, so the
    // period is what is wrong.
    const Case cases[] = {
        {{}, "velodat-cli: no command given", general},
        {{"nope"}, "velodat-cli: unknown command nope", general},
        {{"--bogus"}, "velodat-cli: unknown option --bogus", general},
        {{"help", "nope"}, "velodat-cli: help: no command nope", general},
        // Faults the parser finds.
        {{"tour", kRef, "--bogus"}, "velodat-cli: tour: ", "usage: velodat-cli tour FILE"},
        {{"tour", kRaw, "--number"}, "velodat-cli: tour: --number", "usage: velodat-cli tour FILE"},
        {{"export", kRef, "--format", "csv", "--format", "tcx"}, "velodat-cli: export: --format",
         "usage: velodat-cli export IN"},
        {{"kind", "--json=maybe", kRef}, "velodat-cli: kind: ", "usage: velodat-cli kind FILE"},
        // Faults only the command can see.
        {{"kind"}, "velodat-cli: kind: missing FILE", "usage: velodat-cli kind FILE"},
        {{"kind", kRef, kRef}, "velodat-cli: kind: extra operand '" + kRef + "'",
         "usage: velodat-cli kind FILE"},
        {{"tour", kRef, "extra"}, "velodat-cli: tour: extra operand 'extra'",
         "usage: velodat-cli tour FILE"},
        {{"export", kRef, "--format", "gpx"}, "velodat-cli: export: --format gpx: not csv, tcx or fit",
         "usage: velodat-cli export IN"},
        {{"export", kRef}, "velodat-cli: export: missing --format", "usage: velodat-cli export IN"},
        {{"export", kRef, "--format", "csv", "--json"},
         "velodat-cli: export: --json needs -o OUT", "usage: velodat-cli export IN"},
        {{"tour", kRaw, "--number", "2x"}, "velodat-cli: tour: --number 2x: not a tour number",
         "usage: velodat-cli tour"},
        // A tour file holds one tour, yet a number that is none is still wrong usage.
        {{"tour", kRef, "--number", "abc"}, "velodat-cli: tour: --number abc: not a tour number",
         "usage: velodat-cli tour"},
        {{"export", kRaw, "--format", "csv", "--number", "0"},
         "velodat-cli: export: --number 0: ", "usage: velodat-cli export"},
        {{"tours", kRaw, "--ref-date", "2008-02-30"},
         "velodat-cli: tours: --ref-date 2008-02-30: not a date", "usage: velodat-cli tours"},
        {{"save", kRef}, "velodat-cli: save: missing -o OUT.tur", "usage: velodat-cli save"},
        {{"raw", "-o", "x.dat"}, "velodat-cli: raw: missing IN", "usage: velodat-cli raw"},
        {{"vx-convert", "-", "-o", "-"}, "velodat-cli: vx-convert: -o -: ",
         "usage: velodat-cli vx-convert"},
        {{"tav5-settings"}, "velodat-cli: tav5-settings: missing FILE",
         "usage: velodat-cli tav5-settings"},
        {{"tav5-settings", "--from-json", kRef}, "velodat-cli: tav5-settings: --from-json needs -o",
         "usage: velodat-cli tav5-settings"},
        {{"tav5-settings", "--read", "--usb"},
         "velodat-cli: tav5-settings: --read needs -o FILE or --json",
         "usage: velodat-cli tav5-settings"},
        {{"tav5-settings", "--read", "--port", missing, "--usb", "--json"},
         "velodat-cli: tav5-settings: name the device's line with --port PORT or --usb",
         "usage: velodat-cli tav5-settings"},
        {{"download", "--port", missing}, "velodat-cli: download: missing -o OUT.dat",
         "usage: velodat-cli download"},
        {{"download", "--port", missing, "--device", "tav9", "-o", "x.dat"},
         "velodat-cli: download: --device tav9: not a device family",
         "usage: velodat-cli download"},
        {{"flash"}, "velodat-cli: flash: missing FILE", "usage: velodat-cli flash"},
        {{"tav4pro-update", kRef, kRef, "--port", missing},
         "velodat-cli: tav4pro-update: extra operand", "usage: velodat-cli tav4pro-update"},
        {{"vx-device"}, "velodat-cli: vx-device: missing what to do", "usage: velodat-cli vx-device"},
        {{"vx-device", "import", "-o", "-"}, "velodat-cli: vx-device: -o -: import keeps an archive",
         "usage: velodat-cli vx-device"},
        {{"download", "--port", missing, "-o", "-"}, "velodat-cli: download: -o -: ",
         "usage: velodat-cli download"},
        {{"vx-device", "list", "now"}, "velodat-cli: vx-device: extra operand 'now'",
         "usage: velodat-cli vx-device"},
        {{"vx-device", "erase"}, "velodat-cli: vx-device: 'erase': not list, download N",
         "usage: velodat-cli vx-device"},
        {{"book"}, "velodat-cli: book: missing FOLDER", "usage: velodat-cli book"},
        {{"book", dir_.path().string(), "--totals", "day"},
         "velodat-cli: book: --totals day: not a period", "usage: velodat-cli book"},
        {{"ports", "COM1"}, "velodat-cli: ports: extra operand 'COM1'", "usage: velodat-cli ports"},
        {{"kind", "-", "-"}, "velodat-cli: kind: standard input (-) can be read only once",
         "usage: velodat-cli kind"},
        {{"save", kRef, "-o", "-", "--json"},
         "velodat-cli: save: -o - and --json both take standard output",
         "usage: velodat-cli save"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const Result r = run(c.args);
        EXPECT_EQ(r.rc, 2);
        // Nothing on standard output, but for --json the one document a script reads.
        if (std::find(c.args.begin(), c.args.end(), "--json") == c.args.end()) {
            EXPECT_EQ(r.out, "");
        } else {
            // Checks the start of the document; the wording of the error is compared through
            // stderr below.
            EXPECT_TRUE(r.out.starts_with("{\"ok\":false,\"error\":")) << r.out;
        }
        // The reason is the first line; the usage follows it.
        EXPECT_TRUE(r.err.starts_with(c.what)) << r.err;
        const std::size_t lineEnd = r.err.find('\n');
        ASSERT_NE(lineEnd, std::string::npos) << r.err;
        // The prefix is 13 characters long, so a line break at position 13 or before would mean
        // that no reason was given.
        EXPECT_GT(lineEnd, std::string("velodat-cli: ").size()) << r.err;
        // Compares just as many characters as the expected usage has, starting right after the
        // first line break. This also holds the reason to one line. If nothing follows the line
        // break, the position equals the length, which compare accepts, and the check fails
        // normally.
        EXPECT_TRUE(r.err.compare(lineEnd + 1, c.usage.size(), c.usage) == 0) << r.err;
    }
}

// "-" is standard input where a file is read and standard output where one is written; the
// bytes are those of the named files.
TEST_F(CliManners, ADashIsStandardInputOrOutput) {
    const fs::path in = dir_.path() / "in";
    using Feed = std::function<std::function<void()>(const std::string&)>;
    // A Feed takes a file name and returns the function that runCli gets as inChild, which puts
    // that file on standard input.
    const Feed from = [](const std::string& file) {
        // Captures the name by value: the returned function runs after this call has ended, when a
        // reference to the parameter could be dangling.
        return [file] {
            const int fd = ::open(file.c_str(), O_RDONLY);
            ::dup2(fd, STDIN_FILENO);
        };
    };
    // Standard input as a pipe, as a script gives it: the reader cannot look at it twice.
    const Feed piped = [](const std::string& file) {
        return [file] {
            int fds[2];
            // _exit ends the process at once, without flushing buffers or running exit handlers
            // copied from the test process. The status 125 then fails the check for 0.
            if (::pipe(fds) != 0) ::_exit(125);
            // Both sides close the end they do not use. If the reading side kept its write end
            // open, it would never see the end of the input; with the read end closed in the
            // writer, a command that stops early makes the write fail instead of hang.
            if (::fork() == 0) {
                ::close(fds[0]);
                const std::string bytes = fileText(file);
                // write may take fewer bytes than offered, so the loop goes on from where it
                // stopped: after 10 of 25 bytes, at is 10 and the next call offers 15.
                for (std::size_t at = 0; at < bytes.size();) {
                    const ssize_t n = ::write(fds[1], bytes.data() + at, bytes.size() - at);
                    // Ends the writer on an error or on no progress, rather than looping on the
                    // same bytes.
                    if (n <= 0) ::_exit(1);
                    at += std::size_t(n);
                }
                ::_exit(0);
            }
            ::close(fds[1]);
            ::dup2(fds[0], STDIN_FILENO);
        };
    };
    const std::string settingsJson = VELODAT_TEST_DATA "/tav5setup/settings.json";
    // One command in two spellings that must yield the same bytes. An empty input means that
    // dashed runs without a feed; an empty outFile means that named's own standard output is the
    // reference.
    struct Case {
        std::vector<std::string> named; // the command with named files
        std::vector<std::string> dashed; // the same with "-"
        std::string input;               // what standard input holds for dashed
        std::string outFile;             // the file named writes, compared with dashed's stdout
    };
    const std::string out = (dir_.path() / "out.bin").string();
    // The second export names its input in both forms and tests the dash as output alone. Zone and
    // reference date are the same on both sides, so they cannot cause a difference.
    const Case cases[] = {
        {{"kind", kRef}, {"kind", "-"}, kRef, ""},
        {{"tour", kRef, "--json"}, {"tour", "-", "--json"}, kRef, ""},
        {{"tours", kRaw, "--ref-date", "2008-01-05"}, {"tours", "-", "--ref-date", "2008-01-05"},
         kRaw, ""},
        {{"export", kRef, "--format", "csv", "-o", out}, {"export", "-", "--format", "csv", "-o", "-"},
         kRef, out},
        {{"export", kRef, "--format", "fit", "--tz", "UTC", "-o", out},
         {"export", kRef, "--format", "fit", "--tz", "UTC", "-o", "-"}, "", out},
        {{"save", kRef, "-o", out}, {"save", "-", "-o", "-"}, kRef, out},
        {{"raw", kRaw, "-o", out, "--ref-date", "2008-01-05"},
         {"raw", "-", "-o", "-", "--ref-date", "2008-01-05"}, kRaw, out},
        {{"tav5-settings", "--from-json", settingsJson, "-o", out},
         {"tav5-settings", "--from-json", "-", "-o", "-"}, settingsJson, out},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.dashed));
        // Removes what the case before wrote; otherwise a command that wrote nothing would be
        // compared with an older file.
        fs::remove(out);
        const Result named = run(c.named);
        ASSERT_EQ(named.rc, 0) << named.err;
        // Read before the file is removed again below, since the dashed runs are compared with it
        // afterwards.
        const std::string expected = c.outFile.empty() ? named.out : fileText(c.outFile);
        ASSERT_FALSE(expected.empty());
        fs::remove(out);
        // Once from a regular file, which can be read again from the start, and once from a pipe,
        // which cannot. A command that tells the kind of its input from the first bytes must keep
        // them for the real reading.
        for (const Feed& feed : {from, piped}) {
            const Result dashed = c.input.empty() ? run(c.dashed) : run(c.dashed, feed(c.input));
            EXPECT_EQ(dashed.rc, 0) << dashed.err;
            EXPECT_EQ(dashed.out, expected);
            EXPECT_FALSE(fs::exists(dir_.path() / "-"));
        }
    }
    // A packed firmware file has no name on standard input: its first bytes tell; the log calls
    // it standard input.
    const std::string packed = VELODAT_TEST_DATA "/tav5flash/two_sections.TiHez";
    std::string expected = run({"firmware", packed, "--json"}).out;
    // The log of the named run holds its path where the other says "standard input", so it is
    // swapped before comparing. This replaces the first occurrence, and the path has to be there:
    // with npos as the position, replace throws.
    expected.replace(expected.find(packed), packed.size(), "standard input");
    const Result firmware = run({"firmware", "-", "--json"}, from(packed));
    EXPECT_EQ(firmware.rc, 0) << firmware.err;
    EXPECT_EQ(firmware.out, expected);
    // A failure names standard input, not a stand-in path.
    fs::copy_file(VELODAT_TEST_DATA "/vx/sample_list.txt", in);
    // The input is readable but no tour, so the command gets as far as judging the content and
    // exits with 1, the status of a failed run, not 2 for wrong usage.
    const Result bad = run({"tour", "-"}, from(in.string()));
    EXPECT_EQ(bad.rc, 1);
    EXPECT_TRUE(bad.err.starts_with("velodat-cli: standard input: ")) << bad.err;
    // "-o -" in a folder where a file "-" would land writes none.
    const Result none = run({"export", kRef, "--format", "csv", "-o", "-"},
                            [this] { (void)::chdir(dir_.path().c_str()); });
    EXPECT_EQ(none.rc, 0);
    EXPECT_FALSE(fs::exists(dir_.path() / "-"));
}

// With --json every command prints one JSON document with "ok", on success and on failure, and
// nothing else on standard output; the exit status stays that of the run.
TEST_F(CliManners, JsonIsOneDocumentWithOkOnSuccessAndFailure) {
    const std::string missing = (dir_.path() / "missing.tur").string();
    const std::string written = (dir_.path() / "x.csv").string();
    const std::string settingsJson = VELODAT_TEST_DATA "/tav5setup/settings.json";
    const std::string settingsFile = (dir_.path() / "s.dat").string();
    // Makes the binary settings file that a case below decodes and that the round trip at the end
    // compares with, so the test stops if this fails.
    ASSERT_EQ(run({"tav5-settings", "--from-json", settingsJson, "-o", settingsFile}).rc, 0);
    struct Case {
        std::vector<std::string> args;
        int rc;
        const char* key; // a key the document holds besides "ok"
    };
    // A failing firmware run is looked up by its log, not by an error text. The last two cases are
    // wrong usage and check that status 2 also comes with a document.
    const Case cases[] = {
        {{"kind", kRef}, 0, "FileKind"},
        {{"kind", missing}, 1, "error"},
        {{"tour", kRef}, 0, "StartUtc"},
        {{"tour", missing}, 1, "error"},
        {{"tours", kRaw, "--ref-date", "2008-01-05"}, 0, "Tours"},
        {{"tours", kRef}, 1, "error"},
        {{"firmware", VELODAT_TEST_DATA "/tav5flash/two_sections.TiHez"}, 0, "images"},
        {{"firmware", kRef}, 1, "log"},
        {{"tav5-settings", settingsFile}, 0, "Profiles"},
        {{"tav5-settings", kRef}, 1, "error"},
        {{"export", kRef, "--format", "csv", "-o", written}, 0, "file"},
        {{"export", missing, "--format", "csv", "-o", written}, 1, "error"},
        {{"vx-list", VELODAT_TEST_DATA "/vx/sample.daz"}, 0, "lines"},
        {{"vx-list", kRef}, 1, "error"},
        {{"save", kRef, "-o", (dir_.path() / "s.tur").string()}, 0, ""},
        {{"book", dir_.path().string()}, 0, "rides"},
        {{"ports"}, 0, "ports"},
        {{"kind"}, 2, "error"},
        {{"export", kRef, "--format", "gpx"}, 2, "error"},
    };
    for (const Case& c : cases) {
        // --json is appended to a copy, so the table lists the commands without it.
        std::vector<std::string> args = c.args;
        args.push_back("--json");
        SCOPED_TRACE(testing::PrintToString(args));
        const Result r = run(args);
        EXPECT_EQ(r.rc, c.rc) << r.err;
        ASSERT_TRUE(r.out.ends_with("}\n")) << r.out;
        // Together with the ending above, this proves a single line: the first line break is also
        // the last character.
        EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line";
        // With false as the last argument, parse does not throw on malformed text but returns a
        // discarded value, which then fails is_object with the output shown.
        const auto doc = nlohmann::json::parse(r.out, nullptr, false);
        ASSERT_TRUE(doc.is_object()) << r.out;
        // Must stop the test on failure: reading a key that is absent from a const JSON object is
        // undefined, so contains comes before the lookups.
        ASSERT_TRUE(doc.contains("ok") && doc["ok"].is_boolean()) << r.out;
        // ok and the exit status have to agree: true with 0, false with 1 and with 2 alike.
        EXPECT_EQ(doc["ok"].get<bool>(), c.rc == 0) << r.out;
        if (*c.key) {
            EXPECT_TRUE(doc.contains(c.key)) << r.out;
        }
        // A failure's reason is the one stderr gives first.
        if (c.rc != 0 && doc.contains("error")) {
            // Compares the decoded string, so quotes or backslashes escaped in the JSON do not get
            // in the way of finding the reason in stderr.
            EXPECT_NE(r.err.find(doc["error"].get<std::string>()), std::string::npos) << r.err;
        }
    }
    // The decoded settings with their "ok" encode again.
    const Result decoded = run({"tav5-settings", settingsFile, "--json"});
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the next run reads it.
    std::ofstream(dir_.path() / "back.json") << decoded.out;
    EXPECT_EQ(run({"tav5-settings", "--from-json", (dir_.path() / "back.json").string(), "-o",
                   (dir_.path() / "back.dat").string()})
                  .rc,
              0);
    // The round trip goes from the settings file to JSON and back, and must give the same bytes.
    // The additional "ok" in the JSON must therefore neither be refused nor change the result.
    EXPECT_EQ(fileText(dir_.path() / "back.dat"), fileText(settingsFile));
}

// The manual page names every command the help lists, and every option of its usage line.
TEST_F(CliManners, TheManualPageKeepsInStepWithTheHelp) {
    std::string man = fileText(VELODAT_SOURCE_DIR "/packaging/man/velodat-cli.1");
    // The page's source writes an option's dashes as \-, so "\-\-json" becomes "--json" before the
    // search. Each pass removes one backslash, so the loop ends.
    for (std::size_t at; (at = man.find("\\-")) != std::string::npos;) man.replace(at, 2, "-");
    const Result help = run({"--help"});
    ASSERT_EQ(help.rc, 0);
    std::istringstream lines(help.out);
    std::set<std::string> commands;
    for (std::string line; std::getline(lines, line);) {
        // Takes the lines of the general help that show a command, known by their two spaces of
        // indent and the program's name.
        if (!line.starts_with("  velodat-cli ")) continue;
        std::istringstream words(line);
        std::string word, name;
        // The first word is the program's name and is dropped; the second is the command. What
        // remains in words are its operands and options.
        words >> word >> name;
        commands.insert(name);
        // The page may introduce a command in two ways: .BI when arguments follow its name, .B
        // when the name stands alone. The space or line break after the name keeps "tour" from
        // being satisfied by "tours".
        EXPECT_TRUE(man.find("\n.BI " + name + " ") != std::string::npos ||
                    man.find("\n.B " + name + "\n") != std::string::npos)
            << name << " is not in the manual page";
        while (words >> word) {
            // Strips the usage notation in front of an option, and the search below cuts it off
            // behind: "[--json]" becomes "--json]" and then "--json". A word made of such signs
            // alone becomes empty and is skipped.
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
        // A section heading switches the flag on or off, so .BI lines in other sections are not
        // taken for commands.
        if (line.starts_with(".SH")) inCommands = line == ".SH COMMANDS";
        if (inCommands && line.starts_with(".BI ")) {
            // The name starts after the 4 characters of ".BI " and ends at the next space: in ".BI
            // tour FILE" that space is at 8, so 8 - 4 = 4 characters give "tour". Without a second
            // space the length is huge and substr stops at the end of the line.
            EXPECT_EQ(commands.count(line.substr(4, line.find(' ', 4) - 4)), 1u) << line;
        }
    }
}

} // namespace
