#include "viewer/mausutilsu.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

using namespace viewer;
constexpr double pi = std::numbers::pi;

TEST(Winkel, QuadrantsAndAxes)
{
    const struct { double dx, dy, w; } cases[] = {
        {1, 0, 0},       {0, 0, 0},           {0, -1, -pi / 2}, {0, 1, pi / 2},
        {-1, 0, pi},     {-1, -1, 5 * pi / 4}, {1, 1, pi / 4},   {-1, 1, 3 * pi / 4},
        {1, -1, -pi / 4},
    };
    for (auto c : cases) {
        const double w = Winkel(c.dx, c.dy);
        EXPECT_NEAR(w, c.w, 1e-12) << c.dx << "," << c.dy;
        EXPECT_GE(w, -pi / 2);
        EXPECT_LT(w, 3 * pi / 2);
    }
}

TEST(MausRichtung, EightLettersCounterClockwiseOnScreen)
{
    const struct { int dx, dy; char c; } cases[] = {
        {5, 0, 'A'}, {5, -5, 'B'}, {0, -5, 'C'}, {-5, -5, 'D'}, {-5, 0, 'E'},
        {-5, 5, 'F'}, {0, 5, 'G'}, {5, 5, 'H'},  {0, 0, '0'},
        {10, -3, 'A'}, {10, -5, 'B'}, // 16.7 and 26.6 degrees: the border lies at 22.5
        {3, 10, 'G'},
    };
    for (auto c : cases)
        EXPECT_EQ(MausRichtung(c.dx, c.dy), c.c) << c.dx << "," << c.dy;
}

TEST(MausRichtungKompakten, KeepsOnlyRepeatedDirectionsBeforeTheLatest)
{
    const struct { const char *moves; const char *result; } cases[] = {
        {"A", "A"},
        {"AA", "AA"},
        {"AAA", "AA"},
        {"AB", "B"},          // a direction seen once is replaced by the next
        {"AAB", "AB"},
        {"AABC", "AC"},
        {"AABB", "AB" "B"},
        {"AABBA", "ABA"},
        {"EEFFGGH", "EFGH"},
        {"EEFFGG0", "EFG0"},
    };
    for (auto c : cases) {
        std::string s;
        for (const char *p = c.moves; *p; ++p)
            s = MausRichtungKompakten(s, *p);
        EXPECT_EQ(s, c.result) << c.moves;
    }
}

TEST(MausWinkel, WrapsIntoMinusPiToPi)
{
    EXPECT_NEAR(MausWinkel(1, 0, 0, -1), pi / 2, 1e-12);
    EXPECT_NEAR(MausWinkel(0, -1, -1, 1), 3 * pi / 4, 1e-12); // -5pi/4 + 2pi
    EXPECT_NEAR(MausWinkel(-1, 1, 0, -1), -3 * pi / 4, 1e-12);
    EXPECT_NEAR(MausWinkel(1, 0, 1, 0), 0, 1e-12);
}

TEST(Gesten, CircleIsRecognisedOneDirectionAfterItCloses)
{
    // clockwise on screen from a rightward stroke, every direction seen twice
    const std::string raw = "AAHHGGFFEEDDCCBBAAHHGG";
    std::string s;
    int firstHit = -1;
    for (int i = 0; i < int(raw.size()); ++i) {
        s = MausRichtungKompakten(s, raw[i]);
        if (firstHit < 0 && IstKreisGeste(s))
            firstHit = i;
    }
    EXPECT_EQ(firstHit, 19);
    // counter-clockwise from a leftward stroke: "EFGHABCD" is found as soon
    // as it is committed
    s.clear();
    firstHit = -1;
    const std::string ccw = "EEFFGGHHAABBCCDDEEFF";
    for (int i = 0; i < int(ccw.size()); ++i) {
        s = MausRichtungKompakten(s, ccw[i]);
        if (firstHit < 0 && IstKreisGeste(s))
            firstHit = i;
    }
    EXPECT_EQ(firstHit, 15);
    // a half circle or a straight stroke is no circle
    for (const char *g : {"", "A", "ABCDEFG", "AAAAAAAAAA", "ABCDEFGHAB" "CD"})
        EXPECT_FALSE(IstKreisGeste(g)) << g;
}

TEST(Gesten, HookStrokes)
{
    for (const char *g : {"EFGHA", "EFGH", "DEFGH", "DEFGHA", "FGH"})
        EXPECT_TRUE(IstHakenGeste(g)) << g;
    for (const char *g : {"EFG0", "EFG", "", "AEFGH", "EFGHAB"})
        EXPECT_FALSE(IstHakenGeste(g)) << g;
}

TEST(Gesten, CircleZoomFactorDirection)
{
    // alpha > 0 (clockwise on screen) zooms in, alpha <= 0 zooms out
    EXPECT_LT(KreisZoomFaktor(0.1), 1);
    EXPECT_GT(KreisZoomFaktor(-0.1), 1);
    // k = [0 * 40 + 1] = 1: two steps of 1.01
    EXPECT_NEAR(KreisZoomFaktor(0), 1.01 * 1.01, 1e-12);
    // k = [0.25 * 40 + 1] = 11: twelve steps
    double f = 1;
    for (int i = 0; i < 12; ++i)
        f /= 1.01;
    EXPECT_NEAR(KreisZoomFaktor(0.25), f, 1e-12);
}
