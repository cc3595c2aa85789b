/*
 * Turns a command line into a print job without a window or dialog. The arguments are checked
 * before a file is opened, then settings and tour are loaded, in that order because loading needs
 * the units and the user's data. An undisplayed graph page supplies scales and cursors, and the
 * collected input goes to printTourToPdf(). Each failure writes to stderr and returns at once with
 * its exit status.
 */
#include "views/print/print_cli.h"

#include <QCommandLineParser>
#include <algorithm>
#include <cstdio>

#include "platform/ini.h"
#include "shell/core/settings.h"
#include "tour/files/tour_file.h"
#include "views/graph/graph_page.h"
#include "views/print/graph_print_state.h"
#include "views/print/tour_print.h"

namespace vd::views {

namespace {

// A name's position is its channel number, so the order must stay that of the graph channels.
const char* const kChannelNames[kGraphChannels] = {"alti",     "grad", "puls", "speed",
                                                   "skispeed", "leist", "cad", "temp"};

void error(const QString& text) {
    std::fprintf(stderr, "velodat: %s\n", qPrintable(text));
}

// Compares the exact spelling, including case; -1 stands for an unknown name.
int channelIndex(const QString& name) {
    for (int c = 0; c < kGraphChannels; ++c)
        if (name == QLatin1String(kChannelNames[c]))
            return c;
    return -1;
}

} // namespace

int runPrintToPdf(const QStringList& args) {
    QCommandLineParser parser;
    const QCommandLineOption out("print-pdf", "PDF file to write.", "OUT.pdf");
    const QCommandLineOption kind("print-kind", "graphic, table or info.", "KIND", "graphic");
    const QCommandLineOption channels("print-channels", "Diagrams of the graphic printout.",
                                      "LIST", "alti");
    const QCommandLineOption axis("print-axis", "time, dist or clock.", "AXIS", "time");
    const QCommandLineOption ini("ini", "Settings file.", "PATH");
    parser.addOptions({out, kind, channels, axis, ini});
    // parse() reports errors instead of ending the program as process() would, so the exit status
    // stays in this function's hands. A wrong number of tours or an empty output name leaves
    // errorText() empty, and the usage line is printed instead.
    if (!parser.parse(args) || parser.positionalArguments().size() != 1 ||
        parser.value(out).isEmpty()) {
        error(parser.errorText().isEmpty() ? QStringLiteral("usage: velodat --print-pdf OUT.pdf "
                                                             "[--print-kind graphic|table|info] TOUR")
                                           : parser.errorText());
        return 2;
    }

    TourPrintInput in;
    const QString k = parser.value(kind);
    if (k == "graphic")
        in.kind = PrintKind::Graphic;
    else if (k == "table")
        in.kind = PrintKind::Table;
    else if (k == "info")
        in.kind = PrintKind::Info;
    else {
        error("unknown print kind: " + k);
        return 2;
    }
    std::vector<int> wanted;
    // Empty parts are skipped and spaces trimmed, so "alti, puls," gives two channels. An empty
    // list leaves the page's own choice of diagrams.
    for (const QString& name : parser.value(channels).split(',', Qt::SkipEmptyParts)) {
        const int c = channelIndex(name.trimmed());
        if (c < 0) {
            error("unknown diagram: " + name);
            return 2;
        }
        wanted.push_back(c);
    }
    const QString a = parser.value(axis);
    if (a != "time" && a != "dist" && a != "clock") {
        error("unknown axis: " + a);
        return 2;
    }

    tour::TUnits units;
    shell::Settings settings;
    shell::UserSettings user;
    // Without the option, units, settings and user keep their built-in defaults.
    if (parser.isSet(ini)) {
        platform::IniFile file;
        if (!file.load(parser.value(ini).toStdString())) {
            error(parser.value(ini) + ": cannot read the settings file");
            return 1;
        }
        settings = shell::readSettings(file, units);
        user = shell::readUser(file);
    }

    const QString path = parser.positionalArguments().first();
    tour::TTourData tour;
    const Status st =
        tour::loadTourFile(path.toStdString(), tour, tour::LoadContext(units, &user));
    if (st != Status::Ok) {
        error(path + ": " + QString::fromUtf8(statusText(st)));
        return 1;
    }

    // The graph page works out scales and cursors exactly as on screen.
    TGraphPage page(tour, units);
    for (int c : wanted)
        page.ClickGraphButton(c, true);
    // The page opens with the altitude diagram, so it has to be switched off when the list names
    // others only.
    if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), tour::chAlti) == wanted.end())
        page.ClickGraphButton(tour::chAlti, false);
    page.ClickXAchsenButton(a == "dist"    ? TGraphPage::Axis::Distance
                            : a == "clock" ? TGraphPage::Axis::Clock
                                           : TGraphPage::Axis::Time);

    // tour and units are passed as pointers to locals, which is enough because the printing is
    // finished before this function returns.
    in.tour = &tour;
    in.units = &units;
    in.flags = settings.Flags;
    in.logoName = QString::fromStdString(settings.LogoName);
    // Taken after the clicks above, as it copies the page's state at this moment.
    in.graph = graphPrintState(page, tour);
    in.pulsMarkIndex = tour::DefaultPulsMarkIndex(tour);
    // With a sink set, a logo that cannot be read is reported on stderr; without one the page
    // header would open a message box and wait for an answer.
    in.message = [](const QString& caption, const QString& text) {
        error(caption + ": " + text);
    };
    if (!printTourToPdf(parser.value(out), in)) {
        error(parser.value(out) + ": cannot write the PDF file");
        return 1;
    }
    return 0;
}

} // namespace vd::views
