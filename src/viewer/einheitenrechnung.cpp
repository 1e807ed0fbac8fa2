/*
 * Evaluates the unit conversion arithmetic: the analyser and plane-wave conversions, the formula a
 * x^2 + b x + c + d sqrt(|x|), the fit of its parabola part through three examples, and the
 * sampling of the formula at each pixel column for the preview. The plot's ranges start from
 * TFormelPlot's defaults and only ever widen.
 */
#include "viewer/einheitenrechnung.h"

#include <algorithm>
#include <cmath>

double HFWert(double v, double Faktor) { return std::fabs(v * Faktor); }

double EbeneWelleMVm(double S) { return 1000.0 * std::sqrt(std::fabs(S) / 1000000.0 * 377.0); }

double TFormel::operator()(double x) const { return a * x * x + b * x + c + d * std::sqrt(std::fabs(x)); }

bool ParabelDurch(const std::array<double, 3> &x, const std::array<double, 3> &y, TFormel &F)
{
    const double D = (x[0] - x[1]) * (x[0] - x[2]) * (x[1] - x[2]);
    // D is zero when any two inputs coincide; the negated comparison also rejects a NaN D.
    if (!(std::fabs(D) > 1e-5))
        return false;
    // Lagrange form: y = sum y_i * (x - x_j)(x - x_k) / ((x_i - x_j)(x_i - x_k))
    double a = 0, b = 0, c = 0;
    for (int i = 0; i < 3; ++i) {
        const double xj = x[std::size_t((i + 1) % 3)], xk = x[std::size_t((i + 2) % 3)];
        // Expanding (x - xj)(x - xk) into x^2 - (xj + xk) x + xj xk gives each term's share of a,
        // b and c. Example: x = 0, 1, 2 and y = 0, 1, 4 give w = 0, -1, 2, hence a = 1, b = 0, c =
        // 0.
        const double w = y[std::size_t(i)] / ((x[std::size_t(i)] - xj) * (x[std::size_t(i)] - xk));
        a += w;
        b -= w * (xj + xk);
        c += w * xj * xk;
    }
    F.a = a;
    F.b = b;
    F.c = c;
    return true;
}

TFormelPlot FormelPlot(const TFormel &F, const std::array<double, 3> &BeispielX,
                       const std::array<double, 3> &BeispielY, int Links, int Rechts)
{
    TFormelPlot p;
    // Non-finite examples are skipped, so with none left the range stays 0..10.
    for (double x : BeispielX)
        if (std::isfinite(x)) {
            p.XMin = std::min(p.XMin, x);
            p.XMax = std::max(p.XMax, x);
        }
    for (double y : BeispielY)
        if (std::isfinite(y)) {
            p.YMin = std::min(p.YMin, y);
            p.YMax = std::max(p.YMax, y);
        }
    const int n = std::max(Rechts - Links + 1, 0);
    p.Kurve.resize(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        // The columns spread evenly from XMin to XMax, and a single column takes XMin. Rechts <
        // Links leaves Kurve empty.
        const double x = n > 1 ? p.XMin + (p.XMax - p.XMin) * i / (n - 1) : p.XMin;
        const double y = F(x);
        p.Kurve[std::size_t(i)] = y;
        if (std::isfinite(y)) {
            p.YMin = std::min(p.YMin, y);
            p.YMax = std::max(p.YMax, y);
        }
    }
    return p;
}
