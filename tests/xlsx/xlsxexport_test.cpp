// The spreadsheet export, read back with openpyxl (an independent reader):
// every cell of a log with every kind of row, the split into several Data
// sheets, a range with some channels, the limit bands, the locale's decimal
// mark, and the atomic file on failure.
#include "common/testfiles.h"
#include "common/xlsxlesen.h"
#include "logdata/hexescape.h"
#include "logdata/logdocument.h"
#include "logdata/voklogreader.h"
#include "rtl/errors.h"
#include "xlsx/xlsxexport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Every kind of row: short decimals (4.469), a negative value, a tiny one,
// a value too large for a float (an empty cell), an error row (every cell
// empty), an audio link (no comment), comments in plain, hex ("Hi" LF
// "There") and comma-text form, a plain comment in a single-byte code, and
// a "#" text that is no comment. Times in tenths of a second, over midnight.
const char *const AlleZeilen = "EEBr Date;\"X\";\"Y\";\"Z\";User\r\n"
                               "01.02.2024 10:00:00,5;4,469;-150,0;0,0000001;plain comment\r\n"
                               "01.02.2024 10:00:00,6;2,000;151,0;25,000;c48690A5468657265\r\n"
                               "01.02.2024 10:00:00,7;3,000;152,0;2,500;E1\r\n"
                               "01.02.2024 10:00:00,8;99999999999999999999999999999999999999999,0;153,0;2,500;"
                               "Arec.wav\r\n"
                               "01.02.2024 10:00:00,9;5,000;154,0;2,500;C\"first line\",\"second, line\"\r\n"
                               "01.02.2024 23:59:59,9;123456792,0;-0,125;2,500;Gr\xfc\xdf" "e\r\n"
                               "02.02.2024 00:00:00,1;1,0;2,0;3,0;#ignored\r\n"
                               "#C0 X,X,3,2.5\r\n"
                               "#R1 4\r\n"
                               "#T\"my title\",\"second line\"\r\n";

const std::string Zeitformat = "dd.mm.yyyy hh:mm:ss.000";

std::string D(const std::string &Zeit) { return "d\t" + Zeit + "\t" + Zeitformat; }
std::string N(const std::string &Zahl) { return "n\t" + Zahl; }
std::string S(const std::string &Text) { return "s\t" + Text; }

// The cells of the whole log in its Data sheet, row by row as the log has them.
const std::vector<std::map<std::string, std::string>> Zeilen = {
    {{"A", S("time")}, {"B", S("X [V/m]")}, {"C", S("Y [V/m]")}, {"D", S("Z [nT]")}, {"E", S("comment")}},
    {{"A", D("2024-02-01T10:00:00.500")}, {"B", N("4.469")}, {"C", N("-150.0")}, {"D", N("1e-07")},
     {"E", S("plain comment")}},
    {{"A", D("2024-02-01T10:00:00.600")}, {"B", N("2.0")}, {"C", N("151.0")}, {"D", N("25.0")},
     {"E", S("Hi\\nThere\\nadded")}},
    {{"A", D("2024-02-01T10:00:00.700")}},
    {{"A", D("2024-02-01T10:00:00.800")}, {"C", N("153.0")}, {"D", N("2.5")}},
    {{"A", D("2024-02-01T10:00:00.900")}, {"B", N("5.0")}, {"C", N("154.0")}, {"D", N("2.5")},
     {"E", S("first line\\nsecond, line")}},
    {{"A", D("2024-02-01T23:59:59.900")}, {"B", N("123456792.0")}, {"C", N("-0.125")}, {"D", N("2.5")},
     {"E", S("Gr\xEF\xBF\xBD\xEF\xBF\xBD" "e")}},
    {{"A", D("2024-02-02T00:00:00.100")}, {"B", N("1.0")}, {"C", N("2.0")}, {"D", N("3.0")}},
};

// The cells of log rows Von..Bis with the columns Spalten (letters of the
// whole export), written from sheet row 2 on in the columns A, B, ...
std::map<std::string, std::string> Erwartet(int Von, int Bis, const std::vector<std::string> &Spalten)
{
    std::map<std::string, std::string> z;
    const auto zeile = [&](int Quelle, int Ziel) {
        for (std::size_t s = 0; s < Spalten.size(); ++s) {
            const auto it = Zeilen[std::size_t(Quelle)].find(Spalten[s]);
            if (it != Zeilen[std::size_t(Quelle)].end())
                z[std::string(1, char('A' + s)) + std::to_string(Ziel)] = it->second;
        }
    };
    zeile(0, 1);
    for (int r = Von; r <= Bis; ++r)
        zeile(r + 1, r - Von + 2);
    return z;
}

class XlsxExport : public ::testing::Test {
protected:
    dztest::TTempOrdner Tmp;
    const fs::path Dir = Tmp.Path();
    std::unique_ptr<TLogDocument> Log;
    std::string Python;

    void SetUp() override
    {
        dztest::WriteFile(Dir / "alle.txt", AlleZeilen);
        Log = ReadVOKLog((Dir / "alle.txt").string(), nullptr, {});
        ASSERT_TRUE(Log);
        ASSERT_EQ(Log->Zeilen(), 7);
        // a second comment on a row, as the viewer can make it, and a deleted one
        Log->Kommentare.push_back({{"added"}, 1});
        Log->Kommentare.push_back({{}, 3});
        Python = dztest::PythonMitOpenpyxl(Dir);
    }

    dztest::TMappeGelesen Export(const xlsx::TXlsxAuftrag &A, const std::string &Name = "aus.xlsx")
    {
        xlsx::XlsxExportieren(*Log, A, (Dir / Name).string());
        dztest::TMappeGelesen m = dztest::LiesMappe(Python, Dir / Name, Dir);
        EXPECT_EQ(m.Rc, 0) << m.Fehler;
        return m;
    }
};

TEST_F(XlsxExport, EveryCellOfEveryKindOfRow)
{
    if (Python.empty())
        GTEST_SKIP() << dztest::OhneOpenpyxl;
    const dztest::TMappeGelesen m = Export(xlsx::GanzesLog(*Log));
    EXPECT_EQ(m.Blaetter, (std::vector<std::string>{"Data worksheet", "Statistics worksheet", "Chart chartsheet"}));
    EXPECT_EQ(m.Zellen.at("Data"), Erwartet(0, 6, {"A", "B", "C", "D", "E"}));
    EXPECT_EQ(m.Fixiert.at("Data"), "A2");
    EXPECT_EQ(m.Filter.at("Data"), "A1:E8");
    // widths fit: the time, a header, the longest value, the longest comment line
    const std::map<std::string, double> &b = m.Breiten.at("Data");
    EXPECT_GE(b.at("A"), 23);
    EXPECT_GE(b.at("B"), 9);  // "123456792"
    EXPECT_GE(b.at("C"), 7);  // "Y [V/m]"
    EXPECT_GE(b.at("E"), 13); // "plain comment"
    EXPECT_LT(b.at("E"), 30);

    // the chart: one series per channel over the time column, titled with the title's lines
    EXPECT_EQ(m.Diagramm, (std::vector<std::string>{
                              "chart\tScatterChart\tlineMarker\tmy title\\nsecond line",
                              "series\tData!$B$1\tData!$A$2:$A$8\tData!$B$2:$B$8",
                              "series\tData!$C$1\tData!$A$2:$A$8\tData!$C$2:$C$8",
                              "series\tData!$D$1\tData!$A$2:$A$8\tData!$D$2:$D$8",
                          }));
}

TEST_F(XlsxExport, RowsBeyondASheetGoOnTheNextSheets)
{
    if (Python.empty())
        GTEST_SKIP() << dztest::OhneOpenpyxl;
    // three rows a sheet: the header and two log rows
    struct Fall {
        std::int64_t ZeilenJeBlatt;
        std::vector<std::pair<int, int>> Teile; // log rows of each Data sheet
    } faelle[] = {
        {3, {{0, 1}, {2, 3}, {4, 5}, {6, 6}}},
        {4, {{0, 2}, {3, 5}, {6, 6}}},
        {8, {{0, 6}}},
        {xlsx::BlattZeilen, {{0, 6}}},
    };
    for (const Fall &f : faelle) {
        xlsx::TXlsxAuftrag a = xlsx::GanzesLog(*Log);
        a.ZeilenJeBlatt = f.ZeilenJeBlatt;
        const dztest::TMappeGelesen m = Export(a);
        std::vector<std::string> blaetter;
        for (std::size_t t = 0; t < f.Teile.size(); ++t) {
            const std::string name = t == 0 ? "Data" : "Data " + std::to_string(t + 1);
            blaetter.push_back(name + " worksheet");
            const auto [von, bis] = f.Teile[t];
            EXPECT_EQ(m.Zellen.at(name), Erwartet(von, bis, {"A", "B", "C", "D", "E"}))
                << name << " of " << f.ZeilenJeBlatt;
            EXPECT_EQ(m.Fixiert.at(name), "A2");
            EXPECT_EQ(m.Filter.at(name), "A1:E" + std::to_string(bis - von + 2));
        }
        blaetter.push_back("Statistics worksheet");
        blaetter.push_back("Chart chartsheet");
        EXPECT_EQ(m.Blaetter, blaetter) << f.ZeilenJeBlatt;
        // the chart shows the first Data sheet
        const std::string letzte = std::to_string(f.Teile[0].second + 2);
        ASSERT_EQ(m.Diagramm.size(), 4u);
        EXPECT_EQ(m.Diagramm[1], "series\tData!$B$1\tData!$A$2:$A$" + letzte + "\tData!$B$2:$B$" + letzte);
    }
}

TEST_F(XlsxExport, ARangeWithSomeChannelsInTheirOrder)
{
    if (Python.empty())
        GTEST_SKIP() << dztest::OhneOpenpyxl;
    xlsx::TXlsxAuftrag a;
    a.Von = 1;
    a.Bis = 4;
    a.Kanaele = {2, 0};
    dztest::TMappeGelesen m = Export(a);
    std::map<std::string, std::string> erwartet = Erwartet(1, 4, {"A", "D", "B"});
    // the comment column follows the channels
    for (int r = 1; r <= 4; ++r) {
        const auto it = Zeilen[std::size_t(r + 1)].find("E");
        if (it != Zeilen[std::size_t(r + 1)].end())
            erwartet["D" + std::to_string(r + 1)] = it->second;
    }
    erwartet["D1"] = S("comment");
    EXPECT_EQ(m.Zellen.at("Data"), erwartet);
    EXPECT_EQ(m.Filter.at("Data"), "A1:D5");

    // the visible range and shown channels as the viewer has them
    const xlsx::TXlsxAuftrag sichtbar = xlsx::SichtbarerTeil(*Log);
    EXPECT_EQ(sichtbar.Von, 1);
    EXPECT_EQ(sichtbar.Bis, 4);
    std::vector<std::size_t> gezeigt;
    for (std::size_t k = 0; k < Log->Kanaele.size(); ++k)
        if (Log->Sichtbar[k])
            gezeigt.push_back(k);
    EXPECT_EQ(sichtbar.Kanaele, gezeigt);

    // no channel at all: time and comments, and no chart
    a.Kanaele.clear();
    m = Export(a);
    EXPECT_EQ(m.Zellen.at("Data").at("B1"), S("comment"));
    EXPECT_EQ(m.Blaetter, (std::vector<std::string>{"Data worksheet", "Statistics worksheet"}));
}

TEST_F(XlsxExport, StatisticsSheetHoldsTheRangeAndTheLimitBands)
{
    if (Python.empty())
        GTEST_SKIP() << dztest::OhneOpenpyxl;
    const dztest::TMappeGelesen m = Export(xlsx::GanzesLog(*Log));
    const std::map<std::string, std::string> &z = m.Zellen.at("Statistics");
    EXPECT_EQ(z.at("B1"), S("alle.txt"));
    EXPECT_EQ(z.at("B2"), S("my title\\nsecond line"));
    EXPECT_EQ(z.at("B3"), N("0.0"));
    EXPECT_EQ(z.at("B4"), N("6.0"));
    EXPECT_EQ(z.at("B5"), D("2024-02-01T10:00:00.500"));
    EXPECT_EQ(z.at("B6"), D("2024-02-02T00:00:00.100"));
    const std::vector<std::string> koepfe = {
        "channel", "name", "unit", "count", "min", "max", "mean", "sd", "p95", "edges_per_hour", "peak_mean",
        "criterion", "threshold", "limit 1", "limit 2", "limit 3", "below limit 1", "limit 1 to 2",
        "limit 2 to 3", "from limit 3"};
    for (std::size_t s = 0; s < koepfe.size(); ++s)
        EXPECT_EQ(z.at(std::string(1, char('A' + s)) + "8"), S(koepfe[s]));
    EXPECT_EQ(m.Fixiert.at("Statistics"), "A9");

    // The bands, as fractions shown as percentages, to the 16 significant
    // digits the library writes (figures of the statistics are compared with the tool's in
    // its own test). X, V/m (0.3, 1.5, 10): 4.469, 2, 5 in band 2, 123456792
    // in band 3, 1 in band 1. Z, nT (20, 100, 500): 1e-07, 2.5, 2.5, 2.5, 3
    // in band 0, 25 in band 1.
    struct Fall {
        int Zeile;
        std::vector<std::string> Grenzen, Anteile;
    } faelle[] = {
        {9, {"0.3", "1.5", "10.0"}, {"0.0", "0.2", "0.6", "0.2"}},
        {11, {"20.0", "100.0", "500.0"}, {"0.8333333333333334", "0.1666666666666667", "0.0", "0.0"}},
    };
    for (const Fall &f : faelle) {
        const std::string r = std::to_string(f.Zeile);
        for (std::size_t g = 0; g < 3; ++g)
            EXPECT_EQ(z.at(std::string(1, char('N' + g)) + r), N(f.Grenzen[g])) << r;
        for (std::size_t b = 0; b < 4; ++b)
            EXPECT_EQ(z.at(std::string(1, char('Q' + b)) + r), "n\t" + f.Anteile[b] + "\t0.00%") << r;
    }
    EXPECT_EQ(z.at("B9"), S("X"));
    EXPECT_EQ(z.at("C11"), S("nT"));
    EXPECT_EQ(z.at("D9"), N("5.0")); // count: the error row and the overflow are no samples
}

// The workbook library formats numbers with the C library: a program in a
// locale with a decimal comma must still write decimal points.
TEST_F(XlsxExport, ALocaleWithADecimalCommaChangesNothing)
{
    if (Python.empty())
        GTEST_SKIP() << dztest::OhneOpenpyxl;
    const std::string alt = std::setlocale(LC_ALL, nullptr);
    const char *de = nullptr;
    for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"})
        if ((de = std::setlocale(LC_ALL, name)))
            break;
    // A system without it (a new one has none but C) still has the locale
    // sources: the German locale is compiled into a folder of the test's own,
    // which the C library takes through LOCPATH.
    const fs::path eigene = Dir / "locales";
    if (!de) {
        fs::create_directory(eigene);
        const std::string befehl = "localedef -i de_DE -f UTF-8 '" + (eigene / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        if (std::system(befehl.c_str()) == 0 && ::setenv("LOCPATH", eigene.c_str(), 1) == 0)
            de = std::setlocale(LC_ALL, "de_DE.UTF-8");
        // once loaded the locale stays; without LOCPATH the C library's
        // newlocale keeps no path list of its own (it would never free it)
        ::unsetenv("LOCPATH");
    }
    if (!de) {
        GTEST_SKIP() << "no locale with a decimal comma installed (de_DE.UTF-8 or fr_FR.UTF-8), and localedef "
                        "cannot make one (package locales)";
    }
    const bool komma = std::string(std::localeconv()->decimal_point) == ",";
    const dztest::TMappeGelesen m = Export(xlsx::GanzesLog(*Log));
    std::setlocale(LC_ALL, alt.c_str());
    ASSERT_TRUE(komma) << de;
    EXPECT_EQ(m.Zellen.at("Data"), Erwartet(0, 6, {"A", "B", "C", "D", "E"}));
    EXPECT_EQ(m.Zellen.at("Statistics").at("N9"), N("0.3"));
}

TEST_F(XlsxExport, AFailedExportLeavesNothingBehind)
{
    const fs::path ziel = Dir / "alt.xlsx";
    dztest::WriteFile(ziel, "old content");
    const auto nurDas = [&] {
        EXPECT_TRUE(dztest::ReadFile(ziel) == "old content");
        EXPECT_EQ(Tmp.Dateien(), (std::vector<std::string>{"alle.txt", "alt.xlsx"}));
    };
    // bad requests: rows outside the log, an unknown channel, a row limit without room for data
    xlsx::TXlsxAuftrag a = xlsx::GanzesLog(*Log);
    for (const auto &[von, bis] : {std::pair{-1, 3}, {0, 7}, {4, 3}}) {
        xlsx::TXlsxAuftrag b = a;
        b.Von = von;
        b.Bis = bis;
        EXPECT_THROW(xlsx::XlsxExportieren(*Log, b, ziel.string()), rtl::ERangeError) << von << ":" << bis;
    }
    xlsx::TXlsxAuftrag b = a;
    b.Kanaele.push_back(3);
    EXPECT_THROW(xlsx::XlsxExportieren(*Log, b, ziel.string()), rtl::ERangeError);
    b = a;
    b.ZeilenJeBlatt = 1;
    EXPECT_THROW(xlsx::XlsxExportieren(*Log, b, ziel.string()), rtl::ERangeError);
    nurDas();

    // the workbook cannot be made (no folder for the temporary files): the
    // replacement is dropped
    const char *tmpdir = std::getenv("TMPDIR");
    const std::string altTmp = tmpdir ? tmpdir : "";
    setenv("TMPDIR", (Dir / "missing").c_str(), 1);
    EXPECT_THROW(xlsx::XlsxExportieren(*Log, a, ziel.string()), rtl::EOSError);
    if (tmpdir)
        setenv("TMPDIR", altTmp.c_str(), 1);
    else
        unsetenv("TMPDIR");
    nurDas();

    // a target in a folder that does not exist
    EXPECT_ANY_THROW(xlsx::XlsxExportieren(*Log, a, (Dir / "nowhere" / "a.xlsx").string()));
    nurDas();
}

} // namespace
