#include "viewer/zeitanzeige.h"

#include "app/translateu.h"
#include "rtl/datetime.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace viewer;

namespace {

const double Montag = rtl::EncodeDate(2024, 1, 1); // a Monday
const double S = rtl::OneSecond;

const TZeitMarke *Bei(const std::vector<TZeitMarke> &m, int x)
{
    auto it = std::find_if(m.begin(), m.end(), [x](const TZeitMarke &z) { return z.X == x; });
    return it == m.end() ? nullptr : &*it;
}

TEST(ZeitMarken, TenthsAtDeepZoomLabelledWhereTheyFit)
{
    const double t0 = Montag + 10 * 3600 * S;
    // 2 seconds on 1000 pixels: a tenth is 50 pixels, half a second 250
    struct Fall {
        int c;                  // character width
        int x;                  // pixel of the mark
        const char *text;       // its label
        bool beschriftet;
        int grau;
    };
    const Fall faelle[] = {
        {7, 250, "10:00:00.5", true, 224},  // half seconds have room for 10 characters
        {7, 50, "10:00:00.1", false, 236},  // tenths do not (50 <= 70)
        {4, 50, "10:00:00.1", true, 236},   // with narrower characters they do
        {7, 500, "10:00:01", true, 212},    // the whole second keeps its own label and grey
        {7, 950, "10:00:01.9", false, 236},
    };
    for (const Fall &f : faelle) {
        const std::vector<TZeitMarke> m = ZeitMarken(t0, t0 + 2 * S, 1000, f.c);
        EXPECT_EQ(std::count_if(m.begin(), m.end(), [](const TZeitMarke &z) { return z.Grau > 212; }), 18);
        const TZeitMarke *z = Bei(m, f.x);
        ASSERT_NE(z, nullptr) << f.x;
        EXPECT_EQ(z->Text, f.text) << f.x;
        EXPECT_EQ(z->Beschriftet, f.beschriftet) << f.x << " c " << f.c;
        EXPECT_EQ(z->Grau, f.grau) << f.x;
    }
    // 10 seconds on 1000 pixels: a tenth is 10 pixels, too narrow for marks
    for (const TZeitMarke &z : ZeitMarken(t0, t0 + 10 * S, 1000, 7))
        EXPECT_EQ(z.Text.find('.'), std::string::npos) << z.Text;
}

TEST(ZeitMarken, MidnightShowsTheDateWhenTheViewSpansSeveralDays)
{
    const double mittag = Montag + 0.5;
    struct Fall {
        double tage;
        int breite;
        const char *text;
        bool beschriftet;
    };
    const Fall faelle[] = {
        {3, 1200, "Tuesday 02.01.2024", true}, // 400 pixels a day: room for the date
        {0.5, 1200, "Tuesday", true},          // within a day: the weekday alone
        {10, 1200, "Tuesday", true},           // 120 pixels a day: the weekday only
        {30, 1200, "Tuesday", false},          // 40 pixels a day: no label at all
    };
    for (const Fall &f : faelle) {
        const std::vector<TZeitMarke> m = ZeitMarken(mittag, mittag + f.tage, f.breite, 7);
        auto it = std::find_if(m.begin(), m.end(), [](const TZeitMarke &z) { return z.Zeit == Montag + 1; });
        ASSERT_NE(it, m.end()) << f.tage;
        EXPECT_EQ(it->Text, f.text) << f.tage;
        EXPECT_EQ(it->Beschriftet, f.beschriftet) << f.tage;
    }
}

// The weekday at midnight in the program's language, every day of a week.
TEST(ZeitMarken, WeekdaysInTheProgramsLanguage)
{
    const TLanguage vorher = Language;
    const struct {
        TLanguage Sprache;
        const char *Tage[7]; // Monday first, as the week from Montag runs
    } faelle[] = {
        {l_de, {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"}},
        {l_en, {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"}},
        {l_fr, {"lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi", "dimanche"}},
        {l_es, {"lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo"}},
    };
    for (const auto &f : faelle) {
        Language = f.Sprache;
        for (int tag = 0; tag < 7; ++tag) {
            const double mitternacht = Montag + 7 + tag; // 8.1.2024 is a Monday
            // a view of three days: with the date; one of half a day: alone
            const std::vector<TZeitMarke> lang = ZeitMarken(mitternacht - 1.5, mitternacht + 1.5, 1200, 7);
            const std::vector<TZeitMarke> kurz = ZeitMarken(mitternacht - 0.25, mitternacht + 0.25, 1200, 7);
            const auto bei = [&](const std::vector<TZeitMarke> &m) {
                auto it = std::find_if(m.begin(), m.end(), [&](const TZeitMarke &z) { return z.Zeit == mitternacht; });
                return it == m.end() ? std::string("(none)") : it->Text;
            };
            EXPECT_EQ(bei(lang), std::string(f.Tage[tag]) + " " + rtl::FormatDateTime("dd.mm.yyyy", mitternacht));
            EXPECT_EQ(bei(kurz), f.Tage[tag]);
        }
    }
    Language = vorher;
}

TEST(UnterSekunde, ANeighbourLessThanASecondAway)
{
    const std::vector<rtl::TDateTime> z = {0, 1 * S, 2 * S, 2.5 * S, 10 * S};
    const struct {
        int p;
        bool unter;
    } faelle[] = {{0, false}, {1, false}, {2, true}, {3, true}, {4, false}, {-1, false}, {5, false}};
    for (auto f : faelle)
        EXPECT_EQ(UnterSekunde(z, f.p), f.unter) << f.p;
    EXPECT_FALSE(UnterSekunde({}, 0));
}

TEST(InZehnteln, RoundsToTheTenthAndCarriesIntoTheNextDay)
{
    const struct {
        double t;
        TZehntelZeit z;
    } faelle[] = {
        {Montag + (10 * 3600 + 1.5) * S, {2024, 1, 1, 10, 0, 1, 5}},
        {Montag + (10 * 3600 + 59.96) * S, {2024, 1, 1, 10, 1, 0, 0}},
        {Montag + (86400 - 0.03) * S, {2024, 1, 2, 0, 0, 0, 0}},
        {Montag + (3600 + 0.04) * S, {2024, 1, 1, 1, 0, 0, 0}},
    };
    for (const auto &f : faelle) {
        const TZehntelZeit z = InZehnteln(f.t);
        EXPECT_EQ(std::tie(z.Jahr, z.Monat, z.Tag, z.Stunde, z.Minute, z.Sekunde, z.Zehntel),
                  std::tie(f.z.Jahr, f.z.Monat, f.z.Tag, f.z.Stunde, f.z.Minute, f.z.Sekunde, f.z.Zehntel))
            << f.t;
    }
}

} // namespace
