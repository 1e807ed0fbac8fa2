#include "gps/gpsu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <fstream>
#include <sstream>

#include "rtl/errors.h"
#include "rtl/fileutils.h"
#include "rtl/strutils.h"

namespace {

const std::string Daten = std::string(DZ_TEST_DATA) + "/gps/";

rtl::TDateTime Zeit(int y, int mo, int d, int h, int mi, int s)
{
    return rtl::EncodeDate(y, mo, d) + rtl::EncodeTime(h, mi, s, 0);
}

constexpr double Sek = 1.0 / 86400;

// A track of n fixes ten seconds apart, from the given functions of the fix number.
template <class FLat, class FLon>
void Track(TPosDaten &p, int n, FLat lat, FLon lon, rtl::TDateTime t0)
{
    for (int k = 0; k < n; ++k)
        p.AddPos(lat(k), lon(k), t0 + k * 10 * Sek);
}

} // namespace

// ---- text conversions ------------------------------------------------------------

TEST(XMLDateToDateTime, TimeForms)
{
    const rtl::TDateTime t = Zeit(2015, 6, 21, 14, 3, 27);
    struct Fall {
        const char *text;
        rtl::TDateTime erwartet;
    };
    const Fall faelle[] = {
        {"2015-06-21T14:03:27Z", t},
        {"2015-06-21T14:03:27.850Z", t},        // fractions are dropped
        {"2015-06-21T14:03:27.999999Z", t},
        {"2015-06-21T14:03:27+02:00", t},       // zone offsets are dropped
        {"2015-06-21T14:03:27-03:30", t},
        {"2015-06-21T14:03:27", t},             // no zone at all
        {"2015-06-21 14:03:27", t},
        {"  2015-06-21T14:03:27Z\n", t},        // blanks around the text
        {"2015-06-21T00:00:00Z", Zeit(2015, 6, 21, 0, 0, 0)},
        {"2016-02-29T23:59:59Z", Zeit(2016, 2, 29, 23, 59, 59)},
        {"", 0},
        {"   ", 0},
    };
    for (const Fall &f : faelle)
        EXPECT_DOUBLE_EQ(XMLDateToDateTime(f.text), f.erwartet) << f.text;
}

TEST(XMLDateToDateTime, FailuresNameTheText)
{
    const char *faelle[] = {
        "2015-06-21",              // fewer than six fields
        "2015-06-21T14:03",
        "2015-13-01T00:00:00Z",    // no such month
        "2015-02-29T00:00:00Z",    // no such day
        "2015-06-21T25:00:00Z",    // no such hour
        "2015--06-21T14:03:27Z",   // an empty field
        "T2015-06-21T14:03:27Z",   // begins with a separator: empty first field
        "70000-06-21T14:03:27Z",   // beyond 65535
        "yesterday",
    };
    for (const char *text : faelle) {
        try {
            XMLDateToDateTime(text);
            ADD_FAILURE() << "no error for " << text;
        } catch (const rtl::EConvertError &e) {
            const std::string m = e.Message();
            EXPECT_EQ(m.rfind("XMLDateToDateTime: ", 0), 0u) << m;
            const std::string ende = "\r\n" + std::string(text);
            ASSERT_GE(m.size(), ende.size() + 20) << m;
            EXPECT_EQ(m.substr(m.size() - ende.size()), ende) << m;
        }
    }
}

TEST(StoFl, CoordinateTexts)
{
    struct Fall {
        const char *text;
        double erwartet;
    };
    const Fall faelle[] = {
        {"48.1372", 48.1372},   {"48,1372", 48.1372},  {"-3.70", -3.7},  {"  11.5\t", 11.5},
        {"-22.9712", -22.9712}, {"0", 0},              {"180", 180},     {"48.137200000", 48.1372},
    };
    for (const Fall &f : faelle)
        EXPECT_DOUBLE_EQ(StoFl(f.text), f.erwartet) << f.text;
    for (const char *schlecht : {"", "  ", "n/a", "-", "48.1.2", "1-2", "--3", "48,1.2", "1e", "inf", "nan",
                                 "0x10", "4 8", "48°"})
        EXPECT_TRUE(std::isnan(StoFl(schlecht))) << schlecht;
}

// A coordinate is read whole, exponent forms included, and must lie on the
// earth; a fix whose latitude or longitude does not is left out, as one
// whose text is no number, and the fixes around it stay.
TEST(ReadFromGPX, CoordinatesReadWholeAndWithinTheirRange)
{
    struct Fall {
        const char *lat, *lon;
        bool gelesen;
        double erwartetLat, erwartetLon;
    };
    const Fall faelle[] = {
        {"4.8e1", "1.15E1", true, 48, 11.5},
        {"+48.5", "-1.5e+1", true, 48.5, -15},
        {"48,5", "11,25", true, 48.5, 11.25},
        {"90", "-180", true, 90, -180},
        {"-90", "180", true, -90, 180},
        {"4.5e-3", "0", true, 0.0045, 0},
        {"1e20", "11", false, 0, 0},   // never latitude 1.2
        {"1e14", "11", false, 0, 0},   // never latitude 1.14
        {"9999", "99999", false, 0, 0},
        {"90.0001", "0", false, 0, 0},
        {"0", "180.5", false, 0, 0},
        {"-91", "0", false, 0, 0},
        {"1e400", "0", false, 0, 0},
        {"abc", "0", false, 0, 0},
    };
    const std::string zeit = "<time>2015-06-21T14:00:05Z</time>";
    for (const Fall &f : faelle) {
        SCOPED_TRACE(std::string(f.lat) + " " + f.lon);
        const std::string fix = std::string("lat=\"") + f.lat + "\" lon=\"" + f.lon + "\"";
        const std::string gpx = "<gpx><wpt " + fix + ">" + zeit + "</wpt><trk><trkseg>"
                                "<trkpt lat=\"1\" lon=\"2\"><time>2015-06-21T14:00:00Z</time></trkpt>"
                                "<trkpt " + fix + ">" + zeit + "</trkpt>"
                                "<trkpt lat=\"3\" lon=\"4\"><time>2015-06-21T14:00:10Z</time></trkpt>"
                                "</trkseg></trk></gpx>";
        TPosDaten p("x");
        p.ReadFromGPXText(gpx, "src");
        ASSERT_EQ(p.Track.size(), f.gelesen ? 3u : 2u);
        EXPECT_EQ(p.Track.front().lat, 1);
        EXPECT_EQ(p.Track.back().lat, 3);
        ASSERT_EQ(p.Wegpunkte.size(), f.gelesen ? 1u : 0u);
        if (f.gelesen) {
            EXPECT_DOUBLE_EQ(p.Track[1].lat, f.erwartetLat);
            EXPECT_DOUBLE_EQ(p.Track[1].lon, f.erwartetLon);
            EXPECT_DOUBLE_EQ(p.Wegpunkte[0].lat, f.erwartetLat);
            EXPECT_DOUBLE_EQ(p.Wegpunkte[0].lon, f.erwartetLon);
        }
        // The bounding box holds only the fixes read.
        EXPECT_LE(p.MaxLat, 90);
        EXPECT_LE(p.MaxLon, 180);
    }
}

TEST(DtoS, PlainDecimalsOnly)
{
    struct Fall {
        double wert;
        const char *text;
    };
    const Fall faelle[] = {
        {-3.5, "-3.5"},
        {1500, "1500"},
        {0, "0"},
        {-0.0, "0"},
        {0.1 + 0.2, "0.3"},                        // 15 significant digits
        {48.137212345678912, "48.1372123456789"},
        {-43.18220000000001, "-43.1822"},
        {0.0001, "0.0001"},                        // the smallest without exponent in the general form
        {0.00012345, "0.00012345"},
        {0.00001, "0.00001"},                      // would be 1E-5
        {-1.5e-7, "-0.00000015"},
        {1.2345678901234567e-10, "0.000000000123456789012346"},
        {999999999999999, "999999999999999"},
        {1e15, "1000000000000000"},                // would be 1E15
        {1.5e20, "150000000000000000000"},
        {123456789012345678.0, "123456789012346000"},
        {12345678901234.25, "12345678901234.2"},  // an exact half: to the even digit
        {12345678901234.75, "12345678901234.8"},
        {999999999999999.9, "1000000000000000"},  // rounds up to 1e15
        {9.9999999999999996, "10"},
        {0.000099999999999999999, "0.0001"},
        {std::nan(""), "0"},
        {HUGE_VAL, "0"},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(DtoS(f.wert), f.text) << f.wert;

    // The extremes fit the buffer and keep their digits.
    const std::string klein = DtoS(-4.9406564584124654e-324);
    EXPECT_LT(klein.size(), DtoSMax);
    EXPECT_EQ(klein.rfind("-0.000", 0), 0u);
    EXPECT_EQ(klein.substr(klein.size() - 15), "494065645841247");
    const std::string gross = DtoS(1.7976931348623157e308);
    EXPECT_EQ(gross.size(), 309u);
    EXPECT_EQ(gross.substr(0, 15), "179769313486232");
    EXPECT_EQ(gross.find_first_not_of("0123456789"), std::string::npos);
}

// Across all magnitudes: the text of the general form with 15 significant
// digits (printf's %.15g), only written out where that form has an exponent.
TEST(DtoS, SameAsTheGeneralForm)
{
    std::mt19937_64 gen(7);
    std::uniform_real_distribution<double> exponent(-9, 18);
    std::uniform_real_distribution<double> mantisse(1, 10);
    auto signifikant = [](const std::string &t) {
        std::string z;
        for (char c : t.substr(0, t.find('e')))
            if (c >= '0' && c <= '9')
                z += c;
        z.erase(0, std::min(z.find_first_not_of('0'), z.size()));
        while (!z.empty() && z.back() == '0')
            z.pop_back();
        return z;
    };
    for (int i = 0; i < 300000; ++i) {
        double v = mantisse(gen) * std::pow(10.0, std::floor(exponent(gen)));
        if (i % 5 == 0)
            v = std::nearbyint(v * 4) / 4; // quarters: exact halves in the 16th digit now and then
        if (i % 3 == 0)
            v = -v;
        if (v == 0)
            continue; // "0" for both signs, in the table above
        char g[64];
        std::snprintf(g, sizeof g, "%.15g", v);
        const std::string text = DtoS(v);
        if (!std::strchr(g, 'e')) {
            ASSERT_EQ(text, g);
            continue;
        }
        ASSERT_EQ(text.find_first_not_of("-0123456789."), std::string::npos) << text;
        ASSERT_EQ(signifikant(text), signifikant(g)) << g << " vs " << text;
        ASSERT_NEAR(std::strtod(text.c_str(), nullptr), std::strtod(g, nullptr), std::fabs(v) * 1e-15) << text;
    }
}

// ---- interpolation ------------------------------------------------------------------

TEST(Interpolate, ParabolaThroughTheOrigin)
{
    // y = 2x + 3x^2 through (1, 5) and (2, 16)
    EXPECT_DOUBLE_EQ(Interpolate(1, 5, 2, 16, 3), 33);
    EXPECT_DOUBLE_EQ(Interpolate(1, 5, 2, 16, -1), 1);
    // no parabola: the mean of the two values
    EXPECT_DOUBLE_EQ(Interpolate(0, 4, 2, 8, 1), 6);
    EXPECT_DOUBLE_EQ(Interpolate(2, 4, 2, 8, 5), 6);
    // through three points; two equal abscissae give (y1 + y3) / 2
    EXPECT_DOUBLE_EQ(Interpolate3(1, 1, 2, 4, 3, 9, 4), 16);
    EXPECT_DOUBLE_EQ(Interpolate3(5, 1, 5, 7, 6, 3, 10), 2);
    EXPECT_DOUBLE_EQ(Interpolate3(5, 1, 6, 7, 6, 3, 10), 2);
}

TEST(Interpolate5, QuadraticsExactAndEndsLimited)
{
    const std::array<double, 5> x = {0, 1, 3, 4, 6};
    std::array<double, 5> y{};
    auto f = [](double v) { return 1 - 2 * v + 0.5 * v * v; };
    for (std::size_t k = 0; k < 5; ++k)
        y[k] = f(x[k]);
    for (double v = 0; v <= 6; v += 0.25)
        EXPECT_NEAR(Interpolate5(x, y, v), f(v), 1e-12) << v;
    // Before the first point: the line through the first two, at most one interval.
    EXPECT_DOUBLE_EQ(Interpolate5(x, y, -0.5), y[0] - 0.5 * (y[1] - y[0]));
    EXPECT_DOUBLE_EQ(Interpolate5(x, y, -1), y[0] - (y[1] - y[0]));
    EXPECT_DOUBLE_EQ(Interpolate5(x, y, -100), y[0] - (y[1] - y[0]));
    // After the last: the line through the last two, at most one interval (2).
    EXPECT_DOUBLE_EQ(Interpolate5(x, y, 7), y[4] + 0.5 * (y[4] - y[3]));
    EXPECT_DOUBLE_EQ(Interpolate5(x, y, 100), y[4] + (y[4] - y[3]));
}

TEST(TPosDaten, GbyDate)
{
    TPosDaten p("x");
    for (int k = 0; k < 5; ++k)
        p.AddPos(0, 0, 10.0 * k);
    const std::pair<double, int> faelle[] = {{-5, 0}, {0, 0}, {5, 0}, {10, 1}, {15, 1}, {20, 2},
                                             {29.9, 2}, {30, 3}, {39, 3}, {40, 3}, {500, 3}};
    for (auto [t, i] : faelle)
        EXPECT_EQ(p.GbyDate(0, 4, t), i) << t;
    EXPECT_EQ(p.GbyDate(2, 2, 100), 2);
    EXPECT_EQ(p.GbyDate(3, 1, 0), 3);
    EXPECT_EQ(p.GbyDate(1, 3, 0), 1);
    TPosDaten leer("x");
    EXPECT_EQ(leer.GbyDate(0, -1, 5), 0);
}

// A straight track walked at constant speed: every moment inside the track
// and up to one fix interval beyond its ends lies on the line; further out
// the position stays one interval beyond the end. For every track length
// from two fixes on (linear up to four, five-point from five).
TEST(TPosDaten, StraightTrackAnyLength)
{
    const rtl::TDateTime t0 = Zeit(2024, 3, 1, 8, 0, 0);
    auto lat = [](double k) { return -22.97 - 0.0004 * k; };  // south and west: signs kept
    auto lon = [](double k) { return -43.18 - 0.0007 * k; };
    for (int n = 2; n <= 9; ++n) {
        TPosDaten p("x");
        Track(p, n, lat, lon, t0);
        const double ende = (n - 1) * 10.0;
        for (double s = -10; s <= ende + 10 + 1e-9; s += 1.3) {
            double y, x;
            p.GetPosByTime(y, x, t0 + s * Sek);
            EXPECT_NEAR(y, lat(s / 10), 1e-9) << n << " fixes, " << s << " s";
            EXPECT_NEAR(x, lon(s / 10), 1e-9) << n << " fixes, " << s << " s";
        }
        for (double s : {-30.0, -10.5, ende + 10.5, ende + 1000}) {
            double y, x;
            p.GetPosByTime(y, x, t0 + s * Sek);
            const double k = s < 0 ? -1 : (n - 1) + 1;
            EXPECT_NEAR(y, lat(k), 1e-9) << n << " fixes, " << s << " s";
            EXPECT_NEAR(x, lon(k), 1e-9) << n << " fixes, " << s << " s";
        }
    }
}

// A curved track (cubic in time): the fixes themselves, the extrapolation
// before the start, and the off-centre windows at the ends.
TEST(TPosDaten, CurvedTrack)
{
    const rtl::TDateTime t0 = Zeit(2024, 3, 1, 8, 0, 0);
    auto lat = [](double k) { return 48.0 + 0.0001 * k * k * k; };
    auto lon = [](double k) { return 11.0 + 0.0003 * k * k; };
    for (int n : {2, 3, 4, 5, 6, 8}) {
        TPosDaten p("x");
        Track(p, n, lat, lon, t0);
        // At every fix but the first and the last: the fix itself.
        for (int k = 1; k + 1 < n; ++k) {
            double y, x;
            p.GetPosByTime(y, x, t0 + k * 10 * Sek);
            EXPECT_NEAR(y, lat(k), 1e-10) << n << " fixes, fix " << k;
            EXPECT_NEAR(x, lon(k), 1e-10) << n << " fixes, fix " << k;
        }
        // From five fixes on, the position is the five-point interpolation
        // of latitude and longitude over the fixes around the moment.
        if (n >= 5)
            for (double sek = -12; sek < n * 10 + 12; sek += 3.7) {
                double y, x;
                p.GetPosByTime(y, x, t0 + sek * Sek);
                const int b = std::clamp(p.GbyDate(0, n - 1, t0 + sek * Sek), 2, n - 3);
                std::array<double, 5> zeiten{}, lats{}, lons{};
                for (int k = 0; k < 5; ++k) {
                    zeiten[k] = p.Track[b - 2 + k].time;
                    lats[k] = p.Track[b - 2 + k].lat;
                    lons[k] = p.Track[b - 2 + k].lon;
                }
                EXPECT_EQ(y, Interpolate5(zeiten, lats, t0 + sek * Sek)) << n << " " << sek;
                EXPECT_EQ(x, Interpolate5(zeiten, lons, t0 + sek * Sek)) << n << " " << sek;
            }
        // A quarter interval before the first fix: on the line through the first two.
        double y, x;
        p.GetPosByTime(y, x, t0 - 2.5 * Sek);
        EXPECT_NEAR(y, lat(0) - 0.25 * (lat(1) - lat(0)), 1e-10) << n;
        EXPECT_NEAR(x, lon(0) - 0.25 * (lon(1) - lon(0)), 1e-10) << n;
        // Three intervals before: one interval before the first fix.
        p.GetPosByTime(y, x, t0 - 30 * Sek);
        EXPECT_NEAR(y, lat(0) - (lat(1) - lat(0)), 1e-10) << n;
        // At the first fix: linear tracks meet it; the five-point
        // interpolation evaluates its outer parabolas outside their points.
        p.GetPosByTime(y, x, t0);
        if (n < 5)
            EXPECT_NEAR(y, lat(0), 1e-12) << n;
        else
            EXPECT_GT(std::fabs(y - lat(0)), 1e-7) << n;
    }
}

TEST(TPosDaten, EqualTimesAndTinyTracks)
{
    const rtl::TDateTime t0 = Zeit(2024, 3, 1, 8, 0, 0);
    for (int n = 2; n <= 7; ++n) {
        TPosDaten p("x");
        for (int k = 0; k < n; ++k)
            p.AddPos(10 + k, 20 + k, t0); // all at one moment
        for (double s : {-10.0, 0.0, 10.0}) {
            double y = -1, x = -1;
            p.GetPosByTime(y, x, t0 + s * Sek);
            EXPECT_TRUE(std::isfinite(y) && std::isfinite(x)) << n << " " << s;
            EXPECT_GE(y, 10);
            EXPECT_LE(y, 10 + n - 1);
        }
    }
    // Two fixes sharing a time in the middle of a longer track.
    TPosDaten p("x");
    const double zeiten[] = {0, 10, 20, 20, 30, 40, 50};
    for (int k = 0; k < 7; ++k)
        p.AddPos(k, -k, t0 + zeiten[k] * Sek);
    for (double s = -5; s <= 55; s += 2.5) {
        double y, x;
        p.GetPosByTime(y, x, t0 + s * Sek);
        EXPECT_TRUE(std::isfinite(y) && std::isfinite(x)) << s;
    }

    TPosDaten eins("x");
    eins.AddPos(-1.5, -2.5, t0);
    double y, x;
    eins.GetPosByTime(y, x, t0 + 100);
    EXPECT_EQ(y, -1.5);
    EXPECT_EQ(x, -2.5);
    TPosDaten keins("x");
    keins.GetPosByTime(y, x, t0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(x, 0);
}

// ---- GPX reading -----------------------------------------------------------------------

TEST(ReadFromGPX, HandWrittenWalk)
{
    TPosDaten p("x");
    p.ReadFromGPX(Daten + "walk.gpx");

    ASSERT_EQ(p.Wegpunkte.size(), 2u);
    EXPECT_DOUBLE_EQ(p.Wegpunkte[0].lat, -22.9710);
    EXPECT_DOUBLE_EQ(p.Wegpunkte[0].lon, -43.1820);
    EXPECT_DOUBLE_EQ(p.Wegpunkte[0].time, Zeit(2015, 6, 21, 13, 59, 55));
    EXPECT_DOUBLE_EQ(p.Wegpunkte[1].time, Zeit(2015, 6, 21, 14, 2, 0));

    // First segment of the first track without the fix whose latitude is
    // "n/a", then the second track; the second segment and the route are not read.
    struct Fix {
        double lat, lon;
        int h, mi, s;
    };
    const Fix erwartet[] = {
        {-22.9712, -43.1822, 14, 0, 0},  {-22.9716, -43.1830, 14, 0, 10}, {-22.9721, -43.1838, 14, 0, 20},
        {-22.9727, -43.1845, 14, 0, 30}, {-22.9734, -43.1851, 14, 0, 40}, {-22.9742, -43.1856, 14, 0, 50},
        {-22.9751, -43.1860, 14, 1, 0},
    };
    ASSERT_EQ(p.Track.size(), std::size(erwartet));
    for (std::size_t i = 0; i < std::size(erwartet); ++i) {
        EXPECT_DOUBLE_EQ(p.Track[i].lat, erwartet[i].lat) << i;
        EXPECT_DOUBLE_EQ(p.Track[i].lon, erwartet[i].lon) << i;
        EXPECT_DOUBLE_EQ(p.Track[i].time, Zeit(2015, 6, 21, erwartet[i].h, erwartet[i].mi, erwartet[i].s)) << i;
    }
    EXPECT_DOUBLE_EQ(p.MinLat, -22.9751);
    EXPECT_DOUBLE_EQ(p.MaxLat, -22.9710);
    EXPECT_DOUBLE_EQ(p.MinLon, -43.1900);
    EXPECT_DOUBLE_EQ(p.MaxLon, -43.1820); // the first waypoint
    EXPECT_DOUBLE_EQ(p.MinZeit, Zeit(2015, 6, 21, 13, 59, 55));
    EXPECT_DOUBLE_EQ(p.MaxZeit, Zeit(2015, 6, 21, 14, 2, 0));

    // Reading again: the waypoints start anew, the track grows.
    p.ReadFromGPX(Daten + "walk.gpx");
    EXPECT_EQ(p.Wegpunkte.size(), 2u);
    EXPECT_EQ(p.Track.size(), 2 * std::size(erwartet));
}

// CSV lists of fixes turned into GPX by gpsbabel: the track and the
// waypoints read back as listed (fractions of seconds dropped).
TEST(ReadFromGPX, FilesOfGpsbabel)
{
    auto csv = [](const std::string &name) {
        std::vector<std::vector<std::string>> zeilen;
        std::istringstream in(rtl::ReadFileBytes(Daten + name));
        std::string z;
        std::getline(in, z); // header
        while (std::getline(in, z)) {
            std::vector<std::string> f;
            std::istringstream zs(z);
            for (std::string feld; std::getline(zs, feld, ',');)
                f.push_back(feld);
            zeilen.push_back(f);
        }
        return zeilen;
    };
    auto zeit = [](const std::string &datum, const std::string &uhr) {
        return Zeit(std::stoi(datum.substr(0, 4)), std::stoi(datum.substr(5, 2)), std::stoi(datum.substr(8, 2)),
                    std::stoi(uhr.substr(0, 2)), std::stoi(uhr.substr(3, 2)), std::stoi(uhr.substr(6, 2)));
    };
    auto vergleiche = [&](const std::vector<TGeoPos> &fixes, const std::string &liste) {
        const auto zeilen = csv(liste);
        ASSERT_EQ(fixes.size(), zeilen.size()) << liste;
        for (std::size_t i = 0; i < zeilen.size(); ++i) {
            EXPECT_DOUBLE_EQ(fixes[i].lat, std::stod(zeilen[i][0])) << liste << " " << i;
            EXPECT_DOUBLE_EQ(fixes[i].lon, std::stod(zeilen[i][1])) << liste << " " << i;
            EXPECT_DOUBLE_EQ(fixes[i].time, zeit(zeilen[i][3], zeilen[i][4])) << liste << " " << i;
        }
    };
    TPosDaten track("x");
    track.ReadFromGPX(Daten + "babel-track.gpx");
    EXPECT_TRUE(track.Wegpunkte.empty());
    vergleiche(track.Track, "babel-fixes.csv");

    TPosDaten wpt("x");
    wpt.ReadFromGPX(Daten + "babel-waypoints.gpx");
    EXPECT_TRUE(wpt.Track.empty());
    vergleiche(wpt.Wegpunkte, "babel-waypoints.csv");
}

TEST(ReadFromGPX, FaultyFixesEndTheReading)
{
    const std::string kopf = "<gpx><trk><trkseg><trkpt lat=\"1\" lon=\"2\"><time>2015-06-21T14:00:00Z</time></trkpt>";
    const std::string fuss = "</trkseg></trk></gpx>";
    struct Fall {
        std::string fix;
        const char *meldung;
    };
    const Fall faelle[] = {
        {"<trkpt lat=\"1\" lon=\"2\"/>", "src: a trkpt without a \"time\" element"},
        {"<trkpt lon=\"2\"><time>2015-06-21T14:00:10Z</time></trkpt>", "src: a trkpt without a \"lat\" attribute"},
        {"<trkpt lat=\"2\"><time>2015-06-21T14:00:10Z</time></trkpt>", "src: a trkpt without a \"lon\" attribute"},
    };
    for (const Fall &f : faelle) {
        TPosDaten p("x");
        try {
            p.ReadFromGPXText(kopf + f.fix + fuss, "src");
            ADD_FAILURE() << f.fix;
        } catch (const rtl::EInOutError &e) {
            EXPECT_EQ(e.Message(), f.meldung);
        }
        EXPECT_EQ(p.Track.size(), 1u) << "the fix before the fault stays";
    }
    TPosDaten p("x");
    EXPECT_THROW(p.ReadFromGPXText("<gpx><wpt lat=\"1\" lon=\"2\"><time>soon</time></wpt></gpx>", "src"),
                 rtl::EConvertError);
    try {
        p.ReadFromGPXText("<gpx><wpt lat=\"1\" lon=\"2\"></gpx>", "src");
        ADD_FAILURE();
    } catch (const rtl::EInOutError &e) {
        EXPECT_EQ(e.Message().rfind("src: ", 0), 0u);
        EXPECT_NE(e.Message().find(" at byte "), std::string::npos) << e.Message();
    }
    EXPECT_THROW(p.ReadFromGPX(Daten + "no-such-file.gpx"), rtl::EInOutError);
}

// Documents that declare a document type are refused before they are
// parsed, so no entity is expanded and none is fetched.
TEST(ReadFromGPX, DocumentTypesRefused)
{
    for (const char *datei : {"billion-laughs.gpx", "external-entity.gpx", "external-dtd.gpx"}) {
        TPosDaten p("x");
        try {
            p.ReadFromGPX(Daten + datei);
            ADD_FAILURE() << datei;
        } catch (const rtl::EInOutError &e) {
            EXPECT_NE(e.Message().find("declares a document type"), std::string::npos) << e.Message();
        }
        EXPECT_TRUE(p.Track.empty() && p.Wegpunkte.empty());
    }

    const std::string gpx = "<gpx><wpt lat=\"1\" lon=\"2\"><time>2015-06-21T14:00:00Z</time></wpt></gpx>";
    // In UTF-16 too.
    auto utf16 = [](const std::string &s) {
        std::string r = "\xFF\xFE";
        for (char c : s) {
            r += c;
            r += '\0';
        }
        return r;
    };
    const std::string refused[] = {
        "<!DOCTYPE gpx>" + gpx,
        "<?xml version=\"1.0\"?>\n<!-- c -->\n<?pi x?>\n<!DOCTYPE gpx [<!ENTITY a \"b\">]>" + gpx,
        "<!ENTITY a \"b\">" + gpx,
        "<!-- a comment ---><!DOCTYPE gpx [<!ENTITY a \"b\">]>" + gpx,
        "<!DOCTYPE gpx [<!ENTITY a \"b\">]><gpx><unclosed>",  // refused before the parser sees the fault
        utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?><!DOCTYPE gpx [<!ENTITY a \"b\">]>" + gpx),
    };
    for (const std::string &text : refused) {
        TPosDaten p("x");
        try {
            p.ReadFromGPXText(text, "src");
            ADD_FAILURE() << text;
        } catch (const rtl::EInOutError &e) {
            EXPECT_NE(e.Message().find("declares a document type"), std::string::npos) << e.Message();
        }
    }
    // Comments and processing instructions before the root are fine, even
    // when they talk about document types; so is UTF-16.
    const std::string gelesen[] = {
        "<?xml version=\"1.0\"?><!-- no <!DOCTYPE here --><?x <!ENTITY?>" + gpx,
        "<?x ?" "?><!---- - --->" + gpx,
        "\xEF\xBB\xBF" + gpx,
        utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + gpx),
    };
    for (const std::string &text : gelesen) {
        TPosDaten p("x");
        p.ReadFromGPXText(text, "src");
        ASSERT_EQ(p.Wegpunkte.size(), 1u) << text;
        EXPECT_EQ(p.Wegpunkte[0].lon, 2);
    }
}
