#include "viewer/flkritwerte.h"

#include <gtest/gtest.h>

namespace {

// The dialog as the command prepares it: mean, deviation, unit, the
// channel's kind, its threshold; then the show step (Krit).
TFlKritWerte Geoeffnet(const std::string &Unit, int Art, double Schwelle, double Avg = 120.4, double StDev = 30.2)
{
    TFlKritWerte w;
    w.SetAvg(Avg);
    w.SetStDev(StDev);
    w.SetUnit(Unit);
    w.SetFlankenSchwellenArt(Art);
    w.SetFlankenSchwelle(Schwelle);
    w.Krit();
    return w;
}

TEST(TFlKritWerte, OpensWithTheStoredValueOrTheDefaultRoundedToTheUnitsDecimals)
{
    const struct {
        const char *unit;
        int art;
        double schwelle;
        double wert;
        const char *label;
        int dezimalen;
    } faelle[] = {
        {"nT", fs_schwelle, -1, 151, "nT", 0},       // 150.6 to no decimals
        {"µT", fs_schwelle, -1, 150.6, "µT", 1},
        {"nT", fs_schwelle, 0.01, 151, "nT", 0},     // 0.01 or less counts as not set
        {"nT", fs_schwelle, 200.4, 200, "nT", 0},
        {"V/m", fs_absAnst, 0, 30.2, "V/m", 1},      // default: the deviation
        {"nT", fs_relAnst, -1, 2.0, "", 1},
        {"nT", fs_relAnst, 3.25, 3.2, "", 1},        // a tie goes to the even tenth
        {"nT", fs_steigung, -1, 5000, "nT/s", 0},
        {"mG", fs_steigung, 12.34, 12.3, "mG/s", 1},
    };
    for (const auto &f : faelle) {
        const TFlKritWerte w = Geoeffnet(f.unit, f.art, f.schwelle);
        EXPECT_EQ(w.Art(), f.art) << f.unit << " " << f.schwelle;
        EXPECT_NEAR(w.Wert(), f.wert, 1e-9) << f.unit << " " << f.art << " " << f.schwelle;
        EXPECT_EQ(w.Label(), f.label) << f.unit << " " << f.art;
        EXPECT_EQ(w.Dezimalen(), f.dezimalen) << f.unit << " " << f.art;
    }
}

TEST(TFlKritWerte, EachKindRemembersItsValueWithinOneShowing)
{
    TFlKritWerte w = Geoeffnet("nT", fs_absAnst, 12);
    EXPECT_EQ(w.Wert(), 12);
    w.WaehleArt(fs_steigung);
    EXPECT_EQ(w.Wert(), 5000);
    w.SetzeWert(700);
    w.WaehleArt(fs_absAnst);
    EXPECT_EQ(w.Wert(), 12);
    w.WaehleArt(fs_steigung);
    EXPECT_EQ(w.Wert(), 700);
    // the default button replaces the remembered value too
    w.Vorgabe();
    w.WaehleArt(fs_relAnst);
    w.WaehleArt(fs_steigung);
    EXPECT_EQ(w.Wert(), 5000);
}

TEST(TFlKritWerte, DefaultsByKindAndTheEditsBounds)
{
    TFlKritWerte w = Geoeffnet("V/m", fs_schwelle, 5);
    const double vorgabe[] = {30.2, 2.0, 5000.0, 150.6};
    for (int art = 0; art < 4; ++art) {
        w.WaehleArt(art);
        w.Vorgabe();
        EXPECT_NEAR(w.Wert(), vorgabe[art], 1e-9) << art;
    }
    w.SetzeWert(-3); // the edit takes nothing below 0
    EXPECT_EQ(w.Wert(), 0);
    // a kind outside the four selects none; the default and the show step then change nothing
    TFlKritWerte x = Geoeffnet("nT", 7, 42);
    EXPECT_EQ(x.Art(), -1);
    x.Vorgabe();
    EXPECT_EQ(x.Wert(), 42);
}

} // namespace
