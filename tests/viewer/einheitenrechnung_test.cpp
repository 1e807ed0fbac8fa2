#include "viewer/einheitenrechnung.h"

#include "multipoint/hfeinheitu.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Umrechnung, PlaneWaveAndHFAnalyser)
{
    EXPECT_NEAR(EbeneWelleMVm(100), 194.16, 0.005);
    EXPECT_NEAR(EbeneWelleMVm(-100), 194.16, 0.005); // through the absolute value
    EXPECT_NEAR(EbeneWelleFormel(100), EbeneWelleMVm(100), 0.01);
    // torvinmaxel, 200 uW/m^2 range, 1 V output: 0.8 per mV
    const double f = HFFaktor(1, 2, 1);
    EXPECT_DOUBLE_EQ(f, 0.8);
    EXPECT_DOUBLE_EQ(HFWert(1500, f), 1200);
    EXPECT_DOUBLE_EQ(HFWert(-1500, f), 1200);
    EXPECT_DOUBLE_EQ(HFFaktor(0, 1, 0), 0.01); // the dialog's first choices
}

TEST(Umrechnung, ParabolaThroughThreeExamplesKeepsTheRoot)
{
    TFormel F{0, 0, 0, 2};
    ASSERT_TRUE(ParabelDurch({0, 1, 2}, {1, 3, 7}, F));
    EXPECT_NEAR(F.a, 1, 1e-12);
    EXPECT_NEAR(F.b, 1, 1e-12);
    EXPECT_NEAR(F.c, 1, 1e-12);
    EXPECT_EQ(F.d, 2);
    ASSERT_TRUE(ParabelDurch({-3, 10, 0.5}, {4, -2, 8}, F));
    for (auto [x, y] : {std::pair{-3.0, 4.0}, {10.0, -2.0}, {0.5, 8.0}})
        EXPECT_NEAR(F.a * x * x + F.b * x + F.c, y, 1e-9) << x;
    // inputs that (nearly) coincide leave the formula alone
    const TFormel vorher = F;
    EXPECT_FALSE(ParabelDurch({1, 1, 5}, {1, 2, 3}, F));
    EXPECT_FALSE(ParabelDurch({0, 0.001, 0.002}, {1, 2, 3}, F)); // |D| = 2e-9
    EXPECT_EQ(F, vorher);
    EXPECT_TRUE(ParabelDurch({0, 0.1, 0.2}, {1, 2, 3}, F));      // |D| = 2e-3
}

TEST(Umrechnung, PreviewRangesWidenToExamplesAndCurve)
{
    // the default formula 0..10: only the curve widens y
    TFormelPlot p = FormelPlot(TFormel{}, {0, 5, 10}, {0, 5, 10}, 50, 150);
    EXPECT_EQ(p.XMin, 0);
    EXPECT_EQ(p.XMax, 10);
    EXPECT_EQ(p.YMin, 0);
    EXPECT_EQ(p.YMax, 10);
    ASSERT_EQ(p.Kurve.size(), 101u);
    EXPECT_DOUBLE_EQ(p.Kurve[50], 5);
    // examples outside 0..10 widen x; an output that is not on the curve widens y
    p = FormelPlot(TFormel{0, -1, 0, 0}, {-4, 2, 20}, {4, -2, 99}, 0, 10);
    EXPECT_EQ(p.XMin, -4);
    EXPECT_EQ(p.XMax, 20);
    EXPECT_EQ(p.YMin, -20);
    EXPECT_EQ(p.YMax, 99);
    EXPECT_DOUBLE_EQ(p.Kurve.front(), 4);
    EXPECT_DOUBLE_EQ(p.Kurve.back(), -20);
}

} // namespace
