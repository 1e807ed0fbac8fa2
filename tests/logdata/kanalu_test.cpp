#include "logdata/kanalu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <tuple>

#include "app/translateu.h"
#include "logtestutil.h"
#include "rtl/errors.h"


TEST(Kanal, CreateAndProperties)
{
    TKanal k("3D", 'E');
    EXPECT_EQ(k.RawName(), "3D");
    EXPECT_EQ(k.EinheitName(), "V/m");
    EXPECT_FALSE(k.StatsOK());
    EXPECT_EQ(k.Params.Schwelle, -1.0);
    EXPECT_EQ(k.Params.SchwellenArt, fs_absAnst);
    EXPECT_EQ(k.Anz(), 0);
    const TLanguage alt = Language;
    Language = l_de;
    EXPECT_EQ(k.Name(), "Summe");
    Language = l_en;
    EXPECT_EQ(k.Name(), "Total");
    Language = alt;

    k.SetEinheit('e');
    EXPECT_EQ(k.EinheitName(), "V/m");
    k.SetEinheitName("V/m");
    EXPECT_EQ(k.Einheit(), 'E');
    k.SetEinheitName("km");
    EXPECT_EQ(k.Einheit(), '_');
    EXPECT_EQ(k.EinheitName(), "km");
}

TEST(Kanal, SamplesAndRangeErrors)
{
    TKanal k("X", 'B');
    k.SetAnz(3);
    k.SetGueltig(1, 7);
    k.SetStatsOK(true);
    k.SetWert(1, 0.1);
    EXPECT_EQ(k.Wert(1), static_cast<double>(0.1f)); // stored in single precision
    EXPECT_EQ(k.Gueltig(1), 0);                      // writing a value makes it valid
    EXPECT_FALSE(k.StatsOK());

    EXPECT_THROW(k.Wert(-1), rtl::ERangeError);
    EXPECT_THROW(k.Wert(3), rtl::ERangeError);
    EXPECT_THROW(k.SetWert(3, 1), rtl::ERangeError);
    EXPECT_THROW(k.Gueltig(3), rtl::ERangeError);
    EXPECT_THROW(k.SetGueltig(0, 256), rtl::ERangeError);
    EXPECT_THROW(k.SetGueltig(0, -1), rtl::ERangeError);
    EXPECT_EQ(k.Gueltig(0), 0);

    k.SetGueltig(2, 255);
    k.SetAnz(5); // new samples 0 and valid
    EXPECT_EQ(k.Gueltig(2), 255);
    EXPECT_EQ(k.Wert(4), 0);
    EXPECT_EQ(k.Gueltig(4), 0);
    k.SetAnz(2);
    EXPECT_EQ(k.Anz(), 2);
    EXPECT_EQ(k.GueltigFlags.size(), 2u);
}

TEST(Kanal, SummierenUsesLongestAndMarksMissingInvalid)
{
    auto a = KanalMit({3, 3, 3});
    auto b = KanalMit({4, 4, 4, 4, 4});
    auto c = KanalMit({0, 0, 0, 0});
    c->SetGueltig(1, 2);
    TKanal s("3D", 'E');
    s.AddUnterkanal(a.get());
    s.AddUnterkanal(b.get());
    s.AddUnterkanal(c.get());
    s.SetStatsOK(true);
    s.Summieren();
    ASSERT_EQ(s.Anz(), 5);
    EXPECT_FALSE(s.StatsOK());
    const std::vector<double> werte = {5, 5, 5, 4, 4};
    const std::vector<int> gueltig = {0, 1, 0, 1, 1};
    for (int j = 0; j < 5; ++j) {
        EXPECT_EQ(s.Wert(j), werte[static_cast<std::size_t>(j)]) << j;
        EXPECT_EQ(s.Gueltig(j), gueltig[static_cast<std::size_t>(j)]) << j;
    }
    EXPECT_EQ(a->Anz(), 3); // sub-channels unchanged
    EXPECT_EQ(s.UnterkanalZahl(), 3);

    // Sums of sums are computed from the bottom up.
    auto d = KanalMit({1});
    auto e = KanalMit({1});
    auto f = KanalMit({1});
    TKanal s2("S2", 'E');
    s2.AddUnterkanal(d.get());
    s2.AddUnterkanal(e.get());
    s2.AddUnterkanal(f.get());
    TKanal top("T", 'E');
    top.AddUnterkanal(&s);
    top.AddUnterkanal(&s2);
    a->SetWert(0, 0);
    top.Summieren();
    EXPECT_EQ(top.UnterkanalZahl(), 8);
    EXPECT_FLOAT_EQ(static_cast<float>(top.Wert(0)), std::sqrt(16.0f + 3.0f));
}

TEST(Kanal, AddUnterkanalTakesParams)
{
    auto a = KanalMit({1, 2});
    a->Params.Von = 1;
    a->Params.Schwelle = 4.5;
    a->Params.SchwellenArt = fs_steigung;
    TKanal s("S", 'E');
    s.AddUnterkanal(a.get());
    EXPECT_TRUE(ParmEqu(s.Params, a->Params));
}

TEST(Kanal, AsStringBothWays)
{
    TKanal k("Kanal 1", 'E');
    k.Params.SchwellenArt = fs_schwelle;
    k.Params.Schwelle = 12.5;
    EXPECT_EQ(k.AsString(), "\"Kanal 1\",\"Kanal 1\",3,\" 1.25000000000000E+001\"");

    TKanal m("3D", 'E');
    m.Params.SchwellenArt = fs_relAnst;
    m.Params.Schwelle = -2;
    const TLanguage alt = Language;
    Language = l_de;
    EXPECT_EQ(m.AsString(), "3D,Summe,1,-2.00000000000000E+000");
    Language = alt;

    TKanal u("U", 'E');
    u.Params.SchwellenArt = TFlankenSchwellenArt(-300);
    u.Params.Schwelle = 1;
    EXPECT_EQ(u.AsString(), "U,U,-300,\" 1.00000000000000E+000\"");

    TKanal r("R", 'E');
    r.SetAsString(k.AsString());
    EXPECT_EQ(r.Params.SchwellenArt, fs_schwelle);
    EXPECT_EQ(r.Params.Schwelle, 12.5);

    // the largest and smallest doubles read back as themselves (15 digits
    // made the largest one 1.79769313486232E+308, which is beyond it)
    for (const double v : {std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(),
                           -std::numeric_limits<double>::denorm_min()}) {
        TKanal a("A", 'B'), b("B", 'B');
        a.Params.SchwellenArt = fs_schwelle;
        a.Params.Schwelle = v;
        b.SetAsString(a.AsString());
        EXPECT_EQ(b.Params.Schwelle, v) << a.AsString();
    }

    struct Fall {
        const char *text;
        bool wirft;
        TFlankenSchwellenArt art;
        double schwelle;
    };
    const Fall faelle[] = {
        {"a,b,2", false, fs_absAnst, -1},          // three items: nothing changes
        {"a,b,2,7.25", false, fs_steigung, 7.25},
        {"a b 1 3", false, fs_relAnst, 3},          // blanks separate too
        {"a,b,1,\"  4.5x\"", false, fs_relAnst, 4.5}, // lenient: leading blanks, rest ignored
        {"a,b,x,4", true, fs_absAnst, -1},         // bad kind: conversion error, unchanged
        {"a,b,256,4", false, TFlankenSchwellenArt(256), 4}, // any other integer: kept as read
        {"a,b,-1,4", false, TFlankenSchwellenArt(-1), 4},
        {"a,b,9223372036854775807,4", false, TFlankenSchwellenArt(9223372036854775807), 4},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.text);
        TKanal c("C", 'E');
        if (f.wirft)
            EXPECT_THROW(c.SetAsString(f.text), rtl::EConvertError);
        else
            c.SetAsString(f.text);
        EXPECT_EQ(c.Params.SchwellenArt, f.art);
        EXPECT_EQ(c.Params.Schwelle, f.schwelle);
    }
}

TEST(MakeStats, CachedUntilParamsOrSamplesChange)
{
    auto k = KanalMit({1, 2, 3, 4});
    Bereich(*k, 2);
    k->MakeStats();
    ASSERT_EQ(k->Stats.MaxWert, 4);
    // A direct write does not clear the cache, so an unchanged MakeStats keeps the old figures.
    k->Messwerte[3] = 40;
    k->MakeStats();
    EXPECT_EQ(k->Stats.MaxWert, 4);
    // Only the column count changes: everything is recomputed.
    k->Params.Spalten = 3;
    k->MakeStats();
    EXPECT_EQ(k->Stats.MaxWert, 40);
    EXPECT_EQ(k->Stats.Flanken.size(), 3u);
    // A change through the property clears the cache.
    k->SetWert(0, -5);
    k->MakeStats();
    EXPECT_EQ(k->Stats.MinWert, -5);
    // The edge rate counts through the interval: another one makes the
    // figures stale, the same one does not.
    auto e = KanalMit({0, 0, 0, 10, 0, 0, 0, 10, 0, 0});
    Bereich(*e, 0);
    e->SetzeIntervall(1.0 / 86400);
    e->MakeStats();
    const double rate = e->Stats.FlankenRate;
    ASSERT_GT(rate, 0);
    e->SetzeIntervall(1.0 / 86400);
    EXPECT_TRUE(e->StatsOK());
    e->SetzeIntervall(2.0 / 86400);
    EXPECT_FALSE(e->StatsOK());
    e->MakeStats();
    EXPECT_DOUBLE_EQ(e->Stats.FlankenRate, rate / 2);
}

// The statistics of a long channel come partly from block summaries: a change
// of a sample through the property, or a direct write followed by
// SetStatsOK(false), must reach them.
TEST(MakeStats, BlockSummariesFollowTheSamples)
{
    auto k = std::make_unique<TKanal>("K", 'B');
    k->SetAnz(5000);
    for (int i = 0; i < 5000; ++i)
        k->Messwerte[std::size_t(i)] = float(i % 10);
    Bereich(*k, 2);
    k->MakeStats();
    ASSERT_EQ(k->Stats.MaxWert, 9);
    ASSERT_EQ(k->Stats.Anzahl, 5000);
    k->SetWert(2000, 1e6); // inside a whole block of the range
    k->MakeStats();
    EXPECT_EQ(k->Stats.MaxWert, 1e6);
    k->SetGueltig(3000, 1);
    k->MakeStats();
    EXPECT_EQ(k->Stats.Anzahl, 4999);
    k->Messwerte[1500] = -7;
    k->SetStatsOK(false);
    k->MakeStats();
    EXPECT_EQ(k->Stats.MinWert, -7);
    EXPECT_DOUBLE_EQ(k->Stats.Mittelwert, (4.5 * 5000 + 1e6 - 7) / 4999);
}

