// The rules of the edge criterion dialog without its widgets: which kind is
// chosen, the value in the edit, the value remembered per kind within one
// showing, the label and number of decimals beside the value and the
// default value of each kind. TFlKritForm (flkritu.h) shows this state.
#pragma once

#include "logdata/kanalu.h"

#include <array>
#include <string>

class TFlKritWerte {
public:
    // The value edit's bounds.
    static constexpr double WertMin = 0;
    static constexpr double WertMax = 1e99;

    void SetAvg(double v) { FAvg = v; }
    void SetStDev(double v) { FStDev = v; }
    // The channel's unit name; runs the kind-selection step (Krit).
    void SetUnit(const std::string &u);
    // Keeps the edit's current value as the remembered value of Art, then
    // selects Art (Krit). A value outside the four kinds selects none.
    void SetFlankenSchwellenArt(int Art);
    // Remembers v for the selected kind and puts it into the edit.
    void SetFlankenSchwelle(double v);

    // WertChange: the user typed v; it is remembered for the selected kind.
    void SetzeWert(double v);
    // VorgabeClick: the default of the selected kind into the edit
    // (standard deviation, 2.0, 5000.0, mean + standard deviation); nothing
    // when no kind is selected.
    void Vorgabe();
    // KritClick: label and decimals for the selected kind, the remembered
    // value when it is above 0.01 (else the default), rounded to the
    // decimals. Nothing when no kind is selected.
    void Krit();
    // The user picked a kind (radio group): selects it and runs Krit.
    void WaehleArt(int Art);

    // The selected kind, 0..3, or -1.
    int Art() const { return FArt; }
    // The edit's value.
    double Wert() const { return FWert; }
    const std::string &Label() const { return FLabel; }
    int Dezimalen() const { return FDezimalen; }
    double Gemerkt(int Art) const { return FGemerkt[std::size_t(Art)]; }

private:
    static bool IstArt(int a) { return a >= 0 && a <= 3; }
    void setWert(double v);

    double FAvg = 0, FStDev = 0;
    std::string FUnit;
    std::array<double, 4> FGemerkt{};
    int FArt = -1;
    double FWert = 0;
    std::string FLabel;
    int FDezimalen = 1;
};
