/*
 * Prints the demo tour to PDF and reads the result back with the Poppler tools, checking page
 * counts, orientation, text and colours. A Fixture loads the tour and its units, input() turns a
 * print kind and a set of channels into a TourPrintInput, and print() writes it to a file in the
 * fixture's temporary folder and returns a Pdf for questions. Tests change the tour before
 * building the input, since the diagram state is taken at that moment. Two tests go through the
 * command line instead, and the one on copies drives a QPrinter itself. pdfinfo, pdftotext and
 * pdftoppm must be installed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <fstream>

#include "shell/core/settings.h"
#include "tour/files/tour_file.h"
#include "views/graph/graph_page.h"
#include "views/print/graph_print_state.h"
#include "views/print/print_cli.h"
#include "views/print/tour_print.h"

using namespace vd;
using namespace vd::views;

namespace {

// Qt allows one QApplication per process and keeps referring to argc and argv, so all three are
// static and every fixture shares them.
QApplication& app() {
    static int argc = 1;
    static char name[] = "print_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own objects outlive static destructors.
    static auto* instance = new QApplication(argc, argv);
    return *instance;
}

// Waits up to 60 seconds. A program that cannot be started yields an empty string, which shows
// later as 0 pages or missing text.
QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Each question starts a tool on the file as it is now; nothing is remembered, so printing again
// under the same name changes the answers.
struct Pdf {
    QString path;
    int pages() const {
        const QRegularExpressionMatch m =
            QRegularExpression("Pages:\\s+(\\d+)").match(run("pdfinfo", {path}));
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    }
    bool landscape() const {
        const QRegularExpressionMatch m = QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+)")
                                              .match(run("pdfinfo", {path}));
        return m.hasMatch() && m.captured(1).toDouble() > m.captured(2).toDouble();
    }
    // Text of one page (1-based), or of all pages.
    QString text(int page = 0) const {
        // -layout keeps the cells of a table row on one line, which the row patterns in the tests
        // rely on.
        QStringList args{"-layout"};
        if (page > 0)
            args << "-f" << QString::number(page) << "-l" << QString::number(page);
        return run("pdftotext", args << path << "-");
    }
    QImage image(int dpi) const {
        const QString stem = path + "-img";
        // -singlefile writes the first page only, and as stem.png without a page number.
        run("pdftoppm", {"-png", "-r", QString::number(dpi), "-singlefile", path, stem});
        return QImage(stem + ".png");
    }
};

// Members are set up in the order they stand: appReady brings up the QApplication first, and units
// exists before the constructor loads the tour with it. The inputs it makes hold pointers to tour
// and units, so none may outlive the fixture.
struct Fixture {
    bool appReady = (app(), true);
    QTemporaryDir dir;
    tour::TUnits units;
    tour::TTourData tour;

    Fixture() { EXPECT_EQ(load(tour), Status::Ok); }
    Status load(tour::TTourData& t) {
        return tour::loadTourFile(VELODAT_DEMO_TOUR, t, tour::LoadContext(units));
    }
    QString file(const QString& name) const { return dir.filePath(name); }

    TourPrintInput input(PrintKind kind, std::vector<int> channels = {tour::chAlti}) {
        TGraphPage page(tour, units);
        for (int c : channels)
            page.ClickGraphButton(c, true);
        if (std::find(channels.begin(), channels.end(), tour::chAlti) == channels.end())
            page.ClickGraphButton(tour::chAlti, false);
        TourPrintInput in;
        in.tour = &tour;
        in.units = &units;
        in.kind = kind;
        in.flags = shell::kOptNamesInDiagram;
        // Taken after the clicks, because it is what carries them into the print; the page itself
        // ends with this function.
        in.graph = graphPrintState(page, tour);
        in.message = [this](const QString& caption, const QString& text) {
            messages << caption + ": " + text;
        };
        return in;
    }
    Pdf print(const TourPrintInput& in, const QString& name = "out.pdf") {
        const Pdf pdf{file(name)};
        EXPECT_TRUE(printTourToPdf(pdf.path, in));
        return pdf;
    }
    // Keeps the first n samples of the table.
    void keepRows(int n) { tour.Slots[0].Grid.setRowCount(tour::kFirstDataRow + n); }
    // Compares the tour with a second copy of the demo tour under another name and title.
    tour::edit::TCompareHeader compareWithCopy() {
        tour::TTourData other;
        EXPECT_EQ(load(other), Status::Ok);
        other.FileName = "/daten/untertour.tur";
        other.Texts.Title = "Zweite Runde";
        const tour::edit::CompareResult r = tour::edit::StartCompare(tour, other, units);
        EXPECT_TRUE(tour.comparing());
        return r.header;
    }

    QStringList messages;
};

int countPixels(const QImage& img, bool (*match)(QColor)) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += match(img.pixelColor(x, y));
    return n;
}

// The distance to red and green keeps out white and grey, where all three are equal; (40, 40, 200)
// counts, with 160 to both.
bool blue(QColor c) {
    return c.blue() > 150 && c.blue() - c.red() > 80 && c.blue() - c.green() > 80;
}
bool yellow(QColor c) {
    return c.red() > 200 && c.green() > 200 && c.blue() < 60;
}

} // namespace

TEST(TourPrint, DemoTourHasSamplesStatisticsAndATitle) {
    Fixture f;
    EXPECT_GT(f.tour.Slots[0].Grid.rowCount(), 100);
    EXPECT_GT(f.tour.Slots[0].Stats[tour::chPuls].n, 0);
}

TEST(TourPrint, CommandLineGraphicOrientationFollowsDiagramCountAndOption) {
    Fixture f;
    const QString ini = f.file("velodat.ini");
    struct Case {
        const char* channels;
        const char* flags;
        bool landscape;
    };
    // -2147483648 has only the top bit set and -2147483646 is 2 more, so the last two cases differ
    // in that one bit: four diagrams print upright without it and across with it. Three diagrams
    // go across even without it.
    for (Case c : {Case{"alti,puls,speed", "-2147483648", true},
                   Case{"alti,puls,speed,temp", "-2147483648", false},
                   Case{"alti,puls,speed,temp", "-2147483646", true}}) {
        // The stream is a temporary, so the file is closed and complete before the command line
        // reads it.
        std::ofstream(ini.toStdString()) << "[OPTIONS]\nFLAGS=" << c.flags << "\n";
        const Pdf pdf{f.file("cli.pdf")};
        EXPECT_EQ(runPrintToPdf({"velodat", "--print-pdf", pdf.path, "--print-channels",
                                 c.channels, "--ini", ini, VELODAT_DEMO_TOUR}),
                  0);
        EXPECT_EQ(pdf.pages(), 1) << c.channels;
        EXPECT_EQ(pdf.landscape(), c.landscape) << c.channels << " " << c.flags;
        const QString text = pdf.text();
        EXPECT_TRUE(text.contains("1 von 1")) << c.channels;
        EXPECT_TRUE(text.contains("Seite:"));
        EXPECT_TRUE(text.contains("Rechts:"));
    }
}

TEST(TourPrint, CommandLineRejectsWrongUsageAndUnreadableTours) {
    Fixture f;
    const QString out = f.file("x.pdf");
    // Wrong usage, here no tour or an unknown kind, gives 2; a tour that cannot be read gives 1.
    EXPECT_EQ(runPrintToPdf({"velodat", "--print-pdf", out}), 2);
    EXPECT_EQ(runPrintToPdf({"velodat", "--print-pdf", out, "--print-kind", "poster",
                             VELODAT_DEMO_TOUR}),
              2);
    EXPECT_EQ(runPrintToPdf({"velodat", "--print-pdf", out, f.file("missing.tur")}), 1);
    EXPECT_FALSE(QFile::exists(out));
    // Hidden files are listed too, so that a leftover under a dotted name would be found.
    EXPECT_TRUE(QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(TourPrint, TableOfExactlyOnePagesRowsIsOnePage) {
    Fixture f;
    // Rows per page depend on fonts and resolution, so the test reads the number off a full print
    // and then works at the exact limit.
    const Pdf full = f.print(f.input(PrintKind::Table), "full.pdf");
    ASSERT_GT(full.pages(), 1);
    // The last row number on the first page tells how many rows a page holds.
    int rows = 0;
    for (const QString& line : full.text(1).split('\n')) {
        // The time after the number keeps headings and page numbers from being taken for rows.
        const QRegularExpressionMatch m = QRegularExpression("^\\s*(\\d+)\\s+\\d\\d:\\d\\d:\\d\\d").match(line);
        if (m.hasMatch())
            rows = std::max(rows, m.captured(1).toInt());
    }
    ASSERT_GT(rows, 20);
    EXPECT_FALSE(full.text(2).contains(QString("\n %1 ").arg(rows)));

    f.keepRows(rows);
    const Pdf one = f.print(f.input(PrintKind::Table), "one.pdf");
    EXPECT_EQ(one.pages(), 1);
    EXPECT_TRUE(one.text().contains("1 von 1"));
    EXPECT_TRUE(one.text().contains("Herzfreq."));

    // The table was cut before, so this grows it again by one row; only the count matters, and one
    // row beyond a full page needs a second.
    f.keepRows(rows + 1);
    const Pdf two = f.print(f.input(PrintKind::Table), "two.pdf");
    EXPECT_EQ(two.pages(), 2);
    EXPECT_TRUE(two.text(2).contains("2 von 2"));
}

TEST(TourPrint, TableCopiesFollowCollation) {
    Fixture f;
    f.keepRows(150); // two pages
    for (bool collate : {false, true}) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(300);
        printer.setOutputFileName(f.file("copies.pdf"));
        printer.setCopyCount(2);
        printer.setCollateCopies(collate);
        ASSERT_TRUE(printTour(printer, f.input(PrintKind::Table)));
        const Pdf pdf{f.file("copies.pdf")};
        ASSERT_EQ(pdf.pages(), 4);
        QStringList order;
        // Pages are numbered within a copy, so the label tells which page of the tour this is,
        // wherever it falls in the file.
        for (int page = 1; page <= 4; ++page)
            order << (pdf.text(page).contains("1 von 2") ? "1" : "2");
        EXPECT_EQ(order.join(""), collate ? "1212" : "1122");
    }
}

TEST(TourPrint, InformationHoldsStatisticsInTheUsersUnits) {
    struct Case {
        int units; // 0 metric, 1 imperial
        const char* labels[4];
    };
    for (Case c : {Case{0, {"Höhe [m]", "Geschwindigkeit [km/h]", "Temperatur [°C]", "Strecke [km]:"}},
                   Case{1, {"Höhe [ft]", "Geschwindigkeit [mph]", "Temperatur [°F]", "Strecke [mi]:"}}}) {
        Fixture f;
        f.units.SetAltiUnit(c.units);
        f.units.SetDistUnit(c.units);
        f.units.SetTempUnit(c.units);
        // The constructor loaded the tour under the units as they were; it is loaded again so that
        // the print starts from the chosen ones.
        ASSERT_EQ(f.load(f.tour), Status::Ok);
        const Pdf pdf = f.print(f.input(PrintKind::Info));
        const QString text = pdf.text();
        for (const char* label : c.labels)
            EXPECT_TRUE(text.contains(QString::fromUtf8(label))) << label;
        EXPECT_TRUE(text.contains("Steigen [" + QString(c.units ? "ft" : "m") + "/min]"));
        EXPECT_TRUE(text.contains("Mittelwert"));
        EXPECT_TRUE(text.contains("Leistung [Watt]"));
        EXPECT_EQ(text.count("Steigung [%]"), 1); // the uphill gradient; no sample gradient row
        // The altitude row: maximum in the chosen unit, 0 decimals.
        const double maxAlti = f.units.AltiValue(f.tour.Slots[0].Stats[tour::chAlti].max);
        // Takes the rest of the line after the label; without a match the row is empty and the
        // check for the maximum fails.
        const QString row = QRegularExpression(QString::fromUtf8("Höhe \\[(m|ft)\\][^\n]*"))
                                .match(text)
                                .captured(0);
        EXPECT_TRUE(row.contains(QString::number(std::lround(maxAlti)))) << row.toStdString();
        EXPECT_TRUE(text.contains("1 von 1"));
    }
}

TEST(TourPrint, LongNoteRunsOnOverFurtherPages) {
    Fixture f;
    f.tour.Texts.Note.clear();
    for (int i = 1; i <= 120; ++i)
        f.tour.Texts.Note.push_back("Notizzeile " + std::to_string(i));
    const Pdf pdf = f.print(f.input(PrintKind::Info));
    const int pages = pdf.pages();
    ASSERT_GE(pages, 2);
    EXPECT_TRUE(pdf.text(1).contains(QString("1 von %1").arg(pages)));
    EXPECT_TRUE(pdf.text(pages).contains(QString("%1 von %1").arg(pages)));
    EXPECT_TRUE(pdf.text(pages).contains("Notizzeile 120"));
    EXPECT_FALSE(pdf.text(pages).contains("Maximum")); // further pages carry the note only
    // A line end or a blank must follow the number, else Notizzeile 1 would be found inside
    // Notizzeile 10.
    for (int i = 1; i <= 120; ++i)
        EXPECT_TRUE(pdf.text().contains(QString("Notizzeile %1\n").arg(i)) ||
                    pdf.text().contains(QString("Notizzeile %1 ").arg(i)))
            << i;
}

TEST(TourPrint, UnreadableLogoIsReportedAndThePrintStillComesOut) {
    Fixture f;
    TourPrintInput in = f.input(PrintKind::Info);
    in.flags |= shell::kOptPrintLogo;
    in.logoName = f.file("kein-logo.bmp");
    const Pdf pdf = f.print(in);
    // Comparing the whole list also shows that the message came just once.
    EXPECT_EQ(f.messages, QStringList{QString::fromUtf8("Achtung: Fehler beim Einfügen des Logos!")});
    EXPECT_EQ(pdf.pages(), 1);
    EXPECT_TRUE(pdf.text().contains("Velodat"));

    // A readable logo prints without a message; the option off never reads the file.
    QImage logo(80, 40, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(f.file("logo.bmp")));
    // Messages pile up over the prints of one fixture, so the first one has to go before the next
    // two prints are judged.
    f.messages.clear();
    in.logoName = f.file("logo.bmp");
    f.print(in);
    in.flags &= ~shell::kOptPrintLogo;
    in.logoName = f.file("kein-logo.bmp");
    f.print(in);
    EXPECT_TRUE(f.messages.isEmpty());
}

TEST(TourPrint, BlackAndWhitePrintsCurvesBlackButKeepsThePulseBand) {
    Fixture f;
    TourPrintInput in = f.input(PrintKind::Graphic, {tour::chAlti, tour::chPuls});
    const QImage colour = f.print(in, "colour.pdf").image(100);
    in.flags |= shell::kOptBlackWhite;
    const QImage mono = f.print(in, "mono.pdf").image(100);
    // A null image would count 0 pixels and so pass the check for hardly any blue.
    ASSERT_FALSE(colour.isNull());
    ASSERT_FALSE(mono.isNull());
    EXPECT_GT(countPixels(colour, blue), 100); // the altitude curve
    EXPECT_LT(countPixels(mono, blue), 5);
    EXPECT_GT(countPixels(colour, yellow), 1000);
    EXPECT_GT(countPixels(mono, yellow), 1000);
}

TEST(TourPrint, ComparisonPrintsBothToursAndTheirDifference) {
    Fixture f;
    // Has to live until both prints are done, as the inputs only point to it.
    const tour::edit::TCompareHeader header = f.compareWithCopy();
    TourPrintInput in = f.input(PrintKind::Info);
    in.compare = &header;
    const QString info = f.print(in, "info.pdf").text();
    for (const char* text : {"Vergleich", "Haupttour:", "Untertour:", "/daten/untertour.tur",
                             "Differenz (Haupttour-Untertour)", "Zweite Runde",
                             header.ZoneLines[0].c_str()})
        EXPECT_TRUE(info.contains(QString::fromUtf8(text))) << text;

    in = f.input(PrintKind::Graphic, {tour::chAlti, tour::chPuls});
    in.compare = &header;
    const Pdf graphic = f.print(in, "graphic.pdf");
    const QString text = graphic.text();
    for (const char* label : {"H.Links:", "U.Links:", "L.Diff:", "R.Diff:"})
        EXPECT_TRUE(text.contains(label)) << label;
    // No pulse band while comparing.
    EXPECT_LT(countPixels(graphic.image(40), yellow), 5);
}
