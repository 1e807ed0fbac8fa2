// The report's figures: the limit bands against a count made here from the
// unit's limits as numbers, the longest stretch above limit 1, the time
// profile by hour and by day, the comment table and the reasons a report
// cannot be made.
#include "common/testfiles.h"
#include "gps/gpsu.h"
#include "logdata/hexescape.h"
#include "logdata/voklogreader.h"
#include "report/berichtmodell.h"
#include "rtl/datetime.h"
#include "rtl/errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace report;

namespace {

// A value field of the log (decimal comma); NaN gives a value no float holds
// (an invalid sample).
std::string Feld(double v)
{
    if (std::isnan(v))
        return "99999999999999999999999999999999999999999,0";
    char b[64];
    std::snprintf(b, sizeof b, "%.3f", v);
    std::string s = b;
    for (char &c : s)
        if (c == '.')
            c = ',';
    return s;
}

// A log of two channels, X in nT (limits 20, 100, 500) and F in Hz (no
// limits): one row every Schritt seconds from 2024-03-15 Stunde:Minute, the
// values of Wert(row, channel), the text of Text(row) in the last field.
std::unique_ptr<TLogDocument> Log(const fs::path &Dir, int Zeilen, double Schritt, int Stunde, int Minute,
                                  const std::function<double(int, int)> &Wert,
                                  const std::function<std::string(int)> &Text = {})
{
    std::string s = "Bfr Date;\"X\";\"F\";User\r\n";
    const rtl::TDateTime t0 = rtl::EncodeDateTime(2024, 3, 15, Stunde, Minute, 0, 0);
    for (int i = 0; i < Zeilen; ++i) {
        s += rtl::FormatDateTime("dd.mm.yyyy hh:nn:ss", t0 + i * Schritt / rtl::SecsPerDay) + ",0;" +
             Feld(Wert(i, 0)) + ";" + Feld(Wert(i, 1)) + ";" + (Text ? Text(i) : "") + "\r\n";
    }
    dztest::WriteFile(Dir / "log.txt", s);
    return ReadVOKLog((Dir / "log.txt").string(), nullptr, {});
}

TBerichtOptionen Alles(const TLogDocument &d)
{
    TBerichtOptionen o;
    o.Von = 0;
    o.Bis = d.Zeilen() - 1;
    o.Kanaele.assign(d.Kanaele.size(), true);
    return o;
}

class BerichtModell : public ::testing::Test {
protected:
    dztest::TTempOrdner Tmp;
    const fs::path Dir = Tmp.Path();
};

} // namespace

TEST_F(BerichtModell, BandSharesTimesAndLongestStretchMatchACountFromTheLimits)
{
    // values sweep 0..600 nT and back, with invalid samples between
    const auto wert = [](int i, int k) -> double {
        if (k == 1)
            return 50;
        if (i % 37 == 5)
            return NAN;
        return (i % 2 ? -1 : 1) * double((i * 7) % 601);
    };
    const auto d = Log(Dir, 2000, 1, 10, 0, wert);
    TBerichtOptionen o = Alles(*d);
    o.Von = 100;
    o.Bis = 1899;
    const TBericht b = MachBericht(*d, nullptr, o);

    // the count made here: limits 20, 100 and 500 nT, |value| below each
    std::array<std::int64_t, 4> n{};
    std::int64_t gueltige = 0, lauf = 0, laengste = 0;
    for (int i = o.Von; i <= o.Bis; ++i) {
        const double v = wert(i, 0);
        if (std::isnan(v)) {
            lauf = 0;
            continue;
        }
        const double a = std::fabs(v);
        ++gueltige;
        ++n[a < 20 ? 0 : a < 100 ? 1 : a < 500 ? 2 : 3];
        lauf = a >= 20 ? lauf + 1 : 0;
        laengste = std::max(laengste, lauf);
    }
    ASSERT_EQ(b.Baender.size(), 2u);
    const TBandFigur &x = b.Baender[0];
    ASSERT_TRUE(x.HatGrenzen);
    EXPECT_EQ(x.Grenzen, (std::array<double, 3>{20, 100, 500}));
    EXPECT_EQ(x.Baender.Gueltige, gueltige);
    for (int band = 0; band < 4; ++band) {
        EXPECT_EQ(x.Baender.Anzahl[std::size_t(band)], n[std::size_t(band)]) << band;
        EXPECT_DOUBLE_EQ(x.Baender.Anteil(band), double(n[std::size_t(band)]) / double(gueltige));
        // one sample a second
        EXPECT_NEAR(x.Zeit[std::size_t(band)] * rtl::SecsPerDay, double(n[std::size_t(band)]), 1e-6);
    }
    EXPECT_EQ(x.StreckeLaenge, laengste);
    EXPECT_EQ(x.StreckeBis - x.StreckeVon + 1, laengste);
    EXPECT_NEAR(x.StreckeDauer * rtl::SecsPerDay, double(laengste), 1e-6);
    // Hz has no limits
    EXPECT_FALSE(b.Baender[1].HatGrenzen);

    // a run that ends at the range's end, and one broken by an invalid sample
    const auto d2 = Log(Dir, 40, 1, 10, 0, [](int i, int) -> double {
        if (i == 12)
            return NAN;
        return (i >= 5 && i < 20) || i >= 30 ? 150 : 3;
    });
    const TBandFigur f = BandFigur(*d2->Kanaele[0], 0, 39, 1 / rtl::SecsPerDay);
    EXPECT_EQ(f.StreckeLaenge, 10); // 30..39 beats 5..11 and 13..19
    EXPECT_EQ(f.StreckeVon, 30);
    EXPECT_EQ(f.StreckeBis, 39);
    EXPECT_EQ(f.Baender.Anzahl[2], 24); // 5..19 without 12, and 30..39
}

TEST_F(BerichtModell, TimeProfileByClockHourByDayAndNoneForShortRanges)
{
    // one row a minute from 09:30, 210 rows: 09:30 .. 12:59
    const auto wert = [](int i, int k) -> double { return k == 0 ? double(i) : (i == 100 ? NAN : 1.0); };
    const auto d = Log(Dir, 210, 60, 9, 30, wert);
    bool tag = true;
    const std::vector<TProfilZeile> p = Zeitprofil(*d, {0, 1}, 0, 209, tag);
    EXPECT_FALSE(tag);
    ASSERT_EQ(p.size(), 4u);
    // hours 9 (rows 0..29), 10 (30..89), 11 (90..149), 12 (150..209)
    const int grenzen[5] = {0, 30, 90, 150, 210};
    for (int h = 0; h < 4; ++h) {
        EXPECT_NEAR(p[std::size_t(h)].Anfang, rtl::EncodeDateTime(2024, 3, 15, 9 + h, 0, 0, 0), 1e-9) << h;
        const auto &x = p[std::size_t(h)].Werte[0];
        EXPECT_EQ(x.Anzahl, grenzen[h + 1] - grenzen[h]);
        EXPECT_DOUBLE_EQ(x.Mittel, (grenzen[h] + grenzen[h + 1] - 1) / 2.0);
        EXPECT_DOUBLE_EQ(x.Max, grenzen[h + 1] - 1);
    }
    // the invalid sample of F is left out of hour 11
    EXPECT_EQ(p[2].Werte[1].Anzahl, 59);

    // two hours exactly: no profile
    EXPECT_TRUE(Zeitprofil(*d, {0}, 0, 120, tag).empty());

    // beyond 48 hours: by calendar day (one row an hour from 22:00, 60 rows)
    const auto t = Log(Dir, 60, 3600, 22, 0, [](int i, int) { return double(i % 24); });
    const std::vector<TProfilZeile> q = Zeitprofil(*t, {0}, 0, 59, tag);
    EXPECT_TRUE(tag);
    ASSERT_EQ(q.size(), 4u);
    EXPECT_NEAR(q[0].Anfang, rtl::EncodeDate(2024, 3, 15), 1e-9);
    EXPECT_EQ(q[0].Werte[0].Anzahl, 2);  // 22:00, 23:00
    EXPECT_EQ(q[1].Werte[0].Anzahl, 24);
    EXPECT_EQ(q[2].Werte[0].Anzahl, 24);
    EXPECT_EQ(q[3].Werte[0].Anzahl, 10); // rows 50..59
    EXPECT_NEAR(q[3].Anfang, rtl::EncodeDate(2024, 3, 18), 1e-9);
    EXPECT_DOUBLE_EQ(q[0].Werte[0].Mittel, 0.5);
    EXPECT_DOUBLE_EQ(q[1].Werte[0].Max, 23);
}

TEST_F(BerichtModell, CommentTableHoldsTheRangesCommentsInTimeOrderWithTheValuesThere)
{
    const auto wert = [](int i, int k) -> double { return i == 7 && k == 1 ? NAN : i * 10.0 + k; };
    const auto text = [](int i) -> std::string {
        if (i == 2)
            return EncodeComment("outside");
        if (i == 7)
            return EncodeComment("first line\nsecond line");
        if (i == 5)
            return "plain note";
        return "";
    };
    auto d = Log(Dir, 12, 1, 10, 0, wert, text);
    d->NeuerKommentar(EncodeComment("added later, earlier row"), 4);
    d->NeuerKommentar(EncodeComment("deleted"), 6);
    d->Kommentare.back().Zeilen.clear();
    TBerichtOptionen o = Alles(*d);
    o.Von = 3;
    o.Bis = 10;
    const TBericht b = MachBericht(*d, nullptr, o);
    ASSERT_EQ(b.Kommentare.size(), 3u);
    EXPECT_EQ(b.Kommentare[0].Zeile, 4);
    EXPECT_EQ(b.Kommentare[0].Text, std::vector<std::string>{"added later, earlier row"});
    EXPECT_EQ(b.Kommentare[1].Zeile, 5);
    EXPECT_EQ(b.Kommentare[1].Text, std::vector<std::string>{"plain note"});
    EXPECT_EQ(b.Kommentare[2].Text, (std::vector<std::string>{"first line", "second line"}));
    EXPECT_NEAR(b.Kommentare[2].Zeit, d->Zeiten[7], 1e-12);
    ASSERT_EQ(b.Kommentare[2].Werte.size(), 2u);
    EXPECT_EQ(b.Kommentare[2].Werte[0], std::optional<double>(70));
    EXPECT_EQ(b.Kommentare[2].Werte[1], std::nullopt);

    // cover figures of the range
    EXPECT_EQ(b.Deckblatt.Zeilen, 8);
    EXPECT_NEAR(b.Deckblatt.Dauer * rtl::SecsPerDay, 7, 1e-6);
    EXPECT_NEAR(b.Deckblatt.Intervall * rtl::SecsPerDay, 1, 1e-6);
}

TEST_F(BerichtModell, ReportsThatCannotBeMade)
{
    const auto d = Log(Dir, 10, 1, 10, 0, [](int i, int k) -> double { return k == 0 && i < 5 ? NAN : 1.0; });
    struct TFall {
        const char *Name;
        std::int32_t Von, Bis;
        std::vector<bool> Kanaele;
        TBerichtFehler Fehler;
    };
    const TFall faelle[] = {
        {"one row", 3, 3, {true, true}, bf_leererBereich},
        {"beyond the log", 5, 10, {true, true}, bf_leererBereich},
        {"backwards", 6, 2, {true, true}, bf_leererBereich},
        {"no valid sample", 0, 4, {true, false}, bf_keineWerte},
        {"no channel", 0, 9, {false, false}, bf_keinKanal},
        {"valid in another channel", 0, 4, {true, true}, bf_keiner},
        {"fine", 4, 5, {true, false}, bf_keiner},
    };
    for (const TFall &f : faelle) {
        TBerichtOptionen o;
        o.Von = f.Von;
        o.Bis = f.Bis;
        o.Kanaele = f.Kanaele;
        EXPECT_EQ(PruefeBericht(*d, o), f.Fehler) << f.Name;
        if (f.Fehler != bf_keiner) {
            EXPECT_THROW(MachBericht(*d, nullptr, o), rtl::EInOutError) << f.Name;
        }
    }
}

TEST_F(BerichtModell, RouteCoversTheRowsOnTheTrackAndRefusesATrackBesideTheLog)
{
    // one row a second, 10:00:00 .. 10:09:59; values rise through the bands
    auto d = Log(Dir, 600, 1, 10, 0, [](int i, int) { return double(i); },
                 [](int i) { return i == 300 ? EncodeComment("middle") : std::string(); });
    const TBericht b = MachBericht(*d, nullptr, Alles(*d));
    TPosDaten pos("t");
    // a track due north from 10:05 to 10:20 (log time), 0.001 degree a minute
    for (int m = 0; m <= 15; ++m)
        pos.AddPos(48 + m * 0.001, 11, rtl::EncodeDateTime(2024, 3, 15, 10, 5 + m, 0, 0));
    const TRoute r = MachRoute(pos, *d, b, 0);
    EXPECT_NEAR(r.Abdeckung, 300.0 / 600, 1e-9);
    ASSERT_GE(r.Punkte.size(), 2u);
    // due north: x stays, y grows by about 111 m per 0.001 degree over 5 minutes
    EXPECT_NEAR(r.Punkte.front().X, 0, 1e-6);
    EXPECT_NEAR(r.Punkte.back().Y - r.Punkte.front().Y, 5 * 0.001 * 111195, 5);
    // bands of the first channel: from 300 nT (band 2) to 599 (band 3)
    EXPECT_EQ(r.Punkte.front().Band, 2);
    EXPECT_EQ(r.Punkte.back().Band, 3);
    ASSERT_EQ(r.Pins.size(), 1u);
    EXPECT_EQ(r.Pins[0].Nummer, 1);
    EXPECT_NEAR(r.Pins[0].Y, r.Punkte.front().Y, 1);

    // the same track an hour later covers nothing; a shift of an hour mends it
    TPosDaten spaet("t");
    for (int m = 0; m <= 15; ++m)
        spaet.AddPos(48 + m * 0.001, 11, rtl::EncodeDateTime(2024, 3, 15, 11, 5 + m, 0, 0));
    EXPECT_THROW(MachRoute(spaet, *d, b, 0), rtl::EInOutError);
    EXPECT_NEAR(MachRoute(spaet, *d, b, -3600).Abdeckung, 0.5, 1e-9);
}
