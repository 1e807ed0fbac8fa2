// The curve painter against a brute-force drawing of the same samples: every
// pair of neighbouring valid samples joined by a line (none where both lie
// clipped at the top), and the last sample of each run of valid samples set.
// The column reduction must give exactly these pixels, however many samples
// fall on a column.
#include "viewer/kanalguiu.h"

#include "logdata/kanalu.h"
#include "viewer/kanalreduktion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <limits>
#include <random>

using namespace viewer;

namespace {

constexpr gfx::TColor Farbe = 0x0000FF;

QImage BruteForce(const TKanal &k, rtl::TRect R, double oben)
{
    QImage img = gfx::NewBitmap(R.Right + 10, R.Bottom + 10);
    gfx::TCanvas c(img);
    c.Pen.Color = Farbe;
    const int H = R.Bottom - R.Top, W = R.Right - R.Left;
    const std::int64_t von = k.Params.Von, bis = k.Params.Bis, n = bis - von;
    auto px = [&](std::int64_t i) {
        const int x = std::min<int>(int(std::nearbyint(double(i - von) / double(n) * W)), W);
        const double t = std::fabs(double(k.Messwerte[std::size_t(i)])) / oben * H;
        const int y = t >= H ? H : std::min(int(std::nearbyint(t)) + 1, H);
        return std::pair<int, int>(x, y);
    };
    for (std::int64_t i = von; i <= bis; ++i) {
        if (k.GueltigFlags[std::size_t(i)] != 0)
            continue;
        const auto [x, y] = px(i);
        const bool naechsterGueltig = i < bis && k.GueltigFlags[std::size_t(i + 1)] == 0;
        if (!naechsterGueltig) {
            c.SetPixel(R.Left + x, R.Bottom - y, Farbe); // end of a run
            continue;
        }
        const auto [x1, y1] = px(i + 1);
        if (y == H && y1 == H)
            continue;
        c.MoveTo(R.Left + x, R.Bottom - y);
        c.LineTo(R.Left + x1, R.Bottom - y1);
    }
    c.End();
    return img;
}

QImage Reduziert(const TKanal &k, rtl::TRect R, double oben)
{
    QImage img = gfx::NewBitmap(R.Right + 10, R.Bottom + 10);
    gfx::TCanvas c(img);
    c.Pen.Color = Farbe;
    PaintKanal(k, c, R, 0, oben, false);
    c.End();
    return img;
}

int Unterschiede(const QImage &a, const QImage &b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                ++n;
    return n;
}

struct Fall {
    const char *name;
    int samples;
    int w;
    double invalidRate; // chance of a run of invalid samples starting
    double oben;        // top of the value range (values reach about 100)
};

class Reduktion : public ::testing::TestWithParam<Fall> {};

TEST_P(Reduktion, DrawsWhatTheBruteForceDrawingGives)
{
    const Fall &f = GetParam();
    TKanal k("X", 'B');
    k.SetAnz(f.samples);
    std::mt19937 rng(1234);
    std::normal_distribution<double> step(0, 3);
    std::uniform_real_distribution<double> u(0, 1);
    double v = 40;
    for (int i = 0; i < f.samples; ++i) {
        v = std::clamp(v + step(rng), 0.0, 95.0);
        k.SetWert(i, u(rng) < 0.01 ? -v : v); // negative values are drawn at their magnitude
    }
    for (int i = 0; i < f.samples; ++i)
        if (u(rng) < f.invalidRate) {
            const int len = 1 + int(u(rng) * 40);
            for (int j = i; j < std::min(f.samples, i + len); ++j)
                k.SetGueltig(j, 1);
            i += len;
        }
    k.Params.Von = f.samples / 10;
    k.Params.Bis = f.samples - 1 - f.samples / 20;
    const rtl::TRect R{5, 7, 5 + f.w, 7 + 300};
    const QImage a = BruteForce(k, R, f.oben), b = Reduziert(k, R, f.oben);
    int ausserhalbOben = 0, oben = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (y == R.Top)
                oben += b.pixel(x, y) == gfx::ToQRgb(Farbe);
            else if (a.pixel(x, y) != b.pixel(x, y))
                ++ausserhalbOben;
        }
    EXPECT_EQ(ausserhalbOben, 0) << f.name;
    if (f.oben > 95) {
        EXPECT_EQ(Unterschiede(a, b), 0) << f.name;
    } else {
        // values beyond the top: nothing runs along the top edge; only the
        // columns where the curve enters or leaves it touch it
        int strecken = 0;
        for (int i = k.Params.Von + 1; i <= k.Params.Bis; ++i)
            strecken += std::fabs(k.Messwerte[std::size_t(i)]) >= f.oben &&
                        std::fabs(k.Messwerte[std::size_t(i - 1)]) < f.oben;
        EXPECT_GT(strecken, 3) << f.name;
        EXPECT_LE(oben, 2 * strecken + 2) << f.name;
    }
    // the curve is really there
    EXPECT_GT(Unterschiede(a, gfx::NewBitmap(a.width(), a.height())), f.w / 2) << f.name;
}

const Fall kFaelle[] = {
    {"many samples per column", 200003, 977, 0, 150},
    {"many samples with gaps", 200003, 977, 0.0005, 150},
    {"about one sample per column", 1201, 977, 0.01, 150},
    {"fewer samples than columns", 331, 977, 0.02, 150},
    {"values beyond the top", 50001, 613, 0.0005, 45},
    {"values beyond the top, zoomed in", 501, 997, 0.01, 45},
};

INSTANTIATE_TEST_SUITE_P(Table, Reduktion, ::testing::ValuesIn(kFaelle));

TEST(Reduktion, ColumnShowsSmallestAndLargestHeight)
{
    // 1000 samples on 10 columns: column 3 holds a spike among flat values
    std::vector<float> v(1001, 10.f);
    std::vector<std::uint8_t> g(1001, 0);
    v[305] = 90.f;
    v[310] = 0.f;
    TKanalBild bild;
    KanalReduzieren(v.data(), g.data(), 1001, 0, 1000, 10, 100, 0, 100, false, bild);
    bool gefunden = false;
    for (const TKanalStrich &s : bild.Striche)
        if (s.Art == TKanalStrich::ks_spalte && s.X0 == 3) {
            EXPECT_EQ(s.Y0, 1);  // 0 lies one pixel above the bottom
            EXPECT_EQ(s.Y1, 91);
            gefunden = true;
        }
    EXPECT_TRUE(gefunden);
}

TEST(Reduktion, BigPointsAndGapsWhenZoomedIn)
{
    std::vector<float> v = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    std::vector<std::uint8_t> g(11, 0);
    g[4] = g[5] = 1;
    TKanalBild bild;
    KanalReduzieren(v.data(), g.data(), 11, 0, 10, 1000, 100, 0, 100, false, bild);
    EXPECT_TRUE(bild.GrossePunkte); // 100 pixels per sample
    int punkte = 0, verbindungen = 0;
    for (const TKanalStrich &s : bild.Striche) {
        punkte += s.Art == TKanalStrich::ks_punkt;
        if (s.Art == TKanalStrich::ks_verbindung) {
            ++verbindungen;
            EXPECT_FALSE(s.X0 <= 400 && s.X1 >= 500) << "no segment across the gap";
        }
    }
    // dots on every valid sample after the first, also on the first after the gap
    EXPECT_EQ(punkte, 8);
    EXPECT_EQ(verbindungen, 7);
    std::vector<float> viele(101, 5.f);
    std::vector<std::uint8_t> gv(101, 0);
    KanalReduzieren(viele.data(), gv.data(), 101, 0, 100, 1000, 100, 0, 100, false, bild);
    EXPECT_FALSE(bild.GrossePunkte); // 10 pixels per sample
}

TEST(PaintKanal, PeakBandIsAtMost20PixelsDeepAndStaysInside)
{
    TKanal k("X", 'B');
    k.SetAnz(2000);
    for (int i = 0; i < 2000; ++i)
        k.SetWert(i, i % 200 < 100 ? 50 : 3); // 3 lies 10 pixels above the bottom
    k.Params.Von = 0;
    k.Params.Bis = 1999;
    const rtl::TRect R{0, 0, 400, 300};
    QImage img = gfx::NewBitmap(400, 320);
    {
        gfx::TCanvas c(img);
        c.Pen.Color = Farbe;
        c.Brush.Style = gfx::bsBDiagonal;
        c.Brush.Color = Farbe;
        PaintKanal(k, c, R, 0, 100, true);
    }
    const QRgb rot = gfx::ToQRgb(Farbe);
    for (int x = 0; x < 400; ++x) {
        for (int y = 300; y < 320; ++y)
            ASSERT_NE(img.pixel(x, y), rot) << "below the area at " << x << "," << y;
    }
    // under the high stretch (height 151) the hatch lies within 20 px below the curve
    int tiefste = 0;
    for (int x = 5; x < 16; ++x)
        for (int y = 0; y < 300; ++y)
            if (img.pixel(x, y) == rot)
                tiefste = std::max(tiefste, y);
    EXPECT_GT(tiefste, 300 - 151);
    EXPECT_LE(tiefste, 300 - 151 + 20);
}

// On a high-density image (two device pixels per unit) a dense curve covers
// both device columns of every unit it covers on a plain image: no comb of
// one-device-pixel columns with gaps between them.
TEST(PaintKanal, DenseCurveOnHighDensityImageHasNoGapsBetweenColumns)
{
    TKanal k("X", 'B');
    const int n = 40000;
    k.SetAnz(n);
    for (int i = 0; i < n; ++i)
        k.SetWert(i, i % 2 ? 90 : 10); // every column spans 10..90
    k.Params.Von = 0;
    k.Params.Bis = n - 1;
    const rtl::TRect R{0, 0, 200, 100};
    QImage einfach = gfx::NewBitmap(200, 100), dicht = gfx::NewBitmap(200, 100, 2.0, gfx::clWhite);
    for (QImage *img : {&einfach, &dicht}) {
        gfx::TCanvas c(*img);
        c.Pen.Color = Farbe;
        PaintKanal(k, c, R, 0, 100, false);
    }
    const QRgb blau = gfx::ToQRgb(Farbe);
    ASSERT_EQ(dicht.width(), 400);
    int spalten = 0;
    for (int x = 0; x < 200; ++x) {
        int aufEinfach = 0, links = 0, rechts = 0;
        for (int y = 0; y < 100; ++y)
            aufEinfach += einfach.pixel(x, y) == blau;
        for (int y = 0; y < 200; ++y) {
            links += dicht.pixel(2 * x, y) == blau;
            rechts += dicht.pixel(2 * x + 1, y) == blau;
        }
        if (aufEinfach == 0)
            continue;
        ++spalten;
        EXPECT_EQ(links, 2 * aufEinfach) << "x " << x;
        EXPECT_EQ(rechts, 2 * aufEinfach) << "x " << x;
    }
    EXPECT_GT(spalten, 190);
}

// A curve in a dashed pen (a compared log's) stays dashed however many
// samples fall on a column, in either width: a quiet curve leaves gaps along
// its way and lies where the solid curve lies, a noisy band is drawn as its
// two outlines, and a single spike keeps a stroke up to its height.
TEST(PaintKanal, DashedCurveOfManySamplesPerColumnStaysDashed)
{
    const rtl::TRect R{0, 0, 200, 100};
    const auto kanal = [](int n, const std::function<double(int)> &wert) {
        auto k = std::make_unique<TKanal>("X", 'B');
        k->SetAnz(n);
        for (int i = 0; i < n; ++i)
            k->SetWert(i, wert(i));
        k->Params.Von = 0;
        k->Params.Bis = n - 1;
        return k;
    };
    const QRgb blau = gfx::ToQRgb(Farbe);
    const auto bild = [&](const TKanal &k, int breite, gfx::TPenStyle stil) {
        QImage img = gfx::NewBitmap(200, 110);
        gfx::TCanvas c(img);
        c.Pen.Color = Farbe;
        c.Pen.Width = breite;
        c.Pen.Style = stil;
        PaintKanal(k, c, R, 0, 100, false);
        c.End();
        return img;
    };
    // the pixels of the curve in column x from height a to height b (the
    // value axis as KanalHoehe counts it, 0 at the bottom)
    const auto punkte = [&](const QImage &img, int x, int a, int b) {
        int n = 0;
        for (int h = a; h <= b; ++h)
            n += img.pixel(x, R.Bottom - h) == blau;
        return n;
    };
    // 100 samples per column: a slow wave between 30 and 70, and one with
    // a noise of two pixels; a band where every column spans 10..90; a
    // single sample of 95 among values of 10
    const auto ruhig = kanal(20000, [](int i) { return 50 + 20 * std::sin(i / 3000.0); });
    const auto rauschend = kanal(20000, [](int i) { return 50 + 20 * std::sin(i / 3000.0) + (i % 2 ? 1.5 : -1.5); });
    const auto band = kanal(20000, [](int i) { return i % 2 ? 90 : 10; });
    const auto spitze = kanal(20000, [](int i) { return i == 10050 ? 95 : 10; });
    for (const int breite : {1, 2})
        for (const TKanal *k : {ruhig.get(), rauschend.get()}) {
            SCOPED_TRACE("pen width " + std::to_string(breite) + (k == ruhig.get() ? ", quiet" : ", noise of 3 px"));
            const QImage solid = bild(*k, breite, gfx::psSolid), dash = bild(*k, breite, gfx::psDash);
            int leer = 0;
            for (int x = 0; x < 200; ++x) {
                ASSERT_GT(punkte(solid, x, 0, 100), 0) << "the solid curve covers every column, x " << x;
                leer += punkte(dash, x, 0, 100) == 0;
                int oben = 100, unten = -1;
                for (int y = 0; y < 100; ++y) {
                    if (dash.pixel(x, y) != blau)
                        continue;
                    oben = std::min(oben, y);
                    unten = std::max(unten, y);
                    bool nahe = false;
                    for (int dx = -1; dx <= 1; ++dx)
                        for (int dy = -1; dy <= 1; ++dy)
                            nahe |= x + dx >= 0 && x + dx < 200 && y + dy >= 0 && solid.pixel(x + dx, y + dy) == blau;
                    EXPECT_TRUE(nahe) << "a dash where the curve is not, at " << x << "," << y;
                }
                // one line: no second outline a few pixels below to fill its gaps
                EXPECT_LE(unten - oben, breite + 2) << "x " << x;
            }
            EXPECT_GE(leer, 30) << "gaps along the curve";
            EXPECT_LE(leer, 120) << "the curve is mostly drawn";
        }
    for (const int breite : {1, 2}) {
        SCOPED_TRACE("pen width " + std::to_string(breite));

        const QImage b = bild(*band, breite, gfx::psDash);
        int oben = 0, unten = 0, mitte = 0, obenLeer = 0;
        for (int x = 5; x < 195; ++x) {
            const int o = punkte(b, x, 88, 94), u = punkte(b, x, 8, 14);
            oben += o;
            unten += u;
            obenLeer += o == 0;
            mitte += punkte(b, x, 30, 70);
        }
        EXPECT_GT(oben, 95);
        EXPECT_GT(unten, 95);
        EXPECT_GE(obenLeer, 30) << "the outline is dashed";
        EXPECT_EQ(mitte, 0) << "a noisy band is drawn as its outlines";

        const QImage s = bild(*spitze, breite, gfx::psDash);
        int hoch = 0;
        for (int x = 95; x < 106; ++x)
            hoch += punkte(s, x, 70, 100);
        EXPECT_GT(hoch, 10) << "the spike keeps its stroke";
    }
}

} // namespace

// Columns of many samples take their range from block summaries: the
// primitives must be those of the sample-by-sample reduction, also with
// NaNs, infinities, zeros of both signs and invalid samples about, and for
// ranges and widths that cut blocks anywhere.
TEST(Reduktion, BlockSummariesGiveTheSamePrimitives)
{
    std::mt19937 rng(77);
    const int n = 300007;
    TKanal k("X", 'B');
    k.SetAnz(n);
    for (int i = 0; i < n; ++i) {
        const unsigned r = rng() % 100000;
        float v = float(rng() % 1000) / 7.f * (rng() % 2 ? 1 : -1);
        if (r < 3)
            v = std::numeric_limits<float>::quiet_NaN();
        else if (r < 6)
            v = r % 2 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
        else if (r < 500)
            v = r % 2 ? 0.f : -0.f;
        k.Messwerte[std::size_t(i)] = v;
        k.GueltigFlags[std::size_t(i)] = rng() % 20000 == 0 ? 1 : 0;
    }
    k.SetStatsOK(false);
    auto gleich = [](const TKanalBild &a, const TKanalBild &b) {
        if (a.Striche.size() != b.Striche.size() || a.PeakPunkte != b.PeakPunkte)
            return false;
        for (std::size_t i = 0; i < a.Striche.size(); ++i) {
            const TKanalStrich &x = a.Striche[i], &y = b.Striche[i];
            if (x.Art != y.Art || x.X0 != y.X0 || x.Y0 != y.Y0 || x.X1 != y.X1 || x.Y1 != y.Y1)
                return false;
        }
        return true;
    };
    TKanalBild ohne, mit;
    for (int fall = 0; fall < 60; ++fall) {
        const std::int64_t von = rng() % (n / 2), bis = von + 1000 + rng() % (n - von - 1000);
        const int w = 50 + int(rng() % 1500);
        const bool peak = fall % 3 == 0;
        KanalReduzieren(k.Messwerte.data(), k.GueltigFlags.data(), n, von, bis, w, 400, 0, 140, peak, ohne);
        KanalReduzieren(k.Messwerte.data(), k.GueltigFlags.data(), n, von, bis, w, 400, 0, 140, peak, mit,
                        &k.BetragsBloecke());
        ASSERT_TRUE(gleich(ohne, mit)) << von << ".." << bis << " w=" << w;
    }
    // Changed samples: the summaries follow.
    for (int i = 1000; i < 200000; ++i)
        k.Messwerte[std::size_t(i)] = 500;
    k.SetStatsOK(false);
    KanalReduzieren(k.Messwerte.data(), k.GueltigFlags.data(), n, 0, n - 1, 700, 400, 0, 600, false, ohne);
    KanalReduzieren(k.Messwerte.data(), k.GueltigFlags.data(), n, 0, n - 1, 700, 400, 0, 600, false, mit,
                    &k.BetragsBloecke());
    EXPECT_TRUE(gleich(ohne, mit));
}
