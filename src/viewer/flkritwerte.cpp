/*
 * Keeps the edge criterion's state: the selected kind, a value clamped to WertMin..WertMax, and a
 * remembered value per kind. Krit is the central step, run by SetUnit and WaehleArt. It sets the
 * label and decimals, restores the remembered value or else the default, then rounds to the
 * decimals.
 */
#include "viewer/flkritwerte.h"

#include "rtl/numfmt.h"

#include <algorithm>
#include <cmath>

void TFlKritWerte::setWert(double v)
{
    // NaN becomes WertMin.
    FWert = std::isnan(v) ? WertMin : std::clamp(v, WertMin, WertMax);
}

void TFlKritWerte::SetUnit(const std::string &u)
{
    FUnit = u;
    Krit();
}

void TFlKritWerte::SetFlankenSchwellenArt(int Art)
{
    // The current edit value is stored under the new kind first, so Krit restores it when it is
    // above 0.01.
    if (IstArt(Art))
        FGemerkt[std::size_t(Art)] = FWert;
    WaehleArt(Art);
}

void TFlKritWerte::SetFlankenSchwelle(double v)
{
    if (IstArt(FArt))
        FGemerkt[std::size_t(FArt)] = v;
    setWert(v);
}

void TFlKritWerte::SetzeWert(double v)
{
    setWert(v);
    if (IstArt(FArt))
        FGemerkt[std::size_t(FArt)] = FWert;
}

void TFlKritWerte::Vorgabe()
{
    switch (FArt) {
    case fs_absAnst: SetzeWert(FStDev); break;
    case fs_relAnst: SetzeWert(2.0); break;
    case fs_steigung: SetzeWert(5000.0); break;
    case fs_schwelle: SetzeWert(FAvg + FStDev); break;
    default: break;
    }
}

void TFlKritWerte::WaehleArt(int Art)
{
    FArt = IstArt(Art) ? Art : -1;
    Krit();
}

void TFlKritWerte::Krit()
{
    if (!IstArt(FArt))
        return;
    // Only the unit "nT" gets whole numbers.
    const int ganz = FUnit == "nT" ? 0 : 1;
    switch (FArt) {
    case fs_absAnst:
    case fs_schwelle:
        FLabel = FUnit;
        FDezimalen = ganz;
        break;
    case fs_relAnst:
        FLabel.clear();
        FDezimalen = 1;
        break;
    case fs_steigung:
        FLabel = FUnit + "/s";
        FDezimalen = ganz;
        break;
    }
    const double gemerkt = FGemerkt[std::size_t(FArt)];
    if (gemerkt > 0.01)
        SetzeWert(gemerkt);
    else
        Vorgabe(); // a remembered value of 0.01 or less counts as not set
    // WertEditSettings: the value becomes a multiple of the edit's step
    const double stufen = std::pow(10.0, FDezimalen);
    const double v = FWert * stufen;
    // Example: 12.34 with 1 decimal gives 123.4, rounded to 123, so 12.3. Magnitudes from 9e18 up
    // are left unrounded.
    if (std::fabs(v) < 9e18)
        SetzeWert(double(rtl::RoundEven(v)) / stufen);
}
