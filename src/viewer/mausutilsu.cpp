/*
 * Pure gesture maths for the graph's mouse handling. Winkel gives the angle of a movement, and
 * MausRichtung sorts it into eight letters. MausRichtungKompakten folds successive letters into a
 * string, which IstKreisGeste and IstHakenGeste then match. MausWinkel and KreisZoomFaktor turn
 * the turning between points into a zoom factor.
 */
#include "viewer/mausutilsu.h"

#include "viewer/viewmath.h"

#include <cmath>
#include <numbers>

namespace viewer {

double Winkel(double dx, double dy)
{
    // atan covers -pi/2..pi/2 for rightward vectors; leftward ones get pi added, so (-1, 0) gives
    // pi.
    if (dx > 0)
        return std::atan(dy / dx);
    if (dx < 0)
        return std::atan(dy / dx) + std::numbers::pi;
    if (dy == 0)
        return 0;
    return dy < 0 ? -std::numbers::pi / 2 : std::numbers::pi / 2;
}

char MausRichtung(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return '0';
    const double w = Winkel(dx, dy);
    // The offset of 10 keeps the argument positive. (1, 0) gives w = 0, 10*8 = 80 and 80 mod 8 =
    // 0, so 'A'. (0, -1), which points up on screen, gives w = -pi/2, 10.25*8 = 82 and 82 mod 8 =
    // 2, so 'C'.
    const long long k = Rnd((10 - w / (2 * std::numbers::pi)) * 8);
    return char('A' + ((k % 8) + 8) % 8);
}

std::string MausRichtungStr(int dx, int dy) { return std::string(1, MausRichtung(dx, dy)); }

std::string MausRichtungKompakten(std::string_view s, char c)
{
    const char e = s.empty() ? ' ' : s.back();
    std::string t(s.empty() ? std::string_view{} : s.substr(0, s.size() - 1));
    const char tLast = t.empty() ? ' ' : t.back();
    // A letter is committed only when seen twice in a row. "A" plus 'B' gives "B", dropping the
    // single A. "AB" plus 'B' gives "ABB", and "ABB" plus 'C' gives "ABC".
    if (c == e && tLast != c)
        t += c;
    t += c;
    return t;
}

double MausWinkel(double x1, double y1, double x2, double y2)
{
    double a = Winkel(x1, y1) - Winkel(x2, y2);
    // Brings the difference into -pi..pi: a difference of 3pi/2 becomes -pi/2.
    while (a > std::numbers::pi)
        a -= 2 * std::numbers::pi;
    while (a < -std::numbers::pi)
        a += 2 * std::numbers::pi;
    return a;
}

bool IstKreisGeste(std::string_view geste)
{
    if (geste.empty())
        return false;
    // The last letter is only tentative and is left out. For "ABCDEFGHAB", g is "ABCDEFGHA" (9
    // letters), so the window starts at 0 and reads "ABCDEFGH", which matches.
    const std::string_view g = geste.substr(0, geste.size() - 1);
    // the eight characters that end one before g's last character; the first
    // eight when g is not longer than that
    const std::size_t start = g.size() > 9 ? g.size() - 9 : 0;
    const std::string_view acht = g.substr(start, 8);
    return acht == "ABCDEFGH" || acht == "HGFEDCBA" || acht == "EFGHABCD" || acht == "DCBAHGFE";
}

bool IstHakenGeste(std::string_view geste)
{
    // Only exact strings match; one extra committed letter before or after fails.
    return geste == "EFGHA" || geste == "EFGH" || geste == "DEFGH" || geste == "DEFGHA" || geste == "FGH";
}

double KreisZoomFaktor(double alpha)
{
    // k+1 steps of 1.01. alpha = 0.1 gives k = 5, so six divisions, about 0.942. alpha = 0 gives k
    // = 1, so two multiplications, 1.0201, which zooms out.
    const long long k = Rnd(std::fabs(alpha) * 40 + 1);
    double f = 1;
    for (long long i = 0; i < k + 1; ++i) {
        if (alpha <= 0)
            f *= 1.01;
        else
            f /= 1.01;
    }
    return f;
}

} // namespace viewer
