#include "viewer/viewerdoc.h"

#include "app/translateu.h"

#include <cmath>

namespace viewer {

TViewRange Bereich(const TLogDocument &Doc) { return TViewRange{Doc.VonIdx, Doc.BisIdx, Doc.Zeilen() - 1}; }

void SetzeBereich(TLogDocument &Doc, const TViewRange &r)
{
    Doc.VonIdx = r.Von;
    Doc.BisIdx = r.Bis;
}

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
