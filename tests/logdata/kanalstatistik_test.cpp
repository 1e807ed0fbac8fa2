#include "logdata/kanalstatistik.h"
#include "logdata/kanalu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

#include "app/translateu.h"
#include "logtestutil.h"
#include "rtl/errors.h"


TEST(Flanke, Criteria)
{
    struct Fall {
        TFlankenSchwellenArt art;
        double schwelle, a, b, dt;
        bool flanke;
    };
    const double sek = 1.0 / 86400;
    const Fall faelle[] = {
        {fs_absAnst, 1, 0, 2, sek, true},   {fs_absAnst, 1, 0, 1, sek, false},
        {fs_relAnst, 2, 1, 2.5, sek, true}, {fs_relAnst, 2, 1, 2, sek, false},
        {fs_steigung, 5, 0, 6, sek, true},  {fs_steigung, 5, 0, 4, sek, false},
        {fs_steigung, 5, 0, 600, 0.005 * sek, false}, // closer than a hundredth of a second
        {fs_steigung, 5, 6, 0, -sek, true},           // negative dt: the rise per second is positive
        {fs_schwelle, 5, 4, 6, sek, true},  {fs_schwelle, 5, 5, 6, sek, false},
        {fs_schwelle, 5, 4, 5, sek, false},
        {static_cast<TFlankenSchwellenArt>(9), 0, 0, 100, sek, false},
    };
    for (const Fall &f : faelle) {
        TKanalStatParams p;
        p.SchwellenArt = f.art;
        p.Schwelle = f.schwelle;
        EXPECT_EQ(Flanke(f.a, f.b, f.dt, p), f.flanke) << int(f.art) << " " << f.a << "->" << f.b;
    }
}

TEST(SelectRank, AgreesWithSortingOnManyArrays)
{
    std::mt19937 gen(7);
    for (int size : {1, 2, 3, 5, 16, 100, 1001}) {
        for (int range : {2, 50, 100000}) {
            std::uniform_int_distribution<int> dist(0, range);
            std::vector<float> v(static_cast<std::size_t>(size));
            for (float &x : v)
                x = static_cast<float>(dist(gen)) / 4;
            std::vector<float> sorted = v;
            std::sort(sorted.begin(), sorted.end());
            for (int k : {0, size / 3, size / 2, size - 1}) {
                std::vector<float> w = v;
                EXPECT_EQ(SelectRank(w, k), sorted[static_cast<std::size_t>(k)]) << size << " " << range << " " << k;
            }
        }
    }
    std::vector<float> leer;
    EXPECT_THROW(SelectRank(leer, 0), rtl::ERangeError);
}

TEST(MStats, NoValidSample)
{
    auto k = KanalMit({1, 2, 3});
    for (int i = 0; i < 3; ++i)
        k->SetGueltig(i, 1);
    Bereich(*k, 2);
    k->MStats();
    EXPECT_TRUE(k->StatsOK());
    EXPECT_EQ(k->Stats.Anzahl, 0);
    EXPECT_EQ(k->Stats.MaxWert, 0);
    EXPECT_EQ(k->Stats.FlankenHoehe, -1);
    EXPECT_TRUE(k->Stats.Histogramm.empty());
    EXPECT_TRUE(k->Stats.Flanken.empty());
    EXPECT_EQ(k->Params.Schwelle, -1); // no default criterion yet
}

TEST(MStats, BadRangeLeavesStatsCleared)
{
    auto k = KanalMit({1, 2, 3});
    const std::pair<int, int> bereiche[] = {{-1, 2}, {0, 3}, {2, 1}};
    for (auto [von, bis] : bereiche) {
        Bereich(*k);
        k->MStats();
        ASSERT_TRUE(k->StatsOK());
        k->Params.Von = von;
        k->Params.Bis = bis;
        k->MStats();
        EXPECT_FALSE(k->StatsOK()) << von << ".." << bis;
        EXPECT_EQ(k->Stats.Anzahl, 0);
        EXPECT_EQ(k->Stats.FlankenHoehe, -1);
    }
}

TEST(MStats, MomentsPercentileAndDefaultCriterion)
{
    auto k = KanalMit({1, 2, 3, 4});
    k->SetAnz(6);
    k->SetWert(4, 100);
    k->SetGueltig(4, 1); // invalid
    k->Messwerte[5] = std::numeric_limits<float>::quiet_NaN(); // not a number counts as invalid
    Bereich(*k);
    k->MStats();
    EXPECT_EQ(k->Stats.Anzahl, 4);
    EXPECT_DOUBLE_EQ(k->Stats.Mittelwert, 2.5);
    EXPECT_DOUBLE_EQ(k->Stats.SAbweichung, std::sqrt(1.25));
    EXPECT_EQ(k->Stats.Perzentil95, 4);
    EXPECT_EQ(k->Stats.MinWert, 1);
    EXPECT_EQ(k->Stats.MaxWert, 4);
    EXPECT_EQ(k->Params.SchwellenArt, fs_schwelle);
    EXPECT_DOUBLE_EQ(k->Params.Schwelle, 2.5 + std::sqrt(1.25));
    EXPECT_TRUE(ParmEqu(k->Stats.StatParams, k->Params));

    struct Fall {
        int n;
        double p95;
    };
    for (const Fall f : {Fall{20, 19}, Fall{100, 95}, Fall{1, 1}}) {
        std::vector<double> v;
        for (int i = f.n; i >= 1; --i) // descending, so the selection has work to do
            v.push_back(i);
        auto c = KanalMit(v);
        Bereich(*c);
        c->MStats();
        EXPECT_EQ(c->Stats.Perzentil95, f.p95) << f.n;
    }
}

TEST(MStats, HistogramBins)
{
    struct Fall {
        double hoch;
        std::size_t bins;
    };
    for (const Fall f : {Fall{15.5, 16}, Fall{14.5, 14}, Fall{5, 10}, Fall{1000, 399}, Fall{398.6, 399}}) {
        auto k = KanalMit({0, f.hoch / 2, f.hoch, f.hoch});
        Bereich(*k);
        k->MStats();
        ASSERT_EQ(k->Stats.Histogramm.size(), f.bins) << f.hoch;
        EXPECT_EQ(k->Stats.Histogramm.front(), 1);
        EXPECT_EQ(k->Stats.Histogramm.back(), 2) << f.hoch; // the maximum lands in the last bin
        EXPECT_EQ(k->Stats.Histogramm[f.bins / 2], 1) << f.hoch;
    }
    auto c = KanalMit({7, 7, 7});
    Bereich(*c);
    c->MStats();
    ASSERT_EQ(c->Stats.Histogramm.size(), 10u);
    EXPECT_EQ(c->Stats.Histogramm[0], 3);
}

namespace {

// The statistics written out plainly, one valid sample after the other, to
// hold the channel's computation against: minimum and maximum keep the first
// extreme sample met, the bin of each value is worked out with the division,
// and the percentile is the selection over all valid values in their order.
struct TRef {
    std::int32_t anzahl = 0;
    double min = 0, max = 0, mean = 0, sd = 0, p95 = 0;
    std::vector<std::int32_t> hist;
};

TRef Referenz(const TKanal &k)
{
    TRef r;
    std::vector<float> werte;
    double mean = 0, m2 = 0;
    for (std::int32_t i = k.Params.Von; i <= k.Params.Bis; ++i) {
        const float f = k.Messwerte[std::size_t(i)];
        if (k.GueltigFlags[std::size_t(i)] != 0 || !std::isfinite(f))
            continue;
        const double v = f;
        werte.push_back(f);
        ++r.anzahl;
        if (r.anzahl == 1)
            r.min = r.max = v;
        if (v < r.min)
            r.min = v;
        if (v > r.max)
            r.max = v;
        const double d = v - mean;
        mean += d / r.anzahl;
        m2 += d * (v - mean);
    }
    if (r.anzahl == 0)
        return r;
    r.mean = mean;
    r.sd = std::sqrt(std::max(0.0, m2 / r.anzahl));
    const double R = r.max - r.min;
    const int g = R >= 399 ? 399 : std::max(10, int(std::nearbyint(R)));
    r.hist.assign(std::size_t(g), 0);
    for (float f : werte) {
        const double b = R == 0 ? 0 : std::trunc((double(f) - r.min) / R * g);
        ++r.hist[std::size_t(std::clamp(b, 0.0, double(g - 1)))];
    }
    r.p95 = SelectRank(werte, (95 * std::int64_t(r.anzahl) + 99) / 100 - 1);
    return r;
}

std::uint64_t Bits(double d)
{
    std::uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

} // namespace

// Signals that lead the quick paths of the computation astray if they are
// wrong: values right on bin borders, zeros of both signs as minimum, maximum
// or percentile, one outlier that squeezes nearly everything into one bin,
// gaps of invalid samples, and ranges that start and end at every offset.
TEST(MStats, AgreesWithPlainComputation)
{
    struct Signal {
        const char *name;
        float (*wert)(std::mt19937 &, int i);
    };
    const Signal signale[] = {
        {"noise", [](std::mt19937 &g, int) { return 20 + 1.5f * std::normal_distribution<float>(0, 1)(g); }},
        // 15 / 26 * 26 comes out just below 15: bin 14, not 15.
        {"integers 0..26", [](std::mt19937 &g, int) { return float(g() % 27); }},
        {"integers 0..399", [](std::mt19937 &g, int) { return float(g() % 400); }},
        {"integers 0..1000", [](std::mt19937 &g, int) { return float(g() % 1001); }},
        {"hundredths 0..10", [](std::mt19937 &g, int) { return float(g() % 1001) / 100; }},
        {"halves 0..7.5", [](std::mt19937 &g, int) { return float(g() % 16) / 2; }},
        {"both zeros and small", [](std::mt19937 &g, int) { return g() % 3 ? (g() % 2 ? -0.0f : 0.0f) : float(g() % 4); }},
        {"both zeros only", [](std::mt19937 &g, int) { return g() % 2 ? -0.0f : 0.0f; }},
        {"both zeros as maximum", [](std::mt19937 &g, int) { return g() % 2 ? -float(g() % 9) : (g() % 2 ? -0.0f : 0.0f); }},
        {"constant", [](std::mt19937 &, int) { return 7.25f; }},
        {"outlier", [](std::mt19937 &g, int i) { return i == 777 ? 1e30f : 1 + 0.01f * float(g() % 100); }},
        {"subnormals", [](std::mt19937 &g, int) { return 1e-40f * float(g() % 13); }},
        {"gaps", [](std::mt19937 &g, int) {
             const unsigned r = g() % 20;
             return r == 0 ? std::numeric_limits<float>::quiet_NaN() : r == 1 ? std::numeric_limits<float>::infinity() : float(r);
         }},
    };
    std::mt19937 gen(11);
    for (const Signal &s : signale)
        for (int n : {1, 5, 1030, 5000}) {
            auto k = std::make_unique<TKanal>("K", 'B');
            k->SetAnz(n);
            for (int i = 0; i < n; ++i) {
                k->Messwerte[std::size_t(i)] = s.wert(gen, i);
                k->GueltigFlags[std::size_t(i)] = gen() % 29 == 0 ? 1 : 0;
            }
            for (int von : {0, 1, 2, 3, n / 3})
                for (int ab : {0, 1, 2, 3}) {
                    if (von > n - 1 - ab)
                        continue;
                    k->Params.Von = von;
                    k->Params.Bis = n - 1 - ab;
                    k->Params.Schwelle = 5;
                    k->MStats();
                    const TRef r = Referenz(*k);
                    const TKanalstats &S = k->Stats;
                    SCOPED_TRACE(std::string(s.name) + " n=" + std::to_string(n) + " von=" + std::to_string(von) +
                                 " bis=" + std::to_string(n - 1 - ab));
                    ASSERT_EQ(S.Anzahl, r.anzahl);
                    EXPECT_EQ(Bits(S.MinWert), Bits(r.min)) << S.MinWert << " " << r.min;
                    EXPECT_EQ(Bits(S.MaxWert), Bits(r.max)) << S.MaxWert << " " << r.max;
                    EXPECT_EQ(Bits(S.Perzentil95), Bits(r.p95)) << S.Perzentil95 << " " << r.p95;
                    EXPECT_EQ(S.Histogramm, r.hist);
                    EXPECT_NEAR(S.Mittelwert, r.mean, 1e-12 * std::max(1.0, std::fabs(r.mean)));
                    EXPECT_NEAR(S.SAbweichung, r.sd, 1e-9 * std::max(1.0, r.sd));
                }
        }
}

// The block summaries stand in for the whole blocks of a range: with them and
// without them every figure is the same, bit for bit, for ranges that start
// and end on, next to and between block borders, with invalid samples, values
// that are no number and zeros of both signs at the block ends.
TEST(MStats, SameWithAndWithoutBlockSummaries)
{
    const std::int64_t G = TStatBloecke::Groesse;
    const std::int32_t n = std::int32_t(5 * G + 37);
    std::vector<float> w(std::size_t(n), 0.0f);
    std::vector<std::uint8_t> g(std::size_t(n), 0);
    std::mt19937 gen(3);
    for (std::int32_t i = 0; i < n; ++i) {
        w[std::size_t(i)] = 100 + 0.37f * float(gen() % 1000);
        if (gen() % 50 == 0)
            g[std::size_t(i)] = 1;
        if (gen() % 300 == 0)
            w[std::size_t(i)] = std::numeric_limits<float>::quiet_NaN();
    }
    // A block without a valid sample, and one whose only values are zeros.
    for (std::int64_t i = G; i < 2 * G; ++i)
        g[std::size_t(i)] = 2;
    for (std::int64_t i = 3 * G; i < 4 * G; ++i)
        w[std::size_t(i)] = (i & 1) ? -0.0f : 0.0f;
    TStatBloecke B;
    B.Bauen(w.data(), g.data(), std::size_t(n));
    const std::int32_t raender[] = {0, 1, std::int32_t(G - 1), std::int32_t(G), std::int32_t(G + 1), std::int32_t(2 * G),
                                    std::int32_t(3 * G - 3), std::int32_t(3 * G), std::int32_t(4 * G - 1), std::int32_t(4 * G + 2),
                                    std::int32_t(5 * G), n - 1};
    for (const std::int32_t von : raender)
        for (const std::int32_t bis : raender) {
            if (bis < von)
                continue;
            for (const double schwelle : {-1.0, 150.0}) {
                TKanalStatParams P{von, bis, 300, schwelle, fs_schwelle}, Q = P;
                TKanalstats mit, ohne;
                ASSERT_TRUE(MachStatistik(w.data(), g.data(), n, 1e-5, P, mit, &B));
                ASSERT_TRUE(MachStatistik(w.data(), g.data(), n, 1e-5, Q, ohne, nullptr));
                SCOPED_TRACE(std::to_string(von) + ".." + std::to_string(bis) + " at " + std::to_string(schwelle));
                EXPECT_EQ(mit.Anzahl, ohne.Anzahl);
                for (auto [a, b] : {std::pair{mit.MinWert, ohne.MinWert}, std::pair{mit.MaxWert, ohne.MaxWert},
                                    std::pair{mit.Mittelwert, ohne.Mittelwert}, std::pair{mit.SAbweichung, ohne.SAbweichung},
                                    std::pair{mit.Perzentil95, ohne.Perzentil95}, std::pair{mit.FlankenRate, ohne.FlankenRate},
                                    std::pair{mit.FlankenHoehe, ohne.FlankenHoehe}, std::pair{P.Schwelle, Q.Schwelle}})
                    EXPECT_EQ(Bits(a), Bits(b)) << a << " " << b;
                EXPECT_EQ(mit.Histogramm, ohne.Histogramm);
                EXPECT_EQ(mit.Flanken, ohne.Flanken);
            }
        }
    // Summaries of other arrays are not used.
    std::vector<float> w2(w);
    w2[std::size_t(2 * G + 5)] = 1e9f;
    TKanalStatParams P{0, n - 1, 0, 150.0, fs_schwelle};
    TKanalstats S;
    ASSERT_TRUE(MachStatistik(w2.data(), g.data(), n, 1e-5, P, S, &B));
    EXPECT_EQ(S.MaxWert, 1e9);
}

namespace {

// The edge scan written out plainly, one sample after the other.
struct TRefFlanken {
    std::int64_t e = 0, p = 0;
    double s = 0;
    std::vector<std::uint8_t> marks;
};

TRefFlanken RefFlanken(const TKanal &k)
{
    const TKanalStatParams &P = k.Params;
    TRefFlanken r;
    r.marks.assign(std::size_t(std::max(P.Spalten, 0)), 0);
    bool armed = true, rising = false, prev = false;
    double E = 0, F = 0;
    for (std::int32_t i = P.Von; i <= P.Bis; ++i) {
        const float f = k.Messwerte[std::size_t(i)];
        if (k.GueltigFlags[std::size_t(i)] != 0 || !std::isfinite(f)) {
            rising = false;
            armed = true;
            prev = false;
            continue;
        }
        const double v = f;
        if (!prev) {
            E = F = v;
            prev = true;
            continue;
        }
        if (E > v)
            armed = true;
        if (armed && Flanke(E, v, k.Intervall, P)) {
            ++r.e;
            if (!r.marks.empty()) {
                // [(columns - 1) * (i - Von) / (Bis - Von)], halves to even,
                // from the exact quotient (long double holds these products exactly).
                const long double last = r.marks.size() - 1;
                const long double q = last * (i - P.Von) / (P.Bis - P.Von);
                r.marks[std::size_t(std::min(last, std::nearbyint(q)))] = 1;
            }
            rising = true;
            armed = false;
        }
        if (rising && E >= F && E > v) {
            ++r.p;
            r.s += E;
            rising = false;
        }
        F = E;
        E = v;
    }
    return r;
}

} // namespace

// Long signals, where most stretches hold no edge and a few do: edges, peaks
// and marks as the plain scan finds them, for every criterion, with gaps of
// invalid samples, slow rises to a late peak, falling edges and edges right at the
// start and end of the range.
TEST(MStats, EdgesOfLongSignalsAgreeWithPlainScan)
{
    struct Signal {
        const char *name;
        float (*wert)(std::mt19937 &, int i);
    };
    const Signal signale[] = {
        {"noise", [](std::mt19937 &g, int) { return 20 + 1.5f * std::normal_distribution<float>(0, 1)(g); }},
        {"steps", [](std::mt19937 &g, int i) { return (i / 97) % 5 == 0 ? 40.0f + float(g() % 3) : 10.0f + float(g() % 3); }},
        // A slow triangle: the peak comes long after the edge at its foot.
        {"triangle", [](std::mt19937 &, int i) { return float(i % 300 < 150 ? i % 300 : 300 - i % 300) * 0.2f; }},
        // A small fall (an edge when falls of less than a tenth count), then a
        // steep decay of 64 samples that re-arms the scan, then a jump.
        {"decay", [](std::mt19937 &, int i) { return i % 66 == 0 ? 1000.0f : 950.0f * std::pow(0.8f, float(i % 66 - 1)); }},
        // Lone infinite samples in a flat signal; the step up from minus infinity
        // would be an edge if the sample were taken for a valid one.
        {"flat with infinities", [](std::mt19937 &, int i) { return i % 64 == 0 && i > 0 ? -std::numeric_limits<float>::infinity() : 20.0f; }},
        {"rare spikes", [](std::mt19937 &g, int i) { return i % 613 == 0 ? 60.0f : 20.0f + float(g() % 2); }},
        {"gaps", [](std::mt19937 &g, int i) {
             const float inf = std::numeric_limits<float>::infinity();
             return i % 151 == 0 ? std::numeric_limits<float>::quiet_NaN() : i % 37 == 0 ? -inf : i % 157 == 0 ? inf : 20 + float(g() % 7);
         }},
        // Steps of one float across thresholds that lie between two floats,
        // and the largest floats of both signs.
        {"one float up", [](std::mt19937 &, int i) { return i % 200 == 100 ? std::nextafter(20.0f, 30.0f) : 20.0f; }},
        {"one float down", [](std::mt19937 &, int i) { return i % 200 == 100 ? 20.0f : std::nextafter(20.0f, 10.0f); }},
        {"largest floats", [](std::mt19937 &, int i) {
             const float m = std::numeric_limits<float>::max();
             return i % 300 < 100 ? -m : i % 300 < 200 ? m : 0.0f;
         }},
    };
    struct Kriterium {
        TFlankenSchwellenArt art;
        double schwelle;
    };
    // A negative rise or a factor below 1 also counts falling steps as edges.
    const double inf = std::numeric_limits<double>::infinity();
    const double zwischen = (20.0 + double(std::nextafter(20.0f, 30.0f))) / 2; // no float lies between
    const double unter20 = (20.0 + double(std::nextafter(20.0f, 10.0f))) / 2;
    const Kriterium kriterien[] = {{fs_absAnst, 5},   {fs_absAnst, 25},  {fs_absAnst, -1},   {fs_relAnst, 1.5},
                                   {fs_relAnst, 0.9}, {fs_steigung, 20}, {fs_schwelle, 21}, {fs_schwelle, 30},
                                   // thresholds that are no float, beyond the floats, infinite or no number
                                   // (a negative one means "none chosen yet")
                                   {fs_schwelle, zwischen}, {fs_schwelle, unter20}, {fs_schwelle, 1e39},
                                   {fs_schwelle, inf}, {fs_schwelle, std::numeric_limits<double>::quiet_NaN()}};
    std::mt19937 gen(5);
    // 20000 samples: the scan of a range that long is fed in several pieces.
    for (const int n : {6000, 20000})
    for (const Signal &s : signale) {
        auto k = std::make_unique<TKanal>("K", 'B');
        k->SetAnz(n);
        for (int i = 0; i < n; ++i) {
            k->Messwerte[std::size_t(i)] = s.wert(gen, i);
            // Invalid samples with a value that would make an edge with the next one.
            if (gen() % 409 == 0) {
                k->Messwerte[std::size_t(i)] = -100;
                k->GueltigFlags[std::size_t(i)] = 2;
            }
        }
        k->Intervall = 0.1 / 86400;
        for (const Kriterium kr : kriterien)
            for (auto [von, bis, spalten] : {std::tuple{0, n - 1, 1432}, std::tuple{1, n - 3, 0}, std::tuple{613, 700, 87}}) {
                k->Params.Von = von;
                k->Params.Bis = bis;
                k->Params.Spalten = spalten;
                k->Params.SchwellenArt = kr.art;
                k->Params.Schwelle = kr.schwelle;
                k->MStats();
                const TRefFlanken r = RefFlanken(*k);
                SCOPED_TRACE(std::string(s.name) + " n=" + std::to_string(n) + " kind " + std::to_string(int(kr.art)) + " at " +
                             std::to_string(kr.schwelle) + ", " + std::to_string(von) + ".." + std::to_string(bis));
                EXPECT_EQ(k->Stats.FlankenRate, double(r.e) / ((bis - von) * k->Intervall * 24)) << r.e;
                EXPECT_EQ(k->Stats.FlankenHoehe, r.p > 0 ? r.s / double(r.p) : -1.0) << r.p;
                EXPECT_EQ(k->Stats.Flanken, r.marks);
            }
    }
}

TEST(MStats, Edges)
{
    struct Fall {
        const char *name;
        TFlankenSchwellenArt art;
        double schwelle;
        std::vector<double> werte;
        std::vector<int> ungueltig;
        int flanken;
        double hoehe;
    };
    const Fall faelle[] = {
        {"crossing", fs_schwelle, 5, {4, 6, 7, 3, 6}, {}, 2, 7},
        {"touching is no crossing", fs_schwelle, 5, {4, 5, 6}, {}, 0, -1},
        {"disarmed while rising", fs_absAnst, 1, {0, 2, 4, 6}, {}, 1, -1},
        {"a fall re-arms", fs_absAnst, 1, {0, 2, 1, 3}, {}, 2, 2},
        {"an invalid sample re-arms", fs_absAnst, 1, {0, 2, 4, 5, 7, 9}, {3}, 2, -1},
        {"an invalid sample breaks the chain", fs_absAnst, 1, {0, 5, 0, 9}, {2}, 1, -1},
        {"relative", fs_relAnst, 2, {1, 3, 1, 1.5, 4, 2}, {}, 2, 3.5},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        auto k = KanalMit(f.werte);
        for (int i : f.ungueltig)
            k->SetGueltig(i, 1);
        Bereich(*k);
        k->Params.SchwellenArt = f.art;
        k->Params.Schwelle = f.schwelle;
        k->Intervall = 1.0 / 24; // one hour per sample: the rate is edges per sample step
        k->MStats();
        const double steps = static_cast<double>(f.werte.size() - 1);
        EXPECT_DOUBLE_EQ(k->Stats.FlankenRate * steps, f.flanken);
        EXPECT_DOUBLE_EQ(k->Stats.FlankenHoehe, f.hoehe);
    }
}

TEST(MStats, EdgeMarksAndRate)
{
    // Edges at samples 2 and 9 of 0..10, marked in 6 columns at [5*2/10]=1 and [5*9/10]=[4.5]=4.
    std::vector<double> v(11, 0);
    v[2] = 10;
    v[9] = 10;
    auto k = KanalMit(v);
    Bereich(*k, 6);
    k->Params.SchwellenArt = fs_absAnst;
    k->Params.Schwelle = 5;
    k->Intervall = 1.0 / 86400; // one second per sample
    k->MStats();
    const std::vector<std::uint8_t> erwartet = {0, 1, 0, 0, 1, 0};
    EXPECT_EQ(k->Stats.Flanken, erwartet);
    EXPECT_DOUBLE_EQ(k->Stats.FlankenRate, 2.0 / (10.0 / 3600));
    EXPECT_DOUBLE_EQ(k->Stats.FlankenHoehe, 10);

    // A mark half-way between two columns goes to the even one, computed from
    // the exact quotient: 197 rows, an edge at row 147 and 3 columns give
    // 2 * 147 / 196 = 1.5, column 2 (a rounded scale factor gives 1).
    const struct {
        int zeilen, flanke, spalten, spalte;
    } marken[] = {{197, 147, 3, 2}, {197, 49, 3, 0}, {5, 1, 3, 0}, {5, 3, 3, 2}, {11, 5, 3, 1}, {101, 75, 3, 2}};
    for (const auto &m : marken) {
        std::vector<double> w(static_cast<std::size_t>(m.zeilen), 0);
        w[static_cast<std::size_t>(m.flanke)] = 10;
        auto h = KanalMit(w);
        Bereich(*h, m.spalten);
        h->Params.SchwellenArt = fs_absAnst;
        h->Params.Schwelle = 5;
        h->MStats();
        std::vector<std::uint8_t> soll(static_cast<std::size_t>(m.spalten), 0);
        soll[static_cast<std::size_t>(m.spalte)] = 1;
        EXPECT_EQ(h->Stats.Flanken, soll) << m.zeilen << " rows, edge at " << m.flanke;
    }

    // A tiny interval gives no rate.
    k->Intervall = 1e-11;
    k->MStats();
    EXPECT_EQ(k->Stats.FlankenRate, 0);

    // Slope: one sample per 0.005 s never counts; one per second does.
    auto s = KanalMit({0, 100, 0, 100});
    Bereich(*s);
    s->Params.SchwellenArt = fs_steigung;
    s->Params.Schwelle = 1;
    s->Intervall = 0.005 / 86400;
    s->MStats();
    EXPECT_EQ(s->Stats.FlankenRate, 0);
    s->Intervall = 1.0 / 86400;
    s->MStats();
    EXPECT_GT(s->Stats.FlankenRate, 0);
}

// ---- limit bands ---------------------------------------------------------------------

// Unit 'B' (nT) has the limits 20, 100, 500. Each limit opens its band;
// negative values count by their magnitude; invalid samples, NaN and
// infinities are left out of every band and of the share's base.
TEST(GrenzwertBaender, SamplesFallIntoTheBandsOfTheirMagnitude)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const std::vector<float> w = {0, 19.99f, 20, -20, 99.9f, 100, -499, 500, 1e6f, -1e6f, 7, nan, inf};
    const std::vector<std::uint8_t> g = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0};
    TGrenzwertBaender b;
    ASSERT_TRUE(GrenzwertBaender(w.data(), g.data(), std::int64_t(w.size()), 0, std::int64_t(w.size()) - 1, 'B', b));
    EXPECT_EQ(b.Gueltige, 10);
    EXPECT_EQ(b.Anzahl, (std::array<std::int64_t, 4>{2, 3, 2, 3}));
    EXPECT_DOUBLE_EQ(b.Anteil(0), 0.2);
    EXPECT_DOUBLE_EQ(b.Anteil(3), 0.3);

    // a part of the samples: 20, -20, 99.9, 100
    ASSERT_TRUE(GrenzwertBaender(w.data(), g.data(), std::int64_t(w.size()), 2, 5, 'B', b));
    EXPECT_EQ(b.Gueltige, 4);
    EXPECT_EQ(b.Anzahl, (std::array<std::int64_t, 4>{0, 3, 1, 0}));

    // only invalid samples: no base, every share 0
    ASSERT_TRUE(GrenzwertBaender(w.data(), g.data(), std::int64_t(w.size()), 10, 12, 'B', b));
    EXPECT_EQ(b.Gueltige, 0);
    EXPECT_EQ(b.Anteil(0), 0);
}

TEST(GrenzwertBaender, UnitsWithoutLimitsAndBadRanges)
{
    const std::vector<float> w = {1, 2, 3};
    const std::vector<std::uint8_t> g = {0, 0, 0};
    TGrenzwertBaender b;
    b.Gueltige = 5;
    for (const char einheit : {'f', '_', 'D'}) // Hz, no unit, mV/m: no limits
        EXPECT_FALSE(GrenzwertBaender(w.data(), g.data(), 3, 0, 2, einheit, b)) << einheit;
    EXPECT_EQ(b.Gueltige, 0);
    EXPECT_TRUE(GrenzwertBaender(w.data(), g.data(), 3, 0, 2, 'm', b));
    for (const auto &[von, bis] : {std::pair{-1, 1}, {0, 3}, {2, 1}})
        EXPECT_THROW(GrenzwertBaender(w.data(), g.data(), 3, von, bis, 'B', b), rtl::ERangeError) << von << ":" << bis;
}

TEST(SchwellenArtName, KnownKindsByNameOthersByNumber)
{
    EXPECT_EQ(SchwellenArtName(fs_absAnst), "fs_absAnst");
    EXPECT_EQ(SchwellenArtName(fs_relAnst), "fs_relAnst");
    EXPECT_EQ(SchwellenArtName(fs_steigung), "fs_steigung");
    EXPECT_EQ(SchwellenArtName(fs_schwelle), "fs_schwelle");
    EXPECT_EQ(SchwellenArtName(TFlankenSchwellenArt(-7)), "-7");
}
