/*
 * Tests the pure view arithmetic of the viewer: moving and zooming a sample window TViewRange
 * (Von..Bis within 0..Last), the wheel factor, scrollbar figures, repaint delay, value axis tops,
 * steps and label formats, the placing of comment labels, the time grid and rounding. Most tests
 * are tables of input and expected result; the range operations share one parameterised test that
 * dispatches on an op code, and the time grid is checked against a plain reference walk over every
 * step.
 */
#include "viewer/viewmath.h"

#include "rtl/errors.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace viewer;

namespace {

TViewRange R(int von, int bis, int last) { return TViewRange{von, bis, last}; }

// One row of the range table: arg is the factor for RelZoom and RelZoomHere or the fraction of the
// span for Scroll (0.3 on 0..100 moves by 30), arg2 the target sample for ScrollToPos and the
// anchor for RelZoomHere; changed is what the call must report.
struct RangeCase {
    const char *name;
    TViewRange start;
    int op; // 0 RelZoom, 1 Scroll, 2 ScrollToPos, 3 ViewAll, 4 RelZoomHere(a = arg2)
    double arg;
    long long arg2;
    int von, bis;
    bool changed;
};

class RangeOps : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RangeOps, GiveTheExpectedView)
{
    const RangeCase &c = GetParam();
    TViewRange r = c.start;
    bool changed = false;
    switch (c.op) {
    case 0: changed = RelZoom(r, c.arg); break;
    case 1: changed = Scroll(r, c.arg); break;
    case 2: changed = ScrollToPos(r, c.arg2); break;
    case 3: changed = ViewAll(r); break;
    case 4: changed = RelZoomHere(r, c.arg2, c.arg); break;
    }
    EXPECT_EQ(r.Von, c.von) << c.name;
    EXPECT_EQ(r.Bis, c.bis) << c.name;
    EXPECT_EQ(changed, c.changed) << c.name;
}

// Zooming keeps the centre: 4500..5500 with 0.75 becomes 750 wide around 5000, 4625..5375. A view
// already ten samples each side of its centre stays and reports false; at the ends the view is
// held within 0 and Last, and a span longer than the log shrinks to 0..Last.
const RangeCase kRangeCases[] = {
    {"zoom in 4500..5500", R(4500, 5500, 99999), 0, 0.75, 0, 4625, 5375, true},
    {"zoom out in the middle", R(4500, 5500, 99999), 0, 1.5, 0, 4250, 5750, true},
    {"zoom out at the end stops one short", R(90000, 99999, 99999), 0, 1.5, 0, 87501, 99998, true},
    {"zoom out at the start stops at 0", R(0, 1000, 99999), 0, 1.5, 0, 0, 1250, true},
    {"zoom in keeps 10 each side", R(4990, 5010, 99999), 0, 0.75, 0, 4990, 5010, false},
    {"zoom in near the 10 floor", R(4980, 5020, 99999), 0, 0.75, 0, 4985, 5015, true},
    {"zoom around the left edge", R(1000, 2000, 99999), 4, 1 / 1.2, 1000, 990, 1833, true},
    {"zoom around the left edge near 0", R(5, 2005, 99999), 4, 1 / 1.2, 5, 0, 1672, true},
    {"scroll left at the start", R(0, 100, 999), 1, -0.3, 0, 0, 100, false},
    {"scroll right", R(0, 100, 999), 1, 0.3, 0, 30, 130, true},
    {"scroll right at the end reaches the last sample", R(850, 950, 999), 1, 0.8, 0, 899, 999, true},
    {"scroll to a centre", R(0, 100, 999), 2, 0, 500, 450, 550, true},
    {"scroll to before the start", R(400, 500, 999), 2, 0, -50, 0, 100, true},
    {"view all", R(10, 20, 999), 3, 0, 0, 0, 999, true},
    {"span larger than the log", R(0, 50, 30), 2, 0, 10, 0, 30, true},
    // two samples: zooming must not leave an empty graph behind
    {"zoom out on two samples", R(0, 1, 1), 0, 1.5, 0, 0, 1, false},
    {"zoom on one sample", R(0, 0, 0), 0, 0.75, 0, 0, 0, false},
};

INSTANTIATE_TEST_SUITE_P(Table, RangeOps, ::testing::ValuesIn(kRangeCases));

// Each step cuts the span by a quarter until it would fall below ten samples each side of 50000;
// from then on RelZoom leaves it, so 100 steps end at 49990..50010.
TEST(RangeOps, RepeatedZoomInStopsAtTenEachSide)
{
    TViewRange r = R(0, 100000, 100000);
    for (int i = 0; i < 100; ++i)
        RelZoom(r, 0.75);
    EXPECT_EQ(r.Von, 49990);
    EXPECT_EQ(r.Bis, 50010);
}

// The pixel maps linearly into the view, pixel 500 of 1000 on 100..200 giving 150, and pixels left
// or right of the width are held to Von and Bis.
TEST(RangeOps, SampleAtXIsLimitedToTheView)
{
    const TViewRange r = R(100, 200, 999);
    EXPECT_EQ(SampleAtX(r, 0, 1000), 100);
    EXPECT_EQ(SampleAtX(r, 500, 1000), 150);
    EXPECT_EQ(SampleAtX(r, 5000, 1000), 200);
    EXPECT_EQ(SampleAtX(r, -40, 1000), 100);
}

// The expected values grow by about 0.23 per hundredfold span, 1.1151 at 100 and 1.3454 at 10000,
// and the factor is capped at 1.5 from a span of 230000 on.
TEST(Wheel, FactorGrowsWithTheSpanUpTo1_5)
{
    EXPECT_NEAR(WheelZoomFaktor(100), 1.1151, 1e-4);
    EXPECT_NEAR(WheelZoomFaktor(10000), 1.3454, 1e-4);
    EXPECT_DOUBLE_EQ(WheelZoomFaktor(230000), 1.5);
    EXPECT_DOUBLE_EQ(WheelZoomFaktor(5000000), 1.5);
}

// A positive delta zooms in around the sample under the pixel, here Von at pixel 0; a negative one
// widens both sides; a view of one sample (5..5) gives false.
TEST(Wheel, StepAtTheLeftEdgeZoomsAroundVonIdx)
{
    TViewRange r = R(1000, 2000, 99999);
    EXPECT_TRUE(WheelZoom(r, 0, 1000, 120));
    EXPECT_EQ(r.Von, 990);
    EXPECT_LT(r.Bis, 2000);
    TViewRange out = R(1000, 2000, 99999);
    EXPECT_TRUE(WheelZoom(out, 500, 1000, -120));
    EXPECT_LT(out.Von, 1000);
    EXPECT_GT(out.Bis, 2000);
    TViewRange leer = R(5, 5, 99);
    EXPECT_FALSE(WheelZoom(leer, 0, 1000, 120));
}

// The table expects Max = Last, PageSize = Bis - Von and Position = Von; the large change is 49
// for a page of 99, 500 for the large pages and 0 for a page of 4, and a view of one sample gives
// Gueltig false with the other figures unchecked.
TEST(Scrollbar, FiguresFollowTheView)
{
    struct Case { TViewRange r; bool ok; int max, page, pos, large; } cases[] = {
        {R(900, 999, 999), true, 999, 99, 900, 49},
        {R(0, 50000, 100000), true, 100000, 50000, 0, 500},
        {R(95, 99, 99), true, 99, 4, 95, 0},         // step 4: large change untouched
        {R(0, 0, 0), false, 0, 0, 0, 0},             // one sample: bar untouched
        {R(60000, 100000, 100000), true, 100000, 40000, 60000, 500},
    };
    for (const Case &c : cases) {
        const TScrollbarWerte s = ScrollbarUpdate(c.r);
        EXPECT_EQ(s.Gueltig, c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(s.Max, c.max);
        EXPECT_EQ(s.PageSize, c.page);
        EXPECT_EQ(s.Position, c.pos);
        EXPECT_EQ(s.LargeChange, c.large);
    }
}

// The delay is half the last repaint time, at least 10 and at most 1000; halves round to even, so
// 41 gives 20 but 43 gives 22.
TEST(Repaint, DelayIsHalfTheLastRepaintWithinLimits)
{
    const struct { double ms; int delay; } cases[] = {
        {0, 10}, {5, 10}, {100, 50}, {41, 20}, {43, 22}, {1999, 1000}, {30000, 1000},
    };
    for (auto c : cases)
        EXPECT_EQ(RepaintDelay(c.ms), c.delay) << c.ms;
}

// A maximum of 10 or below, zero and negatives included, gets the top 10 and one decimal; above it
// the top goes up (10.5 gives 20) and labels show no decimals.
TEST(ValueAxis, AutomaticTopAndLabelFormat)
{
    const struct { double m, top; const char *fmt; } cases[] = {
        {0, 10, "%0:5.1f"},       {7, 10, "%0:5.1f"},        {10, 10, "%0:5.1f"},
        {10.5, 20, "%0:5.0f"},    {199999, 200000, "%0:5.0f"}, {250000, 250000, "%0:5.0f"},
        {-3, 10, "%0:5.1f"},
    };
    for (auto c : cases) {
        EXPECT_DOUBLE_EQ(AutoYMax(c.m), c.top) << c.m;
        EXPECT_STREQ(WertLabelFormat(AutoYMax(c.m), 0), c.fmt) << c.m;
    }
    EXPECT_STREQ(WertLabelFormat(5, 0), "%0:5.1f"); // a manual top of 5
}

// 1, 2 or 5 times a power of ten (up to rounding of the power).
bool AufDerLeiter(double s)
{
    // The 1e-9 keeps a log10 that lands just under a whole number from dropping p a decade; for
    // 0.005, p is 0.001 and f is 5.
    const double p = std::pow(10.0, std::floor(std::log10(s) + 1e-9));
    const double f = s / p;
    return std::fabs(f - 1) < 1e-9 || std::fabs(f - 2) < 1e-9 || std::fabs(f - 5) < 1e-9;
}

// The table expects the smallest 1, 2 or 5 times a power of ten not below x (0.0021 gives 0.005,
// 3e6 gives 5e6), and 0 for zero, negatives, NaN and infinity; the tolerance scales with the step,
// so those zero cases must be exact.
TEST(ValueAxis, LadderStepIsTheFirstOneTwoFiveNotBelow)
{
    const struct { double x, schritt; } cases[] = {
        {1, 1},         {1.01, 2},    {2, 2},        {2.5, 5},        {5, 5},       {7.6, 10},
        {10, 10},       {0.3, 0.5},   {0.02, 0.02},  {0.0021, 0.005}, {999, 1000},  {1000, 1000},
        {1e-7, 1e-7},   {3e6, 5e6},   {0, 0},        {-4, 0},         {NAN, 0},     {INFINITY, 0},
    };
    for (auto c : cases)
        EXPECT_NEAR(LeiterSchritt(c.x), c.schritt, c.schritt * 1e-12) << c.x;
}

TEST(ValueAxis, FittedAxisStepsOnTheLadderOfTheAutomaticAxis)
{
    // the automatic top is ten of the fitted axis's steps for the same top
    for (double f : {10.0, 20.0, 50.0, 100.0, 2000.0})
        EXPECT_DOUBLE_EQ(AngepassteWertAchse(f).Top, AutoYMax(f)) << f;
    // 79.695 goes up to 80 in 8 steps of 10; the decimals follow the step, steps of 0.005 needing
    // three.
    const struct { double f, top; int teile; const char *fmt; } cases[] = {
        {79.695, 80, 8, "%0:5.0f"},   // the users' 15, 38, 57, 76 ...: now 10, 20 ... 70
        {11.55, 12, 6, "%0:5.1f"},    // steps of 2, one decimal as below the automatic top 20
        {262.5, 300, 6, "%0:5.0f"},   // steps of 50
        {8.4, 9, 9, "%0:5.1f"},       // steps of 1, one decimal as on the automatic top 10
        {0.021, 0.025, 5, "%0:5.3f"}, // steps of 0.005
        {0.315, 0.35, 7, "%0:5.2f"},
        {41, 45, 9, "%0:5.0f"},
        {100, 100, 10, "%0:5.0f"},
    };
    for (auto c : cases) {
        const TWertAchse a = AngepassteWertAchse(c.f);
        EXPECT_NEAR(a.Top, c.top, c.top * 1e-12) << c.f;
        EXPECT_EQ(a.Teile, c.teile) << c.f;
        EXPECT_EQ(AngepasstesLabelFormat(a), c.fmt) << c.f;
    }
    // over a sweep of tops: a ladder step, 4 to 10 of them, the top not below f
    for (double f = 1e-4; f < 1e7; f *= 1.0137) {
        // The sweep multiplies f by 1.0137 from 1e-4 to 1e7, about 1900 tops; the last check means
        // the top is the first multiple of the step not below f.
        const TWertAchse a = AngepassteWertAchse(f);
        EXPECT_TRUE(AufDerLeiter(a.Schritt())) << f << " " << a.Schritt();
        EXPECT_GE(a.Teile, 4) << f;
        EXPECT_LE(a.Teile, 10) << f;
        EXPECT_GE(a.Top, f * (1 - 1e-9)) << f;
        EXPECT_LT(a.Top - a.Schritt(), f) << f;
    }
    EXPECT_EQ(AngepassteWertAchse(0).Top, 0);
    EXPECT_EQ(AngepassteWertAchse(-1).Top, 0);
}

// The box is 60 by 24 pixels; a label that overlaps something moves to 2 pixels below it, and a
// gap lower than the box is passed (36..50 is only 14 high, so it lands at 72). When the next
// place below an obstacle ending at 190 would run past the bottom, the label keeps its own place.
TEST(CommentLabels, PlacesClearOfWhatLiesThere)
{
    using rtl::TRect;
    const TRect box{100, 6, 160, 30};
    const std::vector<TRect> keine;
    struct Fall {
        const char *name;
        std::vector<TRect> belegt, rand;
        TRect erwartet;
    } faelle[] = {
        {"nothing there: its own place", {}, {}, box},
        {"a neighbour beside it: its own place", {{161, 6, 200, 34}}, {}, box},
        {"an earlier label over it: below that one", {{150, 6, 220, 34}}, {}, {100, 36, 160, 60}},
        {"two stacked: below both", {{150, 6, 220, 34}, {90, 36, 130, 64}}, {}, {100, 66, 160, 90}},
        {"a gap too low for it is passed", {{150, 6, 220, 34}, {90, 50, 130, 70}}, {}, {100, 72, 160, 96}},
        {"the legend: below it", {{140, 4, 300, 80}}, {}, {100, 82, 160, 106}},
        {"a value label at the edge: moved sideways", {}, {{95, 10, 120, 22}, {95, 40, 120, 52}},
         {122, 6, 182, 30}},
        {"no free place above the bottom: its own place", {{0, 0, 400, 190}}, {}, box},
    };
    for (const Fall &f : faelle) {
        const TRect r = LabelPlatz(box, 4, f.belegt, f.rand, 122, 380, 200);
        EXPECT_EQ(r, f.erwartet) << f.name;
        EXPECT_EQ(r.Width(), box.Width()) << f.name;
        EXPECT_EQ(r.Height(), box.Height()) << f.name;
    }
}

// TSD turns days into tenths of a second (a day is 864000, half a second 5); 3000 days would be
// 2592000000, beyond 32 bits, and throws.
TEST(TimeGrid, TenthsOfASecond)
{
    EXPECT_EQ(TSD(1.0), 864000);
    EXPECT_EQ(TSD(0.5 / 86400), 5);
    EXPECT_EQ(TSD(-1.0), -864000);
    EXPECT_THROW(TSD(3000.0), rtl::ERangeError);
    EXPECT_EQ(StufenGrau(0), 0);
    EXPECT_EQ(StufenGrau(1), 42);
    EXPECT_EQ(StufenGrau(3), 128);
    EXPECT_EQ(StufenGrau(5), 212);
}

TEST(TimeGrid, TwelveHoursOn1200PixelsGiveHourAndQuarterLines)
{
    const double day = 45000;
    const double t0 = day + 10.0 / 24, t1 = day + 22.0 / 24;
    // 36 s per pixel: hours are 100 px apart, quarters 25 px, minutes 1.7 px
    for (int c : {4, 6}) {
        const auto ticks = ZeitTicks(t0, t1, 1200, c);
        int hours = 0, quarters = 0;
        for (const TZeitTick &t : ticks) {
            ASSERT_TRUE(t.Stufe == 1 || t.Stufe == 2) << t.Stufe;
            if (t.Stufe == 1) {
                ++hours;
                EXPECT_TRUE(t.Beschriftbar);
            } else {
                ++quarters;
                EXPECT_EQ(t.Beschriftbar, 25 > 5 * c);
            }
        }
        EXPECT_EQ(hours, 13);
        EXPECT_EQ(quarters, 36);
        EXPECT_EQ(ticks.front().X, 0);
        EXPECT_EQ(ticks[4].X, 100); // 11:00
        EXPECT_EQ(ticks[4].Stufe, 1);
    }
}

// The grid visits only the ticks it can show; it must give exactly the
// ticks of the walk over every step (spans from seconds to months, starts
// before and after midnight, negative days).
TEST(TimeGrid, SkippingWalkGivesTheTicksOfTheFullWalk)
{
    // The reference walk: s is seconds per pixel, and each multiple of step in tenths of a second
    // between t0 and t1, counted from the whole day d, gets the first level whose STMOD divides
    // it. It is kept only when that level's lines are more than 16 pixels apart, and labelled when
    // they are more than STTW[level]*c apart.
    auto vollerLauf = [](double t0, double t1, int breite, int c) {
        std::vector<TZeitTick> out;
        const double s = (t1 - t0) * 86400.0 / breite;
        const int step = s > 300 ? 300 : s > 60 ? 60 : s > 30 ? 30 : s > 20 ? 20 : s > 10 ? 10 : 1;
        const double d = std::trunc(t0);
        const std::int32_t z0 = TSD(t0 - d), z1 = TSD(t1 - d);
        for (long long i = z0 / step; i <= z1 / step; ++i) {
            const long long tick = i * step;
            int level = -1;
            for (int j = 0; j < ZeitStufen && level < 0; ++j)
                if (tick % STMOD[j] == 0)
                    level = j;
            if (level < 0 || !((STMOD[level] / 10.0) / s > 16))
                continue;
            out.push_back({RndInt(double(tick - z0) / s / 10), level, d + double(tick) / 864000,
                           (STMOD[level] / 10.0) / s > double(STTW[level]) * c});
        }
        return out;
    };
    int verglichen = 0;
    // 2 days, 4 starts, 6 spans and 3 widths give 144 comparisons of whole tick lists.
    for (double day : {45000.0, -3.0})
        for (double start : {0.0, 0.3, 0.99999, 0.123456789})
            for (double spanne : {20.0 / 86400, 0.01, 0.2, 1.0, 3.3, 40.0})
                for (int breite : {300, 1432, 3000}) {
                    const double t0 = day + start, t1 = t0 + spanne;
                    const auto soll = vollerLauf(t0, t1, breite, 6), ist = ZeitTicks(t0, t1, breite, 6);
                    ASSERT_EQ(ist.size(), soll.size()) << t0 << " " << spanne << " " << breite;
                    for (std::size_t i = 0; i < ist.size(); ++i) {
                        EXPECT_EQ(ist[i].X, soll[i].X);
                        EXPECT_EQ(ist[i].Stufe, soll[i].Stufe);
                        EXPECT_EQ(ist[i].Zeit, soll[i].Zeit);
                        EXPECT_EQ(ist[i].Beschriftbar, soll[i].Beschriftbar);
                    }
                    verglichen += int(ist.size());
                }
    EXPECT_GT(verglichen, 1000);
}

TEST(TimeGrid, MidnightIsADayTickAndDegenerateSpansGiveNone)
{
    const double day = 45000;
    // 0.75 to 1.25 of a day on 1200 pixels puts midnight halfway, at pixel 600.
    const auto ticks = ZeitTicks(day + 0.75, day + 1.25, 1200, 6);
    bool midnight = false;
    for (const TZeitTick &t : ticks)
        if (t.Stufe == 0) {
            midnight = true;
            EXPECT_EQ(t.X, 600);
            EXPECT_DOUBLE_EQ(t.Zeit, day + 1);
        }
    EXPECT_TRUE(midnight);
    EXPECT_TRUE(ZeitTicks(day, day, 1000, 6).empty());
    EXPECT_TRUE(ZeitTicks(day + 0.5, day + 0.4, 1000, 6).empty());
    EXPECT_TRUE(ZeitTicks(day, day + 1, 0, 6).empty());
    // a month: only day lines are spaced widely enough
    const auto month = ZeitTicks(day, day + 30, 1400, 6);
    // Thirty days on 1400 pixels put day lines about 47 pixels apart, so all 31 from day to day+30
    // are kept; over a year they would be under 4 pixels apart.
    EXPECT_EQ(month.size(), 31u);
    for (const TZeitTick &t : month)
        EXPECT_EQ(t.Stufe, 0);
    // a year: not even days are 16 pixels apart
    EXPECT_TRUE(ZeitTicks(day, day + 365, 1400, 6).empty());
}

TEST(Rounding, HalvesGoToTheEvenNeighbour)
{
    EXPECT_EQ(Rnd(0.5), 0);
    EXPECT_EQ(Rnd(1.5), 2);
    EXPECT_EQ(Rnd(2.5), 2);
    EXPECT_EQ(Rnd(-0.5), 0);
    EXPECT_EQ(Rnd(-1.5), -2);
    EXPECT_EQ(Rnd(std::nan("")), 0);
    EXPECT_EQ(RndInt(1e20), 2147483647);
}

} // namespace
