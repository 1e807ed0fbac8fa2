#include "viewer/viewerdoc.h"

#include "app/translateu.h"
#include "rtl/errors.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

using namespace viewer;

namespace {

std::unique_ptr<TLogDocument> Doc(int kanaele, int zeilen)
{
    auto d = std::make_unique<TLogDocument>();
    for (int k = 0; k < kanaele; ++k) {
        d->Kanaele.push_back(std::make_unique<TKanal>("K" + std::to_string(k), 'B'));
        d->Kanaele.back()->SetAnz(zeilen);
    }
    for (int i = 0; i < zeilen; ++i)
        d->Zeiten.push_back(45000 + i / 864000.0);
    d->ZeilenTexte.resize(std::size_t(zeilen));
    d->VonIdx = 0;
    d->BisIdx = zeilen - 1;
    return d;
}

// Every operation of the document on a fresh log of 4 channels and 1000
// rows (view 100..200, channel 0 shown and selected): what it changes, and
// that only the operations on the log itself mark the log changed.
TEST(TViewerDoc, OperationsChangeWhatTheySayAndOnlyLogEditsMarkTheLog)
{
    struct Fall {
        const char *name;
        std::function<bool(TViewerDoc &)> op; // answers "changed" (or "done" for the threshold)
        bool antwort;
        bool logGeaendert;
        std::function<bool(const TViewerDoc &)> wirkung;
    };
    const Fall faelle[] = {
        {"show 2", [](TViewerDoc &v) { return v.ZeigeKanal(2, true); }, true, false,
         [](const TViewerDoc &v) { return v.Log().Sichtbar[2]; }},
        {"hide 0", [](TViewerDoc &v) { return v.ZeigeKanal(0, false); }, true, false,
         [](const TViewerDoc &v) { return !v.Log().Sichtbar[0]; }},
        {"show 0 again", [](TViewerDoc &v) { return v.ZeigeKanal(0, true); }, false, false,
         [](const TViewerDoc &v) { return v.Log().Sichtbar[0]; }},
        {"show a channel that is not there", [](TViewerDoc &v) { return v.ZeigeKanal(4, true); }, false, false,
         [](const TViewerDoc &v) { return !v.Log().Sichtbar[4]; }},
        {"show -1", [](TViewerDoc &v) { return v.ZeigeKanal(-1, true); }, false, false,
         [](const TViewerDoc &v) { return v.Log().Sichtbar[0] && !v.Log().Sichtbar[1]; }},
        {"select 3", [](TViewerDoc &v) { return v.WaehleKanal(3); }, true, false,
         [](const TViewerDoc &v) { return v.Log().AktKanal == 3; }},
        {"select no channel", [](TViewerDoc &v) { return v.WaehleKanal(9); }, true, false,
         [](const TViewerDoc &v) { return v.Log().AktKanal == -1; }},
        {"range", [](TViewerDoc &v) { return v.SetzeBereich(10, 50); }, true, false,
         [](const TViewerDoc &v) { return v.Log().VonIdx == 10 && v.Log().BisIdx == 50; }},
        {"zoom in", [](TViewerDoc &v) { return v.RelZoom(0.75); }, true, false,
         [](const TViewerDoc &v) { return v.Log().VonIdx == 112 && v.Log().BisIdx == 188; }},
        {"zoom around 100", [](TViewerDoc &v) { return v.RelZoomHere(100, 2); }, true, false,
         [](const TViewerDoc &v) { return v.Log().VonIdx == 90 && v.Log().BisIdx == 300; }},
        {"scroll right", [](TViewerDoc &v) { return v.Scroll(0.3); }, true, false,
         [](const TViewerDoc &v) { return v.Log().VonIdx == 130 && v.Log().BisIdx == 230; }},
        {"scroll to the start", [](TViewerDoc &v) { return v.ScrollToPos(0); }, true, false,
         [](const TViewerDoc &v) { return v.Log().VonIdx == 0 && v.Log().BisIdx == 100; }},
        {"whole log", [](TViewerDoc &v) { return v.ViewAll(); }, true, false,
         [](const TViewerDoc &v) { return v.Log().VonIdx == 0 && v.Log().BisIdx == 999; }},
        {"manual top", [](TViewerDoc &v) { return v.SetzeYManuell(50); }, true, false,
         [](const TViewerDoc &v) { return v.Log().YManuell == 50; }},
        {"manual top beyond 32 bits", [](TViewerDoc &v) { return v.SetzeYManuell(1LL << 40); }, true, false,
         [](const TViewerDoc &v) { return v.Log().YManuell == INT_MAX; }},
        {"manual top below 32 bits", [](TViewerDoc &v) { return v.SetzeYManuell(-(1LL << 40)); }, true, false,
         [](const TViewerDoc &v) { return v.Log().YManuell == INT_MIN; }},
        {"automatic top", [](TViewerDoc &v) { return v.SetzeYAutomatisch(); }, false, false,
         [](const TViewerDoc &v) { return v.Log().YManuell == -1; }},
        {"edge display", [](TViewerDoc &v) { return v.SetzeFlankenAnzeige(true); }, true, false,
         [](const TViewerDoc &v) { return v.FlankenAnzeige(); }},
        {"white background", [](TViewerDoc &v) { return v.SetzeSchraffierung(true); }, true, false,
         [](const TViewerDoc &v) { return v.Schraffierung(); }},
        {"pointer", [](TViewerDoc &v) { return v.SetzeZeigerPos(42); }, true, false,
         [](const TViewerDoc &v) { return v.Log().ZeigerPos == 42; }},
        {"threshold", [](TViewerDoc &v) { return v.SetzeSchwelle(1, 12.5); }, true, true,
         [](const TViewerDoc &v) {
             return v.Kanal(1).Params.SchwellenArt == fs_schwelle && v.Kanal(1).Params.Schwelle == 12.5 &&
                    v.Kanal(0).Params.SchwellenArt != fs_schwelle;
         }},
        {"threshold of no channel", [](TViewerDoc &v) { return v.SetzeSchwelle(4, 12.5); }, false, false,
         [](const TViewerDoc &v) { return v.Kanal(3).Params.SchwellenArt != fs_schwelle; }},
        {"delete channel 1", [](TViewerDoc &v) { v.Kanal_loeschen(1); return true; }, true, true,
         [](const TViewerDoc &v) { return v.KanalZahl() == 3 && v.Kanal(1).Name() == "K3"; }},
        {"criterion of channel 2", [](TViewerDoc &v) { v.SetzeKriterium(2, false, fs_relAnst, 2.5); return true; },
         true, true,
         [](const TViewerDoc &v) {
             return v.Kanal(2).Params.SchwellenArt == fs_relAnst && v.Kanal(2).Params.Schwelle == 2.5 &&
                    v.Kanal(1).Params.Schwelle == -1;
         }},
        {"criterion of every channel", [](TViewerDoc &v) { v.SetzeKriterium(0, true, fs_steigung, 9); return true; },
         true, true,
         [](const TViewerDoc &v) { return v.Kanal(3).Params.SchwellenArt == fs_steigung && v.Kanal(3).Params.Schwelle == 9; }},
        {"criterion preview", [](TViewerDoc &v) { v.KriteriumVorschau(1, true, fs_steigung, 9); return true; }, true,
         false, [](const TViewerDoc &v) { return v.Kanal(0).Params.Schwelle == 9 && v.KriteriumVorschauLaeuft(); }},
        {"nT -> mG", [](TViewerDoc &v) { return v.TeslaGaus(true) == 4; }, true, true,
         [](const TViewerDoc &v) { return v.Kanal(3).Einheit() == 'b' && v.Kanal(3).EinheitName() == "mG"; }},
        {"mG -> nT without a channel in mG", [](TViewerDoc &v) { return v.TeslaGaus(false) == 0; }, true, true,
         [](const TViewerDoc &v) { return v.Kanal(0).Einheit() == 'B'; }},
        {"HF channel", [](TViewerDoc &v) { return v.HFKanal(0.5) == 4; }, true, true,
         [](const TViewerDoc &v) { return v.KanalZahl() == 5 && v.Kanal(4).Name() == "HF" && v.Kanal(4).Einheit() == 'P'; }},
        {"mV/m channel", [](TViewerDoc &v) { return v.MVmKanal() == 4; }, true, true,
         [](const TViewerDoc &v) { return v.Kanal(4).Name() == "K0 in mV/m" && v.Kanal(4).Einheit() == 'D'; }},
        {"formula channel", [](TViewerDoc &v) { return v.FormelKanal(TFormel{}, "kA/m") == 4; }, true, true,
         [](const TViewerDoc &v) {
             return v.Kanal(4).Name() == "K0 in kA/m" && v.Kanal(4).EinheitName() == "kA/m" &&
                    v.Kanal(4).Einheit() == '_';
         }},
    };
    for (const Fall &f : faelle) {
        auto d = Doc(4, 1000);
        d->VonIdx = 100;
        d->BisIdx = 200;
        d->Sichtbar[0] = true;
        d->AktKanal = 0;
        TViewerDoc v(std::move(d));
        EXPECT_EQ(f.op(v), f.antwort) << f.name;
        EXPECT_EQ(v.Log().Geaendert, f.logGeaendert) << f.name;
        EXPECT_TRUE(f.wirkung(v)) << f.name;
    }
}

TEST(TViewerDoc, AFailedLogEditChangesNothing)
{
    TViewerDoc v(Doc(2, 10));
    EXPECT_THROW(v.Kanal_loeschen(2), rtl::ERangeError);
    EXPECT_THROW(v.Kanal_loeschen(-1), rtl::ERangeError);
    EXPECT_EQ(v.KanalZahl(), 2);
    EXPECT_FALSE(v.Log().Geaendert);
}

// The edge criterion dialog: previews show over the criteria as they were,
// Cancel puts every channel's criterion back, OK changes only what the
// dialog finally says.
TEST(TViewerDoc, CriterionPreviewIsUndoneByCancelAndReplacedByOK)
{
    auto d = Doc(3, 100);
    d->Kanaele[1]->Params.SchwellenArt = fs_absAnst;
    d->Kanaele[1]->Params.Schwelle = 4;
    TViewerDoc v(std::move(d));
    auto kriterium = [&](int k) { return std::pair{int(v.Kanal(k).Params.SchwellenArt), v.Kanal(k).Params.Schwelle}; };
    const auto vorher1 = kriterium(1), vorher2 = kriterium(2);

    v.KriteriumVorschau(0, true, fs_steigung, 50); // "apply to all" ticked
    EXPECT_EQ(kriterium(2), (std::pair{int(fs_steigung), 50.0}));
    v.KriteriumVorschau(0, false, fs_relAnst, 3);  // and unticked again
    EXPECT_EQ(kriterium(0), (std::pair{int(fs_relAnst), 3.0}));
    EXPECT_EQ(kriterium(1), vorher1);
    v.KriteriumVorschau(0, true, fs_schwelle, 7);
    v.KriteriumVerwerfen();
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(kriterium(k), k == 1 ? vorher1 : vorher2) << k;
    EXPECT_FALSE(v.Log().Geaendert);
    EXPECT_FALSE(v.KriteriumVorschauLaeuft());

    // OK after a preview for every channel, with the box unticked at the end
    v.KriteriumVorschau(2, true, fs_schwelle, 7);
    v.SetzeKriterium(2, false, fs_schwelle, 8);
    EXPECT_EQ(kriterium(2), (std::pair{int(fs_schwelle), 8.0}));
    EXPECT_EQ(kriterium(1), vorher1);
    EXPECT_EQ(kriterium(0), vorher2);
    EXPECT_TRUE(v.Log().Geaendert);
    EXPECT_FALSE(v.KriteriumVorschauLaeuft());
}

TEST(TViewerDoc, TeslaGaussSwitchesValuesBothWaysAndKeepsValidityAndCriterion)
{
    auto d = Doc(3, 4);
    d->Kanaele[2]->SetEinheit('E');
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 4; ++i)
            d->Kanaele[std::size_t(k)]->SetWert(i, 250 + i);
    d->Kanaele[0]->SetGueltig(3, 1);
    d->Kanaele[0]->Params.SchwellenArt = fs_absAnst;
    d->Kanaele[0]->Params.Schwelle = 40;
    d->Kanaele[0]->Params.Bis = 3;
    TViewerDoc v(std::move(d));
    EXPECT_EQ(v.TeslaGaus(true), 2);
    EXPECT_FLOAT_EQ(float(v.Kanal(0).Wert(0)), 2.5f);
    EXPECT_EQ(v.Kanal(0).EinheitName(), "mG");
    EXPECT_EQ(v.Kanal(0).Gueltig(3), 1);
    EXPECT_EQ(v.Kanal(0).Params.Schwelle, 40);
    EXPECT_TRUE(v.Kanal(0).StatsOK()); // recomputed at once
    EXPECT_FLOAT_EQ(float(v.Kanal(0).Stats.MaxWert), 2.52f);
    EXPECT_EQ(v.Kanal(2).Wert(0), 250); // V/m stays
    EXPECT_EQ(v.TeslaGaus(true), 0);    // nothing in nT any more
    EXPECT_EQ(v.TeslaGaus(false), 2);
    EXPECT_FLOAT_EQ(float(v.Kanal(0).Wert(0)), 250.f);
    EXPECT_EQ(v.Kanal(1).Einheit(), 'B');
}

TEST(TViewerDoc, DerivedChannelIsBuiltTheOneWayAndNeverBeyondTheLastSlot)
{
    auto d = Doc(2, 3);
    d->Farbtabelle = MakeFarbtabelle(5);
    d->Kanaele[1]->SetEinheit('P');
    d->Kanaele[1]->SetWert(0, 100);
    d->Kanaele[1]->SetWert(1, -100);
    d->Kanaele[1]->SetGueltig(2, 1);
    d->AktKanal = 1;
    TViewerDoc v(std::move(d));
    ASSERT_EQ(v.MVmKanal(), 2);
    const TKanal &k = v.Kanal(2);
    EXPECT_EQ(k.Name(), "K1 in mV/m");
    EXPECT_EQ(k.EinheitName(), "mV/m");
    EXPECT_EQ(k.Farbe, v.Log().Farbtabelle[2]);
    EXPECT_EQ(k.Anz(), 3);
    EXPECT_NEAR(k.Wert(0), 194.16, 0.005);
    EXPECT_NEAR(k.Wert(1), 194.16, 0.005);
    EXPECT_EQ(k.Gueltig(0), 0);
    EXPECT_EQ(k.Gueltig(2), 1); // an error row stays one
    EXPECT_FALSE(k.StatsOK());
    EXPECT_TRUE(v.Log().Sichtbar[2]);
    EXPECT_EQ(k.Params.Schwelle, -1); // a fresh criterion
    // the formula on the same source
    ASSERT_EQ(v.FormelKanal(TFormel{1, 2, 3, 0}, "uW/m^2"), 3);
    EXPECT_EQ(v.Kanal(3).Einheit(), 'P');
    EXPECT_EQ(v.Kanal(3).Wert(0), 10203);

    // no selected channel: nothing
    v.WaehleKanal(-1);
    EXPECT_EQ(v.HFKanal(1), -1);
    EXPECT_EQ(v.KanalZahl(), 4);

    // a log of 128 channels takes no 129th
    TViewerDoc voll(Doc(int(MaxKanaele), 3));
    voll.WaehleKanal(0);
    EXPECT_FALSE(voll.KanalPlatz());
    EXPECT_EQ(voll.HFKanal(1), -1);
    EXPECT_EQ(voll.MVmKanal(), -1);
    EXPECT_EQ(voll.FormelKanal(TFormel{}, "V/m"), -1);
    EXPECT_EQ(voll.KanalZahl(), int(MaxKanaele));
    EXPECT_FALSE(voll.Log().Geaendert);
}

TEST(TViewerDoc, ManualScaleOffersTheManualTopElseTheLastPaintsTop)
{
    const struct { std::int64_t manuell; double yMax; long long vorschlag; } faelle[] = {
        {-1, 50, 50}, {0, 12.5, 12}, {0, 13.5, 14}, {7, 50, 7}, {1, 200, 1},
    };
    for (auto f : faelle) {
        TViewerDoc v(Doc(1, 10));
        v.SetzeYManuell(f.manuell);
        EXPECT_EQ(v.YManuellVorschlag(f.yMax), f.vorschlag) << f.manuell << " " << f.yMax;
    }
}

TEST(TViewerDoc, TakingALogMakesItsAudioCommentsAndCountsItUnchanged)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("viewerdoc_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string wav = DZ_TEST_DATA "/audio/tone_44k_s16_stereo.wav";
    const std::string text = (dir / "kein.wav").string();
    std::ofstream(text) << "no RIFF here";
    auto d = Doc(1, 10);
    d->AudioLinks = {{3, "a.wav", wav}, {10, "b.wav", wav}, {4, "kein.wav", text}, {-1, "c.wav", wav}, {6, "d.wav", wav}};
    d->Geaendert = true;
    TViewerDoc v(Doc(1, 5));
    v.SetzeSchwelle(0, 1); // the old log was changed
    v.Uebernimm(std::move(d));
    EXPECT_FALSE(v.Log().Geaendert);
    EXPECT_EQ(v.Log().Zeilen(), 10);
    // a row outside the log, a file that is no recording and a cleared link are left out
    ASSERT_EQ(v.Audio().size(), 2u);
    EXPECT_EQ(v.Audio()[0]->Zeile, 3);
    EXPECT_EQ(v.Audio()[0]->Anfang, v.Log().Zeiten[3]);
    EXPECT_EQ(v.Audio()[1]->Zeile, 6);
    fs::remove_all(dir);
}

TEST(TViewerDoc, SaveUnderANewNameKeepsTheOldNameWhenItFails)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("viewerdoc_save_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto d = Doc(1, 10);
    d->DateiName = (dir / "alt.txt").string();
    TViewerDoc v(std::move(d));
    v.SetzeSchwelle(0, 3);
    EXPECT_THROW(v.SpeichernUnter((dir / "neu.VKL").string(), {}), rtl::EInOutError);
    EXPECT_EQ(v.Log().DateiName, (dir / "alt.txt").string());
    EXPECT_TRUE(v.Log().Geaendert);
    v.SpeichernUnter((dir / "neu.txt").string(), {});
    EXPECT_EQ(v.Log().DateiName, (dir / "neu.txt").string());
    EXPECT_FALSE(v.Log().Geaendert);
    EXPECT_TRUE(fs::exists(dir / "neu.txt"));
    fs::remove_all(dir);
}

TEST(FindeZeit, NearestRowTiesGoToTheLowerRow)
{
    const std::vector<double> z = {0, 10, 20};
    const struct { double t; int first, last, row; } cases[] = {
        {15, 0, 2, 1}, {16, 0, 2, 2}, {14, 0, 2, 1}, {-5, 0, 2, 0}, {99, 0, 2, 2},
        {10, 0, 2, 1}, {5, 0, 1, 0},  {20, 1, 1, 1}, {0, 2, 1, -1}, {0, -1, 2, -1}, {0, 0, 3, -1},
    };
    for (auto c : cases)
        EXPECT_EQ(FindeZeit(z, c.t, c.first, c.last), c.row) << c.t << " " << c.first << ".." << c.last;
    std::vector<double> viele;
    for (int i = 0; i < 1000; ++i)
        viele.push_back(i * 2.0);
    EXPECT_EQ(FindeZeit(viele, 777.2, 0, 999), 389);
    EXPECT_EQ(FindeZeit(viele, 777.0, 0, 999), 388); // a tie between 776 and 778
}

TEST(KanalBaum, SummedChannelComesFirstWithItsPartsBelow)
{
    auto d = Doc(4, 10);
    d->Kanaele[3]->AddUnterkanal(d->Kanaele[0].get());
    d->Kanaele[3]->AddUnterkanal(d->Kanaele[1].get());
    d->Sichtbar[0] = true;
    d->AktKanal = 2;
    const auto baum = KanalBaum(*d);
    ASSERT_EQ(baum.size(), 4u);
    EXPECT_EQ(baum[0].Kanal, 3);
    EXPECT_EQ(baum[0].Eltern, -1);
    EXPECT_EQ(baum[1].Kanal, 0);
    EXPECT_EQ(baum[1].Eltern, 0);
    EXPECT_TRUE(baum[1].Offen);
    EXPECT_EQ(baum[2].Kanal, 1);
    EXPECT_EQ(baum[2].Eltern, 0);
    EXPECT_FALSE(baum[2].Offen);
    EXPECT_EQ(baum[3].Kanal, 2);
    EXPECT_EQ(baum[3].Eltern, -1);
    EXPECT_TRUE(baum[3].Offen); // selected
    EXPECT_FALSE(baum[0].Offen);
}

TEST(MakeStats, ComputesTheVisibleRangeOfTheRightChannels)
{
    auto d = Doc(3, 1000);
    for (int i = 0; i < 1000; ++i)
        for (auto &k : d->Kanaele)
            k->SetWert(i, i);
    d->Sichtbar[1] = true;
    d->VonIdx = 100;
    d->BisIdx = 300;
    MakeStats(*d, false, 1432);
    const TKanal &k1 = *d->Kanaele[1];
    EXPECT_TRUE(k1.StatsOK());
    EXPECT_EQ(k1.Params.Spalten, 200); // at most the number of samples
    EXPECT_EQ(k1.Stats.Anzahl, 201);
    EXPECT_DOUBLE_EQ(k1.Stats.MinWert, 100);
    EXPECT_DOUBLE_EQ(k1.Stats.MaxWert, 300);
    EXPECT_NEAR(k1.Intervall, 1 / 864000.0, 1e-13);
    EXPECT_FALSE(d->Kanaele[0]->StatsOK()); // hidden: left alone
    MakeStats(*d, true, 150);
    EXPECT_TRUE(d->Kanaele[0]->StatsOK());
    EXPECT_EQ(d->Kanaele[0]->Params.Spalten, 150);
    // an invalid range changes nothing
    d->VonIdx = 500;
    d->BisIdx = 2000;
    MakeStats(*d, true, 150);
    EXPECT_EQ(d->Kanaele[0]->Params.Von, 100);
}

TEST(KanalMenue, FollowsTheUnit)
{
    const struct { char u; bool tg, hf, ke, uw; } cases[] = {
        {'B', true, false, true, false}, {'b', true, false, true, false}, {'U', false, true, false, false},
        {'u', false, true, false, false}, {'P', false, false, true, true}, {'E', false, false, true, false},
    };
    for (auto c : cases) {
        const TKanalMenue m = KanalMenueFuer(c.u);
        EXPECT_EQ(m.TeslaGausSichtbar, c.tg) << c.u;
        EXPECT_EQ(m.HFumrechnenSichtbar, c.hf) << c.u;
        EXPECT_EQ(m.KEinheitSichtbar, c.ke) << c.u;
        EXPECT_EQ(m.UWzuMVmAktiv, c.uw) << c.u;
    }
}

TEST(FensterTitel, NamesTheFileAndThePeakMode)
{
    TLogDocument d;
    d.DateiName = "/x/log.txt";
    EXPECT_EQ(FensterTitel(d), "VOK: /x/log.txt");
    d.WertModus = wm_peak;
    EXPECT_EQ(FensterTitel(d), "VOK: /x/log.txt (" + TR(wspitzenwert) + ")");
}

} // namespace
