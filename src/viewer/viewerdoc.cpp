#include "viewer/viewerdoc.h"

#include "app/translateu.h"
#include "rtl/errors.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace viewer {

TViewRange Bereich(const TLogDocument &Doc) { return TViewRange{Doc.VonIdx, Doc.BisIdx, Doc.Zeilen() - 1}; }

void MakeStats(TLogDocument &Doc, bool ShowEdges, int W)
{
    const int von = Doc.VonIdx, bis = Doc.BisIdx;
    if (von >= bis || von < 0 || bis > Doc.Zeilen() - 1)
        return;
    const int c = std::min(W, bis - von);
    const double intervall = (Doc.Zeiten[std::size_t(bis)] - Doc.Zeiten[std::size_t(von)]) / (bis - von);
    for (std::size_t k = 0; k < Doc.Kanaele.size(); ++k) {
        if (!ShowEdges && !(k < MaxKanaele && Doc.Sichtbar[k]))
            continue;
        TKanal &K = *Doc.Kanaele[k];
        K.Intervall = intervall;
        K.Params.Spalten = c;
        K.Params.Von = von;
        K.Params.Bis = bis;
        K.MakeStats();
    }
}

// ---- TViewerDoc ---------------------------------------------------------------

TViewerDoc::TViewerDoc(std::uint32_t FarbSamen) : FLog(std::make_unique<TLogDocument>())
{
    FLog->Farbtabelle = MakeFarbtabelle(FarbSamen);
}

TViewerDoc::TViewerDoc(std::unique_ptr<TLogDocument> Log) : FLog(std::move(Log))
{
    if (!FLog)
        throw rtl::EAssertionFailed("TViewerDoc: no log");
    AudioAusLinks();
}

void TViewerDoc::AudioAusLinks()
{
    FAudio.clear();
    for (const TAudioLink &l : FLog->AudioLinks) {
        if (l.Zeile < 0 || l.Zeile >= FLog->Zeilen())
            continue;
        try {
            auto w = std::make_unique<TWaveFile>(FLog->Zeiten[std::size_t(l.Zeile)], l.Pfad);
            w->Zeile = l.Zeile;
            FAudio.push_back(std::move(w));
        } catch (const std::exception &) {
            // a file that is not a readable WAV is treated as missing
        }
    }
}

void TViewerDoc::Uebernimm(std::unique_ptr<TLogDocument> Neu)
{
    if (!Neu)
        throw rtl::EAssertionFailed("TViewerDoc: no log");
    FLog = std::move(Neu);
    AudioAusLinks();
    FLog->Geaendert = false;
}

void TViewerDoc::Speichern(const TFortschritt &Fortschritt) { LogSpeichern(*FLog, Fortschritt); }

void TViewerDoc::SpeichernUnter(const std::string &DateiName, const TFortschritt &Fortschritt)
{
    const std::string alt = FLog->DateiName;
    FLog->DateiName = DateiName;
    try {
        Speichern(Fortschritt);
    } catch (...) {
        FLog->DateiName = alt;
        throw;
    }
}

bool TViewerDoc::ZeigeKanal(int k, bool Zeigen)
{
    if (k < 0 || k >= KanalZahl() || k >= int(MaxKanaele))
        return false;
    bool &s = FLog->Sichtbar[std::size_t(k)];
    const bool geaendert = s != Zeigen;
    s = Zeigen;
    return geaendert;
}

bool TViewerDoc::WaehleKanal(int k)
{
    const int neu = k >= 0 && k < KanalZahl() ? k : -1;
    const bool geaendert = FLog->AktKanal != neu;
    FLog->AktKanal = neu;
    return geaendert;
}

bool TViewerDoc::SetzeBereich(int Von, int Bis)
{
    const bool geaendert = FLog->VonIdx != Von || FLog->BisIdx != Bis;
    FLog->VonIdx = Von;
    FLog->BisIdx = Bis;
    return geaendert;
}

template <class F> bool TViewerDoc::BereichAendern(F &&Aenderung)
{
    TViewRange r = Bereich(*FLog);
    Aenderung(r);
    return SetzeBereich(r);
}

bool TViewerDoc::ScrollToPos(long long c)
{
    return BereichAendern([&](TViewRange &r) { viewer::ScrollToPos(r, c); });
}

bool TViewerDoc::Scroll(double f)
{
    return BereichAendern([&](TViewRange &r) { viewer::Scroll(r, f); });
}

bool TViewerDoc::RelZoomHere(long long a, double f)
{
    return BereichAendern([&](TViewRange &r) { viewer::RelZoomHere(r, a, f); });
}

bool TViewerDoc::RelZoom(double f)
{
    return BereichAendern([&](TViewRange &r) { viewer::RelZoom(r, f); });
}

bool TViewerDoc::ViewAll()
{
    return BereichAendern([](TViewRange &r) { viewer::ViewAll(r); });
}

bool TViewerDoc::SetzeYManuell(std::int64_t v)
{
    const auto neu = std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
    const bool geaendert = FLog->YManuell != neu;
    FLog->YManuell = neu;
    return geaendert;
}

bool TViewerDoc::SetzeYAutomatisch() { return SetzeYManuell(-1); }

long long TViewerDoc::YManuellVorschlag(double YMaxLetztesBild) const
{
    return FLog->YManuell >= 1 ? FLog->YManuell : Rnd(YMaxLetztesBild);
}

bool TViewerDoc::SetzeFlankenAnzeige(bool An)
{
    const bool geaendert = FFlankenAnzeige != An;
    FFlankenAnzeige = An;
    return geaendert;
}

bool TViewerDoc::SetzeSchraffierung(bool An)
{
    const bool geaendert = FSchraffierung != An;
    FSchraffierung = An;
    return geaendert;
}

bool TViewerDoc::SetzeZeigerPos(int p)
{
    const bool geaendert = FLog->ZeigerPos != p;
    FLog->ZeigerPos = p;
    return geaendert;
}

void TViewerDoc::MakeStats(bool ShowEdges, int W) { viewer::MakeStats(*FLog, ShowEdges, W); }

void TViewerDoc::SichereStatistik(int k)
{
    if (k < 0 || k >= KanalZahl())
        return;
    TKanal &K = *FLog->Kanaele[std::size_t(k)];
    if (!K.StatsOK())
        K.MakeStats();
}

// Every change of the log itself passes through here: the change is made
// and the log counts as changed. An operation that raises leaves Geaendert
// as it was.
template <class F> void TViewerDoc::Aendern(F &&Aenderung)
{
    Aenderung(*FLog);
    FLog->Geaendert = true;
}

bool TViewerDoc::SetzeSchwelle(int k, double Schwelle)
{
    if (k < 0 || k >= KanalZahl())
        return false;
    Aendern([&](TLogDocument &d) {
        TKanalStatParams &p = d.Kanaele[std::size_t(k)]->Params;
        p.SchwellenArt = fs_schwelle;
        p.Schwelle = Schwelle;
    });
    return true;
}

void TViewerDoc::Kanal_loeschen(int i)
{
    Aendern([&](TLogDocument &d) { d.Kanal_loeschen(i); });
}

namespace {

void Kriterium(TLogDocument &d, int k, bool Alle, TFlankenSchwellenArt Art, double Schwelle)
{
    for (std::size_t i = 0; i < d.Kanaele.size(); ++i)
        if (Alle || int(i) == k) {
            TKanalStatParams &p = d.Kanaele[i]->Params;
            p.SchwellenArt = Art;
            p.Schwelle = Schwelle;
        }
}

} // namespace

void TViewerDoc::KriteriumVorschau(int k, bool Alle, TFlankenSchwellenArt Art, double Schwelle)
{
    if (FVorschau)
        KriteriumVerwerfen();
    FVorschau.emplace();
    for (const auto &K : FLog->Kanaele)
        FVorschau->push_back(K->Params);
    Kriterium(*FLog, k, Alle, Art, Schwelle);
}

void TViewerDoc::KriteriumVerwerfen()
{
    if (!FVorschau)
        return;
    const std::size_t n = std::min(FVorschau->size(), FLog->Kanaele.size());
    for (std::size_t i = 0; i < n; ++i)
        FLog->Kanaele[i]->Params = (*FVorschau)[i];
    FVorschau.reset();
}

void TViewerDoc::SetzeKriterium(int k, bool Alle, TFlankenSchwellenArt Art, double Schwelle)
{
    KriteriumVerwerfen();
    if (!Alle && (k < 0 || k >= KanalZahl()))
        return;
    Aendern([&](TLogDocument &d) { Kriterium(d, k, Alle, Art, Schwelle); });
}

int TViewerDoc::TeslaGaus(bool ZuMG)
{
    const char von = ZuMG ? 'B' : 'b', nach = ZuMG ? 'b' : 'B';
    const double faktor = ZuMG ? 0.01 : 100.0;
    int n = 0;
    Aendern([&](TLogDocument &d) {
        for (const auto &K : d.Kanaele) {
            if (K->Einheit() != von)
                continue;
            K->SetEinheit(nach);
            for (float &v : K->Messwerte)
                v = float(double(v) * faktor);
            K->SetStatsOK(false);
            K->MakeStats();
            ++n;
        }
    });
    return n;
}

template <class F> int TViewerDoc::NeuerKanal(const std::string &Name, const std::string &EinheitName, F &&Wert)
{
    const int quelle = FLog->AktKanal;
    if (quelle < 0 || quelle >= KanalZahl() || !KanalPlatz())
        return -1;
    const int neu = KanalZahl();
    Aendern([&](TLogDocument &d) {
        const TKanal &Q = *d.Kanaele[std::size_t(quelle)];
        auto K = std::make_unique<TKanal>(Name, '_');
        K->SetEinheitName(EinheitName);
        K->Farbe = d.Farbtabelle[std::size_t(neu)];
        K->Messwerte.resize(Q.Messwerte.size());
        for (std::size_t i = 0; i < Q.Messwerte.size(); ++i)
            K->Messwerte[i] = float(Wert(double(Q.Messwerte[i])));
        K->GueltigFlags = Q.GueltigFlags;
        K->SetStatsOK(false);
        d.Kanaele.push_back(std::move(K));
        d.Sichtbar[std::size_t(neu)] = true;
    });
    return neu;
}

int TViewerDoc::HFKanal(double Faktor)
{
    return NeuerKanal("HF", Einheit_('P'), [Faktor](double v) { return HFWert(v, Faktor); });
}

int TViewerDoc::MVmKanal()
{
    const int k = FLog->AktKanal;
    if (k < 0 || k >= KanalZahl())
        return -1;
    return NeuerKanal(Kanal(k).Name() + " in mV/m", Einheit_('D'), EbeneWelleMVm);
}

int TViewerDoc::FormelKanal(const TFormel &F, const std::string &EinheitName)
{
    const int k = FLog->AktKanal;
    if (k < 0 || k >= KanalZahl())
        return -1;
    return NeuerKanal(Kanal(k).Name() + " in " + EinheitName, EinheitName, F);
}

// ---- rules without a document -------------------------------------------------

int FindeZeit(const std::vector<rtl::TDateTime> &Zeiten, rtl::TDateTime t, int first, int last)
{
    while (true) {
        if (first < 0 || last > int(Zeiten.size()) - 1 || last < first)
            return -1;
        if (first == last)
            return first;
        if (last == first + 1)
            return std::fabs(Zeiten[std::size_t(last)] - t) < std::fabs(Zeiten[std::size_t(first)] - t) ? last
                                                                                                          : first;
        const int m = first + (last - first) / 2;
        if (t < Zeiten[std::size_t(m)])
            last = m;
        else if (t > Zeiten[std::size_t(m)])
            first = m;
        else
            return m;
    }
}

int KanalIndex(const TLogDocument &Doc, const TKanal *k)
{
    int r = -1;
    for (std::size_t i = 0; i < Doc.Kanaele.size(); ++i)
        if (Doc.Kanaele[i].get() == k)
            r = int(i);
    return r;
}

namespace {

void AddChannel(const TLogDocument &Doc, std::vector<TBaumKnoten> &baum, std::vector<bool> &hatKnoten, int eltern,
                int k)
{
    const int knoten = int(baum.size());
    hatKnoten[std::size_t(k)] = true;
    const bool offen = k == Doc.AktKanal || (std::size_t(k) < MaxKanaele && Doc.Sichtbar[std::size_t(k)]);
    baum.push_back({k, eltern, offen});
    for (const TKanal *u : Doc.Kanaele[std::size_t(k)]->Unterkanaele) {
        const int ui = KanalIndex(Doc, u);
        if (ui >= 0 && !hatKnoten[std::size_t(ui)])
            AddChannel(Doc, baum, hatKnoten, knoten, ui);
    }
}

} // namespace

std::vector<TBaumKnoten> KanalBaum(const TLogDocument &Doc)
{
    std::vector<TBaumKnoten> baum;
    std::vector<bool> hatKnoten(Doc.Kanaele.size(), false);
    for (int level = 10; level >= 0; --level)
        for (std::size_t k = 0; k < Doc.Kanaele.size(); ++k)
            if (!hatKnoten[k] && Doc.Kanaele[k]->UnterkanalZahl() >= level)
                AddChannel(Doc, baum, hatKnoten, -1, int(k));
    return baum;
}

TKanalMenue KanalMenueFuer(char u)
{
    TKanalMenue m;
    m.TeslaGausSichtbar = u == 'B' || u == 'b';
    m.HFumrechnenSichtbar = u == 'U' || u == 'u';
    m.KEinheitSichtbar = !m.HFumrechnenSichtbar;
    m.UWzuMVmAktiv = u == 'P';
    return m;
}

std::string FensterTitel(const TLogDocument &Doc)
{
    std::string s = "VOK: " + Doc.DateiName;
    if (Doc.WertModus == wm_peak)
        s += " (" + TR(wspitzenwert) + ")";
    return s;
}

} // namespace viewer
