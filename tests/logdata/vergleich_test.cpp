#include "logdata/vergleich.h"

#include "rtl/datetime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using rtl::EncodeDateTime;
using rtl::TDateTime;

struct TKanalDef {
    std::string Name;
    char Einheit;
};

// A log with the given channels and one row per time; sample i of channel k
// is Wert(k, i).
template <class F>
std::unique_ptr<TLogDocument> Log(const std::vector<TKanalDef> &kanaele, const std::vector<TDateTime> &zeiten, F Wert)
{
    auto d = std::make_unique<TLogDocument>();
    for (std::size_t k = 0; k < kanaele.size(); ++k) {
        d->Kanaele.push_back(std::make_unique<TKanal>(kanaele[k].Name, kanaele[k].Einheit));
        TKanal &K = *d->Kanaele.back();
        K.SetAnz(std::int64_t(zeiten.size()));
        for (std::size_t i = 0; i < zeiten.size(); ++i)
            K.SetWert(std::int64_t(i), Wert(int(k), int(i)));
    }
    for (TDateTime t : zeiten)
        d->Zeiten.push_back(t);
    d->ZeilenTexte.resize(zeiten.size());
    d->BisIdx = int(zeiten.size()) - 1;
    return d;
}

std::unique_ptr<TLogDocument> Log(const std::vector<TKanalDef> &kanaele, const std::vector<TDateTime> &zeiten)
{
    return Log(kanaele, zeiten, [](int k, int i) { return 10.0 * (k + 1) + i % 7; });
}

// n rows every Schritt seconds from t0.
std::vector<TDateTime> Zeiten(TDateTime t0, int n, double Schritt = 1)
{
    std::vector<TDateTime> z;
    for (int i = 0; i < n; ++i)
        z.push_back(t0 + i * Schritt * rtl::OneSecond);
    return z;
}

// The wall-clock reading of a time, to the second.
std::string Uhr(TDateTime t) { return rtl::FormatDateTime("yyyy-mm-dd hh:nn:ss", t); }

const std::vector<TKanalDef> XYZ = {{"X", 'B'}, {"Y", 'B'}, {"Z", 'B'}};

} // namespace

TEST(Ausrichtung, NamesReadBackAndNothingElseReads)
{
    for (TAusrichtung a : {au_uhr, au_start, au_tageszeit})
        EXPECT_EQ(AusrichtungAusName(AusrichtungName(a)), a);
    for (const char *s : {"", "Clock", "day", "clock-of-day "})
        EXPECT_FALSE(AusrichtungAusName(s)) << s;
}

// Where a compared row's time lands on the open log's axis: the shift of each
// alignment, at day boundaries and across a daylight-saving change (EU rules:
// 2026-03-29 02:00 -> 03:00, 2026-10-25 03:00 -> 02:00). The log times are
// wall-clock readings: clock-of-day maps a reading onto the same reading, so
// the shift is a whole number of days whichever side of a change each log
// lies on.
TEST(Ausrichtung, MapsComparedTimesOntoTheOpenAxis)
{
    struct Fall {
        const char *name;
        TAusrichtung a;
        TDateTime offenStart, vergleichStart;
        TDateTime vergleichZeile; // a time of the compared log
        const char *erwartet;     // where it lands
    };
    const Fall faelle[] = {
        {"clock keeps every time", au_uhr, EncodeDateTime(2026, 5, 1, 10, 0, 0, 0),
         EncodeDateTime(2026, 5, 1, 9, 30, 0, 0), EncodeDateTime(2026, 5, 1, 10, 15, 0, 0), "2026-05-01 10:15:00"},
        {"start lays first row on first row", au_start, EncodeDateTime(2026, 5, 1, 10, 0, 0, 0),
         EncodeDateTime(2026, 6, 7, 18, 30, 0, 0), EncodeDateTime(2026, 6, 7, 19, 0, 5, 0), "2026-05-01 10:30:05"},
        {"start across midnight", au_start, EncodeDateTime(2026, 5, 1, 23, 0, 0, 0),
         EncodeDateTime(2026, 6, 7, 8, 0, 0, 0), EncodeDateTime(2026, 6, 7, 9, 30, 0, 0), "2026-05-02 00:30:00"},
        {"clock-of-day: two nights, both start before midnight", au_tageszeit,
         EncodeDateTime(2026, 5, 1, 22, 0, 0, 0), EncodeDateTime(2026, 5, 5, 23, 0, 0, 0),
         EncodeDateTime(2026, 5, 6, 3, 0, 0, 0), "2026-05-02 03:00:00"},
        {"clock-of-day: compared night starts after midnight", au_tageszeit,
         EncodeDateTime(2026, 5, 1, 22, 0, 0, 0), EncodeDateTime(2026, 5, 6, 0, 30, 0, 0),
         EncodeDateTime(2026, 5, 6, 0, 30, 0, 0), "2026-05-02 00:30:00"},
        {"clock-of-day: open night starts after midnight", au_tageszeit, EncodeDateTime(2026, 5, 2, 0, 15, 0, 0),
         EncodeDateTime(2026, 5, 5, 23, 45, 0, 0), EncodeDateTime(2026, 5, 5, 23, 50, 0, 0), "2026-05-01 23:50:00"},
        {"clock-of-day: compared log earlier than the open one", au_tageszeit,
         EncodeDateTime(2026, 5, 10, 8, 0, 0, 0), EncodeDateTime(2026, 4, 30, 9, 0, 0, 0),
         EncodeDateTime(2026, 4, 30, 12, 0, 0, 0), "2026-05-10 12:00:00"},
        {"clock-of-day: winter night onto summer night", au_tageszeit, EncodeDateTime(2026, 3, 29, 22, 0, 0, 0),
         EncodeDateTime(2026, 3, 28, 22, 0, 0, 0), EncodeDateTime(2026, 3, 28, 23, 0, 0, 0),
         "2026-03-29 23:00:00"},
        // the compared night holds the change: its clock went from 01:59:59
        // to 03:00:00; a reading after the jump keeps its reading
        {"clock-of-day: compared night with the spring change", au_tageszeit,
         EncodeDateTime(2026, 4, 4, 22, 0, 0, 0), EncodeDateTime(2026, 3, 28, 22, 0, 0, 0),
         EncodeDateTime(2026, 3, 29, 3, 30, 0, 0), "2026-04-05 03:30:00"},
        {"clock-of-day: summer night onto the autumn change night", au_tageszeit,
         EncodeDateTime(2026, 10, 24, 22, 0, 0, 0), EncodeDateTime(2026, 9, 1, 21, 0, 0, 0),
         EncodeDateTime(2026, 9, 2, 2, 30, 0, 0), "2026-10-25 02:30:00"},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        auto O = Log(XYZ, {f.offenStart, f.offenStart + 0.25});
        auto V = Log(XYZ, {f.vergleichStart, f.vergleichZeile});
        const double v = AusrichtungsVersatz(f.a, *O, *V);
        EXPECT_EQ(Uhr(f.vergleichZeile + v), f.erwartet);
        if (f.a == au_tageszeit) {
            EXPECT_EQ(v, std::round(v)) << "a whole number of days";
        }
        // the same through the comparison object
        TVergleich vg(std::move(V), f.a, *O);
        EXPECT_EQ(vg.Versatz(), v);
    }
}

// Which compared rows a time range of the open axis takes in, with a shift:
// bounds included, partial overlap at either end, none at all.
TEST(Ausrichtung, RowsInATimeRangeAndTheNearestRow)
{
    const TDateTime t0 = EncodeDateTime(2026, 5, 1, 12, 0, 0, 0);
    auto V = Log(XYZ, Zeiten(t0, 100)); // 12:00:00 .. 12:01:39
    const double versatz = 10 * rtl::OneSecond;
    struct Fall {
        const char *name;
        double von, bis; // seconds after t0 on the open axis
        int zVon, zBis;  // rows; zBis < zVon = none
    };
    const Fall faelle[] = {
        {"inside", 20, 30, 10, 20},
        {"bounds on rows are included", 10, 109, 0, 99},
        {"before the start: partial", -50, 15, 0, 5},
        {"after the end: partial", 100, 500, 90, 99},
        {"wholly before", -50, 9.5, 0, -1},
        {"wholly after", 109.5, 200, 0, -1},
        {"between two rows", 20.2, 20.8, 0, -1},
        {"reversed range", 30, 20, 0, -1},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        const TZeilenBereich r =
            ZeilenImZeitraum(*V, versatz, t0 + f.von * rtl::OneSecond, t0 + f.bis * rtl::OneSecond);
        if (f.zBis < f.zVon) {
            EXPECT_TRUE(r.Leer());
            EXPECT_EQ(r.Anzahl(), 0);
        } else {
            EXPECT_EQ(r.Von, f.zVon);
            EXPECT_EQ(r.Bis, f.zBis);
        }
    }
    const struct {
        double t;
        int zeile;
    } naechste[] = {{10, 0}, {20.4, 10}, {20.6, 11}, {20.45, 10}, {109, 99}, {9.9, -1}, {109.1, -1}};
    for (auto n : naechste)
        EXPECT_EQ(NaechsteZeile(*V, versatz, t0 + n.t * rtl::OneSecond), n.zeile) << n.t;
}

// Pairs by raw name and unit, each channel once, in column order; the rest
// are listed as unpaired. Renaming or converting a channel of the open log
// pairs anew.
TEST(Zuordnung, PairsByNameAndUnit)
{
    const std::vector<TDateTime> z = Zeiten(45000, 3);
    auto O = Log({{"X", 'B'}, {"Y", 'B'}, {"E", 'E'}, {"X", 'B'}, {"Z", 'B'}}, z);
    auto V = Log({{"E", 'E'}, {"X", 'B'}, {"Y", 'b'}, {"X", 'B'}, {"X", 'B'}, {"H", 'B'}, {"x", 'B'}}, z);
    const TKanalZuordnung a = OrdneKanaeleZu(*O, *V);
    EXPECT_EQ(a.Partner, (std::vector<std::int32_t>{1, -1, 0, 3, -1}));
    EXPECT_EQ(a.OhnePartner, (std::vector<std::int32_t>{2, 4, 5, 6}));
    EXPECT_FALSE(a.Leer());

    auto O2 = Log({{"A", 'B'}}, z);
    EXPECT_TRUE(OrdneKanaeleZu(*O2, *V).Leer());

    // the comparison object follows the open log's channels and colours
    O->Kanaele[0]->Farbe = 0x123456;
    TVergleich vg(std::move(V), au_uhr, *O);
    EXPECT_EQ(vg.PartnerVon(0), 1);
    EXPECT_EQ(vg.Kanal(1).Farbe, 0x123456u);
    EXPECT_TRUE(vg.ZeigeEinzeln(2, true));
    EXPECT_FALSE(vg.ZeigeEinzeln(1, true)) << "a paired channel is drawn beside its partner";
    EXPECT_FALSE(vg.ZeigeEinzeln(99, true));
    O->Kanaele[1]->SetEinheit('b'); // Y in mG now pairs with the compared Y in mG
    vg.Zuordnen(*O);
    EXPECT_EQ(vg.PartnerVon(1), 2);
    EXPECT_FALSE(vg.ZeigtEinzeln(2)) << "a channel that found a partner is no longer shown on its own";
    EXPECT_EQ(vg.PartnerVon(5), -1);
    EXPECT_EQ(vg.PartnerVon(-1), -1);
}

// The compared statistics are the plain statistics of the same rows
// (MachStatistik on exactly those samples), with the ratio of the means,
// for partial overlap at either side and for none; the channels' own
// statistics are left as they were.
TEST(Vergleich, StatisticsOfTheOverlapAreThePlainStatisticsOfItsRows)
{
    const TDateTime t0 = EncodeDateTime(2026, 2, 3, 8, 0, 0, 0);
    // open: 600 rows at 1 s; compared: 500 rows at 2 s, starting 300 s later
    auto O = Log(XYZ, Zeiten(t0, 600), [](int k, int i) { return (k + 1) * (10 + std::sin(i * 0.1)); });
    auto V = Log({{"Y", 'B'}, {"X", 'B'}, {"Q", 'B'}}, Zeiten(t0 + 300 * rtl::OneSecond, 500, 2),
                 [](int k, int i) { return (k + 2) * (5 + (i % 13)); });
    V->Kanaele[1]->SetGueltig(7, 3); // an invalid sample is left out, as in the plain statistics
    TVergleich vg(std::move(V), au_uhr, *O);
    // the channels' own statistics (a view's) stay as they are
    TKanal &offenX = *O->Kanaele[0], &verglichenX = vg.Kanal(1);
    ZeilenStatistik(offenX, *O, {0, 599}, 0);
    ZeilenStatistik(verglichenX, vg.Log(), {0, 499}, 0);
    const TKanalstats offenVorher = offenX.Stats, verglichenVorher = verglichenX.Stats;

    struct Fall {
        const char *name;
        int von, bis;   // open rows asked for
        int oVon, oBis; // open rows of the overlap
        int vVon, vBis; // compared rows of the overlap
    };
    const Fall faelle[] = {
        {"the compared log begins inside", 0, 599, 300, 599, 0, 149},
        {"the open range ends inside the compared log", 350, 420, 350, 420, 25, 60},
        {"no overlap", 0, 299, 0, -1, 0, -1},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        const TVergleichsErgebnis e = Vergleiche(*O, f.von, f.bis, vg);
        for (auto [k, vorher, bis] : {std::tuple{&offenX, &offenVorher, 599}, std::tuple{&verglichenX, &verglichenVorher, 499}}) {
            EXPECT_EQ(k->Params.Von, 0);
            EXPECT_EQ(k->Params.Bis, bis);
            EXPECT_TRUE(k->StatsOK());
            EXPECT_EQ(k->Stats.Anzahl, vorher->Anzahl);
            EXPECT_EQ(k->Stats.Mittelwert, vorher->Mittelwert);
        }
        if (f.oBis < f.oVon) {
            EXPECT_FALSE(e.Ueberlappt());
            EXPECT_TRUE(e.Kanaele.empty());
            continue;
        }
        ASSERT_TRUE(e.Ueberlappt());
        EXPECT_EQ(e.OffenZeilen.Von, f.oVon);
        EXPECT_EQ(e.OffenZeilen.Bis, f.oBis);
        EXPECT_EQ(e.VerglichenZeilen.Von, f.vVon);
        EXPECT_EQ(e.VerglichenZeilen.Bis, f.vBis);
        ASSERT_EQ(e.Kanaele.size(), 2u); // X and Y
        for (const TKanalVergleich &c : e.Kanaele) {
            const auto plain = [](const TKanal &K, int von, int bis) {
                TKanalStatParams p;
                p.Von = von;
                p.Bis = bis;
                p.Schwelle = -1;
                TKanalstats s;
                EXPECT_TRUE(MachStatistik(K.Messwerte.data(), K.GueltigFlags.data(), K.Anz(), 0, p, s));
                return s;
            };
            const TKanalstats a = plain(*O->Kanaele[std::size_t(c.Offen)], f.oVon, f.oBis);
            const TKanalstats b = plain(vg.Kanal(c.Verglichen), f.vVon, f.vBis);
            for (auto [ist, soll] : {std::pair{c.OffenStats, a}, std::pair{c.VerglichenStats, b}}) {
                EXPECT_EQ(ist.Anzahl, soll.Anzahl);
                EXPECT_EQ(ist.MinWert, soll.MinWert);
                EXPECT_EQ(ist.MaxWert, soll.MaxWert);
                EXPECT_EQ(ist.Mittelwert, soll.Mittelwert);
                EXPECT_EQ(ist.Perzentil95, soll.Perzentil95);
                EXPECT_EQ(ist.SAbweichung, soll.SAbweichung);
            }
            EXPECT_DOUBLE_EQ(c.Verhaeltnis, b.Mittelwert / a.Mittelwert);
        }
        // X pairs with the compared channel 1, which holds the invalid sample
        EXPECT_EQ(e.Kanaele[0].Offen, 0);
        EXPECT_EQ(e.Kanaele[0].Verglichen, 1);
        if (f.vVon <= 7 && 7 <= f.vBis) {
            EXPECT_EQ(e.Kanaele[0].VerglichenStats.Anzahl, f.vBis - f.vVon);
        }
    }
}

TEST(Vergleich, RatioOfMeansIsUndefinedWithoutSamplesOrAZeroMean)
{
    TKanalstats a, b;
    a.Anzahl = b.Anzahl = 4;
    a.Mittelwert = 8;
    b.Mittelwert = 2;
    EXPECT_DOUBLE_EQ(MittelVerhaeltnis(a, b), 0.25);
    a.Mittelwert = 0;
    EXPECT_TRUE(std::isnan(MittelVerhaeltnis(a, b)));
    a.Mittelwert = 8;
    b.Anzahl = 0;
    EXPECT_TRUE(std::isnan(MittelVerhaeltnis(a, b)));
}

// A compared channel's statistics follow the rows asked for: the cache never
// answers with the figures of another range or another interval.
TEST(Vergleich, RowStatisticsFollowTheRows)
{
    auto V = Log(XYZ, Zeiten(45000, 200), [](int, int i) { return double(i); });
    TKanal &K = *V->Kanaele[0];
    ZeilenStatistik(K, *V, {10, 19}, 5);
    EXPECT_EQ(K.Stats.Anzahl, 10);
    EXPECT_EQ(K.Stats.MinWert, 10);
    EXPECT_EQ(K.Params.Spalten, 5);
    ZeilenStatistik(K, *V, {100, 101}, 50);
    EXPECT_EQ(K.Stats.Anzahl, 2);
    EXPECT_EQ(K.Stats.MaxWert, 101);
    EXPECT_EQ(K.Params.Spalten, 1) << "no more columns than the range is long";
    ZeilenStatistik(K, *V, {}, 5);
    EXPECT_EQ(K.Stats.Anzahl, 0);
    ZeilenStatistik(K, *V, {150, 400}, 0); // rows beyond the log: none
    EXPECT_EQ(K.Stats.Anzahl, 0);
}
