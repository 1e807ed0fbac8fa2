// dozevuz-tool report end to end: the built tool writes the report of the
// example survey without a display; the PDF is read back with poppler's
// pdftotext and pdfinfo (an independent reader): the figures of stats as the
// panels write them, every comment, the sections in order, the page count,
// the route of a GPX track, the same bytes with SOURCE_DATE_EPOCH, and the
// inputs that end the command with nothing written.
#include "common/testfiles.h"
#include "common/toolrun.h"
#include "rtl/datetime.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using dztest::TLauf;

namespace {

class Report : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (std::system("command -v pdftotext >/dev/null && command -v pdfinfo >/dev/null") != 0)
            GTEST_SKIP() << "pdftotext and pdfinfo (poppler-utils) are not installed";
    }
    void SetUp() override
    {
        fs::copy_file(fs::path(DZ_EXAMPLES) / "survey-2024-03-15.txt", Dir / "survey.txt");
        fs::copy_file(fs::path(DZ_EXAMPLES) / "survey-bedroom.wav", Dir / "survey-bedroom.wav");
    }
    dztest::TTempOrdner Tmp;
    const fs::path Dir = Tmp.Path();
    std::map<std::string, std::optional<std::string>> Env{{"DOZEVUZ_CONFIG_DIR", (Dir / "cfg").string()},
                                                          {"DISPLAY", std::nullopt},
                                                          {"WAYLAND_DISPLAY", std::nullopt},
                                                          {"SOURCE_DATE_EPOCH", std::nullopt},
                                                          {"LC_ALL", "C"}};
    TLauf Run(const std::vector<std::string> &Args) { return dztest::StarteProgramm(DZ_TOOL_EXE, Dir, Args, Env); }

    // The output of a poppler tool on a file of the folder.
    std::string Poppler(const std::string &Programm, const std::string &Datei, const std::string &Optionen = "")
    {
        const std::string aus = (Dir / (Datei + "." + Programm + ".txt")).string();
        const std::string cmd = Programm + " " + Optionen + " '" + (Dir / Datei).string() + "' " +
                                (Programm == "pdftotext" ? "'" + aus + "'" : "> '" + aus + "'") + " 2>/dev/null";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return dztest::ReadFile(aus);
    }
    int Seiten(const std::string &Datei)
    {
        std::smatch m;
        const std::string info = Poppler("pdfinfo", Datei);
        return std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(m[1]) : -1;
    }
    // Text with every run of white space made one blank, and the Latin
    // ligatures the fonts draw (fi, fl, ...) as their letters.
    static std::string Glatt(const std::string &t)
    {
        std::string s = t;
        const std::pair<const char *, const char *> ligaturen[] = {
            {"\xEF\xAC\x80", "ff"}, {"\xEF\xAC\x81", "fi"}, {"\xEF\xAC\x82", "fl"},
            {"\xEF\xAC\x83", "ffi"}, {"\xEF\xAC\x84", "ffl"}};
        for (const auto &[lig, buchst] : ligaturen)
            for (std::size_t p; (p = s.find(lig)) != std::string::npos;)
                s.replace(p, 3, buchst);
        std::string o;
        for (const char c : s) {
            const bool leer = c == ' ' || c == '\n' || c == '\t' || c == '\f' || c == '\r';
            if (leer) {
                if (!o.empty() && o.back() != ' ')
                    o += ' ';
            } else {
                o += c;
            }
        }
        return o;
    }
};

// "key: value" lines of stats, per channel.
std::vector<std::map<std::string, std::string>> StatsKanaele(const std::string &Text)
{
    std::vector<std::map<std::string, std::string>> k;
    std::istringstream in(Text);
    for (std::string z; std::getline(in, z);) {
        const std::size_t p = z.find(": ");
        if (p == std::string::npos)
            continue;
        const std::string key = z.substr(0, p), wert = z.substr(p + 2);
        if (key == "channel")
            k.emplace_back();
        else if (!k.empty())
            k.back()[key] = wert;
    }
    return k;
}

std::string Zwei(const std::string &Zahl, const std::string &Einheit)
{
    char b[64];
    std::snprintf(b, sizeof b, "%.2f", std::stod(Zahl));
    return std::string(b) + " " + Einheit;
}

// A GPX track of fixes every 10 s from Von to Bis ("hh:mm:ss" on the
// survey's day), walking east.
std::string Gpx(int VonSek, int BisSek)
{
    std::string s = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"test\"><trk><trkseg>\n";
    for (int t = VonSek; t <= BisSek; t += 10) {
        char b[160];
        std::snprintf(b, sizeof b, "<trkpt lat=\"52.5\" lon=\"%.6f\"><time>2024-03-15T%02d:%02d:%02dZ</time></trkpt>\n",
                      13.4 + (t - VonSek) * 0.00001, t / 3600, t / 60 % 60, t % 60);
        s += b;
    }
    return s + "</trkseg></trk></gpx>\n";
}

// A word of a page and its box (points), as pdftotext -bbox gives it.
struct TWortKasten {
    double X0, Y0, X1, Y1;
    std::string Text;
};
std::vector<std::vector<TWortKasten>> WortKaesten(const std::string &Html)
{
    std::vector<std::vector<TWortKasten>> seiten;
    const std::regex wort(
        R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>)re");
    for (std::size_t p = Html.find("<page "); p != std::string::npos; p = Html.find("<page ", p + 1)) {
        const std::string seite = Html.substr(p, Html.find("</page>", p) - p);
        seiten.emplace_back();
        for (std::sregex_iterator it(seite.begin(), seite.end(), wort), e; it != e; ++it)
            seiten.back().push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]),
                                     (*it)[5]});
    }
    return seiten;
}

// A log of n rows one second apart from Tag Uhr ("01.02.2024", "20:00:00")
// with the channels ("X" and its unit letter) and the sample of channel k in
// row i.
std::string ZeitLog(const std::string &Tag, const std::string &Uhr, const std::vector<std::pair<std::string, char>> &Kanaele,
                    int n, const std::function<double(int k, int i)> &Wert)
{
    std::string kopf, namen;
    for (const auto &[name, einheit] : Kanaele) {
        kopf += einheit;
        namen += ";\"" + name + "\"";
    }
    std::string t = kopf + "r Date" + namen + ";User\r\n";
    const int s0 = std::stoi(Uhr.substr(0, 2)) * 3600 + std::stoi(Uhr.substr(3, 2)) * 60 + std::stoi(Uhr.substr(6, 2));
    for (int i = 0; i < n; ++i) {
        const int s = s0 + i;
        char b[48];
        std::snprintf(b, sizeof b, " %02d:%02d:%02d,000", s / 3600, s / 60 % 60, s % 60);
        t += Tag + b;
        for (std::size_t k = 0; k < Kanaele.size(); ++k) {
            std::snprintf(b, sizeof b, ";%.2f", Wert(int(k), i));
            std::string w = b;
            std::replace(w.begin(), w.end(), '.', ',');
            t += w;
        }
        t += ";\r\n";
    }
    return t;
}

// The cells of a row of a `pdftotext -layout` table: the runs of text
// between gaps of two blanks or more.
std::vector<std::string> Zellen(const std::string &Zeile)
{
    std::vector<std::string> z;
    std::size_t i = 0;
    while (i < Zeile.size()) {
        while (i < Zeile.size() && Zeile[i] == ' ')
            ++i;
        std::size_t e = i;
        while (e < Zeile.size() && !(Zeile[e] == ' ' && (e + 1 >= Zeile.size() || Zeile[e + 1] == ' ')))
            ++e;
        if (e > i)
            z.push_back(Zeile.substr(i, e - i));
        i = e;
    }
    return z;
}

} // namespace

TEST_F(Report, HoldsTheFiguresOfStatsEveryCommentAndTheSectionsInOrder)
{
    const TLauf r = Run({"report", "survey.txt", "r.pdf", "--channels", "all", "--site", "Client: Jane Roe",
                         "--site", "Flat 3, second floor"});
    ASSERT_EQ(r.Rc, 0) << r.Err;
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err, "");
    const std::string text = Glatt(Poppler("pdftotext", "r.pdf"));

    // the figures of stats for the same range, as the panels write them
    const TLauf s = Run({"stats", "survey.txt"});
    ASSERT_EQ(s.Rc, 0) << s.Err;
    const auto kanaele = StatsKanaele(s.Out);
    ASSERT_EQ(kanaele.size(), 5u);
    for (const auto &k : kanaele) {
        const std::string u = k.at("unit").substr(k.at("unit").find('\t') + 1);
        SCOPED_TRACE(k.at("name"));
        EXPECT_NE(text.find(k.at("name")), std::string::npos);
        EXPECT_NE(text.find(" " + k.at("count") + " "), std::string::npos) << k.at("count");
        for (const char *f : {"min", "max", "mean", "sd", "p95"})
            EXPECT_NE(text.find(Zwei(k.at(f), u)), std::string::npos) << f << " " << Zwei(k.at(f), u);
        char rate[64];
        std::snprintf(rate, sizeof rate, "%.1f /h", std::stod(k.at("edges_per_hour")));
        EXPECT_NE(text.find(rate), std::string::npos) << rate;
        if (k.at("peak_mean") != "none" && std::stod(k.at("peak_mean")) > 0) {
            EXPECT_NE(text.find(Zwei(k.at("peak_mean"), u)), std::string::npos);
        }
    }

    // every comment of the log, each of its lines; the audio comment's file
    for (const char *c : {"Kitchen", "hob switched on", "WLAN", "router", "living room", "Bedroom",
                          "night storage heater", "Hall: timer relay", "Tram passing (plain note)",
                          "survey-bedroom.wav"})
        EXPECT_NE(text.find(c), std::string::npos) << c;
    // the cover: title lines, site lines, period, rows, error rows
    for (const char *c : {"Survey Flat 3", "15.03.2024, second floor", "Client: Jane Roe", "Flat 3, second floor",
                          "15.03.2024 09:30:00", "15.03.2024 11:59:59", "90000"})
        EXPECT_NE(text.find(c), std::string::npos) << c;

    // the sections in their order, each heading once at the top of its page
    std::size_t vorher = 0;
    for (const char *h : {"Measured period", "Overview graph", "Statistics", "Limit bands", "Time profile",
                          "Comments"}) {
        const std::size_t p = text.find(h, vorher);
        ASSERT_NE(p, std::string::npos) << h;
        vorher = p;
    }
    EXPECT_EQ(text.find("Route"), std::string::npos);

    // a footer on every page, counting the pages the file has
    const int n = Seiten("r.pdf");
    ASSERT_GE(n, 6);
    for (int i = 1; i <= n; ++i)
        EXPECT_NE(text.find("Page " + std::to_string(i) + " of " + std::to_string(n)), std::string::npos) << i;
    // the range is 2.5 hours: a profile by the hour from 09:00 to 11:00
    for (const char *h : {"15.03.2024 09:00", "15.03.2024 10:00", "15.03.2024 11:00"})
        EXPECT_NE(text.find(h), std::string::npos) << h;

    // German: translated headings and the same figures
    ASSERT_EQ(Run({"report", "survey.txt", "de.pdf", "--lang", "de"}).Rc, 0);
    const std::string de = Glatt(Poppler("pdftotext", "de.pdf"));
    for (const char *h : {"Messzeitraum", "Übersichtsgrafik", "Statistik", "Grenzwertbereiche", "Zeitverlauf",
                          "Kommentare", "Seite 1 von"})
        EXPECT_NE(de.find(h), std::string::npos) << h;
}

TEST_F(Report, LimitBandSharesAreThoseOfTheSamples)
{
    // a log of 11 rows in nT: |values| 0, 10, 19.9, 20, 50, 99, 100, 300, 499, 500, 800 and one invalid
    std::string log = "Br Date;\"X\";User\r\n";
    const char *werte[] = {"0,0", "10,0", "-19,9", "20,0", "50,0", "-99,0", "100,0", "300,0", "499,0", "500,0",
                           "800,0", "99999999999999999999999999999999999999999,0"};
    for (int i = 0; i < 12; ++i) {
        char b[64];
        std::snprintf(b, sizeof b, "01.02.2024 10:00:%02d,0;", i);
        log += std::string(b) + werte[i] + ";\r\n";
    }
    dztest::WriteFile(Dir / "b.txt", log);
    ASSERT_EQ(Run({"report", "b.txt", "b.pdf"}).Rc, 0);
    const std::string text = Glatt(Poppler("pdftotext", "b.pdf"));
    // 11 valid: 3 below 20, 3 from 20 below 100, 2 from 100 below 500, 3 from 500
    for (const char *z : {"27.3 %", "18.2 %", "0:00:03", "0:00:02"})
        EXPECT_NE(text.find(z), std::string::npos) << z;
    // the longest stretch at or above 20 nT: rows 3..10, eight seconds
    EXPECT_NE(text.find("Longest stretch at or above limit 1: 0:00:08, from 01.02.2024 10:00:03 to 01.02.2024 10:00:10"),
              std::string::npos);
}

TEST_F(Report, RoutePageFromAGpxTrackWithTheShiftRuleOfTheKmlExport)
{
    // the track runs an hour behind the log's clock: the proposed shift is 3600 s
    dztest::WriteFile(Dir / "walk.gpx", Gpx(8 * 3600 + 25 * 60, 11 * 3600));
    const TLauf r = Run({"report", "survey.txt", "g.pdf", "--gpx", "walk.gpx"});
    ASSERT_EQ(r.Rc, 0) << r.Err;
    const std::string text = Glatt(Poppler("pdftotext", "g.pdf"));
    const std::size_t route = text.rfind("Route");
    ASSERT_NE(route, std::string::npos);
    EXPECT_GT(route, text.find("Comments"));
    EXPECT_NE(text.find("3600.0 s; the track covers 100.0 %"), std::string::npos);
    ASSERT_EQ(Run({"report", "survey.txt", "ohne.pdf"}).Rc, 0);
    EXPECT_EQ(Seiten("g.pdf"), Seiten("ohne.pdf") + 1);
    // without a shift the track covers only the log's first hour and a half
    ASSERT_EQ(Run({"report", "survey.txt", "g0.pdf", "--gpx", "walk.gpx", "--shift", "0"}).Rc, 0);
    EXPECT_NE(Glatt(Poppler("pdftotext", "g0.pdf")).find("0.0 s; the track covers 60.0 %"), std::string::npos);
}

// The before/after page of --compare B: per channel of the report paired
// with one of B, the figures of `compare` for the same range (both logs side
// by side, the ratio of the means below the compared column), the unpaired
// channels of either side, and a graph of both: its legend lists B's curves
// there and on no other page.
TEST_F(Report, BeforeAfterPageHoldsTheFiguresOfCompareAndAGraphOfBoth)
{
    // before: X, Y and Q (only here), two hours from 20:00; after, a week
    // later from 20:10: Y, X and R (only here) for an hour and a half. The
    // samples are quarters, which two decimals write exactly.
    dztest::WriteFile(Dir / "vorher.txt", ZeitLog("01.02.2024", "20:00:00", {{"X", 'B'}, {"Y", 'B'}, {"Q", 'B'}}, 7200,
                                                  [](int k, int i) {
                                                      return k == 0 ? 20 + 0.25 * (i * 7 % 101)
                                                             : k == 1 ? -(5 + 0.5 * (i % 13))
                                                                      : 3.0;
                                                  }));
    dztest::WriteFile(Dir / "nachher.txt", ZeitLog("08.02.2024", "20:10:00", {{"Y", 'B'}, {"X", 'B'}, {"R", 'B'}}, 5400,
                                                   [](int k, int i) {
                                                       return k == 0 ? -(4 + 0.25 * (i % 17))
                                                              : k == 1 ? 10 + 0.25 * (i * 3 % 89)
                                                                       : 1.0;
                                                   }));
    struct TFall {
        const char *Name;
        std::vector<std::string> Optionen; // of both commands
        const char *Zeilen, *Verglichen;    // the intro's period and rows of each log
    };
    const TFall faelle[] = {
        {"start on start", {"--align", "start"}, "vorher.txt, 01.02.2024 20:00:00 – 01.02.2024 21:29:59, 5400 rows",
         "nachher.txt, 08.02.2024 20:10:00 – 08.02.2024 21:39:59, 5400 rows"},
        {"time of day, a range", {"--align", "clock-of-day", "--range", "100:1999"},
         "vorher.txt, 01.02.2024 20:10:00 – 01.02.2024 20:33:19, 1400 rows",
         "nachher.txt, 08.02.2024 20:10:00 – 08.02.2024 20:33:19, 1400 rows"},
    };
    for (const TFall &f : faelle) {
        SCOPED_TRACE(f.Name);
        std::vector<std::string> args{"report", "vorher.txt", "r.pdf", "--channels", "all", "--compare", "nachher.txt"};
        args.insert(args.end(), f.Optionen.begin(), f.Optionen.end());
        const TLauf r = Run(args);
        ASSERT_EQ(r.Rc, 0) << r.Err;
        EXPECT_EQ(r.Err, "");
        std::vector<std::string> cargs{"compare", "vorher.txt", "nachher.txt"};
        cargs.insert(cargs.end(), f.Optionen.begin(), f.Optionen.end());
        const TLauf c = Run(cargs);
        ASSERT_EQ(c.Rc, 0) << c.Err;
        const auto kanaele = StatsKanaele(c.Out);
        ASSERT_EQ(kanaele.size(), 2u) << c.Out; // X and Y

        // the pages, each with its text in lines as laid out
        std::vector<std::string> seiten;
        {
            const std::string alles = Poppler("pdftotext", "r.pdf", "-layout");
            for (std::size_t a = 0, e; a < alles.size(); a = e + 1) {
                e = alles.find('\f', a);
                if (e == std::string::npos)
                    e = alles.size();
                seiten.push_back(alles.substr(a, e - a));
            }
        }
        std::size_t vn = seiten.size();
        for (std::size_t i = 0; i < seiten.size(); ++i)
            if (seiten[i].find("Before/after") != std::string::npos && vn == seiten.size())
                vn = i;
        ASSERT_LT(vn, seiten.size()) << "no before/after page";
        const std::string &seite = seiten[vn];
        EXPECT_NE(Glatt(seite).find("This log: " + std::string(f.Zeilen)), std::string::npos) << seite;
        EXPECT_NE(Glatt(seite).find("Compared log: " + std::string(f.Verglichen)), std::string::npos) << seite;

        // every row of the table: per channel (X, then Y) this log's figure
        // and the compared one's, as compare gives them for the same rows
        std::map<std::string, std::vector<std::string>> zeilen;
        {
            std::istringstream in(seite);
            for (std::string z; std::getline(in, z);) {
                const std::vector<std::string> zz = Zellen(z);
                for (const char *label : {"Count", "Minimum", "Maximum", "Average", "95th percentile", "Ratio of means"})
                    if (!zz.empty() && zz[0] == label)
                        zeilen[label].insert(zeilen[label].end(), zz.begin() + 1, zz.end());
            }
        }
        const auto paar = [](const std::string &p) {
            const std::size_t t = p.find('\t');
            return std::pair{p.substr(0, t), p.substr(t + 1)};
        };
        std::map<std::string, std::vector<std::string>> soll;
        for (const auto &k : kanaele) {
            const auto [ca, cb] = paar(k.at("count"));
            soll["Count"].insert(soll["Count"].end(), {ca, cb});
            for (const auto &[key, label] : {std::pair{"min", "Minimum"}, std::pair{"max", "Maximum"},
                                              std::pair{"mean", "Average"}, std::pair{"p95", "95th percentile"}}) {
                const auto [a, b] = paar(k.at(key));
                soll[label].insert(soll[label].end(), {Zwei(a, "nT"), Zwei(b, "nT")});
            }
            char q[32];
            std::snprintf(q, sizeof q, "%.2f", std::stod(k.at("ratio")));
            soll["Ratio of means"].push_back(q);
        }
        EXPECT_EQ(zeilen, soll) << seite;
        EXPECT_NE(Glatt(seite).find("in the compared log: Q"), std::string::npos);
        EXPECT_NE(Glatt(seite).find("Channels of the compared log without a partner: R"), std::string::npos);

        // the graph of both: B's curves in the legend of this page only
        for (std::size_t i = 0; i < seiten.size(); ++i)
            EXPECT_EQ(seiten[i].find("[nT] | nachher.txt") != std::string::npos, i == vn) << "page " << i + 1;
        EXPECT_NE(seite.find("X [nT] | nachher.txt"), std::string::npos);
        EXPECT_NE(seite.find("Y [nT] | nachher.txt"), std::string::npos);
    }

    // after the statistics, before the limit bands; without --compare no
    // such page, the others as they were
    const std::string text = Glatt(Poppler("pdftotext", "r.pdf"));
    std::size_t vorher = 0;
    for (const char *h : {"Statistics", "Before/after", "Limit bands"}) {
        const std::size_t p = text.find(h, vorher);
        ASSERT_NE(p, std::string::npos) << h;
        vorher = p;
    }
    ASSERT_EQ(Run({"report", "vorher.txt", "ohne.pdf", "--channels", "all", "--range", "100:1999"}).Rc, 0);
    EXPECT_EQ(Seiten("ohne.pdf"), Seiten("r.pdf") - 1);
    EXPECT_EQ(Glatt(Poppler("pdftotext", "ohne.pdf")).find("Before/after"), std::string::npos);

    // German
    ASSERT_EQ(Run({"report", "vorher.txt", "de.pdf", "--compare", "nachher.txt", "--align", "start", "--lang", "de"}).Rc,
              0);
    const std::string de = Glatt(Poppler("pdftotext", "de.pdf"));
    for (const char *t : {"Vorher/nachher", "Dieses Log:", "Verglichenes Log:", "Beginn auf Beginn (vorher/nachher)",
                          "Verhältnis der Mittelwerte", "5400 Zeilen"})
        EXPECT_NE(de.find(t), std::string::npos) << t;
}

TEST_F(Report, SameBytesWithSourceDateEpoch)
{
    Env["SOURCE_DATE_EPOCH"] = "1700000000";
    ASSERT_EQ(Run({"report", "survey.txt", "a.pdf", "--details", "2"}).Rc, 0);
    ASSERT_EQ(Run({"report", "survey.txt", "b.pdf", "--details", "2"}).Rc, 0);
    const std::string a = dztest::ReadFile(Dir / "a.pdf");
    EXPECT_GT(a.size(), 1000u);
    EXPECT_TRUE(a == dztest::ReadFile(Dir / "b.pdf"));
    EXPECT_NE(Glatt(Poppler("pdftotext", "a.pdf")).find("Report made on 14.11.2023 22:13 UTC"), std::string::npos);
    // pdfinfo reads the dates we wrote
    EXPECT_NE(Poppler("pdfinfo", "a.pdf", "-isodates").find("2023-11-14T22:13:20"), std::string::npos);
}

TEST_F(Report, BadInputEndsWithOneMessageAndWritesNothing)
{
    std::string ungueltig = "Br Date;\"X\";User\r\n";
    for (int i = 0; i < 5; ++i)
        ungueltig += "01.02.2024 10:00:0" + std::to_string(i) + ",0;99999999999999999999999999999999999999999,0;\r\n";
    dztest::WriteFile(Dir / "leer.txt", ungueltig);
    dztest::WriteFile(Dir / "spaet.gpx", Gpx(14 * 3600, 15 * 3600));
    dztest::WriteFile(Dir / "kaputt.gpx", "<gpx><trk><trkseg><trkpt lat=\"1\"");
    dztest::WriteFile(Dir / "einer.gpx", Gpx(9 * 3600, 9 * 3600));
    // logs to compare with the survey (15.03.2024 09:30:00 to 11:59:59.9)
    dztest::WriteFile(Dir / "keinlog.txt", "just a line\r\n");
    dztest::WriteFile(Dir / "fremd.txt", ZeitLog("15.03.2024", "09:30:00", {{"Q", 'B'}}, 10, [](int, int) { return 1.0; }));
    dztest::WriteFile(Dir / "tagdanach.txt", ZeitLog("16.03.2024", "09:30:00", {{"X", 'B'}}, 10, [](int, int) { return 1.0; }));
    dztest::WriteFile(Dir / "spaeter.txt", ZeitLog("15.03.2024", "11:00:00", {{"X", 'B'}}, 10, [](int, int) { return 1.0; }));
    dztest::WriteFile(Dir / "nurhf.txt", ZeitLog("15.03.2024", "09:30:00", {{"HF", 'U'}}, 10, [](int, int) { return 1.0; }));
    fs::create_directory(Dir / "nurlesen");
    struct TFall {
        const char *Name;
        std::vector<std::string> Args;
        std::string Ziel, Meldung;
        const char *Einmal; // a file the message names once, or null
    };
    const TFall faelle[] = {
        {"one row", {"report", "survey.txt", "x.pdf", "--range", "7:7"}, "x.pdf",
         "survey.txt: the range holds fewer than two rows", "survey.txt"},
        {"no valid sample", {"report", "leer.txt", "x.pdf"}, "x.pdf", "leer.txt: no chosen channel has a valid sample",
         "leer.txt"},
        {"gpx beside the log", {"report", "survey.txt", "x.pdf", "--gpx", "spaet.gpx", "--shift", "0"}, "x.pdf",
         "spaet.gpx: the track does not cover the log's period", "spaet.gpx"},
        {"gpx not readable", {"report", "survey.txt", "x.pdf", "--gpx", "kaputt.gpx"}, "x.pdf", "kaputt.gpx: ",
         "kaputt.gpx"},
        {"gpx of one fix", {"report", "survey.txt", "x.pdf", "--gpx", "einer.gpx"}, "x.pdf",
         "einer.gpx: the track holds fewer than two fixes", "einer.gpx"},
        {"gpx missing", {"report", "survey.txt", "x.pdf", "--gpx", "fehlt.gpx"}, "x.pdf", "fehlt.gpx", "fehlt.gpx"},
        {"gpx a folder", {"report", "survey.txt", "x.pdf", "--gpx", "nurlesen"}, "x.pdf", "nurlesen: is a directory",
         "nurlesen"},
        // the atomic file's message names the target and its temporary file
        {"target folder missing", {"report", "survey.txt", "nichtda/x.pdf"}, "nichtda/x.pdf", "nichtda/x.pdf: ",
         nullptr},
        {"target not writable", {"report", "survey.txt", "nurlesen/x.pdf"}, "nurlesen/x.pdf", "nurlesen/x.pdf: ",
         nullptr},
        {"compared file no log", {"report", "survey.txt", "x.pdf", "--compare", "keinlog.txt"}, "x.pdf", "keinlog.txt", "keinlog.txt"},
        {"compared file missing", {"report", "survey.txt", "x.pdf", "--compare", "fehlt.txt"}, "x.pdf", "fehlt.txt", "fehlt.txt"},
        {"no channel of the same name and unit", {"report", "survey.txt", "x.pdf", "--compare", "fremd.txt"}, "x.pdf",
         "fremd.txt: no channel matches a channel of survey.txt by name and unit", "fremd.txt"},
        {"no shared time", {"report", "survey.txt", "x.pdf", "--compare", "tagdanach.txt"}, "x.pdf",
         "tagdanach.txt: no overlap with survey.txt under the alignment clock", "tagdanach.txt"},
        {"no shared time in the range", {"report", "survey.txt", "x.pdf", "--compare", "spaeter.txt", "--range", "0:99"},
         "x.pdf", "spaeter.txt: no overlap with the report's range of survey.txt under the alignment clock", "spaeter.txt"},
        {"no partner among the report's channels",
         {"report", "survey.txt", "x.pdf", "--compare", "nurhf.txt", "--channels", "0"}, "x.pdf",
         "nurhf.txt: no channel of the report has a partner of the same name and unit", "nurhf.txt"},
    };
    ASSERT_EQ(::chmod((Dir / "nurlesen").c_str(), 0555), 0);
    for (const TFall &f : faelle) {
        SCOPED_TRACE(f.Name);
        const TLauf r = Run(f.Args);
        EXPECT_EQ(r.Rc, 1);
        EXPECT_EQ(r.Out, "");
        EXPECT_NE(r.Err.find("dozevuz-tool report: "), std::string::npos) << r.Err;
        EXPECT_NE(r.Err.find(f.Meldung), std::string::npos) << r.Err;
        EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
        if (f.Einmal) {
            const std::size_t erste = r.Err.find(f.Einmal);
            EXPECT_EQ(r.Err.find(f.Einmal, erste + 1), std::string::npos) << r.Err;
        }
        EXPECT_FALSE(fs::exists(Dir / f.Ziel));
    }
    // nothing else was left in the folders
    EXPECT_TRUE(fs::is_empty(Dir / "nurlesen"));

    // an existing report keeps its bytes when the new one cannot be made
    dztest::WriteFile(Dir / "alt.pdf", "old");
    EXPECT_EQ(Run({"report", "survey.txt", "alt.pdf", "--gpx", "spaet.gpx", "--shift", "0"}).Rc, 1);
    EXPECT_EQ(dztest::ReadFile(Dir / "alt.pdf"), "old");
    // wrong usage
    EXPECT_EQ(Run({"report", "survey.txt", "x.pdf", "--paper", "a3"}).Rc, 2);
    EXPECT_EQ(Run({"report", "survey.txt", "x.pdf", "--lang", "it"}).Rc, 2);
    EXPECT_EQ(Run({"report", "survey.txt", "x.pdf", "--shift", "5"}).Rc, 2);
    EXPECT_EQ(Run({"report", "survey.txt", "x.pdf", "--align", "start"}).Rc, 2);
    EXPECT_EQ(Run({"report", "survey.txt", "x.pdf", "--compare", "fremd.txt", "--align", "day"}).Rc, 2);
}

// Labels and figures keep clear of each other in every language and on
// either paper, however long the translated labels are: no two words of a
// page overlap, but for one place the graph's layout gives: the legend box
// (the channels' names and units) lies over the top value labels at the
// right, as on the screen.
TEST_F(Report, TextsKeepClearOfEachOtherInEveryLanguage)
{
    const std::vector<std::string> faelle[] = {
        {"--lang", "de"}, {"--lang", "en"}, {"--lang", "fr"}, {"--lang", "es"},
        {"--lang", "fr", "--landscape", "--paper", "letter"},
    };
    for (const auto &extra : faelle) {
        std::vector<std::string> args{"report", "survey.txt", "r.pdf", "--channels", "all", "--site", "Client: Jane Roe"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::string name;
        for (const std::string &e : extra)
            name += e + " ";
        SCOPED_TRACE(name);
        const TLauf r = Run(args);
        ASSERT_EQ(r.Rc, 0) << r.Err;
        const auto seiten = WortKaesten(Poppler("pdftotext", "r.pdf", "-bbox"));
        ASSERT_GE(seiten.size(), 6u);
        for (std::size_t s = 0; s < seiten.size(); ++s) {
            const auto &w = seiten[s];
            for (std::size_t i = 0; i < w.size(); ++i)
                for (std::size_t j = i + 1; j < w.size(); ++j) {
                    const double breit = std::min(w[i].X1, w[j].X1) - std::max(w[i].X0, w[j].X0);
                    const double hoch = std::min(w[i].Y1, w[j].Y1) - std::max(w[i].Y0, w[j].Y0);
                    const auto einheit = [](const std::string &t) {
                        return t.size() > 2 && t.front() == '[' && t.back() == ']';
                    };
                    const auto zahl = [](const std::string &t) {
                        return !t.empty() && t.find_first_not_of("0123456789.-") == std::string::npos;
                    };
                    if ((einheit(w[i].Text) && zahl(w[j].Text)) || (zahl(w[i].Text) && einheit(w[j].Text)))
                        continue;
                    EXPECT_FALSE(breit > 0.5 && hoch > 0.5)
                        << "page " << s + 1 << ": \"" << w[i].Text << "\" over \"" << w[j].Text << "\"";
                }
        }
    }
}

// A table that goes on over pages repeats its head on each: the time
// profile of 90 days (by the day) and a comment a day.
TEST_F(Report, TablesGoOnOverPagesWithTheirHeads)
{
    std::string log = "Br Date;\"X\";User\r\n";
    const rtl::TDateTime t0 = rtl::EncodeDateTime(2024, 1, 1, 0, 0, 0, 0);
    for (int i = 0; i < 90 * 24; ++i)
        log += rtl::FormatDateTime("dd.mm.yyyy hh:nn:ss", t0 + i / 24.0) + ",0;" + std::to_string(5 + i % 24) + ",0;" +
               (i % 24 == 12 ? "note " + std::to_string(i / 24 + 1) : "") + "\r\n";
    dztest::WriteFile(Dir / "lang.txt", log);
    ASSERT_EQ(Run({"report", "lang.txt", "l.pdf"}).Rc, 0);
    const int n = Seiten("l.pdf");
    int profil = 0, kommentare = 0;
    for (int s = 1; s <= n; ++s) {
        const std::string t =
            Glatt(Poppler("pdftotext", "l.pdf", "-f " + std::to_string(s) + " -l " + std::to_string(s)));
        // a row of the profile: a day without a time (the header's period has times)
        if (t.find("Time profile …") != std::string::npos &&
            std::regex_search(t, std::regex(R"(\d\d\.\d\d\.\d{4}(?! \d\d:))"))) {
            ++profil;
            for (const char *kopf : {"X [nT]", "per day", "Average", "Maximum"})
                EXPECT_NE(t.find(kopf), std::string::npos) << "page " << s << ": " << kopf;
        }
        if (t.find("Comments …") != std::string::npos) {
            ++kommentare;
            EXPECT_NE(t.find("Comments … No. Time Comment"), std::string::npos) << "page " << s << ": " << t;
        }
    }
    EXPECT_GE(profil, 1);
    EXPECT_GE(kommentare, 2);
}

// The graphs hold the curves reduced per column of the page, as on the
// screen: a log of a hundred times the rows over the same hours makes a
// report of about the same size (one path point per sample would add
// megabytes).
TEST_F(Report, CurvesFollowTheColumnsOfThePageNotTheSamples)
{
    std::uintmax_t groesse[2] = {};
    const int zeilen[2] = {3000, 300000};
    for (int f = 0; f < 2; ++f) {
        std::string log = "Br Date;\"X\";User\r\n";
        log.reserve(std::size_t(zeilen[f]) * 40);
        const rtl::TDateTime t0 = rtl::EncodeDateTime(2024, 1, 1, 8, 0, 0, 0);
        const double schritt = 3.0 / 24 / zeilen[f]; // three hours
        char b[64];
        for (int i = 0; i < zeilen[f]; ++i) {
            const double t = i * schritt;
            const double v = 50 + 40 * std::sin(t * 24 * 6.283) + (std::int64_t(i) * 7919 % 101) / 10.0;
            std::snprintf(b, sizeof b, ";%d,%02d;\r\n", int(v), int(v * 100) % 100);
            log += rtl::FormatDateTime("dd.mm.yyyy hh:nn:ss,zzz", t0 + t) + b;
        }
        const std::string name = "dicht" + std::to_string(f);
        dztest::WriteFile(Dir / (name + ".txt"), log);
        const TLauf r = Run({"report", name + ".txt", name + ".pdf"});
        ASSERT_EQ(r.Rc, 0) << r.Err;
        groesse[f] = fs::file_size(Dir / (name + ".pdf"));
    }
    EXPECT_LT(double(groesse[1]), 1.5 * double(groesse[0])) << groesse[0] << " and " << groesse[1] << " bytes";
}
