// The arithmetic of the viewer's unit conversions: the HF analyser's voltage
// as a power density, the plane-wave law from power density to field
// strength, the general formula of the conversion dialog with the parabola
// through three example points, and the value ranges of its preview plot.
#pragma once

#include <array>
#include <vector>

// |v x Faktor|: an analyser output voltage v (mV) as a power density in
// uW/m^2, with Faktor from HFFaktor (multipoint/hfeinheitu.h).
double HFWert(double v, double Faktor);

// The field strength in mV/m of a plane wave with the power density S in
// uW/m^2 (377 ohm free-space impedance): 1000 x sqrt(|S| / 1e6 x 377).
double EbeneWelleMVm(double S);

// display = a x^2 + b x + c + d sqrt(|x|)
struct TFormel {
    double a = 0; // square
    double b = 1; // linear
    double c = 0; // offset
    double d = 0; // square root
    double operator()(double x) const;
    friend bool operator==(const TFormel &, const TFormel &) = default;
};

// The formula the conversion dialog opens with: d = 19.4164, the rest 0
// (uW/m^2 to mV/m by the plane-wave law).
inline constexpr TFormel EbeneWelleFormel{0, 0, 0, 19.4164};

// The parabola through (x[i], y[i]), i = 0..2: sets F.a, F.b and F.c (F.d
// stays) and answers true; answers false and leaves F alone when the inputs
// (nearly) coincide, |(x0 - x1)(x0 - x2)(x1 - x2)| <= 1e-5.
bool ParabelDurch(const std::array<double, 3> &x, const std::array<double, 3> &y, TFormel &F);

// The preview plot of a formula over pixel columns Links..Rechts.
struct TFormelPlot {
    double XMin = 0, XMax = 10; // 0..10 widened to every example input
    double YMin = 0, YMax = 1;  // 0..1 widened to every example output and every curve point
    std::vector<double> Kurve;  // the formula's value at each column, Links first
};
TFormelPlot FormelPlot(const TFormel &F, const std::array<double, 3> &BeispielX,
                       const std::array<double, 3> &BeispielY, int Links, int Rechts);
