// The viewer window's edge criterion and unit conversion commands: each
// shows its dialog through the dialog interface, calls one operation of the
// document; the window follows the document.
#include "viewer/kivoform.h"

#include "app/translateu.h"
#include "multipoint/hfeinheitf.h"
#include "viewer/einheiten.h"
#include "viewer/flkritu.h"

#include <QAction>

using namespace viewer;

void TKIVOForm::A_EdgeExecute() { Doc.SetzeFlankenAnzeige(A_Edge->isChecked()); }

void TKIVOForm::A_FlankenkritExecute()
{
    const int k = Doc.Log().AktKanal;
    if (k < 0 || k >= Doc.KanalZahl())
        return;
    const TKanal &K = Doc.Kanal(k);
    const TFlankenSchwellenArt bisher = K.Params.SchwellenArt;
    // a kind the dialog cannot show (read from a damaged log) stays the channel's
    auto art = [bisher](const TFlKritForm &f) {
        const int a = f.GetFlankenSchwellenArt();
        return a >= 0 ? TFlankenSchwellenArt(a) : bisher;
    };
    TFlKritForm f(this);
    f.SetKanalnummer(k);
    f.SetKanalName(K.Name());
    f.SetAvg(K.Stats.Mittelwert);
    f.SetStDev(K.Stats.SAbweichung);
    f.SetUnit(K.EinheitName());
    f.SetFlankenSchwellenArt(bisher);
    f.SetFlankenSchwelle(K.Params.Schwelle);
    // the preview: every change shows at once in the graph and the panels
    f.SetOnChange([this, &art](TFlKritForm &d) {
        Doc.KriteriumVorschau(d.GetKanalnummer(), d.ReadAlle(), art(d), d.GetFlankenSchwelle());
    });
    bool ok = false;
    try {
        ok = Fragen->Dialog(f);
    } catch (...) {
        Doc.KriteriumVerwerfen();
        throw;
    }
    if (ok)
        Doc.SetzeKriterium(f.GetKanalnummer(), f.ReadAlle(), art(f), f.GetFlankenSchwelle());
    else
        Doc.KriteriumVerwerfen();
}

// The direction follows the selected channel's unit: nT -> mG for a channel
// in nT, mG -> nT for one in mG (the caption says which, KanalMenueFuer).
void TKIVOForm::A_TeslaGausExecute()
{
    const int k = Doc.Log().AktKanal;
    if (k < 0 || k >= Doc.KanalZahl())
        return;
    Doc.TeslaGaus(KanalMenueFuer(Doc.Kanal(k).Einheit()).ZuMG);
}

// Whether a derived channel fits; if not, the user is told and nothing is added.
bool TKIVOForm::kanalPlatz()
{
    if (Doc.KanalPlatz())
        return true;
    Fragen->Meldung(this, TR(wHoechstensKanaele));
    return false;
}

void TKIVOForm::A_HFumrechnenExecute()
{
    if (Doc.Log().AktKanal < 0 || !kanalPlatz())
        return;
    THFEinheitF f(this);
    if (Fragen->Dialog(f))
        Doc.HFKanal(f.Faktor());
}

void TKIVOForm::ChangeUnitExecute()
{
    if (Doc.Log().AktKanal < 0 || !kanalPlatz())
        return;
    Doc.MVmKanal();
}

void TKIVOForm::A_KEinheitExecute()
{
    const int k = Doc.Log().AktKanal;
    if (k < 0 || k >= Doc.KanalZahl() || !kanalPlatz())
        return;
    const TKanalstats &S = Doc.Kanal(k).Stats;
    TEinheitenform f(this);
    f.SetBeispielX(0, S.MinWert);
    f.SetBeispielX(1, S.Mittelwert);
    f.SetBeispielX(2, S.MaxWert);
    f.SetFormel(EbeneWelleFormel);
    f.SetEinheit("mV/m");
    if (Fragen->Dialog(f))
        Doc.FormelKanal(f.GetFormel(), f.GetEinheit());
}
