/*
 * Checks TViewerDoc, which takes over a TLogDocument as a unique_ptr and answers whether each view
 * or log operation did anything. The first half builds logs with Doc and covers view changes,
 * criteria, unit conversions, derived channels, audio links, saving, row search, the channel tree
 * and the statistics. The second half uses EditDoc and Fingerabdruck to check that each log edit
 * is one history step that Undo and Redo replay exactly. It then covers comments, sums, renaming,
 * clock correction and compared logs. Some tests change process-wide state, namely the Language
 * setting and the atomicfile_sys function pointers, and set it back before they finish.
 */
#include "viewer/viewerdoc.h"

#include "app/atomicfileu.h"
#include "app/translateu.h"
#include "common/testfiles.h"
#include "rtl/errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <tuple>

#include <unistd.h>

using namespace viewer;

namespace {

// Builds a log of kanaele channels named K0, K1, … in unit 'B', each sized to zeilen rows, with
// one row text per row and the view over every row. The caller owns the result and usually moves
// it into a TViewerDoc.
std::unique_ptr<TLogDocument> Doc(int kanaele, int zeilen)
{
    auto d = std::make_unique<TLogDocument>();
    for (int k = 0; k < kanaele; ++k) {
        // SetAnz right after push_back sizes the new channel to the row count, so every channel
        // has as many values as the log has times.
        d->Kanaele.push_back(std::make_unique<TKanal>("K" + std::to_string(k), 'B'));
        d->Kanaele.back()->SetAnz(zeilen);
    }
    // Times are day numbers, and 1/864000 of a day is 0.1 s. Row i therefore lies i tenths of a
    // second after 45000, and row 10 is one second after row 0.
    for (int i = 0; i < zeilen; ++i)
        d->Zeiten.push_back(45000 + i / 864000.0);
    // One text per row, kept parallel to Zeiten.
    d->ZeilenTexte.resize(std::size_t(zeilen));
    // The view includes both ends: 1000 rows give 0..999, and zero rows would give BisIdx -1.
    d->VonIdx = 0;
    d->BisIdx = zeilen - 1;
    return d;
}

// Every operation of the document on a fresh log of 4 channels and 1000
// rows (view 100..200, channel 0 shown and selected): what it changes, and
// that only the operations on the log itself mark the log changed.
TEST(TViewerDoc, OperationsChangeWhatTheySayAndOnlyLogEditsMarkTheLog)
{
    // One row of the table holds the operation, its expected answer, whether it must mark the log
    // changed, and a read-only check of its effect.
    struct Fall {
        const char *name;
        std::function<bool(TViewerDoc &)> op; // answers "changed" (or "done" for the threshold)
        // Cases answer false where nothing can change: showing channel 4 or -1 in a log of 4,
        // showing a channel already shown, Verschiebe(0), a one-column box, or the automatic top
        // when it is automatic already. Selecting channel 9 answers true, since it clears the
        // selection to -1.
        bool antwort;
        // True only for the threshold, the criteria, the deletion, the unit conversions and the
        // derived channels; view changes leave the log unmarked.
        bool logGeaendert;
        // Runs after op whatever it answered, so cases that change nothing check that the old
        // state remains.
        std::function<bool(const TViewerDoc &)> wirkung;
    };
    // Worked numbers for the view cases, all starting from 100..200 of 1000 rows. Zoom 0.75 keeps
    // the middle 150 and gives 112..188. Scroll(0.3) moves 30 rows of the 100-row span, and
    // Verschiebe(-0.001), a tenth of a row, still moves one. A box zoom takes its ends in either
    // order and widens a 5-row box to 20 rows around it (142..162). At the end it keeps 20 rows
    // ending at 999. A manual top of 2^40 is clamped to INT_MAX.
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
        {"start keeping the span", [](TViewerDoc &v) { return v.ZumAnfang(); }, true, false,
         [](const TViewerDoc &v) { return v.Log().VonIdx == 0 && v.Log().BisIdx == 100; }},
        {"end keeping the span", [](TViewerDoc &v) { return v.ZumEnde(); }, true, false,
         [](const TViewerDoc &v) { return v.Log().VonIdx == 899 && v.Log().BisIdx == 999; }},
        {"a small shift moves one row", [](TViewerDoc &v) { return v.Verschiebe(-0.001); }, true, false,
         [](const TViewerDoc &v) { return v.Log().VonIdx == 99 && v.Log().BisIdx == 199; }},
        {"a tenth of the span", [](TViewerDoc &v) { return v.Verschiebe(0.1); }, true, false,
         [](const TViewerDoc &v) { return v.Log().VonIdx == 110 && v.Log().BisIdx == 210; }},
        {"no shift", [](TViewerDoc &v) { return v.Verschiebe(0); }, false, false,
         [](const TViewerDoc &v) { return v.Log().VonIdx == 100; }},
        {"box zoom", [](TViewerDoc &v) { return v.ZoomAufBereich(180, 130); }, true, false,
         [](const TViewerDoc &v) { return v.Log().VonIdx == 130 && v.Log().BisIdx == 180; }},
        {"box zoom narrower than 20 rows", [](TViewerDoc &v) { return v.ZoomAufBereich(150, 155); }, true, false,
         [](const TViewerDoc &v) { return v.Log().VonIdx == 142 && v.Log().BisIdx == 162; }},
        {"narrow box zoom at the end", [](TViewerDoc &v) { return v.ZoomAufBereich(995, 1200); }, true, false,
         [](const TViewerDoc &v) { return v.Log().VonIdx == 979 && v.Log().BisIdx == 999; }},
        {"box of one column", [](TViewerDoc &v) { return v.ZoomAufBereich(150, 150); }, false, false,
         [](const TViewerDoc &v) { return v.Log().VonIdx == 100 && v.Log().BisIdx == 200; }},
        {"fit values", [](TViewerDoc &v) { return v.SetzeYAnpassen(); }, true, false,
         [](const TViewerDoc &v) { return v.YAnpassen(); }},
        {"automatic top ends fitting", [](TViewerDoc &v) { v.SetzeYAnpassen(); return v.SetzeYAutomatisch(); }, true,
         false, [](const TViewerDoc &v) { return !v.YAnpassen() && v.Log().YManuell == -1; }},
        {"manual top ends fitting", [](TViewerDoc &v) { v.SetzeYAnpassen(); return v.SetzeYManuell(-1); }, true,
         false, [](const TViewerDoc &v) { return !v.YAnpassen(); }},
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
             // SetzeSchwelle switches the criterion kind to fs_schwelle as well as setting the
             // value, for the named channel alone.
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
             // With alle false only channel 2 gets the criterion; channel 1 keeps -1, the
             // threshold that the channels built by Doc start with.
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
             // The derived channel is named after the selected channel K0 plus the unit text, and
             // gets the unit letter '_' while EinheitName answers the text.
             return v.Kanal(4).Name() == "K0 in kA/m" && v.Kanal(4).EinheitName() == "kA/m" &&
                    v.Kanal(4).Einheit() == '_';
         }},
    };
    // Each case runs on a fresh document, so no case sees another's changes.
    for (const Fall &f : faelle) {
        auto d = Doc(4, 1000);
        // The starting state for every case: view 100..200, channel 0 shown and selected. The
        // expected numbers in the table are measured from here.
        d->VonIdx = 100;
        d->BisIdx = 200;
        d->Sichtbar[0] = true;
        d->AktKanal = 0;
        // The document takes over the log; d is empty after the move, so every later access goes
        // through v.
        TViewerDoc v(std::move(d));
        // every change is announced (the window follows it); the pointer
        // alone leaves the generation, which says "repaint", as it is
        int meldungen = 0;
        // Counts change notices; the check below wants at least one exactly when the operation
        // answered true.
        v.OnAenderung = [&meldungen] { ++meldungen; };
        // Taken after construction, so only the operation itself can move it.
        const std::uint64_t generation = v.Generation();
        EXPECT_EQ(f.op(v), f.antwort) << f.name;
        EXPECT_EQ(v.Log().Geaendert, f.logGeaendert) << f.name;
        EXPECT_TRUE(f.wirkung(v)) << f.name;
        EXPECT_EQ(meldungen > 0, f.antwort) << f.name;
        // The pointer is the one case that answers true but must leave the generation as it was,
        // so it is singled out by name.
        EXPECT_EQ(v.Generation() != generation, f.antwort && std::string(f.name) != "pointer") << f.name;
    }
}

// Deleting an index outside 0..KanalZahl()-1 throws ERangeError and must leave the channels and
// the Geaendert flag as they were.
TEST(TViewerDoc, AFailedLogEditChangesNothing)
{
    TViewerDoc v(Doc(2, 10));
    // With 2 channels, 2 is one past the end and -1 is below the start; both throw.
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
    // Channel 1 gets its own criterion, so its restoration can be told apart from the default that
    // channels 0 and 2 share.
    auto d = Doc(3, 100);
    d->Kanaele[1]->Params.SchwellenArt = fs_absAnst;
    d->Kanaele[1]->Params.Schwelle = 4;
    TViewerDoc v(std::move(d));
    // Pairs the kind as int with the threshold, so the results compare and print in failure
    // messages.
    auto kriterium = [&](int k) { return std::pair{int(v.Kanal(k).Params.SchwellenArt), v.Kanal(k).Params.Schwelle}; };
    // Channel 0 starts exactly like channel 2, so vorher2 also stands for channel 0 in the checks
    // below.
    const auto vorher1 = kriterium(1), vorher2 = kriterium(2);

    // With "apply to all" a preview writes its criterion into every channel.
    v.KriteriumVorschau(0, true, fs_steigung, 50); // "apply to all" ticked
    EXPECT_EQ(kriterium(2), (std::pair{int(fs_steigung), 50.0}));
    v.KriteriumVorschau(0, false, fs_relAnst, 3);  // and unticked again
    // Unticking takes the other channels' previews back; only the dialog's channel keeps the new
    // criterion.
    EXPECT_EQ(kriterium(0), (std::pair{int(fs_relAnst), 3.0}));
    // Channel 1 is back to its own fs_absAnst 4, not the previewed fs_steigung 50.
    EXPECT_EQ(kriterium(1), vorher1);
    v.KriteriumVorschau(0, true, fs_schwelle, 7);
    // Cancel after several previews restores every channel to its criterion before the first of
    // them.
    v.KriteriumVerwerfen();
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(kriterium(k), k == 1 ? vorher1 : vorher2) << k;
    EXPECT_FALSE(v.Log().Geaendert);
    EXPECT_FALSE(v.KriteriumVorschauLaeuft());
    EXPECT_FALSE(v.KannUndo()); // neither previews nor Cancel leave a step

    // OK after a preview for every channel, with the box unticked at the end
    v.KriteriumVorschau(2, true, fs_schwelle, 7);
    // OK with alle false after a preview for all channels: channel 2 ends with the final 8, not
    // the previewed 7, and the others return to their state before the preview.
    v.SetzeKriterium(2, false, fs_schwelle, 8);
    EXPECT_EQ(kriterium(2), (std::pair{int(fs_schwelle), 8.0}));
    EXPECT_EQ(kriterium(1), vorher1);
    EXPECT_EQ(kriterium(0), vorher2);
    // The OK, unlike the previews, is a log edit.
    EXPECT_TRUE(v.Log().Geaendert);
    EXPECT_FALSE(v.KriteriumVorschauLaeuft());
}

TEST(TViewerDoc, TeslaGaussSwitchesValuesBothWaysAndKeepsValidityAndCriterion)
{
    // Channel 2 is in unit 'E', which the conversion leaves alone; channels 0 and 1 stay in 'B'.
    auto d = Doc(3, 4);
    d->Kanaele[2]->SetEinheit('E');
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 4; ++i)
            d->Kanaele[std::size_t(k)]->SetWert(i, 250 + i);
    // Row 3 of channel 0 gets validity 1, and the statistics below leave that row out.
    d->Kanaele[0]->SetGueltig(3, 1);
    // A criterion with threshold 40, which the conversion must keep unscaled.
    d->Kanaele[0]->Params.SchwellenArt = fs_absAnst;
    d->Kanaele[0]->Params.Schwelle = 40;
    d->Kanaele[0]->Params.Bis = 3;
    TViewerDoc v(std::move(d));
    // The two channels in 'B' are converted, and the answer is their count.
    EXPECT_EQ(v.TeslaGaus(true), 2);
    // 250 becomes 2.5, one hundredth of the value.
    EXPECT_FLOAT_EQ(float(v.Kanal(0).Wert(0)), 2.5f);
    EXPECT_EQ(v.Kanal(0).EinheitName(), "mG");
    EXPECT_EQ(v.Kanal(0).Gueltig(3), 1);
    EXPECT_EQ(v.Kanal(0).Params.Schwelle, 40);
    EXPECT_TRUE(v.Kanal(0).StatsOK()); // recomputed at once
    // Rows 0..3 hold 250..253. With row 3 left out by its validity, the highest counted value is
    // 252, so the maximum is 2.52 rather than 2.53.
    EXPECT_FLOAT_EQ(float(v.Kanal(0).Stats.MaxWert), 2.52f);
    EXPECT_EQ(v.Kanal(2).Wert(0), 250); // V/m stays
    // A second conversion finds no channel left in 'B' and answers 0.
    EXPECT_EQ(v.TeslaGaus(true), 0);    // nothing in nT any more
    // The way back converts the two 'b' channels and restores their original values.
    EXPECT_EQ(v.TeslaGaus(false), 2);
    EXPECT_FLOAT_EQ(float(v.Kanal(0).Wert(0)), 250.f);
    EXPECT_EQ(v.Kanal(1).Einheit(), 'B');
}

TEST(TViewerDoc, DerivedChannelIsBuiltTheOneWayAndNeverBeyondTheLastSlot)
{
    auto d = Doc(2, 3);
    // A colour table of 5 entries; the new channel takes its colour from its own slot, 2.
    d->Farbtabelle = MakeFarbtabelle(5);
    // Channel 1, the selected source, is in unit 'P' with values +100 and -100, and row 2 is
    // marked with validity 1.
    d->Kanaele[1]->SetEinheit('P');
    d->Kanaele[1]->SetWert(0, 100);
    d->Kanaele[1]->SetWert(1, -100);
    d->Kanaele[1]->SetGueltig(2, 1);
    d->AktKanal = 1;
    TViewerDoc v(std::move(d));
    // The new channel is appended after the two existing ones, at index 2.
    ASSERT_EQ(v.MVmKanal(), 2);
    const TKanal &k = v.Kanal(2);
    EXPECT_EQ(k.Name(), "K1 in mV/m");
    EXPECT_EQ(k.EinheitName(), "mV/m");
    EXPECT_EQ(k.Farbe, v.Log().Farbtabelle[2]);
    EXPECT_EQ(k.Anz(), 3);
    // The positive and the negative source value give the same result, so the sign of the source
    // does not show.
    EXPECT_NEAR(k.Wert(0), 194.16, 0.005);
    EXPECT_NEAR(k.Wert(1), 194.16, 0.005);
    // Validity is carried over row by row: row 0 stays valid and row 2 keeps its 1.
    EXPECT_EQ(k.Gueltig(0), 0);
    EXPECT_EQ(k.Gueltig(2), 1); // an error row stays one
    // The statistics of a new channel are left for a later run.
    EXPECT_FALSE(k.StatsOK());
    EXPECT_TRUE(v.Log().Sichtbar[2]);
    EXPECT_EQ(k.Params.Schwelle, -1); // a fresh criterion
    // the formula on the same source
    ASSERT_EQ(v.FormelKanal(TFormel{1, 2, 3, 0}, "uW/m^2"), 3);
    // The formula channel keeps the source's unit letter 'P' and comes after the mV/m channel, at
    // index 3.
    EXPECT_EQ(v.Kanal(3).Einheit(), 'P');
    EXPECT_EQ(v.Kanal(3).Wert(0), 10203);

    // no selected channel: nothing
    v.WaehleKanal(-1);
    // HFKanal needs a selected channel. Without one it answers -1 and adds nothing, so the count
    // stays 4.
    EXPECT_EQ(v.HFKanal(1), -1);
    EXPECT_EQ(v.KanalZahl(), 4);

    // a log of 128 channels takes no 129th
    TViewerDoc voll(Doc(int(MaxKanaele), 3));
    // A log that already holds MaxKanaele channels: each derived channel answers -1, and the log
    // stays unmarked.
    voll.WaehleKanal(0);
    EXPECT_FALSE(voll.KanalPlatz());
    EXPECT_EQ(voll.HFKanal(1), -1);
    EXPECT_EQ(voll.MVmKanal(), -1);
    EXPECT_EQ(voll.FormelKanal(TFormel{}, "V/m"), -1);
    EXPECT_EQ(voll.KanalZahl(), int(MaxKanaele));
    EXPECT_FALSE(voll.Log().Geaendert);
}

// YManuellVorschlag(yMax) offers a positive manual top as it is; otherwise it offers yMax as a
// whole number. With manual 0, 12.5 gives 12 and 13.5 gives 14, so ties go to the even number, and
// -1, the automatic top, offers 50.
TEST(TViewerDoc, ManualScaleOffersTheManualTopElseTheLastPaintsTop)
{
    const struct { std::int64_t manuell; double yMax; long long vorschlag; } faelle[] = {
        {-1, 50, 50}, {0, 12.5, 12}, {0, 13.5, 14}, {7, 50, 7}, {1, 200, 1},
    };
    for (auto f : faelle) {
        // Each case on its own one-channel document, so one manual top does not carry into the
        // next case.
        TViewerDoc v(Doc(1, 10));
        v.SetzeYManuell(f.manuell);
        EXPECT_EQ(v.YManuellVorschlag(f.yMax), f.vorschlag) << f.manuell << " " << f.yMax;
    }
}

TEST(TViewerDoc, TakingALogMakesItsAudioCommentsAndCountsItUnchanged)
{
    namespace fs = std::filesystem;
    // The folder is named after the process id, so runs at the same time do not share files.
    const fs::path dir = fs::temp_directory_path() / ("viewerdoc_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string wav = DZ_TEST_DATA "/audio/tone_44k_s16_stereo.wav";
    // A file called kein.wav that holds text, not a recording.
    const std::string text = (dir / "kein.wav").string();
    std::ofstream(text) << "no RIFF here";
    auto d = Doc(1, 10);
    // Each link is {row, name, path}. Rows 3 and 6 point to the real recording, row 10 lies past
    // the 10-row log and row -1 before it. Row 4 points to the text file, and rows 7 and 8 name
    // the same file with an empty path.
    d->AudioLinks = {{3, "a.wav", wav}, {10, "b.wav", wav}, {4, "kein.wav", text}, {-1, "c.wav", wav},
                     {6, "d.wav", wav},  {7, "fehlt.wav", ""},  {8, "fehlt.wav", ""}};
    // The incoming log carries the change mark, yet taking it over must clear it.
    d->Geaendert = true;
    TViewerDoc v(Doc(1, 5));
    // Marks the old log changed too; Uebernimm must not carry that over.
    v.SetzeSchwelle(0, 1); // the old log was changed
    v.Uebernimm(std::move(d));
    EXPECT_FALSE(v.Log().Geaendert);
    EXPECT_EQ(v.Log().Zeilen(), 10);
    // a row outside the log, a file that is no recording and a cleared link are left out
    ASSERT_EQ(v.Audio().size(), 2u);
    // The audio list keeps the order of the links: row 3 before row 6.
    EXPECT_EQ(v.Audio()[0]->Zeile, 3);
    // A recording starts at the time of its row.
    EXPECT_EQ(v.Audio()[0]->Anfang, v.Log().Zeiten[3]);
    EXPECT_EQ(v.Audio()[1]->Zeile, 6);
    // On a row of the log and without a readable file: marked as missing,
    // and the message names each file once.
    ASSERT_EQ(v.FehlendeAudio().size(), 3u);
    // The text file on row 4 counts as missing under its name.
    EXPECT_EQ(v.FehlendeAudio()[0].Name, "kein.wav");
    // Both rows naming fehlt.wav are marked, although the message below names that file once.
    EXPECT_EQ(v.FehlendeAudio()[1].Zeile, 7);
    EXPECT_EQ(v.FehlendeAudio()[2].Zeile, 8);
    // each missing file once, after the reason in the language of the moment
    const TLanguage sprache = Language;
    const std::pair<TLanguage, const char *> texte[] = {
        {l_de, "Diese Audiodateien der Kommentare wurden neben dem Log nicht gefunden:"},
        {l_en, "These audio files of the comments were not found beside the log:"},
        {l_fr, "Ces fichiers audio des commentaires sont introuvables à côté du journal :"},
        {l_es, "Estos archivos de audio de los comentarios no se encontraron junto al registro:"},
    };
    // Each language gives its own reason line, followed by one line per distinct file.
    for (const auto &[l, grund] : texte) {
        Language = l;
        EXPECT_EQ(FehlendeAudioText(v.FehlendeAudio()), std::string(grund) + "\nkein.wav\nfehlt.wav");
    }
    Language = sprache;
    // No missing file gives an empty message.
    EXPECT_EQ(FehlendeAudioText({}), "");
    fs::remove_all(dir);
}

TEST(TViewerDoc, SaveUnderANewNameKeepsTheOldNameWhenItFails)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("viewerdoc_save_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto d = Doc(1, 10);
    // The log's current name, which must stay when saving under a new name fails.
    d->DateiName = (dir / "alt.txt").string();
    TViewerDoc v(std::move(d));
    // Marks the log changed, so the save's effect on the flag can be seen.
    v.SetzeSchwelle(0, 3);
    // A .VKL name throws EInOutError; the document keeps its old name and its change mark.
    EXPECT_THROW(v.SpeichernUnter((dir / "neu.VKL").string(), {}), rtl::EInOutError);
    EXPECT_EQ(v.Log().DateiName, (dir / "alt.txt").string());
    EXPECT_TRUE(v.Log().Geaendert);
    // A .txt name saves: the name is taken over, the log becomes unchanged and the file exists.
    v.SpeichernUnter((dir / "neu.txt").string(), {});
    EXPECT_EQ(v.Log().DateiName, (dir / "neu.txt").string());
    EXPECT_FALSE(v.Log().Geaendert);
    EXPECT_TRUE(fs::exists(dir / "neu.txt"));
    fs::remove_all(dir);
}

// Replacement for atomicfile_sys::Write that fails like a full disk: errno ENOSPC and a return of
// -1.
long DiskFull(int, const void *, std::size_t)
{
    errno = ENOSPC;
    return -1;
}
// Replacement for atomicfile_sys::Sync that fails with EIO.
int SyncFails(int)
{
    errno = EIO;
    return -1;
}
// Replacement for atomicfile_sys::Rename that fails with EACCES.
int RenameFails(const char *, const char *)
{
    errno = EACCES;
    return -1;
}

// Whatever makes a save fail, the file keeps its bytes, no temporary file
// stays, and the log is still marked changed with its history intact, so
// that closing still asks and a later save can succeed.
TEST(TViewerDoc, FailedSaveKeepsTheLogChangedAndTheFile)
{
    // One failure per case; a null function pointer keeps the real call.
    struct Fall {
        const char *name;
        atomicfile_sys::TWrite write = nullptr;
        atomicfile_sys::TSync sync = nullptr;
        atomicfile_sys::TRename rename = nullptr;
        bool schreibgeschuetzt = false; // the folder
        bool ordner = false;            // a folder in the file's place
    };
    // Each case brings one failure: the write, the sync, the rename, a read-only folder or a
    // folder where the file would be.
    const Fall faelle[] = {
        {"disk full", DiskFull},
        {"synchronising fails", nullptr, SyncFails},
        {"renaming fails", nullptr, nullptr, RenameFails},
        {"read-only folder", nullptr, nullptr, nullptr, true},
        {"a folder in the file's place", nullptr, nullptr, nullptr, false, true},
    };
    // Whether file permissions bind this process; the read-only case is skipped when they don't.
    const bool rechte = dztest::FilePermissionsApply();
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        if (f.schreibgeschuetzt && !rechte)
            continue; // the superuser's override writes anyway
        // A fresh temporary folder per case, so no file from an earlier case gets in the way.
        dztest::TTempOrdner dir;
        const std::string datei = dir / "log.txt";
        auto d = Doc(1, 10);
        // In the folder case the log's name points at a folder created below, so the save must
        // fail.
        d->DateiName = f.ordner ? dir / "ordner" : datei;
        TViewerDoc v(std::move(d));
        std::string vorher;
        if (f.ordner) {
            std::filesystem::create_directory(dir / "ordner");
        } else {
            // A first save with the real calls writes the file whose bytes must survive the failed
            // save.
            v.Speichern({});
            vorher = dztest::ReadFile(datei);
            // If the first file were empty, the comparison after the failure would prove nothing.
            ASSERT_FALSE(vorher.empty());
        }
        // The edit that the failing save tries to write.
        v.SetzeSchwelle(0, 3);
        ASSERT_TRUE(v.Log().Geaendert);
        {
            // The function pointers are global. The real ones are kept and put back after the
            // failing save, so the save below and the later tests use real calls.
            const atomicfile_sys::TWrite w = atomicfile_sys::Write;
            const atomicfile_sys::TSync s = atomicfile_sys::Sync;
            const atomicfile_sys::TRename r = atomicfile_sys::Rename;
            if (f.write)
                atomicfile_sys::Write = f.write;
            if (f.sync)
                atomicfile_sys::Sync = f.sync;
            if (f.rename)
                atomicfile_sys::Rename = f.rename;
            // Mode 0555 makes the folder read-only, so nothing can be created in it.
            if (f.schreibgeschuetzt)
                ::chmod(dir.Path().c_str(), 0555);
            // Every kind of failure has to come out of Speichern as an rtl::Exception.
            EXPECT_THROW(v.Speichern({}), rtl::Exception);
            ::chmod(dir.Path().c_str(), 0755);
            atomicfile_sys::Write = w;
            atomicfile_sys::Sync = s;
            atomicfile_sys::Rename = r;
        }
        // A failed save leaves the log marked changed with its history usable, so closing still
        // asks.
        EXPECT_TRUE(v.Log().Geaendert);
        EXPECT_TRUE(v.KannUndo());
        if (f.ordner) {
            // The folder case ends here: the folder is untouched and is the only entry.
            EXPECT_TRUE(std::filesystem::is_directory(dir / "ordner"));
            EXPECT_EQ(dir.Dateien(), std::vector<std::string>{"ordner"});
            continue;
        }
        // The file keeps its earlier bytes, and no temporary file stays beside it.
        EXPECT_TRUE(dztest::ReadFile(datei) == vorher);
        EXPECT_EQ(dir.Dateien(), std::vector<std::string>{"log.txt"});
        // With the real calls back, the same document saves and writes the edit.
        v.Speichern({});
        EXPECT_FALSE(v.Log().Geaendert);
        EXPECT_NE(dztest::ReadFile(datei), vorher);
    }
}

// FindeZeit(times, t, first, last) answers the row in first..last whose time is nearest to t, or
// -1 for a range that is reversed or reaches outside the vector.
TEST(FindeZeit, NearestRowTiesGoToTheLowerRow)
{
    const std::vector<double> z = {0, 10, 20};
    // Rows 0..2 are at times 0, 10 and 20. 15 lies halfway between rows 1 and 2 and gives 1, while
    // 16 gives 2, and -5 and 99 are clamped to the ends. 5 within 0..1 ties to 0. The ranges 2..1,
    // -1..2 and 0..3 give -1.
    const struct { double t; int first, last, row; } cases[] = {
        {15, 0, 2, 1}, {16, 0, 2, 2}, {14, 0, 2, 1}, {-5, 0, 2, 0}, {99, 0, 2, 2},
        {10, 0, 2, 1}, {5, 0, 1, 0},  {20, 1, 1, 1}, {0, 2, 1, -1}, {0, -1, 2, -1}, {0, 0, 3, -1},
    };
    for (auto c : cases)
        EXPECT_EQ(FindeZeit(z, c.t, c.first, c.last), c.row) << c.t << " " << c.first << ".." << c.last;
    std::vector<double> viele;
    for (int i = 0; i < 1000; ++i)
        viele.push_back(i * 2.0);
    // Times 0, 2, 4, … so 777.2 is nearest to 778, which is row 389.
    EXPECT_EQ(FindeZeit(viele, 777.2, 0, 999), 389);
    EXPECT_EQ(FindeZeit(viele, 777.0, 0, 999), 388); // a tie between 776 and 778
}

TEST(KanalBaum, SummedChannelComesFirstWithItsPartsBelow)
{
    auto d = Doc(4, 10);
    // Channel 3 becomes a sum of channels 0 and 1.
    d->Kanaele[3]->AddUnterkanal(d->Kanaele[0].get());
    d->Kanaele[3]->AddUnterkanal(d->Kanaele[1].get());
    d->Sichtbar[0] = true;
    // Channel 2 is selected but not shown.
    d->AktKanal = 2;
    // The tree has one entry for each of the 4 channels.
    const auto baum = KanalBaum(*d);
    ASSERT_EQ(baum.size(), 4u);
    // The sum comes first as a root with Eltern -1, its parts follow with Eltern 0, and the plain
    // channel 2 comes last as a root.
    EXPECT_EQ(baum[0].Kanal, 3);
    EXPECT_EQ(baum[0].Eltern, -1);
    EXPECT_EQ(baum[1].Kanal, 0);
    EXPECT_EQ(baum[1].Eltern, 0);
    // Offen follows Sichtbar: channel 0 is shown and channel 1 is not.
    EXPECT_TRUE(baum[1].Offen);
    EXPECT_EQ(baum[2].Kanal, 1);
    EXPECT_EQ(baum[2].Eltern, 0);
    EXPECT_FALSE(baum[2].Offen);
    EXPECT_EQ(baum[3].Kanal, 2);
    EXPECT_EQ(baum[3].Eltern, -1);
    EXPECT_FALSE(baum[3].Offen); // selected but not shown: the tree shows what the graph shows
    // The sum itself is not open, although one of its parts is shown.
    EXPECT_FALSE(baum[0].Offen);
}

TEST(MakeStats, ComputesTheVisibleRangeOfTheRightChannels)
{
    // Each value equals its row, so the extremes of a range are its end rows.
    auto d = Doc(3, 1000);
    for (int i = 0; i < 1000; ++i)
        for (auto &k : d->Kanaele)
            k->SetWert(i, i);
    // With the edge strip off, the one shown channel, 1, gets statistics.
    d->Sichtbar[1] = true;
    d->VonIdx = 100;
    d->BisIdx = 300;
    // The view 100..300 holds 201 rows, and the graph is 1432 columns wide.
    MakeStats(*d, false, 1432);
    const TKanal &k1 = *d->Kanaele[1];
    EXPECT_TRUE(k1.StatsOK());
    EXPECT_EQ(k1.Params.Spalten, 200); // at most the number of samples
    // Both ends of the view count: 300 - 100 + 1 = 201.
    EXPECT_EQ(k1.Stats.Anzahl, 201);
    EXPECT_DOUBLE_EQ(k1.Stats.MinWert, 100);
    EXPECT_DOUBLE_EQ(k1.Stats.MaxWert, 300);
    // Intervall is the time step between rows, 0.1 s as a fraction of a day.
    EXPECT_NEAR(k1.Intervall, 1 / 864000.0, 1e-13);
    EXPECT_FALSE(d->Kanaele[0]->StatsOK()); // hidden: left alone
    // With the edge strip on, hidden channels are computed too, here for 150 columns.
    MakeStats(*d, true, 150);
    EXPECT_TRUE(d->Kanaele[0]->StatsOK());
    EXPECT_EQ(d->Kanaele[0]->Params.Spalten, 150);
    // an invalid range changes nothing
    d->VonIdx = 500;
    // A view reaching past the 1000 rows is refused, and channel 0 keeps the start 100 from the
    // last run.
    d->BisIdx = 2000;
    MakeStats(*d, true, 150);
    EXPECT_EQ(d->Kanaele[0]->Params.Von, 100);
}

// Beside the statistics, the count, extremes and mean of the channels being
// computed are there already and stay as they end up; it runs once, also for
// an invalid range; after it, every channel is complete.
TEST(MakeStats, BesideTheRestTheFirstFiguresAreThere)
{
    // 50000 rows whose values differ per channel, so each channel's figures can be told apart.
    auto d = Doc(4, 50000);
    for (int i = 0; i < 50000; ++i)
        for (int k = 0; k < 4; ++k)
            d->Kanaele[std::size_t(k)]->SetWert(i, (i * (k + 3)) % 977 + k);
    // Channel 1 is the hidden one.
    d->Sichtbar[0] = d->Sichtbar[2] = d->Sichtbar[3] = true;
    // The count, extremes and mean that the callback must already see in their final form.
    struct TErste { std::int32_t anzahl; double min, max, mittel; };
    auto erste = [](const TKanal &k) {
        return TErste{k.Stats.Anzahl, k.Stats.MinWert, k.Stats.MaxWert, k.Stats.Mittelwert};
    };
    // Three views; the third turns the edge strip on, so the hidden channel 1 is computed there
    // too.
    for (auto [von, bis, kanten] : {std::tuple{0, 49999, false}, {1000, 31000, false}, {200, 40000, true}}) {
        d->VonIdx = von;
        d->BisIdx = bis;
        std::vector<TErste> gesehen;
        int mal = 0;
        // The callback records every channel's first figures at the moment it runs.
        MakeStats(*d, kanten, 700, [&] {
            ++mal;
            for (const auto &k : d->Kanaele)
                gesehen.push_back(erste(*k));
        });
        // One call per run.
        EXPECT_EQ(mal, 1);
        for (std::size_t k = 0; k < 4; ++k) {
            const TKanal &K = *d->Kanaele[k];
            // A hidden channel without the edge strip is left without statistics.
            if (!kanten && k == 1) {
                EXPECT_FALSE(K.StatsOK());
                continue;
            }
            EXPECT_TRUE(K.StatsOK()) << von;
            EXPECT_EQ(K.Stats.StatParams.Von, von);
            EXPECT_EQ(K.Stats.Anzahl, bis - von + 1);
            // What the callback saw equals the end result.
            EXPECT_EQ(gesehen[k].anzahl, K.Stats.Anzahl) << von << " " << k;
            EXPECT_EQ(gesehen[k].min, K.Stats.MinWert) << von << " " << k;
            EXPECT_EQ(gesehen[k].max, K.Stats.MaxWert) << von << " " << k;
            EXPECT_EQ(gesehen[k].mittel, K.Stats.Mittelwert) << von << " " << k;
            // The histogram is there once the run is over.
            EXPECT_FALSE(K.Stats.Histogramm.empty());
        }
    }
    int mal = 0;
    d->VonIdx = 10;
    // A view ending past the 50000 rows: the callback still runs once.
    d->BisIdx = 60000;
    MakeStats(*d, false, 700, [&] { ++mal; });
    EXPECT_EQ(mal, 1);
}

TEST(KanalMenue, FollowsTheUnit)
{
    // KanalMenueFuer(unit) tells which channel menu entries show; upper and lower case of 'B' and
    // 'U' give the same answer. 'B' gets the Tesla/Gauss switch and the unit dialog, 'U' the HF
    // conversion alone, 'P' the unit dialog and the uW-to-mV/m entry, and 'E' the unit dialog
    // alone.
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
    // The title is a fixed name with no log, else the file name, followed by the translated peak
    // word in parentheses in peak mode.
    TLogDocument d;
    EXPECT_EQ(FensterTitel(d), "VIReru"); // no log yet
    d.DateiName = "/x/log.txt";
    EXPECT_EQ(FensterTitel(d), "VOK: /x/log.txt");
    d.WertModus = wm_peak;
    EXPECT_EQ(FensterTitel(d), "VOK: /x/log.txt (" + TR(wspitzenwert) + ")");
}

} // namespace

// ---- editing commands and their undo ----------------------------------------------

namespace {

// What a save would keep of a log, plus the view flags that steps restore:
// equal fingerprints mean the log came back exactly.
std::string Fingerabdruck(const TLogDocument &d)
{
    // Each channel is written with its raw name, unit, criterion, row count, object address and
    // parts. The address makes a channel restored by undo differ unless it is the very same
    // object.
    std::string s = "title " + d.Ueberschrift + "\n";
    for (const auto &k : d.Kanaele) {
        s += "channel " + k->RawName() + " " + k->Einheit() + " " + std::to_string(int(k->Params.SchwellenArt)) +
             " " + std::to_string(k->Params.Schwelle) + " n" + std::to_string(k->Anz()) + " @" +
             std::to_string(reinterpret_cast<std::uintptr_t>(k.get())) + " parts";
        // Parts are written as channel indexes, so a sum that points to the wrong channels after
        // an undo shows.
        for (const TKanal *u : k->Unterkanaele)
            s += " " + std::to_string(KanalIndex(d, u));
        // The sum of the values stands for the values themselves.
        double summe = 0;
        for (float w : k->Messwerte)
            summe += w;
        s += " sum " + std::to_string(summe) + "\n";
    }
    // Each comment record, deleted ones included, is written with its position, line count and
    // text.
    for (const TDispKommentar &k : d.Kommentare)
        s += "comment " + std::to_string(k.Position) + " " + std::to_string(k.Zeilen.size()) + " " +
             KommentarText(k.Zeilen) + "\n";
    // The first and last time are enough to see a clock shift; this needs at least one row.
    s += "times " + std::to_string(d.Zeiten.front()) + " " + std::to_string(d.Zeiten.back()) + "\nshown";
    // The first 8 show flags cover EditDoc's 4 channels and any channel an edit appends.
    for (std::size_t k = 0; k < 8; ++k)
        s += d.Sichtbar[k] ? " 1" : " 0";
    s += "\nselected " + std::to_string(d.AktKanal) + "\n";
    return s;
}

std::unique_ptr<TLogDocument> EditDoc()
{
    // Every channel holds the constant value k + 1, and channel 3 is called "3D" in unit 'E'.
    // Channels 0 and 1 are shown, with 1 selected.
    auto d = Doc(4, 1000);
    for (int i = 0; i < 1000; ++i)
        for (int k = 0; k < 4; ++k)
            d->Kanaele[std::size_t(k)]->SetWert(i, k + 1);
    d->Kanaele[3]->SetEinheit('E');
    d->Kanaele[3]->SetName("3D");
    d->VonIdx = 100;
    d->BisIdx = 200;
    d->Sichtbar[0] = d->Sichtbar[1] = true;
    d->AktKanal = 1;
    d->Ueberschrift = "Garden";
    // Each comment is {lines, row}. Rows 100, 150 and 200 lie in the view, both ends counting, and
    // 201 just outside it; the last comment holds a date that LiestDatum reads.
    d->Kommentare = {{{"cold"}, 50}, {{"A"}, 100}, {{"first", "second"}, 150}, {{"x"}, 200}, {{"y"}, 201},
                     {{"01.02.2030 12:00"}, 300}};
    return d;
}

bool LiestDatum(const std::string &text, rtl::TDateTime &t)
{
    int j, m, tag, h, n;
    // Reads "day.month.year hour:minute" and answers false unless all five numbers are read;
    // SetzeZeit calls it for each comment.
    if (std::sscanf(text.c_str(), "%d.%d.%d %d:%d", &tag, &m, &j, &h, &n) != 5)
        return false;
    // Seconds and milliseconds are zero, so a read time is a whole minute.
    t = rtl::EncodeDateTime(j, m, tag, h, n, 0, 0);
    return true;
}

} // namespace

// Every log-changing command: it marks the log, undo brings the log back
// exactly and unchanged, redo brings the command's result back exactly.
TEST(TViewerDoc, EveryEditIsUndoneAndRedoneExactly)
{
    // A command and a check of its effect, each run on a fresh EditDoc.
    const struct {
        const char *name;
        std::function<void(TViewerDoc &)> op;
        std::function<bool(const TLogDocument &)> wirkung;
    } faelle[] = {
        {"new comment", [](TViewerDoc &v) { EXPECT_TRUE(v.SetzeKommentar(70, "a\nb")); },
         [](const TLogDocument &d) { return d.Kommentare.size() == 7 && d.Kommentare[6].Zeilen == std::vector<std::string>{"a", "b"}; }},
        {"edited comment", [](TViewerDoc &v) { EXPECT_TRUE(v.SetzeKommentar(150, "abc")); },
         [](const TLogDocument &d) { return d.Kommentare.size() == 6 && d.Kommentare[2].Zeilen == std::vector<std::string>{"abc"}; }},
        {"deleted comment", [](TViewerDoc &v) { EXPECT_TRUE(v.LoescheKommentar(100)); },
         [](const TLogDocument &d) { return d.Kommentare[1].Geloescht() && d.Kommentare[1].Position == 100; }},
        {"visible comments deleted", [](TViewerDoc &v) { EXPECT_TRUE(v.LoescheSichtbareKommentare()); },
         [](const TLogDocument &d) { return d.Kommentare[1].Position == -1 && d.Kommentare[4].Position == 201; }},
        {"title", [](TViewerDoc &v) { v.SetzeUeberschrift("Park,\"North side\""); },
         [](const TLogDocument &d) { return d.Ueberschrift == "Park,\"North side\""; }},
        {"threshold", [](TViewerDoc &v) { EXPECT_TRUE(v.SetzeSchwelle(2, 7.5)); },
         [](const TLogDocument &d) { return d.Kanaele[2]->Params.SchwellenArt == fs_schwelle; }},
        {"sum", [](TViewerDoc &v) { EXPECT_EQ(v.SummiereKanaele(), TViewerDoc::se_summiert); },
         [](const TLogDocument &d) { return d.Kanaele.size() == 5 && d.Kanaele[4]->RawName() == "K0 K1"; }},
        {"delete the selected channel", [](TViewerDoc &v) { v.Kanal_loeschen(1); },
         [](const TLogDocument &d) { return d.Kanaele.size() == 3 && d.Kanaele[1]->RawName() == "3D"; }},
        {"delete the last channel", [](TViewerDoc &v) { v.Kanal_loeschen(3); },
         [](const TLogDocument &d) { return d.Kanaele.size() == 3 && d.Kanaele[2]->RawName() == "K2"; }},
        {"rename", [](TViewerDoc &v) { EXPECT_TRUE(v.BenenneKanal(3, "Total")); },
         [](const TLogDocument &d) { return d.Kanaele[3]->RawName() == "Total"; }},
        {"clock", [](TViewerDoc &v) { EXPECT_TRUE(v.SetzeZeit(LiestDatum)); },
         [](const TLogDocument &d) { return d.Zeiten[0] != 45000; }},
        {"edge criterion of one channel", [](TViewerDoc &v) { v.SetzeKriterium(2, false, fs_absAnst, 4); },
         [](const TLogDocument &d) {
             return d.Kanaele[2]->Params.SchwellenArt == fs_absAnst && d.Kanaele[2]->Params.Schwelle == 4 &&
                    d.Kanaele[1]->Params.Schwelle == -1;
         }},
        {"edge criterion of every channel after previews",
         [](TViewerDoc &v) {
             v.KriteriumVorschau(0, true, fs_steigung, 9);
             v.KriteriumVorschau(1, false, fs_schwelle, 2);
             v.SetzeKriterium(1, true, fs_relAnst, 3);
         },
         [](const TLogDocument &d) {
             return std::all_of(d.Kanaele.begin(), d.Kanaele.end(), [](const auto &k) {
                 return k->Params.SchwellenArt == fs_relAnst && k->Params.Schwelle == 3;
             });
         }},
        {"nT -> mG", [](TViewerDoc &v) { EXPECT_EQ(v.TeslaGaus(true), 3); },
         [](const TLogDocument &d) {
             return d.Kanaele[0]->Einheit() == 'b' && d.Kanaele[2]->Wert(5) == 0.03f && d.Kanaele[3]->Einheit() == 'E';
         }},
        {"HF channel", [](TViewerDoc &v) { EXPECT_EQ(v.HFKanal(-2), 4); },
         [](const TLogDocument &d) {
             return d.Kanaele.size() == 5 && d.Kanaele[4]->RawName() == "HF" && d.Kanaele[4]->Wert(0) == 4.0 &&
                    d.Sichtbar[4];
         }},
        {"mV/m channel", [](TViewerDoc &v) { EXPECT_EQ(v.MVmKanal(), 4); },
         [](const TLogDocument &d) {
             return d.Kanaele.size() == 5 && d.Kanaele[4]->RawName() == "K1 in mV/m" && d.Sichtbar[4];
         }},
        {"formula channel", [](TViewerDoc &v) { EXPECT_EQ(v.FormelKanal(TFormel{0, 3, 1, 0}, "V/m"), 4); },
         [](const TLogDocument &d) {
             return d.Kanaele.size() == 5 && d.Kanaele[4]->Wert(0) == 7.0 && d.Kanaele[4]->Einheit() == 'E';
         }},
    };
    // Worked cases: the new comment at 70 is appended as the seventh record, and deleting the
    // selected channel 1 moves the last channel "3D" into its slot. nT -> mG turns channel 2's 3
    // into 0.03 and leaves channel 3 in 'E'. The clock command reads the date comment at row 300,
    // the one readable date.
    for (const auto &f : faelle) {
        TViewerDoc v(EditDoc());
        // The fingerprint before the command, which undo must give back exactly.
        const std::string vorher = Fingerabdruck(v.Log());
        EXPECT_FALSE(v.Log().Geaendert) << f.name;
        f.op(v);
        EXPECT_TRUE(f.wirkung(v.Log())) << f.name;
        EXPECT_TRUE(v.Log().Geaendert) << f.name;
        const std::string nachher = Fingerabdruck(v.Log());
        EXPECT_NE(nachher, vorher) << f.name;
        // A command leaves one history step, even after previews.
        EXPECT_EQ(v.Historie().Position(), 1u) << f.name; // one command, one step
        ASSERT_TRUE(v.Undo()) << f.name;
        // Undo restores the fingerprint and clears Geaendert, since the log is back at its
        // unchanged start.
        EXPECT_EQ(Fingerabdruck(v.Log()), vorher) << f.name;
        EXPECT_FALSE(v.Log().Geaendert) << f.name;
        ASSERT_TRUE(v.Redo()) << f.name;
        // Redo gives back the command's result, the same channel objects included.
        EXPECT_EQ(Fingerabdruck(v.Log()), nachher) << f.name;
        EXPECT_TRUE(v.Log().Geaendert) << f.name;
    }
}

// A conversion undone after a save marks the log changed; coming back to
// the saved state by undo or redo marks it unchanged.
TEST(TViewerDoc, ConversionsFollowTheSavedState)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("viewerdoc_conv_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    TViewerDoc v(EditDoc());
    // An HF channel before the save makes the fifth channel.
    v.HFKanal(1);
    v.SpeichernUnter((dir / "log.txt").string(), {});
    EXPECT_FALSE(v.Log().Geaendert);
    // Two steps after the save: channels to mG, then a criterion.
    v.TeslaGaus(true);
    v.SetzeKriterium(0, false, fs_absAnst, 5);
    EXPECT_TRUE(v.Log().Geaendert);
    // Each row is an Undo or Redo, then the change mark, channel count and unit of channel 0
    // expected after it.
    const struct {
        bool (TViewerDoc::*schritt)();
        bool geaendert;
        std::size_t kanaele;
        char einheit0;
    } folge[] = {
        {&TViewerDoc::Undo, true, 5, 'b'},  // criterion taken back
        {&TViewerDoc::Undo, false, 5, 'B'}, // the saved state
        {&TViewerDoc::Undo, true, 4, 'B'},  // before the save: no HF channel
        {&TViewerDoc::Redo, false, 5, 'B'}, // the saved state again
        {&TViewerDoc::Redo, true, 5, 'b'},
    };
    for (std::size_t i = 0; i < std::size(folge); ++i) {
        // Calls Undo or Redo through the member pointer; each call must succeed.
        ASSERT_TRUE((v.*folge[i].schritt)()) << i;
        EXPECT_EQ(v.Log().Geaendert, folge[i].geaendert) << i;
        EXPECT_EQ(v.Log().Kanaele.size(), folge[i].kanaele) << i;
        EXPECT_EQ(v.Kanal(0).Einheit(), folge[i].einheit0) << i;
    }
    fs::remove_all(dir);
}

TEST(TViewerDoc, CommentsAreEditedInPlace)
{
    using Z = std::vector<std::string>;
    TViewerDoc v(EditDoc());
    // an edit of an existing comment replaces it: the list does not grow
    EXPECT_TRUE(v.SetzeKommentar(100, "abc\nd"));
    // The comment at row 100 is record 1.
    EXPECT_EQ(v.Log().Kommentare.size(), 6u);
    EXPECT_EQ(v.Log().Kommentare[1].Zeilen, (Z{"abc", "d"}));
    // an empty editor stores a comment of one empty line, which is not a deletion
    EXPECT_TRUE(v.SetzeKommentar(200, ""));
    // Record 3 is the comment at row 200.
    EXPECT_EQ(v.Log().Kommentare[3].Zeilen, Z{""});
    EXPECT_FALSE(v.Log().Kommentare[3].Geloescht());
    // a deleted comment's record is reused by a new comment at its sample
    EXPECT_TRUE(v.LoescheKommentar(50));
    // Record 0, at row 50, is marked deleted but stays in the list.
    EXPECT_TRUE(v.Log().Kommentare[0].Geloescht());
    EXPECT_FALSE(v.LoescheKommentar(50)); // nothing left to delete there
    // The new comment at row 50 reuses record 0 instead of adding a seventh.
    EXPECT_TRUE(v.SetzeKommentar(50, "neu"));
    EXPECT_EQ(v.Log().Kommentare.size(), 6u);
    EXPECT_EQ(v.Log().Kommentare[0].Zeilen, Z{"neu"});
    // no comment outside the log (no pointer position yet, or no log)
    EXPECT_FALSE(v.SetzeKommentar(-1, "x"));
    // 1000 is one past the last row of the 1000-row log.
    EXPECT_FALSE(v.SetzeKommentar(1000, "x"));
    EXPECT_EQ(v.Log().Kommentare.size(), 6u);
}

TEST(TViewerDoc, SeveralCommentsAtOneSampleAreEditedAsOne)
{
    auto d = Doc(1, 10);
    using Z = std::vector<std::string>;
    // Records 0 and 2 are both at row 5, and record 1 is at row 6.
    d->NeuerKommentar("c41", 5);
    d->NeuerKommentar("other", 6);
    d->NeuerKommentar("Cx,y", 5);
    TViewerDoc v(std::move(d));
    // the editor shows the lines of every record at the sample
    const TViewerDoc::TKommentarStelle s = v.KommentarAn(5);
    // Index names the last record at the sample, 2.
    EXPECT_EQ(s.Index, 2);
    EXPECT_EQ(s.Zeilen, (Z{"A", "x", "y"}));
    // the edited text goes to the last record; the earlier one is emptied, so
    // that a save does not write the shown text twice
    v.SetzeKommentar(5, "A\nx\ny");
    // Record 0 is emptied, so a save writes the shown lines only once, from record 2.
    EXPECT_TRUE(v.Log().Kommentare[0].Geloescht());
    EXPECT_EQ(v.Log().Kommentare[2].Zeilen, (Z{"A", "x", "y"}));
    EXPECT_EQ(v.Log().Kommentare[1].Zeilen, Z{"other"});
    EXPECT_FALSE(v.Log().Kommentare[2].Klartext);
    // No record at row 4 gives index -1.
    EXPECT_EQ(v.KommentarAn(4).Index, -1);
    // a plain text from the log, once edited, is a comment; undo gives back
    // the plain text
    EXPECT_TRUE(v.Log().Kommentare[1].Klartext);
    // Setting the same text still counts as an edit and clears Klartext.
    v.SetzeKommentar(6, "other");
    EXPECT_EQ(v.Log().Kommentare[1].Zeilen, Z{"other"});
    EXPECT_FALSE(v.Log().Kommentare[1].Klartext);
    // Undo gives back the record as it was, Klartext included.
    EXPECT_TRUE(v.Undo());
    EXPECT_TRUE(v.Log().Kommentare[1].Klartext);
}

TEST(TViewerDoc, NearestCommentAndVisibleDeletion)
{
    auto d = Doc(1, 1000);
    // Records 0..6 lie at rows 99, 100, 200, 201, 150, 140 and 160. Record 4 has no lines but
    // still counts at row 150.
    d->Kommentare = {{{"a"}, 99}, {{"b"}, 100}, {{"c"}, 200}, {{"d"}, 201}, {{}, 150}, {{"e"}, 140}, {{"f"}, 160}};
    d->VonIdx = 100;
    d->BisIdx = 200;
    TViewerDoc v(std::move(d));
    // Worked cases: 150 hits record 4 exactly, and 170 is 10 from f at 160 but 30 from c at 200. 0
    // and -5 go to the first row, 99, and 999 goes to the last row, 201.
    const struct { int p; int index; } naechste[] = {
        {150, 4}, {0, 0}, {999, 3}, {99, 0}, {170, 6}, {-5, 0},
        {180, 2}, // 20 from f (160) and from c (200): c comes first in the list
    };
    for (auto n : naechste)
        EXPECT_EQ(v.NaechsterKommentar(n.p), n.index) << n.p;
    // both ends of the visible range included
    EXPECT_TRUE(v.LoescheSichtbareKommentare());
    const auto &k = v.Log().Kommentare;
    // Row 99 lies just before the view 100..200 and row 201 just after it, so both records stay.
    EXPECT_EQ(k[0].Position, 99);
    EXPECT_EQ(k[0].Zeilen, std::vector<std::string>{"a"});
    EXPECT_EQ(k[3].Position, 201);
    for (std::size_t i : {1u, 2u, 4u, 5u, 6u}) {
        // The records at 100, 200, 150, 140 and 160 lie in the view; each is deleted and its
        // position set to -1.
        EXPECT_EQ(k[i].Position, -1) << i;
        EXPECT_TRUE(k[i].Geloescht()) << i;
    }
    EXPECT_FALSE(v.LoescheSichtbareKommentare()); // none left in view
    // A log without comments answers -1.
    TViewerDoc leer(Doc(1, 10));
    EXPECT_EQ(leer.NaechsterKommentar(3), -1);
}

TEST(TViewerDoc, SummingTheShownChannels)
{
    // Values 3, 4 and 12 in the channels to be summed, so the sum comes out whole.
    auto d = Doc(4, 100);
    for (int i = 0; i < 100; ++i) {
        d->Kanaele[0]->SetWert(i, 3);
        d->Kanaele[1]->SetWert(i, 4);
        d->Kanaele[2]->SetWert(i, 12);
    }
    d->Kanaele[0]->SetName("X");
    d->Kanaele[1]->SetName("3D"); // display name "Total" in English
    // Channel 3 is of another unit, but it is not shown, so it does not stop the sum.
    d->Kanaele[3]->SetEinheit('E');
    d->Sichtbar[0] = d->Sichtbar[1] = d->Sichtbar[2] = true;
    // Channel 2's threshold, which the sum takes over.
    d->Kanaele[2]->Params.Schwelle = 9;
    TViewerDoc v(std::move(d));
    // The sum is appended as channel 4.
    ASSERT_EQ(v.SummiereKanaele(), TViewerDoc::se_summiert);
    ASSERT_EQ(v.KanalZahl(), 5);
    const TKanal &s = v.Kanal(4);
    // The raw name joins the parts' display names with spaces, so "3D" appears as the translated
    // sum word.
    EXPECT_EQ(s.RawName(), "X " + TR(wSumme) + " K2");
    EXPECT_EQ(s.Einheit(), 'B');
    EXPECT_EQ(s.Farbe, v.Log().Farbtabelle[4]);
    ASSERT_EQ(s.Unterkanaele.size(), 3u);
    // Parts are pointers to the channel objects themselves, in channel order.
    EXPECT_EQ(s.Unterkanaele[2], &v.Kanal(2));
    EXPECT_EQ(s.Params.Schwelle, 9); // the criterion of the last part
    EXPECT_FLOAT_EQ(float(s.Wert(50)), 13); // sqrt(9 + 16 + 144)
    EXPECT_TRUE(s.StatsOK());
    EXPECT_FALSE(v.Log().Sichtbar[4]);
    // the sum comes first in the tree, its parts below it
    EXPECT_EQ(KanalBaum(v.Log())[0].Kanal, 4);

    // a channel of another unit shown: nothing is created
    v.ZeigeKanal(3, true);
    // Showing channel 3, of unit 'E', beside the 'B' channels stops the sum.
    EXPECT_EQ(v.SummiereKanaele(), TViewerDoc::se_einheiten);
    EXPECT_EQ(v.KanalZahl(), 5);
    // nothing shown: nothing happens
    for (int k = 0; k < 5; ++k)
        v.ZeigeKanal(k, false);
    // With nothing shown, the answer is se_keinKanal and no channel is created.
    EXPECT_EQ(v.SummiereKanaele(), TViewerDoc::se_keinKanal);
    EXPECT_EQ(v.KanalZahl(), 5);
}

TEST(TViewerDoc, NoHundredTwentyNinthChannel)
{
    TViewerDoc v(Doc(int(MaxKanaele), 10));
    v.ZeigeKanal(0, true);
    EXPECT_FALSE(v.KanalPlatz());
    // A full log with a channel shown answers se_keinPlatz and stays unmarked.
    EXPECT_EQ(v.SummiereKanaele(), TViewerDoc::se_keinPlatz);
    EXPECT_EQ(v.KanalZahl(), int(MaxKanaele));
    EXPECT_FALSE(v.Log().Geaendert);
    // Deleting one channel frees a slot; channel 0 is still shown, so summing works again.
    v.Kanal_loeschen(5);
    EXPECT_TRUE(v.KanalPlatz());
    EXPECT_EQ(v.SummiereKanaele(), TViewerDoc::se_summiert);
}

TEST(TViewerDoc, DeletingAPartTakesItOutOfItsSumUntilUndone)
{
    auto d = Doc(3, 50);
    d->Sichtbar[0] = d->Sichtbar[1] = true;
    TViewerDoc v(std::move(d));
    // The sum of channels 0 and 1 is appended as channel 3.
    ASSERT_EQ(v.SummiereKanaele(), TViewerDoc::se_summiert);
    // Object addresses, to check that deletion and undo move channels instead of copying them.
    const TKanal *k0 = &v.Kanal(0), *k1 = &v.Kanal(1), *summe = &v.Kanal(3);
    v.Kanal_loeschen(0); // the sum (last) moves into slot 0
    ASSERT_EQ(v.KanalZahl(), 3);
    EXPECT_EQ(&v.Kanal(0), summe);
    // The deleted channel is taken out of the sum's parts, and k1 remains.
    ASSERT_EQ(summe->Unterkanaele.size(), 1u);
    EXPECT_EQ(summe->Unterkanaele[0], k1);
    const_cast<TKanal *>(summe)->Summieren(); // refers only to channels of the log
    // The tree lists the 3 channels of the log and has no entry for the deleted part.
    EXPECT_EQ(KanalBaum(v.Log()).size(), 3u);
    v.Undo();
    // Undo puts k0 back at 0 and the sum back at 3, as the same objects.
    EXPECT_EQ(&v.Kanal(0), k0);
    EXPECT_EQ(&v.Kanal(3), summe);
    // The sum's parts come back in their original order.
    EXPECT_EQ(summe->Unterkanaele, (std::vector<TKanal *>{const_cast<TKanal *>(k0), const_cast<TKanal *>(k1)}));
}

TEST(TViewerDoc, RenameAndColour)
{
    auto d = Doc(2, 10);
    d->Kanaele[1]->SetName("3D");
    TViewerDoc v(std::move(d));
    // renaming with the pre-filled display name still counts as an edit and
    // stores the display name of the sum as its raw name
    EXPECT_TRUE(v.BenenneKanal(1, v.Kanal(1).Name()));
    // The stored raw name is the translated sum word, not "3D".
    EXPECT_EQ(v.Kanal(1).RawName(), TR(wSumme));
    EXPECT_TRUE(v.Log().Geaendert);
    // There is no index 2 in a 2-channel log.
    EXPECT_FALSE(v.BenenneKanal(2, "x"));
    // the colour is a view change: not recorded, the log not marked
    TViewerDoc w(Doc(2, 10));
    // The colour is a view change: it answers true but leaves no step and no change mark.
    EXPECT_TRUE(w.SetzeKanalFarbe(0, 0x123456));
    EXPECT_EQ(w.Kanal(0).Farbe, 0x123456u);
    EXPECT_FALSE(w.Log().Geaendert);
    EXPECT_FALSE(w.KannUndo());
    // A negative index answers false.
    EXPECT_FALSE(w.SetzeKanalFarbe(-1, 0));
}

TEST(TViewerDoc, ClockCorrectionMovesTheWholeAxisByTheFirstReadableComment)
{
    auto d = Doc(1, 2000);
    // The times of rows 1000 and 0 before the correction.
    const rtl::TDateTime t1000 = d->Zeiten[1000], t0 = d->Zeiten[0];
    // the meter ran two hours behind: at sample 1000 the true time was noted
    char wahr[64];
    int j, m, tag, h, n, s, z;
    // The meter's time at row 1000 plus two hours, written as "dd.mm.yyyy hh:mm". The seconds are
    // dropped, hence the one-minute tolerance below.
    rtl::DecodeDateTime(t1000 + 2.0 / 24, j, m, tag, h, n, s, z);
    std::snprintf(wahr, sizeof wahr, "%02d.%02d.%04d %02d:%02d", tag, m, j, h, n);
    // In order: a deleted record, an unreadable one, a date on row 5000 outside the 2000-row log,
    // the true time at row 1000, and a later readable date that must be ignored.
    d->Kommentare = {{{}, 3},                      // deleted: passed over
                     {{"no date"}, 5},
                     {{"01.01.2031 10:00"}, 5000}, // outside the log
                     {{wahr}, 1000},
                     {{"01.01.2031 10:00"}, 1500}}; // the second readable one does not count
    TViewerDoc v(std::move(d));
    // SetzeZeit answers the time it read, or nothing when no comment gives one.
    const auto gelesen = v.SetzeZeit(LiestDatum);
    ASSERT_TRUE(gelesen);
    const double versatz = *gelesen - t1000;
    EXPECT_NEAR(versatz, 2.0 / 24, 1.0 / 1440); // the comment holds whole minutes
    // Row 1000 gets exactly the read time.
    EXPECT_EQ(v.Log().Zeiten[1000], *gelesen);
    // Every row moves by the same offset, row 0 included.
    EXPECT_DOUBLE_EQ(v.Log().Zeiten[0], t0 + versatz);
    EXPECT_TRUE(v.Log().Geaendert);

    TViewerDoc ohne(Doc(1, 10));
    const auto zeiten = ohne.Log().Zeiten;
    // Without comments nothing is read, the times stay and the log is not marked.
    EXPECT_FALSE(ohne.SetzeZeit(LiestDatum));
    EXPECT_EQ(ohne.Log().Zeiten, zeiten);
    EXPECT_FALSE(ohne.Log().Geaendert);
}

TEST(TViewerDoc, TimeRangeMovesTheViewOnly)
{
    TViewerDoc v(Doc(1, 10000));
    const auto &z = v.Log().Zeiten;
    // Rows 5000 and 5001, one row apart, widen to a view of 4951..5051. The view moves, but the
    // log and its history don't.
    EXPECT_TRUE(v.SetzeZeitbereich(z[5000], z[5001]));
    EXPECT_EQ(v.Log().VonIdx, 4951);
    EXPECT_EQ(v.Log().BisIdx, 5051);
    EXPECT_FALSE(v.Log().Geaendert);
    EXPECT_FALSE(v.KannUndo());
    TViewerDoc leer(std::make_unique<TLogDocument>());
    // An empty log has no times to find, so the answer is false.
    EXPECT_FALSE(leer.SetzeZeitbereich(1, 2));
}

// A million-row log: a deleted channel is moved into the history, not copied,
// and stays there once however often it is undone and redone; later small
// steps add little.
TEST(TViewerDoc, HistoryKeepsADeletedChannelOnceOnAMillionRows)
{
    const int zeilen = 1000000;
    TViewerDoc v(Doc(4, zeilen));
    // The channel object and its value buffer, to check that both come back as they are.
    const TKanal *k1 = &v.Kanal(1);
    const float *werte = k1->Messwerte.data();
    // Per row a 4-byte value and one byte more, about 5 MB for the channel.
    const std::size_t kanalBytes = std::size_t(zeilen) * (sizeof(float) + 1);
    v.Kanal_loeschen(1);
    for (int i = 0; i < 5; ++i) {
        v.Undo();
        // Undo gives back the same object with the same buffer, so it was moved, not copied.
        EXPECT_EQ(&v.Kanal(1), k1);
        EXPECT_EQ(v.Kanal(1).Messwerte.data(), werte);
        v.Redo();
    }
    // The history holds the channel once: at least its bytes, and less than a tenth more.
    const std::size_t nachLoeschen = v.Historie().Groesse();
    EXPECT_GE(nachLoeschen, kanalBytes);
    EXPECT_LT(nachLoeschen, kanalBytes + kanalBytes / 10);
    // 1500 small steps, three per round.
    for (int i = 0; i < 500; ++i) {
        v.SetzeKommentar(i * 1000, "comment " + std::to_string(i));
        v.SetzeSchwelle(0, i);
        v.SetzeUeberschrift("title " + std::to_string(i));
    }
    // The history keeps the newest 1000.
    EXPECT_EQ(v.Historie().Schritte(), 1000u); // the oldest steps went beyond the limit
    // The deleted channel's step went with the oldest steps, so under 1 MiB remains.
    EXPECT_LT(v.Historie().Groesse(), std::size_t(1) << 20);
    // Undo as far back as the history reaches.
    while (v.Undo()) {
    }
    EXPECT_TRUE(v.Log().Geaendert); // the saved state lay before the dropped steps
}

// The compared channels' statistics follow the view as the open ones do:
// those of their rows within the visible times, made with the graph's
// statistics (MakeStats) for the partners of the shown channels and for the
// panel of any other channel (SichereStatistik); none for a view before the
// compared log begins.
TEST(TViewerDoc, ComparedStatisticsAreThoseOfTheComparedRowsInView)
{
    // open: 1000 rows every 0.1 s, K0 = row, K1 = -row; compared: 500 rows
    // every 0.2 s from the open row 300 on, K0 = 1000 + row, K1 = -1000 - row
    auto O = Doc(2, 1000);
    // Open rows: K0 equals the row and K1 its negative.
    for (int i = 0; i < 1000; ++i) {
        O->Kanaele[0]->SetWert(i, i);
        O->Kanaele[1]->SetWert(i, -i);
    }
    O->Sichtbar[0] = true; // K1 is not shown: its partner is not drawn
    auto V = Doc(2, 500);
    for (int i = 0; i < 500; ++i) {
        // Compared row i lies at the time of open row 300 + 2i.
        V->Zeiten[std::size_t(i)] = 45000 + (300 + 2 * i) / 864000.0;
        V->Kanaele[0]->SetWert(i, 1000 + i);
        V->Kanaele[1]->SetWert(i, -1000 - i);
    }
    TViewerDoc v(std::move(O));
    // The logs are lined up by clock time, au_uhr.
    ASSERT_EQ(v.Vergleiche(std::move(V), au_uhr), TViewerDoc::ve_ok);
    // The compared log's channels that pair with open channels 0 and 1.
    const TKanal &p0 = v.Vergleich()->Kanal(0), &p1 = v.Vergleich()->Kanal(1);
    struct Fall {
        int von, bis;         // the view
        int anzahl, min, max; // K0's partner: its rows in view, their extremes
    };
    // Worked: the view 200..400 covers open rows 300..400, which are compared rows 0..50, 51 rows
    // holding 1000..1050. 500..999 covers compared rows 100..349, 250 rows. 301..302 holds only
    // open row 302, compared row 1 with 1001. 0..299 ends before the compared log.
    const Fall faelle[] = {
        {200, 400, 51, 1000, 1050}, {500, 999, 250, 1100, 1349}, {301, 302, 1, 1001, 1001}, {0, 299, 0, 0, 0}};
    for (const Fall &f : faelle) {
        SCOPED_TRACE(std::to_string(f.von) + ".." + std::to_string(f.bis));
        v.SetzeBereich(f.von, f.bis);
        // With the edge strip on, the open log's hidden K1 is computed too.
        v.MakeStats(true, 1432); // with the edge strip: every open channel
        EXPECT_EQ(v.Kanal(0).Stats.Anzahl, f.bis - f.von + 1);
        EXPECT_EQ(v.Kanal(1).Stats.Anzahl, f.bis - f.von + 1);
        EXPECT_EQ(p0.Stats.Anzahl, f.anzahl);
        if (f.anzahl > 0) {
            EXPECT_EQ(p0.Stats.MinWert, f.min);
            EXPECT_EQ(p0.Stats.MaxWert, f.max);
        }
        // K1's panel: its partner's rows in view
        v.SichereStatistik(1);
        // K1's partner gets statistics over the same compared rows, with its extremes negated
        // because its values are the negatives of K0's.
        EXPECT_EQ(p1.Stats.Anzahl, f.anzahl);
        if (f.anzahl > 0) {
            EXPECT_EQ(p1.Stats.MinWert, -f.max);
            EXPECT_EQ(p1.Stats.MaxWert, -f.min);
        }
    }
}
