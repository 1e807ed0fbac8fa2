// dozevuz-tool plot end to end: the built tool draws the example log without
// a display; the files are read back with Qt.
#include "common/qttestapp.h"
#include "common/testfiles.h"
#include "common/toolrun.h"

#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using dztest::TLauf;

namespace {

class Plot : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dztest::QtTestApp<QGuiApplication>(); }
    // Each test gets its own temporary folder from the fixture, so the copy of the example log
    // never meets an existing target, which would make copy_file throw.
    void SetUp() override { fs::copy_file(fs::path(DZ_EXAMPLES) / "survey-2024-03-15.txt", Dir / "survey.txt"); }
    dztest::TTempOrdner Tmp;
    // Dir is initialised from Tmp, so Tmp must stay declared above it; member order fixes the
    // order of initialisation.
    const fs::path Dir = Tmp.Path();
    // No display at all, and a platform that would need one: plot draws
    // offscreen whatever the environment says.
    std::map<std::string, std::optional<std::string>> Env{{"DOZEVUZ_CONFIG_DIR", (Dir / "cfg").string()},
                                                          {"DISPLAY", std::nullopt},
                                                          {"WAYLAND_DISPLAY", std::nullopt},
                                                          {"QT_QPA_PLATFORM", "xcb"},
                                                          {"LC_ALL", "C"}};
    // Every run starts in Dir with Env, so relative file names in Args resolve against the test's
    // folder.
    TLauf Run(const std::vector<std::string> &Args) { return dztest::StarteProgramm(DZ_TOOL_EXE, Dir, Args, Env); }
    // A file that is missing or unreadable gives a null QImage, whose size of 0x0 then fails the
    // size checks.
    QImage Png(const std::string &name) { return QImage(QString::fromStdString((Dir / name).string())); }
};

// Counts the distinct pixel values of the image. It inserts every pixel into a set, so a 900x500
// picture means 450000 insertions.
int Farben(const QImage &img)
{
    QSet<QRgb> f;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            f.insert(img.pixel(x, y));
    return int(f.size());
}

} // namespace

TEST_F(Plot, PngOfTheSizeAskedWithTheShownOrChosenChannels)
{
    const TLauf r = Run({"plot", "survey.txt", "g.png", "--size", "900x500"});
    // A successful plot to a named file stays silent on both streams.
    ASSERT_EQ(r.Rc, 0) << r.Err;
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err, "");
    const QImage eins = Png("g.png");
    EXPECT_EQ(eins.size(), QSize(900, 500));
    // bands, grid, one curve, labels: far from blank
    EXPECT_GT(Farben(eins), 6);

    // "all" and "1,4" pick channels by their number, counting from 0, as "--channels 0" below
    // shows.
    ASSERT_EQ(Run({"plot", "survey.txt", "alle.png", "--size", "900x500", "--channels", "all"}).Rc, 0);
    ASSERT_EQ(Run({"plot", "survey.txt", "zwei.png", "--size", "900x500", "--channels", "1,4"}).Rc, 0);
    // every channel brings its colour; two channels fewer than all
    const int alle = Farben(Png("alle.png")), zwei = Farben(Png("zwei.png"));
    EXPECT_GT(alle, zwei);
    EXPECT_NE(Png("zwei.png"), eins);

    // the default size, and a range of the log
    ASSERT_EQ(Run({"plot", "survey.txt", "std.png"}).Rc, 0);
    // Without --size the picture is 1200x700.
    EXPECT_EQ(Png("std.png").size(), QSize(1200, 700));
    // "0:600" limits the drawing to rows 0 through 600 of the log, so the picture must differ from
    // the full one.
    ASSERT_EQ(Run({"plot", "survey.txt", "teil.png", "--size", "900x500", "--range", "0:600"}).Rc, 0);
    EXPECT_NE(Png("teil.png"), eins);
}

TEST_F(Plot, SvgAndPdfAreDrawings)
{
    ASSERT_EQ(Run({"plot", "survey.txt", "g.svg", "--size", "900x500"}).Rc, 0);
    QXmlStreamReader xml(QByteArray::fromStdString(dztest::ReadFile(Dir / "g.svg")));
    QString viewBox, texte;
    int pfade = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // readElementText consumes a text element up to its end tag, so text nested in it is
        // gathered once and never seen again as a start element.
        if (xml.name() == u"svg")
            viewBox = xml.attributes().value("viewBox").toString();
        else if (xml.name() == u"path")
            ++pfade;
        else if (xml.name() == u"text")
            texte += xml.readElementText(QXmlStreamReader::IncludeChildElements) + "|";
    }
    // Parse errors only show once the loop has stopped, so they are checked after it.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(viewBox, "0 0 900 500");
    EXPECT_GT(pfade, 0);
    // the title lines and a comment label of the example log
    EXPECT_TRUE(texte.contains("Survey Flat 3")) << texte.toStdString();
    EXPECT_TRUE(texte.contains("night storage heater")) << texte.toStdString();

    ASSERT_EQ(Run({"plot", "survey.txt", "g.pdf", "--size", "900x500"}).Rc, 0);
    const QByteArray pdf = QByteArray::fromStdString(dztest::ReadFile(Dir / "g.pdf"));
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    const QRegularExpressionMatch m =
        QRegularExpression(R"(/MediaBox \[0 0 ([0-9.]+) ([0-9.]+)\])").match(QString::fromLatin1(pdf));
    ASSERT_TRUE(m.hasMatch());
    // The page size is in points, 72 per inch: 900 / 96 * 72 = 675 and 500 / 96 * 72 = 375.
    EXPECT_DOUBLE_EQ(m.captured(1).toDouble(), 675); // 900 pixels at 96 per inch
    EXPECT_DOUBLE_EQ(m.captured(2).toDouble(), 375);
    // "/FontFile" in the bytes means the PDF carries its font with it.
    EXPECT_TRUE(pdf.contains("/FontFile"));
}

// A compared log drawn over the same axes: its curve changes the picture where
// it lies; bad compared logs end the command with one line and no file.
TEST_F(Plot, CompareDrawsTheSecondLogOrSaysWhyNot)
{
    // X (nT) at 30 for a minute, a day after the survey began, and a log
    // whose channels the survey lacks
    std::string nacht = "Br Date;\"X\";User\r\n", fremd = "Er Date;\"Q\";User\r\n";
    for (int i = 0; i < 600; ++i) {
        char z[64];
        // i stays below 600, so the minute is always 30: the seconds run from 00 to 59 and the
        // tenths from 0 to 9, giving rows 09:30:00,0 to 09:30:59,9 on 16.03.2024.
        std::snprintf(z, sizeof z, "16.03.2024 09:%02d:%02d,%d;", 30 + i / 600, i / 10 % 60, i % 10);
        nacht += std::string(z) + "30,0;\r\n";
        fremd += std::string(z) + "1,0;\r\n";
    }
    dztest::WriteFile(Dir / "nacht.txt", nacht);
    dztest::WriteFile(Dir / "fremd.txt", fremd);
    // Drawn with channel 0 alone, this is the picture each compared run must differ from.
    ASSERT_EQ(Run({"plot", "survey.txt", "ohne.png", "--size", "900x500", "--channels", "0"}).Rc, 0);
    for (const char *align : {"start", "clock-of-day"}) {
        const TLauf r = Run({"plot", "survey.txt", "mit.png", "--size", "900x500", "--channels", "0", "--compare",
                             "nacht.txt", "--align", align});
        ASSERT_EQ(r.Rc, 0) << r.Err;
        EXPECT_NE(Png("mit.png"), Png("ohne.png")) << align;
    }
    // The exit status splits the failures: 1 when a compared log cannot be used, 2 for wrong use
    // of --align. Without --align the default clock alignment finds no overlap, because nacht.txt
    // lies on the next day.
    struct TFall {
        std::vector<std::string> Args;
        int Rc;
        const char *Meldung;
    } faelle[] = {
        {{"--compare", "nacht.txt"}, 1, "nacht.txt: no overlap with survey.txt under the alignment clock"},
        {{"--compare", "fremd.txt", "--align", "start"}, 1, "fremd.txt: no channel matches"},
        {{"--compare", "fehlt.txt"}, 1, "fehlt.txt"},
        {{"--align", "start"}, 2, "--align needs --compare"},
        {{"--compare", "nacht.txt", "--align", "night"}, 2, "--align needs clock, start or clock-of-day"},
    };
    for (const TFall &f : faelle) {
        std::vector<std::string> args = {"plot", "survey.txt", "x.png"};
        args.insert(args.end(), f.Args.begin(), f.Args.end());
        const TLauf r = Run(args);
        EXPECT_EQ(r.Rc, f.Rc) << f.Meldung;
        EXPECT_NE(r.Err.find(f.Meldung), std::string::npos) << r.Err;
        // A failing command leaves no output file behind, not even a partial one.
        EXPECT_FALSE(fs::exists(Dir / "x.png")) << f.Meldung;
    }
}

TEST_F(Plot, WrongArgumentsWriteNothing)
{
    struct TFall {
        std::vector<std::string> Args;
        int Rc;
        const char *Meldung;
    };
    // Malformed options end with status 2; inputs that are readable options but name missing
    // files, rows or channels end with 1. "0:90000" fails because the example log's last row is
    // 89999, and "5" because no channel has that number.
    const TFall faelle[] = {
        {{"plot", "survey.txt", "g.jpg"}, 2, ".png, .svg or .pdf"},
        {{"plot", "survey.txt"}, 2, "usage: dozevuz-tool plot"},
        {{"plot", "survey.txt", "g.png", "--size", "8001x500"}, 2, "16 to 8000"},
        {{"plot", "survey.txt", "g.png", "--size", "900x15"}, 2, "16 to 8000"},
        {{"plot", "survey.txt", "g.png", "--size", "900"}, 2, "WIDTHxHEIGHT"},
        {{"plot", "survey.txt", "g.png", "--range", "7:7"}, 2, "at least two rows"},
        {{"plot", "survey.txt", "g.png", "--range", "0:90000"}, 1, "beyond the last row 89999"},
        {{"plot", "survey.txt", "g.png", "--channels", "0,x"}, 2, "--channels needs"},
        {{"plot", "survey.txt", "g.png", "--channels", "5"}, 1, "no channel 5"},
        {{"plot", "missing.txt", "g.png"}, 1, "missing.txt"},
        {{"plot", "survey.txt", "no-folder/g.png"}, 1, "no-folder/g.png"},
        {{"plot", "survey.txt", "g.png", "--format", "svg"}, 2, "differs from OUT's extension"},
        {{"plot", "survey.txt", "-", "--format", "gif"}, 2, "--format needs png, svg or pdf"},
        {{"plot", "missing.txt", "-"}, 1, "missing.txt"},
    };
    for (const TFall &f : faelle) {
        const TLauf r = Run(f.Args);
        EXPECT_EQ(r.Rc, f.Rc) << f.Args.back() << ": " << r.Err;
        EXPECT_NE(r.Err.find(f.Meldung), std::string::npos) << r.Err;
        EXPECT_EQ(r.Out, "");
    }
    // Dateien lists the folder's contents. After all the failures only the copied log is left, so
    // no output file, temporary file or config folder was made.
    EXPECT_EQ(Tmp.Dateien(), std::vector<std::string>{"survey.txt"});
}

TEST_F(Plot, StandardOutputGetsTheBytesOfTheFile)
{
    struct TFall {
        const char *Datei;
        std::vector<std::string> Format; // for "-"
    } const faelle[] = {
        {"g.svg", {}}, // SVG unless asked otherwise
        {"g.png", {"--format", "png"}},
        {"h.svg", {"--format", "svg"}},
    };
    // Each format is first written to a file and then to "-" with the same options, and the bytes
    // on standard output must match that file exactly.
    for (const TFall &f : faelle) {
        ASSERT_EQ(Run({"plot", "survey.txt", f.Datei, "--size", "600x400"}).Rc, 0) << f.Datei;
        std::vector<std::string> args{"plot", "survey.txt", "-", "--size", "600x400"};
        args.insert(args.end(), f.Format.begin(), f.Format.end());
        const TLauf r = Run(args);
        ASSERT_EQ(r.Rc, 0) << f.Datei << r.Err;
        EXPECT_EQ(r.Err, "");
        const std::string datei = dztest::ReadFile(Dir / f.Datei);
        ASSERT_FALSE(datei.empty());
        // The strings are compared with == inside EXPECT_TRUE so that a mismatch prints only the
        // two sizes, not the binary bytes.
        EXPECT_TRUE(r.Out == datei) << f.Datei << ": " << r.Out.size() << " bytes, the file " << datei.size();
    }
    // a PDF into a pipe (here a file) is a PDF
    const TLauf pdf = Run({"plot", "survey.txt", "-", "--format", "pdf", "--size", "600x400"});
    ASSERT_EQ(pdf.Rc, 0) << pdf.Err;
    // rfind with position 0 only matches at the start, so this checks that the output begins with
    // the PDF header.
    EXPECT_EQ(pdf.Out.rfind("%PDF-", 0), 0u);
    // "-" means standard output, never a file of that name.
    EXPECT_FALSE(fs::exists(Dir / "-"));
}

TEST_F(Plot, NoPictureOrPdfOnATerminal)
{
    // Standard output is the far end of a pseudo terminal.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    // Where no pseudo terminal can be opened, granted and unlocked, the test is skipped rather
    // than failed.
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        GTEST_SKIP() << "no pseudo terminal";
    const std::string terminal = ptsname(master);
    for (const char *format : {"png", "pdf"}) {
        // The last argument gives the slave side's path as the child's standard output.
        const TLauf r = dztest::StarteProgramm(DZ_TOOL_EXE, Dir, {"plot", "survey.txt", "-", "--format", format},
                                               Env, terminal);
        EXPECT_EQ(r.Rc, 1) << format;
        EXPECT_NE(r.Err.find("standard output is a terminal"), std::string::npos) << r.Err;
        // The error is a single line, with its only newline at the very end.
        EXPECT_EQ(r.Err.find('\n'), r.Err.size() - 1) << r.Err;
    }
    // nothing reached the terminal
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    char c;
    EXPECT_LE(read(master, &c, 1), 0);
    close(master);
    // Refusing the terminal also left no file in the folder.
    EXPECT_EQ(Tmp.Dateien(), std::vector<std::string>{"survey.txt"});
}
