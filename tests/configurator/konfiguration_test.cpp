#include "configurator/konfiguration.h"

#include "common/testfiles.h"
#include "rtl/errors.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// 2024-03-15 09:30:20.6, a moment with a fraction of a second.
const TDateTimeValue Jetzt = DatumZeitWert(2024, 3, 15, 9, 30, 20) + 0.6 / 86400;

// A settings folder of its own, English texts, the factory presets.
class Konfiguration : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("DOZEVUZ_CONFIG_DIR", (Dir / "config").c_str(), 1);
        Language = l_en;
        Speicher.GrundEinst();
    }

    TVoreinst Preset(TEinstSeite seite, const std::string &name, std::initializer_list<std::pair<TEinstellung, int>> werte)
    {
        TVoreinst v;
        v.Seite = seite;
        v.Name = name;
        v.ID1 = 1;
        for (const auto &[s, w] : werte)
            v.Werte[s] = w;
        return v;
    }

    dztest::TTempOrdner Tmp;
    const fs::path Dir = Tmp.Path();
    TVoreinstSpeicher Speicher;
};

TEST_F(Konfiguration, PagesOpenWithTheirFirstPreset)
{
    Speicher.VoreinstEinfuegen(Preset(esIntern, "int", {{eLaden, 205}, {eLaustls276, 7}, {eLogIntervall, 10}}));
    for (const bool intern : {false, true}) {
        const TKonfiguration k(Speicher, intern, Jetzt);
        // The device page shows the factory nT preset; since applying it
        // changed the controls, its list has no selection.
        const std::pair<TEinstellung, int> nT[] = {
            {eMesMagFlussd, 0}, {eErgLEDModus, 0}, {eHochpass, 3},       {eAPO, 2},
            {eErgHolster, 1},   {eErgLogwann, 1},  {egefmesgauslz281, 2},
        };
        for (const auto &[s, v] : nT)
            EXPECT_EQ(k.Wert(s), v) << int(s);
        EXPECT_EQ(k.VoreinstAuswahl(esGereinstellungen), -1);
        EXPECT_FALSE(k.HatControl(eNix));
        EXPECT_EQ(k.HatControl(eLaden), intern);
        EXPECT_EQ(k.Wert(eLaden), intern ? 205 : -1);
        EXPECT_EQ(k.Wert(eLaustls276), intern ? 7 : -1);
        // The preset's other values are 0: the choice with value 0, the number 0.
        EXPECT_EQ(k.Auswahl(eLog3D), intern ? 0 : -1);
        EXPECT_EQ(k.Wert(eTemperatur275), intern ? 0 : -1);
    }
    // A page without any preset: nothing chosen, nothing applied.
    TVoreinstSpeicher leer;
    const TKonfiguration k(leer, false, Jetzt);
    EXPECT_EQ(k.Wert(eAPO), -1);
    EXPECT_EQ(k.VoreinstAuswahl(esGereinstellungen), -1);
}

TEST_F(Konfiguration, AValueBecomesWhatItsControlCanHold)
{
    TKonfiguration k(Speicher, true, Jetzt);
    const struct {
        TEinstellung S;
        std::int32_t V;
        std::int32_t Wert;
        int Auswahl;
    } cases[] = {
        {eHochpass, 16, -1, -1},       // no choice has the value: none chosen
        {eHochpass, 2, 2, 2},          //
        {eErgTausend, 82, 82, 4},      // values are the meter's codes, not positions
        {eMKDat, 0, 0, 2},             // two choices have 0: the later one ("hfsel")
        {egefmesgauslz281, 1, -1, -1}, // 1 is not offered
        {eLaustls276, 99, 15, -1},     // numbers are held within -1..Maximum
        {eLaustls276, -7, -1, -1},     //
        {eBatKap279, 65535, 65535, -1},
    };
    for (const auto &c : cases) {
        k.SetzeWert(c.S, c.V);
        EXPECT_EQ(k.Wert(c.S), c.Wert) << int(c.S) << " = " << c.V;
        EXPECT_EQ(k.Auswahl(c.S), c.Auswahl) << int(c.S) << " = " << c.V;
    }
    // A choice picked by position: the first of the two with value 0.
    EXPECT_TRUE(k.SetzeAuswahl(eMKDat, 0));
    EXPECT_EQ(k.Wert(eMKDat), 0);
    EXPECT_EQ(k.Auswahl(eMKDat), 0);
    EXPECT_FALSE(k.SetzeAuswahl(eMKDat, 6)); // beyond the six choices: ignored
    EXPECT_EQ(k.Auswahl(eMKDat), 0);
    EXPECT_TRUE(k.SetzeAuswahl(eMKDat, -1));
    EXPECT_EQ(k.Wert(eMKDat), -1);

    // Without internal mode the internal settings have no control.
    TKonfiguration g(Speicher, false, Jetzt);
    EXPECT_FALSE(g.SetzeWert(eLaustls276, 3));
    EXPECT_FALSE(g.SetzeAuswahl(eLaden, 0));
    EXPECT_EQ(g.Wert(eLaustls276), -1);
    EXPECT_EQ(g.Auswahl(eLaden), -1);
}

TEST_F(Konfiguration, AChangedValueDropsThePresetSelectionOfItsPage)
{
    Speicher.VoreinstEinfuegen(Preset(esIntern, "int", {{eLaden, 255}}));
    TKonfiguration k(Speicher, true, Jetzt);

    // mG differs from what is shown: applied, and the selection is dropped.
    k.WaehleVoreinst(esGereinstellungen, 1);
    EXPECT_EQ(k.Wert(eMesMagFlussd), 1);
    EXPECT_EQ(k.VoreinstAuswahl(esGereinstellungen), -1);
    // Chosen again it changes nothing and stays selected.
    k.WaehleVoreinst(esGereinstellungen, 1);
    EXPECT_EQ(k.VoreinstAuswahl(esGereinstellungen), 1);
    // Setting a value to what it is keeps the selection; another value drops
    // it, on its own page only.
    k.WaehleVoreinst(esIntern, 0);
    EXPECT_EQ(k.VoreinstAuswahl(esIntern), 0);
    EXPECT_FALSE(k.SetzeWert(eAPO, 2));
    EXPECT_EQ(k.VoreinstAuswahl(esGereinstellungen), 1);
    EXPECT_TRUE(k.SetzeWert(eAPO, 3));
    EXPECT_EQ(k.VoreinstAuswahl(esGereinstellungen), -1);
    EXPECT_EQ(k.VoreinstAuswahl(esIntern), 0);
    EXPECT_TRUE(k.SetzeWert(eLautstkh277, 4));
    EXPECT_EQ(k.VoreinstAuswahl(esIntern), -1);
    // A position without a preset selects nothing and changes nothing.
    k.WaehleVoreinst(esGereinstellungen, 2);
    EXPECT_EQ(k.VoreinstAuswahl(esGereinstellungen), -1);
    EXPECT_EQ(k.Wert(eAPO), 3);
}

TEST_F(Konfiguration, SavingAndDeletingPresets)
{
    TKonfiguration k(Speicher, true, Jetzt);
    k.SetzeWert(eAPO, 3);
    k.SetzeAuswahl(eHochpass, -1); // nothing chosen: saved as -1
    k.SetzeWert(eLaden, 205);      // internal: not part of a device preset

    EXPECT_FALSE(k.NeueVoreinst(""));
    EXPECT_TRUE(k.VoreinstGeaendert());
    EXPECT_EQ(Speicher.Voreinst().size(), 2u);

    ASSERT_TRUE(k.NeueVoreinst("Tripod"));
    ASSERT_EQ(Speicher.Voreinst().size(), 3u);
    const TVoreinst &v = Speicher.Voreinst().back();
    EXPECT_EQ(v.Name, "Tripod");
    EXPECT_EQ(v.Seite, esGereinstellungen);
    EXPECT_EQ(v.Werte[eAPO], 3);
    EXPECT_EQ(v.Werte[eHochpass], -1);
    EXPECT_EQ(v.Werte[eLaden], 0);
    EXPECT_GE(v.ID1, 1);
    EXPECT_GE(v.ID2, 0);
    EXPECT_LE(v.ID1, 2147483646);
    EXPECT_LE(v.ID2, 2147483646);
    EXPECT_EQ(k.VoreinstAuswahl(esGereinstellungen), 2);

    // Deleting the selected one: out of the page's list, no selection.
    EXPECT_FALSE(k.VoreinstLoeschen(esGereinstellungen, 3));
    EXPECT_TRUE(k.VoreinstLoeschen(esGereinstellungen, 2));
    EXPECT_EQ(Speicher.Voreinst()[2].Seite, esNix);
    EXPECT_EQ(k.VoreinstAuswahl(esGereinstellungen), -1);
    EXPECT_EQ(Speicher.VoreinstNamen(esGereinstellungen).size(), 2u);
}

TEST_F(Konfiguration, ClosingWritesTheStoreOnlyAfterAPresetWasSaved)
{
    TKonfiguration k(Speicher, false, Jetzt);
    k.VoreinstLoeschen(esGereinstellungen, 0);
    k.BeimSchliessen();
    EXPECT_FALSE(fs::exists(Dir / "config" / "DOZevuz.ini"));
    k.NeueVoreinst(""); // a cancelled name marks the store too
    k.BeimSchliessen();
    EXPECT_EQ(Speicher.VoreinstText().size(), fs::file_size(Dir / "config" / "DOZevuz.ini"));
}

TEST_F(Konfiguration, TheSwitchOffFollowsTheSwitchOn)
{
    TKonfiguration k(Speicher, false, Jetzt);
    // At the start both lie at the start of the computer's day.
    EXPECT_EQ(k.Einschaltzeit(), DatumZeitWert(2024, 3, 15, 0, 0, 0));
    EXPECT_EQ(k.Ausschaltzeit(), DatumZeitWert(2024, 3, 15, 0, 0, 0));
    const TDateTimeValue ein = DatumZeitWert(2030, 5, 6, 22, 30, 15);
    k.SetzeEinschaltzeit(ein);
    k.SetzeAusschaltStunden(30);
    k.SetzeAusschaltTage(3);
    const struct {
        TAusschaltArt Art;
        TDateTimeValue Aus;
    } cases[] = {
        {aa_24h, DatumZeitWert(2030, 5, 7, 22, 30, 15)},
        {aa_36h, DatumZeitWert(2030, 5, 8, 10, 30, 15)},
        {aa_stunden, DatumZeitWert(2030, 5, 8, 4, 30, 15)},
        {aa_tage, DatumZeitWert(2030, 5, 9, 22, 30, 15)},
        // The time of its own, and the switch, keep the last one.
        {aa_zeit, DatumZeitWert(2030, 5, 9, 22, 30, 15)},
        {aa_normal, DatumZeitWert(2030, 5, 9, 22, 30, 15)},
    };
    for (const auto &c : cases) {
        k.SetzeAusschaltArt(c.Art);
        EXPECT_EQ(DateTimeToQuaro(k.Ausschaltzeit()), DateTimeToQuaro(c.Aus)) << int(c.Art);
    }
    // A new switch-on moves the switch-off along; the count of hours too.
    k.SetzeAusschaltArt(aa_stunden);
    k.SetzeEinschaltzeit(ein + 1);
    EXPECT_EQ(DateTimeToQuaro(k.Ausschaltzeit()), DateTimeToQuaro(ein + 1 + 30 / 24.0));
    k.SetzeAusschaltStunden(1);
    EXPECT_EQ(DateTimeToQuaro(k.Ausschaltzeit()), DateTimeToQuaro(ein + 1 + 1 / 24.0));
    // A result not after 1899-12-30 leaves the switch-off as it was.
    const TDateTimeValue vorher = k.Ausschaltzeit();
    k.SetzeEinschaltzeit(-3);
    EXPECT_EQ(k.Ausschaltzeit(), vorher);
}

TEST_F(Konfiguration, TheFileHoldsWhatTheConfigurationHolds)
{
    TKonfiguration k(Speicher, false, Jetzt);
    k.SetzeAuswahl(eHochpass, -1);
    k.SetzeZeitVomPC(false);
    k.SetzeZeit(DatumZeitWert(2024, 1, 1, 0, 0, 0));
    k.SetzeZeitSync(true);

    TConfigVOK c = k.ConfigVOK(Jetzt);
    EXPECT_FALSE(c.Intern);
    EXPECT_TRUE(c.ZeitSync);
    EXPECT_FALSE(c.ZeitVomPC);
    EXPECT_EQ(c.Zeit, DatumZeitWert(2024, 1, 1, 0, 0, 0));
    EXPECT_EQ(c.Werte[eAPO], 2);
    EXPECT_EQ(c.Werte[eHochpass], 0); // nothing chosen: 0
    EXPECT_EQ(c.Werte[eLaden], 0);    // no control
    EXPECT_EQ(c.StartZeit, 0u);
    EXPECT_EQ(c.StopZeit, 0u);

    // The timed switch-on counts only when chosen; the switch-off only
    // unless the switch ends the logging.
    const TDateTimeValue ein = DatumZeitWert(2030, 5, 6, 22, 30, 15);
    k.SetzeEinschaltzeit(ein);
    k.SetzeAusschaltArt(aa_24h);
    EXPECT_EQ(k.ConfigVOK(Jetzt).StartZeit, 0u);
    k.SetzeEinschaltenNachZeit(true);
    c = k.ConfigVOK(Jetzt);
    EXPECT_EQ(c.StartZeit, DateTimeToQuaro(ein));
    EXPECT_EQ(c.StopZeit, DateTimeToQuaro(ein + 1));
    k.SetzeAusschaltArt(aa_normal);
    EXPECT_EQ(k.ConfigVOK(Jetzt).StopZeit, 0u);
    // A switch-on beyond what the meter's clock holds.
    k.SetzeEinschaltzeit(DatumZeitWert(2117, 1, 1, 0, 0, 0));
    EXPECT_THROW(k.ConfigVOK(Jetzt), rtl::ERangeError);
}

TEST_F(Konfiguration, TheClockFollowsTheComputerOrItsOwnTime)
{
    TKonfiguration k(Speicher, false, Jetzt);
    // It starts at the computer's time, in whole seconds as its fields show.
    EXPECT_TRUE(k.ZeitVomPC());
    EXPECT_EQ(k.Zeit(), DatumZeitWert(2024, 3, 15, 9, 30, 21));
    const TDateTimeValue spaeter = Jetzt + 5.0 / 86400;
    EXPECT_TRUE(k.UhrTick(spaeter));
    EXPECT_EQ(k.Zeit(), DatumZeitWert(2024, 3, 15, 9, 30, 26));
    EXPECT_EQ(k.ConfigVOK(spaeter).Zeit, spaeter); // saved with the computer's time itself
    EXPECT_TRUE(k.ConfigVOK(spaeter).ZeitVomPC);

    k.SetzeZeitVomPC(false);
    EXPECT_FALSE(k.UhrTick(spaeter + 1));
    EXPECT_EQ(k.Zeit(), DatumZeitWert(2024, 3, 15, 9, 30, 26));
    EXPECT_EQ(k.UhrZeit(spaeter + 1), DatumZeitWert(2024, 3, 15, 9, 30, 26));
}

TEST(GanzeSekunden, AsTheClockFieldsShowATime)
{
    const struct {
        TDateTimeValue In, Out;
    } cases[] = {
        {DatumZeitWert(2024, 3, 15, 9, 30, 20), DatumZeitWert(2024, 3, 15, 9, 30, 20)},
        {DatumZeitWert(2024, 3, 15, 9, 30, 20) + 0.4 / 86400, DatumZeitWert(2024, 3, 15, 9, 30, 20)},
        {DatumZeitWert(2024, 3, 15, 9, 30, 20) + 0.6 / 86400, DatumZeitWert(2024, 3, 15, 9, 30, 21)},
        // Carried into the next day.
        {DatumZeitWert(2024, 3, 15, 23, 59, 59) + 0.7 / 86400, DatumZeitWert(2024, 3, 16, 0, 0, 0)},
        // Before 1899-12-30 the date is the whole part toward zero and the
        // time of day the fraction's size.
        {-1.25, -1 + 0.25},
        {0, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GanzeSekunden(c.In), c.Out) << c.In;
}

} // namespace
