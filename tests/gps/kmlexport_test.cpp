#include "gps/kmlexport.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "common/testfiles.h"
#include "logdata/hexescape.h"
#include "logdata/logdocument.h"
#include "rtl/errors.h"
#include "rtl/fileutils.h"
#include "rtl/strutils.h"

extern char **environ;

namespace {

const std::string Daten = std::string(DZ_TEST_DATA) + "/gps/";
constexpr double Sek = 1.0 / 86400;

rtl::TDateTime Zeit(int y, int mo, int d, int h, int mi, int s)
{
    return rtl::EncodeDate(y, mo, d) + rtl::EncodeTime(h, mi, s, 0);
}

// A log built in memory: rows at the given seconds after t0.
struct TTestLog {
    TLogDocument Doc;
    rtl::TDateTime T0;

    TTestLog(rtl::TDateTime t0, const std::vector<double> &Sekunden) : T0(t0)
    {
        for (double s : Sekunden)
            Doc.Zeiten.push_back(t0 + s * Sek);
    }
    // Values per row; NAN marks an invalid sample.
    TKanal &Kanal(const std::string &Name, std::uint32_t Farbe, const std::vector<double> &Werte, bool Gezeigt = true)
    {
        auto k = std::make_unique<TKanal>(Name, 'E');
        for (double v : Werte) {
            k->Messwerte.push_back(std::isnan(v) ? 99.0f : static_cast<float>(v));
            k->GueltigFlags.push_back(std::isnan(v) ? 1 : 0);
        }
        k->Farbe = Farbe;
        Doc.Sichtbar[Doc.Kanaele.size()] = Gezeigt;
        Doc.Kanaele.push_back(std::move(k));
        return *Doc.Kanaele.back();
    }
    // A comment as a log row stores it ("" a deleted one).
    void Kommentar(const std::string &Gespeichert, std::int32_t Position) { Doc.NeuerKommentar(Gespeichert, Position); }
};

// A straight track walked at constant speed: the latitude tells the GPS time.
// lat = 10 + seconds after t0 / 1000, lon = -20 - seconds / 500.
void GeraderTrack(TPosDaten &p, rtl::TDateTime t0, int Fixes, double Abstand)
{
    for (int k = 0; k < Fixes; ++k) {
        const double s = (k - 2) * Abstand; // two fixes before t0
        p.AddPos(10 + s / 1000, -20 - s / 500, t0 + s * Sek);
    }
}
double SekundenAusLat(double lat) { return (lat - 10) * 1000; }

struct TPunkt {
    double lon = 0, lat = 0, h = 0;
};
struct TPlacemark {
    std::string Name, Stil;
    std::vector<TPunkt> Punkte;  // line strings
    bool Pin = false;
    double PinLon = 0, PinLat = 0;
};

std::vector<TPunkt> Punkte(const char *Text)
{
    std::vector<TPunkt> r;
    for (const std::string &z : rtl::SplitLines(Text)) {
        if (z.empty())
            continue;
        TPunkt p;
        EXPECT_EQ(std::sscanf(z.c_str(), "%lf,%lf,%lf", &p.lon, &p.lat, &p.h), 3) << z;
        r.push_back(p);
    }
    return r;
}

// The placemarks of a KML text in document order.
std::vector<TPlacemark> Placemarks(const std::string &Kml)
{
    pugi::xml_document d;
    const auto res = d.load_string(Kml.c_str());
    EXPECT_TRUE(res) << res.description();
    std::vector<TPlacemark> r;
    for (pugi::xml_node pm : d.child("kml").child("Document").children("Placemark")) {
        TPlacemark p;
        p.Name = pm.child_value("name");
        p.Stil = pm.child_value("styleUrl");
        if (pugi::xml_node pt = pm.child("Point")) {
            p.Pin = true;
            EXPECT_EQ(std::sscanf(pt.child_value("coordinates"), "%lf,%lf", &p.PinLon, &p.PinLat), 2);
        } else {
            p.Punkte = Punkte(pm.child("LineString").child_value("coordinates"));
        }
        r.push_back(p);
    }
    return r;
}

std::string TempPfad(const std::string &Name)
{
    // Some tests remove the folder when they are done; the next one makes it again.
    static const dztest::TTempOrdner dir;
    std::filesystem::create_directories(dir.Path());
    return dir / Name;
}

} // namespace

// ---- the document -------------------------------------------------------------------------

// A small log along the hand-written walk, all channels, maximum per 10 s
// step, 10 m per unit: the whole document as committed.
TEST(KMLDokument, SmallLogAsCommitted)
{
    TPosDaten pos("walk-log.txt");
    pos.ReadFromGPX(Daten + "walk.gpx");
    std::vector<double> s;
    for (int i = 0; i < 20; ++i)
        s.push_back(2.0 * i);
    TTestLog log(Zeit(2015, 6, 21, 14, 0, 0), s);
    log.Kanal("X", 0x0000FF, {1, 2, 3, 2.5, 1, 0.5, 4, 4, 0, 0, 1.25, 1, 1, 1, 1, 7, 6, 5, 4, 3});
    log.Kanal("Y", 0xFF0000, {-1, -2, NAN, -0.5, -3, -4, NAN, NAN, -1, -2, -0.5, 0, 0, 0, 0, 0, 0, 0, 0, 0},
              false);
    log.Kanal("Z <&>", 0x0000FF, std::vector<double>(20, 0.001));
    log.Kommentar("Cdoor,open", 2);
    log.Kommentar(EncodeComment("first line\nsecond line"), 5);
    log.Kommentar("Gate <3 & \"you\"", 7);
    log.Kommentar("", 3);           // deleted
    log.Kommentar("Ccleared", -1);  // cleared
    log.Kommentar("Cbeyond", 20);   // past the last row
    TKMLOptionen o;
    o.Zeitschritt = 10 * Sek;
    o.Skalierung = 10;
    KMLAusLog(pos, log.Doc, o);
    const std::string text = pos.KMLText();
    const std::string erwartet = rtl::ReadFileBytes(Daten + "small-log.kml");
    EXPECT_EQ(text, erwartet);
    if (text != erwartet) {
        std::FILE *f = std::fopen(TempPfad("small-log.kml").c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        ADD_FAILURE() << "written: " << TempPfad("small-log.kml");
    }
}

TEST(KMLDokument, StyleFromTheColour)
{
    TPosDaten pos("n");
    GeraderTrack(pos, 0, 5, 10);
    TTestLog log(0, {0});
    const TKanal &rot = log.Kanal("a", 0x0000FF, {1});
    const TKanal &bunt = log.Kanal("b", 0x12AB3C, {1});
    pos.AddKanal(rot, 0x0000FF, log.Doc.Zeiten, 0, wa_max, 0, Sek, 1);
    pos.AddKanal(bunt, 0x1F12AB3C, log.Doc.Zeiten, 0, wa_max, 0, Sek, 1); // bits above the colour are not written
    pugi::xml_document d;
    ASSERT_TRUE(d.load_string(pos.KMLText().c_str()));
    const pugi::xml_node doc = d.child("kml").child("Document");
    EXPECT_STREQ(d.child("kml").attribute("xmlns").value(), "http://www.opengis.net/kml/2.2");
    EXPECT_STREQ(doc.child_value("name"), "n");
    struct Fall {
        const char *id, *linie, *flaeche;
    };
    const Fall faelle[] = {{"Stil0000FF", "FF0000FF", "800000FF"}, {"Stil12AB3C", "FF12AB3C", "8012AB3C"}};
    pugi::xml_node st = doc.child("Style");
    pugi::xml_node pm = doc.child("Placemark");
    for (const Fall &f : faelle) {
        ASSERT_TRUE(st && pm);
        EXPECT_STREQ(st.attribute("id").value(), f.id);
        EXPECT_STREQ(st.child("LineStyle").child_value("color"), f.linie);
        EXPECT_STREQ(st.child("LineStyle").child_value("width"), "1");
        EXPECT_STREQ(st.child("PolyStyle").child_value("color"), f.flaeche);
        EXPECT_EQ(pm.child_value("styleUrl"), std::string("#") + f.id);
        const pugi::xml_node ls = pm.child("LineString");
        EXPECT_STREQ(ls.child_value("extrude"), "1");
        EXPECT_STREQ(ls.child_value("tessellate"), "1");
        EXPECT_STREQ(ls.child_value("altitudeMode"), "relativeToGround");
        st = st.next_sibling("Style");
        pm = pm.next_sibling("Placemark");
    }
}

// The steps of a channel line: which value and which moment each point
// carries. The track is straight, so a point's latitude tells its moment.
TEST(KMLDokument, StepsOfAChannel)
{
    const rtl::TDateTime t0 = Zeit(2024, 3, 1, 8, 0, 0);
    // Rows at these seconds; the sample at 10 s is invalid, 22..49 s is a gap.
    const std::vector<double> s = {0, 4, 8, 10, 12, 16, 19, 20, 50, 51, 52, 53};
    const std::vector<double> v = {5, 7, 3, NAN, 6, 2, 9, 4, 1, 8, 2, 5};
    struct Erwartet {
        double wert, sekunde;
    };
    struct Fall {
        TWertAuswahl wa;
        std::vector<Erwartet> punkte;
    };
    const Fall faelle[] = {
        // The first sample closes the first step; the invalid sample at the
        // boundary 10 s does not close a step, the one at 12 s does; after
        // the gap every sample closes a step until the boundary catches up;
        // the unfinished last step writes nothing.
        {wa_max, {{5, 0}, {7, 4}, {9, 19}, {1, 50}, {8, 51}, {2, 52}}},
        {wa_min, {{5, 0}, {3, 8}, {2, 16}, {1, 50}, {8, 51}, {2, 52}}},
        // The mean at half a step before the sample that closed the step.
        {wa_avg, {{5, -5}, {16.0 / 3, 7}, {5, 15}, {1, 45}, {8, 46}, {2, 47}}},
    };
    for (const Fall &f : faelle) {
        TPosDaten pos("n");
        GeraderTrack(pos, t0, 12, 10);
        TTestLog log(t0, s);
        const TKanal &k = log.Kanal("k", 0, v);
        pos.AddKanal(k, 0, log.Doc.Zeiten, static_cast<std::int64_t>(s.size()) - 1, f.wa, 0, 10 * Sek, 2);
        const auto pm = Placemarks(pos.KMLText());
        ASSERT_EQ(pm.size(), 1u);
        ASSERT_EQ(pm[0].Punkte.size(), f.punkte.size()) << int(f.wa);
        for (std::size_t i = 0; i < f.punkte.size(); ++i) {
            EXPECT_NEAR(pm[0].Punkte[i].h, 2 * f.punkte[i].wert, 1e-6) << int(f.wa) << " point " << i;
            EXPECT_NEAR(SekundenAusLat(pm[0].Punkte[i].lat), f.punkte[i].sekunde, 1e-6) << int(f.wa) << " point " << i;
        }
    }
}

// Time shift, scaling and the part of the log handed over.
TEST(KMLDokument, ShiftScaleAndLastIndex)
{
    const rtl::TDateTime t0 = Zeit(2024, 3, 1, 8, 0, 0);
    TTestLog log(t0, {0, 1, 2, 3, 4, 5});
    const TKanal &k = log.Kanal("k", 0, {1, 2, 3, 4, 5, 6});
    TPosDaten pos("n");
    GeraderTrack(pos, t0, 12, 10);
    // The GPS clock is 7 s behind the log's clock; only rows 0..3.
    pos.AddKanal(k, 0, log.Doc.Zeiten, 3, wa_max, 7 * Sek, 1 * Sek, 0.001);
    const auto pm = Placemarks(pos.KMLText());
    ASSERT_EQ(pm.size(), 1u);
    ASSERT_EQ(pm[0].Punkte.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(SekundenAusLat(pm[0].Punkte[i].lat), i - 7, 1e-6);
        EXPECT_NEAR(pm[0].Punkte[i].lon, -20 - (i - 7) / 500.0, 1e-9);
        EXPECT_NEAR(pm[0].Punkte[i].h, (i + 1) * 0.001, 1e-9);
    }
    // A LastIndex beyond the samples is limited to them.
    TPosDaten pos2("n");
    GeraderTrack(pos2, t0, 12, 10);
    pos2.AddKanal(k, 0, log.Doc.Zeiten, 1000, wa_max, 0, 1 * Sek, 1);
    EXPECT_EQ(Placemarks(pos2.KMLText())[0].Punkte.size(), 6u);
}

// Every point of a line stands where GetPosByTime puts its moment: along a
// curved track with two fixes at one moment, before and after the track,
// across gaps in the log and back in time.
TEST(KMLDokument, PointsWhereGetPosByTimeSays)
{
    const rtl::TDateTime t0 = Zeit(2024, 3, 1, 8, 0, 0);
    TPosDaten pos("n");
    for (int k = 0; k < 40; ++k) {
        const int sek = k < 20 ? 10 * k : 10 * (k - 1); // fixes 19 and 20 share a moment
        pos.AddPos(48 + 0.001 * std::sin(k / 3.0), 11 + 0.002 * std::cos(k / 5.0), t0 + sek * Sek);
    }
    std::vector<double> s;
    for (double v = -30; v < 60; v += 0.7)
        s.push_back(v);
    for (double v = 185; v < 420; v += 1.3)  // a gap, then past the track's end
        s.push_back(v);
    s.push_back(300);  // back in time, and still after the step boundary
    s.push_back(301);
    TTestLog log(t0, s);
    const TKanal &k = log.Kanal("k", 0, std::vector<double>(s.size(), 1));
    pos.AddKanal(k, 0, log.Doc.Zeiten, static_cast<std::int64_t>(s.size()) - 1, wa_avg, 3 * Sek, 1 * Sek, 1);
    pugi::xml_document d;
    ASSERT_TRUE(d.load_string(pos.KMLText().c_str()));
    const std::vector<std::string> zeilen = rtl::SplitLines(
        d.child("kml").child("Document").child("Placemark").child("LineString").child_value("coordinates"));
    // With a step of 1 s each row after a step's boundary closes the step:
    // the moments of the points, found as the steps are taken.
    std::vector<rtl::TDateTime> momente;
    double schritte = 0;
    for (rtl::TDateTime t : log.Doc.Zeiten)
        if (t >= log.Doc.Zeiten[0] + schritte * Sek) {
            momente.push_back(t - 0.5 * Sek - 3 * Sek);
            schritte += 1;
        }
    ASSERT_EQ(zeilen.size(), momente.size());
    ASSERT_LT(momente[momente.size() - 2], momente[momente.size() - 3]);
    for (std::size_t i = 0; i < momente.size(); ++i) {
        double lat, lon;
        pos.GetPosByTime(lat, lon, momente[i]);
        EXPECT_EQ(zeilen[i], DtoS(lon) + "," + DtoS(lat) + ",1") << i;
    }
}

// Steps whose values are all at or below zero keep their own maximum and
// its moment (the signed axis channels of a log); the height is the value's
// magnitude, as the graph draws it, never below the ground.
TEST(KMLDokument, NegativeValues)
{
    const rtl::TDateTime t0 = Zeit(2024, 3, 1, 8, 0, 0);
    TTestLog log(t0, {0, 3, 6, 10, 13, 16, 20});
    const TKanal &k = log.Kanal("Y", 0, {-6, -2, -4, -9, 0, -1, -3});
    for (TWertAuswahl wa : {wa_max, wa_min}) {
        TPosDaten pos("n");
        GeraderTrack(pos, t0, 8, 10);
        pos.AddKanal(k, 0, log.Doc.Zeiten, 6, wa, 0, 10 * Sek, 1);
        const auto p = Placemarks(pos.KMLText())[0].Punkte;
        ASSERT_EQ(p.size(), 3u);
        const double werte[2][3] = {{-6, -2, 0}, {-6, -9, -3}};
        const double sek[2][3] = {{0, 3, 13}, {0, 10, 20}};
        const int w = wa == wa_max ? 0 : 1;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(p[i].h, std::fabs(werte[w][i]), 1e-9) << i;
            EXPECT_NEAR(SekundenAusLat(p[i].lat), sek[w][i], 1e-6) << i;
        }
    }
}

TEST(KMLDokument, PlacemarkEvery31999Points)
{
    struct Fall {
        int punkte;
        std::vector<std::size_t> teile;
    };
    const Fall faelle[] = {
        {70000, {31999, 31999, 6002}},
        {63998, {31999, 31999}},  // no empty placemark after the last full one
        {31999, {31999}},
        {32000, {31999, 1}},
        {0, {0}},                  // an empty log: one placemark without points
    };
    const rtl::TDateTime t0 = Zeit(2024, 3, 1, 8, 0, 0);
    for (const Fall &f : faelle) {
        std::vector<double> s(static_cast<std::size_t>(f.punkte));
        for (int i = 0; i < f.punkte; ++i)
            s[static_cast<std::size_t>(i)] = i;
        TTestLog log(t0, s);
        const TKanal &k = log.Kanal("lang", 0x00FF00, std::vector<double>(s.size(), 1.5));
        TPosDaten pos("n");
        GeraderTrack(pos, t0, 10, 10000);
        pos.AddKanal(k, k.Farbe, log.Doc.Zeiten, f.punkte - 1, wa_avg, 0, Sek, 1);
        const auto pm = Placemarks(pos.KMLText());
        ASSERT_EQ(pm.size(), f.teile.size()) << f.punkte;
        double letzte = -1e9;
        for (std::size_t i = 0; i < pm.size(); ++i) {
            EXPECT_EQ(pm[i].Punkte.size(), f.teile[i]) << f.punkte << " part " << i;
            EXPECT_EQ(pm[i].Name, "lang");
            EXPECT_EQ(pm[i].Stil, "#Stil00FF00");
            // The parts continue one another.
            if (!pm[i].Punkte.empty()) {
                EXPECT_GT(pm[i].Punkte.front().lat, letzte);
                letzte = pm[i].Punkte.back().lat;
            }
        }
    }
}

TEST(KMLDokument, ChannelChoiceAndPins)
{
    const rtl::TDateTime t0 = Zeit(2024, 3, 1, 8, 0, 0);
    TTestLog log(t0, {0, 1, 2, 3, 4});
    log.Kanal("a", 1, {1, 1, 1, 1, 1}, false);
    log.Kanal("b", 2, {1, 1, 1, 1, 1}, true);
    log.Kanal("c", 3, {1, 1, 1, 1, 1}, false);
    log.Kommentar("Cdoor,open", 3);
    log.Kommentar("plain", 0);
    struct Fall {
        bool alle;
        bool bGezeigt;
        std::vector<std::string> namen;
    };
    const Fall faelle[] = {
        {true, true, {"a", "b", "c", "door open", "plain"}},
        {false, true, {"b", "door open", "plain"}},
        {false, false, {"door open", "plain"}},  // nothing shown: only the pins
    };
    for (const Fall &f : faelle) {
        log.Doc.Sichtbar[1] = f.bGezeigt;
        TPosDaten pos("n");
        GeraderTrack(pos, t0, 8, 10);
        TKMLOptionen o;
        o.AlleKanaele = f.alle;
        o.Zeitverschiebung = -2 * Sek;
        KMLAusLog(pos, log.Doc, o);
        const auto pm = Placemarks(pos.KMLText());
        ASSERT_EQ(pm.size(), f.namen.size());
        for (std::size_t i = 0; i < pm.size(); ++i)
            EXPECT_EQ(pm[i].Name, f.namen[i]);
        // The pin stands where the track was at the comment's moment minus the shift.
        EXPECT_TRUE(pm[pm.size() - 2].Pin);
        EXPECT_NEAR(SekundenAusLat(pm[pm.size() - 2].PinLat), 3 + 2, 1e-6);
        EXPECT_NEAR(pm[pm.size() - 2].PinLon, -20 - 5 / 500.0, 1e-9);
    }
}

TEST(KMLDokument, PinTexts)
{
    const std::pair<std::string, std::string> faelle[] = {
        {"Cdoor,open", "door open"},
        {"C\"a b\",c", "a b c"},
        {"C\"  padded \"", "padded"},
        {EncodeComment("first\nsecond\nthird"), "first second third"},
        {EncodeComment("one line"), "one line"},
        {EncodeComment("  padded \n"), "padded"},
        {"plain text, kept", "plain text, kept"},
        {"C", ""},
    };
    for (const auto &[gespeichert, pin] : faelle) {
        TTestLog log(0, {0});
        log.Kommentar(gespeichert, 0);
        TPosDaten pos("n");
        GeraderTrack(pos, 0, 5, 10);
        KMLAusLog(pos, log.Doc, TKMLOptionen{});
        const auto pm = Placemarks(pos.KMLText());
        ASSERT_FALSE(pm.empty()) << gespeichert;
        EXPECT_EQ(pm.back().Name, pin) << gespeichert;
    }
}

// Names and comments that XML cannot hold as they are: the document stays
// well-formed and keeps the rest of the text.
TEST(KMLDokument, TextsXMLCannotHold)
{
    TPosDaten pos("log\x01.txt");
    GeraderTrack(pos, 0, 5, 10);
    TTestLog log(0, {0});
    const TKanal &k = log.Kanal("\xB5T a<b", 0, {1});
    pos.AddKanal(k, 0, log.Doc.Zeiten, 0, wa_max, 0, Sek, 1);
    pos.Kommentar("bell\x07 & \xC3\xA4\xE2\x82\xAC \xF0\x9F\x98\x80 \xED\xA0\x80 \xC0\xAF end", 0, 0);
    pugi::xml_document d;
    const std::string text = pos.KMLText();
    ASSERT_TRUE(d.load_string(text.c_str()));
    const pugi::xml_node doc = d.child("kml").child("Document");
    EXPECT_STREQ(doc.child_value("name"), "log.txt");
    const auto pm = Placemarks(text);
    ASSERT_EQ(pm.size(), 2u);
    EXPECT_EQ(pm[0].Name, "\xEF\xBF\xBDT a<b");
    EXPECT_EQ(pm[1].Name, "bell & \xC3\xA4\xE2\x82\xAC \xF0\x9F\x98\x80 \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD "
                          "\xEF\xBF\xBD\xEF\xBF\xBD end");
    EXPECT_EQ(text.find('\x01'), std::string::npos);
}

// ---- the proposed shift ---------------------------------------------------------------------

TEST(KMLVerschiebung, Proposed)
{
    struct Fall {
        const char *was;
        std::vector<rtl::TDateTime> audio;
        std::vector<rtl::TDateTime> wegpunkte;
        rtl::TDateTime ersterFix;
        rtl::TDateTime logStart;
        double sekunden;
    };
    const rtl::TDateTime tag = rtl::EncodeDate(2024, 3, 1);
    auto uhr = [&](int h, int m, double s) { return tag + (h * 3600 + m * 60 + s) * Sek; };
    const Fall faelle[] = {
        {"two hours apart", {}, {}, uhr(6, 0, 5), uhr(8, 0, 0), 7200},
        {"within an hour", {}, {}, uhr(6, 0, 0), uhr(6, 20, 0), 0},
        {"just under an hour", {}, {}, uhr(6, 0, 0), uhr(6, 59, 59), 0},
        {"exactly an hour", {}, {}, uhr(8, 0, 0), uhr(9, 0, 0), 3600},
        {"exactly an hour behind", {}, {}, uhr(9, 0, 0), uhr(8, 0, 0), -3600},
        {"half way between two hours", {}, {}, uhr(6, 0, 0), uhr(7, 30, 0), 5400},
        {"log before the track", {}, {}, uhr(9, 1, 0), uhr(6, 0, 0), -3 * 3600},
        {"nearest whole hour, below", {}, {}, uhr(6, 0, 0), uhr(8, 29, 0), 7200},
        {"nearest whole hour, above", {}, {}, uhr(6, 0, 0), uhr(8, 31, 0), 3 * 3600},
        {"audio without waypoints", {uhr(8, 0, 0)}, {}, uhr(6, 0, 5), uhr(8, 0, 0), 7200},
        {"waypoints without audio", {}, {uhr(7, 0, 0)}, uhr(6, 0, 5), uhr(8, 0, 0), 7200},
        {"audio and waypoints: exactly", {uhr(8, 3, 12.5), uhr(9, 0, 0)}, {uhr(6, 1, 1), uhr(5, 0, 0)}, uhr(6, 0, 5),
         uhr(8, 0, 0), 2 * 3600 + 2 * 60 + 11.5},
    };
    for (const Fall &f : faelle) {
        TPosDaten pos("n");
        pos.AddPos(1, 2, f.ersterFix);
        pos.AddPos(1, 2, f.ersterFix + 60 * Sek);
        for (rtl::TDateTime w : f.wegpunkte)
            pos.AddPosWPT(1, 2, w);
        EXPECT_NEAR(VorgeschlageneVerschiebung(pos, f.audio, f.logStart), f.sekunden, 1e-4) << f.was;
    }
    TPosDaten leer("n");
    EXPECT_EQ(VorgeschlageneVerschiebung(leer, {}, tag), 0);

    const std::pair<double, double> feld[] = {{7200.04, 7200}, {-0.06, -0.1}, {12.25, 12.3},
                                              {2e6, 1e6},      {-5e6, -1e6},  {std::nan(""), 0}};
    for (auto [roh, gehalten] : feld)
        EXPECT_DOUBLE_EQ(VerschiebungImFeld(roh), gehalten) << roh;
}

// ---- the batch command --------------------------------------------------------------------

TEST(KMLBefehl, Options)
{
    struct Fall {
        const char *option, *wert;
        bool gut;
    };
    const Fall faelle[] = {
        {"shift", "auto", true},   {"shift", "-12,5", true}, {"shift", "1000000", true}, {"shift", "1000001", false},
        {"shift", "soon", false},  {"shift", "", false},      {"shift", "nan", false},    {"step", "10s", true},
        {"step", "0,1s", true},    {"step", "5s", false},     {"value", "avg", true},     {"value", "mean", false},
        {"scale", "0.0001", true}, {"scale", "100m", true},   {"scale", "2", false},      {"scale", "m", false},
        {"channels", "shown", true}, {"channels", "some", false}, {"colour", "red", false},
    };
    for (const Fall &f : faelle) {
        TKMLAuftrag a;
        if (f.gut) {
            EXPECT_NO_THROW(KMLOptionLesen(a, f.option, f.wert)) << f.option << " " << f.wert;
        } else {
            try {
                KMLOptionLesen(a, f.option, f.wert);
                ADD_FAILURE() << f.option << " " << f.wert;
            } catch (const rtl::EConvertError &e) {
                EXPECT_NE(e.Message().find(f.option), std::string::npos) << e.Message();
            }
        }
    }
    TKMLAuftrag a;
    EXPECT_TRUE(a.AutoVerschiebung);
    EXPECT_EQ(a.Optionen.WertAuswahl, wa_max);
    EXPECT_EQ(a.Optionen.Skalierung, 1);
    EXPECT_DOUBLE_EQ(a.Optionen.Zeitschritt, 0.1 * Sek);
    EXPECT_TRUE(a.Optionen.AlleKanaele);
    KMLOptionLesen(a, "shift", "-12,54");
    KMLOptionLesen(a, "step", "10s");
    KMLOptionLesen(a, "value", "min");
    KMLOptionLesen(a, "scale", "100m");
    KMLOptionLesen(a, "channels", "shown");
    EXPECT_FALSE(a.AutoVerschiebung);
    EXPECT_DOUBLE_EQ(a.Optionen.Zeitverschiebung, -12.5 * Sek);
    EXPECT_DOUBLE_EQ(a.Optionen.Zeitschritt, 10 * Sek);
    EXPECT_EQ(a.Optionen.WertAuswahl, wa_min);
    EXPECT_EQ(a.Optionen.Skalierung, 100);
    EXPECT_FALSE(a.Optionen.AlleKanaele);
}

TEST(KMLBefehl, WholeCommand)
{
    // The log starts two hours after the walk's first fix (a clock in
    // another zone): the proposed shift puts it onto the track.
    std::vector<double> s;
    for (int i = 0; i < 61; ++i)
        s.push_back(i);
    TTestLog log(Zeit(2015, 6, 21, 16, 0, 0), s);
    log.Kanal("X", 0x0000FF, std::vector<double>(61, 2));
    log.Kommentar("Cdoor", 30);
    const std::string aus = TempPfad("walk.kml");
    std::filesystem::remove(aus);
    TKMLAuftrag a;
    KMLOptionLesen(a, "step", "10s");
    const double verschiebung = KMLDateiErzeugen(log.Doc, "walk-log.txt", {}, Daten + "walk.gpx", aus, a);
    EXPECT_DOUBLE_EQ(verschiebung, 7200);
    const std::string text = rtl::ReadFileBytes(aus);
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u);
    const auto pm = Placemarks(text);
    ASSERT_EQ(pm.size(), 2u);
    EXPECT_EQ(pm[0].Punkte.size(), 7u);
    // 16:00:30 on the log's clock is 14:00:30 on the GPS clock: that fix.
    EXPECT_EQ(pm[1].Name, "door");
    EXPECT_NEAR(pm[1].PinLat, -22.9727, 1e-9);
    EXPECT_NEAR(pm[1].PinLon, -43.1845, 1e-9);

    // Refusals leave the old file as it was.
    const std::string kurz = TempPfad("one-fix.gpx");
    {
        std::FILE *f = std::fopen(kurz.c_str(), "wb");
        std::fputs("<gpx><trk><trkseg><trkpt lat=\"1\" lon=\"2\"><time>2015-06-21T14:00:00Z</time></trkpt>"
                   "</trkseg></trk></gpx>",
                   f);
        std::fclose(f);
    }
    EXPECT_THROW(KMLDateiErzeugen(log.Doc, "n", {}, kurz, aus, a), rtl::EInOutError);
    EXPECT_THROW(KMLDateiErzeugen(log.Doc, "n", {}, Daten + "billion-laughs.gpx", aus, a), rtl::EInOutError);
    EXPECT_THROW(KMLDateiErzeugen(log.Doc, "n", {}, Daten + "walk.gpx", TempPfad("no/such/folder.kml"), a),
                 rtl::Exception);
    EXPECT_EQ(rtl::ReadFileBytes(aus), text);
    std::filesystem::remove_all(std::filesystem::path(aus).parent_path());
}

// ---- a real reader of the document ----------------------------------------------------------------

namespace {

// Runs a program found on PATH with the arguments (no shell); answers its
// standard output, or nullopt when it cannot be started or fails.
std::optional<std::string> Ausfuehren(const std::vector<std::string> &Args)
{
    int rohr[2];
    if (::pipe(rohr) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, rohr[1], 1);
    posix_spawn_file_actions_addclose(&fa, rohr[0]);
    std::vector<char *> argv;
    for (const std::string &a : Args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    const int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    ::close(rohr[1]);
    if (rc != 0) {
        ::close(rohr[0]);
        return std::nullopt;
    }
    std::string aus;
    char buf[4096];
    for (ssize_t n; (n = ::read(rohr[0], buf, sizeof buf)) > 0;)
        aus.append(buf, static_cast<std::size_t>(n));
    ::close(rohr[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return aus;
}

bool AufPfad(const std::string &Programm)
{
    const std::string pfad = rtl::GetEnvironmentVariable("PATH");
    std::size_t a = 0;
    while (a <= pfad.size()) {
        std::size_t e = pfad.find(':', a);
        if (e == std::string::npos)
            e = pfad.size();
        if (e > a && ::access((pfad.substr(a, e - a) + "/" + Programm).c_str(), X_OK) == 0)
            return true;
        a = e + 1;
    }
    return false;
}

} // namespace

// GDAL's ogrinfo reads the written file: the channel placemarks as line
// strings (two for a channel of more than 31999 points) and the comments as points.
TEST(KMLDokument, ReadByOgrinfo)
{
    if (!AufPfad("ogrinfo"))
        GTEST_SKIP() << "ogrinfo (GDAL) is not installed";
    const rtl::TDateTime t0 = Zeit(2024, 3, 1, 8, 0, 0);
    std::vector<double> s(40000);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<double>(i);
    TTestLog log(t0, s);
    std::vector<double> werte(s.size());
    for (std::size_t i = 0; i < werte.size(); ++i)
        werte[i] = 1 + std::sin(static_cast<double>(i) / 100);
    log.Kanal("X", 0x0000FF, werte);
    log.Kanal("Y", 0xFF0000, std::vector<double>(s.size(), 0.5));
    log.Kommentar("Cdoor,open", 100);
    log.Kommentar(EncodeComment("second\npin"), 30000);
    TPosDaten pos("log.txt");
    GeraderTrack(pos, t0, 4010, 10);
    TKMLOptionen o;
    o.Zeitschritt = 1 * Sek;
    KMLAusLog(pos, log.Doc, o);
    const std::string datei = TempPfad("ogr.kml");
    pos.WriteKML(datei);

    const auto aus = Ausfuehren({"ogrinfo", "-ro", "-al", "-geom=SUMMARY", datei});
    ASSERT_TRUE(aus.has_value()) << "ogrinfo failed on " << datei;
    std::size_t linien = 0, punkte = 0, schichten = 0;
    for (const std::string &z : rtl::SplitLines(*aus)) {
        if (z.rfind("Layer name:", 0) == 0)
            ++schichten;
        if (z.find("LINESTRING") != std::string::npos)
            ++linien;
        if (z.find("  POINT") != std::string::npos)
            ++punkte;
    }
    EXPECT_EQ(schichten, 1u) << *aus;
    EXPECT_EQ(linien, 4u) << *aus;  // X and Y, each 31999 + 8001 points
    EXPECT_EQ(punkte, 2u) << *aus;
    EXPECT_NE(aus->find("Feature Count: 6"), std::string::npos) << *aus;
    EXPECT_NE(aus->find(" : 31999 points"), std::string::npos) << *aus;
    EXPECT_NE(aus->find(" : 8001 points"), std::string::npos) << *aus;
    EXPECT_NE(aus->find("door open"), std::string::npos) << *aus;
    EXPECT_NE(aus->find("second pin"), std::string::npos) << *aus;
    std::filesystem::remove_all(std::filesystem::path(datei).parent_path());
}
