/*
 * TViewerDoc wraps the open log together with its undo history, an optional comparison log and the
 * list of audio files. Every edit of the log's data is a step passed to Aendern and recorded in
 * TUndoHistory. View settings (range, shown channels, pointer, y scale, criterion preview) are
 * written directly. Each change ends in gemeldet, which advances FGeneration and re-pairs the
 * comparison for anything but a pointer move, then calls OnAenderung. The free functions at the
 * end hold rules that need no document: the time search, the channel tree, the channel menu and
 * the window title.
 */
#include "viewer/viewerdoc.h"

#include "app/translateu.h"
#include "rtl/commatext.h"
#include "rtl/errors.h"
#include "rtl/parallel.h"
#include "rtl/strutils.h"
#include "viewer/logschritte.h"
#include "viewer/vonbiszeit.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace viewer {

// Last is the last row index, so a log without rows gives Last = -1.
TViewRange Bereich(const TLogDocument &Doc) { return TViewRange{Doc.VonIdx, Doc.BisIdx, Doc.Zeilen() - 1}; }

// Points each included channel's statistics parameters at the visible rows, then computes the
// figures in two parallel passes. With an unusable range, only Nebenbei runs.
void MakeStats(TLogDocument &Doc, bool ShowEdges, int W, const std::function<void()> &Nebenbei, TVergleich *V)
{
    const int von = Doc.VonIdx, bis = Doc.BisIdx;
    // At least two rows must be in view. With von equal to bis, the interval below would divide by
    // zero.
    if (von >= bis || von < 0 || bis > Doc.Zeilen() - 1) {
        if (Nebenbei)
            Nebenbei();
        return;
    }
    // There are never more columns than rows in view. For example, W = 800 over rows 100..150
    // gives 50 columns.
    const int c = std::min(W, bis - von);
    // The mean time step between the rows in view, in the units of Zeiten. For example, rows 0..10
    // spanning 10 units give 1 unit per row.
    const double intervall = (Doc.Zeiten[std::size_t(bis)] - Doc.Zeiten[std::size_t(von)]) / (bis - von);
    std::vector<TKanal *> kanaele;
    for (std::size_t k = 0; k < Doc.Kanaele.size(); ++k) {
        // Without ShowEdges, only shown channels among the first MaxKanaele are computed. With it,
        // every channel is.
        if (!ShowEdges && !(k < MaxKanaele && Doc.Sichtbar[k]))
            continue;
        TKanal &K = *Doc.Kanaele[k];
        // the edge rate counts per hour through the interval: figures made
        // with another one (a sum made before its first range) are stale
        K.SetzeIntervall(intervall);
        K.Params.Spalten = c;
        K.Params.Von = von;
        K.Params.Bis = bis;
        kanaele.push_back(&K);
    }
    if (V) {
        // the compared rows of the visible time range, for the compared
        // channels that are drawn
        const TZeilenBereich r = V->ZeilenZu(Doc, von, bis);
        for (const TVergleich::TGezeichnet &g : V->Gezeichnete(Doc)) {
            TKanal &K = V->Kanal(g.Kanal);
            ZeilenStatistik(K, V->Log(), r, 0, false);
            kanaele.push_back(&K);
        }
    }
    // Each channel's statistics read only its own samples: the channels are
    // computed on the cores side by side, with the block summaries that the
    // curves of the shown ones are drawn from. The first figures of every
    // channel come first, then the rest beside Nebenbei.
    std::vector<std::uint8_t> rest(kanaele.size(), 0);
    // The first pass records per channel whether StatsAnfangen left work for the second pass.
    rtl::ParallelFuer(kanaele.size(), [&](std::size_t i) {
        rest[i] = kanaele[i]->StatsAnfangen();
        kanaele[i]->BetragsBloecke();
    });
    rtl::ParallelFuer(
        kanaele.size(),
        [&](std::size_t i) {
            if (rest[i])
                kanaele[i]->StatsVollenden();
        },
        Nebenbei);
}

// Returns an empty string when nothing is missing. Otherwise the heading is followed by each
// distinct name once, escaped, in first-seen order.
std::string FehlendeAudioText(const std::vector<TAudioLink> &Fehlend)
{
    if (Fehlend.empty())
        return {};
    std::string t = TR(wAudioDateienFehlen);
    // These views point into Fehlend's names, which outlive this function's use of them.
    std::vector<std::string_view> gesagt;
    for (const TAudioLink &l : Fehlend) {
        if (std::find(gesagt.begin(), gesagt.end(), l.Name) != gesagt.end())
            continue;
        gesagt.push_back(l.Name);
        t += "\n" + rtl::EscapeText(l.Name);
    }
    return t;
}

// ---- TViewerDoc ---------------------------------------------------------------

TViewerDoc::TViewerDoc(std::uint32_t FarbSamen) : FLog(std::make_unique<TLogDocument>())
{
    // A new empty log gets its colour table from the seed, so the colours of its channels depend
    // on FarbSamen.
    FLog->Farbtabelle = MakeFarbtabelle(FarbSamen);
}

TViewerDoc::TViewerDoc(std::unique_ptr<TLogDocument> Log) : FLog(std::move(Log))
{
    if (!FLog)
        throw rtl::EAssertionFailed("TViewerDoc: no log");
    AudioAusLinks();
}

// Rebuilds FAudio and FFehlend from the log's links. A link whose row is outside the log lands in
// neither list. A link with an empty path counts as missing.
void TViewerDoc::AudioAusLinks()
{
    FAudio.clear();
    FFehlend.clear();
    for (const TAudioLink &l : FLog->AudioLinks) {
        if (l.Zeile < 0 || l.Zeile >= FLog->Zeilen())
            continue;
        if (l.Pfad.empty()) {
            FFehlend.push_back(l);
            continue;
        }
        try {
            // Each wave file is anchored at the time stamp of its row.
            auto w = std::make_unique<TWaveFile>(FLog->Zeiten[std::size_t(l.Zeile)], l.Pfad);
            w->Zeile = l.Zeile;
            FAudio.push_back(std::move(w));
        } catch (const std::exception &) {
            // a file that is not a readable WAV is treated as missing
            FFehlend.push_back(l);
        }
    }
}

void TViewerDoc::Uebernimm(std::unique_ptr<TLogDocument> Neu, bool Geaendert)
{
    if (!Neu)
        throw rtl::EAssertionFailed("TViewerDoc: no log");
    // With Geaendert set, the saved state is marked unreachable, so the new log counts as changed
    // until it is saved.
    FHistorie.Leeren(!Geaendert); // its steps belong to the old log; they go before it
    FLog = std::move(Neu);
    FVergleich.reset(); // a comparison belongs to the log it was made with
    AudioAusLinks();
    // This copies the history's changed flag into the new log and notifies listeners.
    historieGeaendert();
}

void TViewerDoc::Speichern(const TFortschritt &Fortschritt)
{
    LogSpeichern(*FLog, Fortschritt);
    // Reached only when LogSpeichern returns. If saving raises, the history still reports the log
    // as changed.
    FHistorie.Gespeichert();
    historieGeaendert();
}

void TViewerDoc::SpeichernUnter(const std::string &DateiName, const TFortschritt &Fortschritt)
{
    // If saving under the new name fails, the old name is put back and the exception passed on.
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
    // Visibility is stored only for the first MaxKanaele channels, so higher indices are refused.
    if (k < 0 || k >= KanalZahl() || k >= int(MaxKanaele))
        return false;
    bool &s = FLog->Sichtbar[std::size_t(k)];
    const bool geaendert = s != Zeigen;
    s = Zeigen;
    if (geaendert)
        gemeldet();
    return geaendert;
}

bool TViewerDoc::WaehleKanal(int k)
{
    // Any index outside the channels clears the selection to -1.
    const int neu = k >= 0 && k < KanalZahl() ? k : -1;
    const bool geaendert = FLog->AktKanal != neu;
    FLog->AktKanal = neu;
    if (geaendert)
        gemeldet();
    return geaendert;
}

bool TViewerDoc::SetzeBereich(int Von, int Bis)
{
    const bool geaendert = FLog->VonIdx != Von || FLog->BisIdx != Bis;
    // The indices are stored as given, without checks against the row count.
    FLog->VonIdx = Von;
    FLog->BisIdx = Bis;
    if (geaendert)
        gemeldet();
    return geaendert;
}

// Works on a copy of the current range and hands the result to SetzeBereich, whose answer is
// returned.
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

bool TViewerDoc::ZumAnfang()
{
    return BereichAendern([](TViewRange &r) {
        // The span is kept. For example, span 100 with Last 60 gives 0..60.
        const int span = r.Span();
        r.Von = 0;
        r.Bis = std::min(span, r.Last);
    });
}

bool TViewerDoc::ZumEnde()
{
    return BereichAendern([](TViewRange &r) {
        const int span = r.Span();
        r.Bis = r.Last;
        // For example, Last 1000 with span 100 gives 900..1000. A span wider than the log starts
        // at 0.
        r.Von = std::max(r.Last - span, 0);
    });
}

bool TViewerDoc::Verschiebe(double f)
{
    // Non-finite factors are refused before they reach Rnd.
    if (!std::isfinite(f))
        return false;
    return BereichAendern([f](TViewRange &r) {
        long long n = Rnd(f * r.Span());
        // A small non-zero factor still moves one row. For example, f = 0.001 over a span of 100
        // rounds to 0 and becomes 1.
        if (n == 0 && f != 0)
            n = f > 0 ? 1 : -1;
        viewer::ScrollToPos(r, (long long)r.Mitte() + n);
    });
}

bool TViewerDoc::ZoomAufBereich(long long a, long long b)
{
    // Equal ends, or fewer than two rows, leave nothing to zoom into.
    if (a == b || FLog->Zeilen() < 2)
        return false;
    return BereichAendern([a, b](TViewRange &r) {
        constexpr long long Enge = 20; // the narrowest view of the zoom commands
        long long von = std::clamp<long long>(std::min(a, b), 0, r.Last);
        long long bis = std::clamp<long long>(std::max(a, b), 0, r.Last);
        // A too-narrow request is widened to Enge rows around its middle. For example, a = 100, b
        // = 105 gives middle 102 and rows 92..112. With a = 0, b = 3, the view is pushed to 0..20.
        // With a = 998, b = 1000 and Last 1000, it is pulled back to 980..1000.
        if (bis - von < Enge) {
            const long long mitte = (von + bis) / 2;
            von = std::max<long long>(mitte - Enge / 2, 0);
            bis = std::min<long long>(von + Enge, r.Last);
            von = std::max<long long>(bis - Enge, 0);
        }
        r.Von = int(von);
        r.Bis = int(bis);
    });
}

bool TViewerDoc::SetzeYManuell(std::int64_t v)
{
    // The value is clamped into the int32 range before narrowing, so huge inputs saturate instead
    // of wrapping.
    const auto neu = std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
    // Setting a manual value also ends the fit mode, so this counts as a change even when YManuell
    // already held the value.
    const bool geaendert = FLog->YManuell != neu || FYAnpassen;
    FLog->YManuell = neu;
    FYAnpassen = false;
    if (geaendert)
        gemeldet();
    return geaendert;
}

// -1 is the manual value that stands for the automatic scale.
bool TViewerDoc::SetzeYAutomatisch() { return SetzeYManuell(-1); }

bool TViewerDoc::SetzeYAnpassen()
{
    const bool geaendert = !FYAnpassen;
    FYAnpassen = true;
    if (geaendert)
        gemeldet();
    return geaendert;
}

// Adds 5% headroom above a positive, finite maximum. For example, 200 gives 210. Anything else
// gives 0.
double YWerteTop(double m) { return std::isfinite(m) && m > 0 ? m * 1.05 : 0; }

long long TViewerDoc::YManuellVorschlag(double YMaxLetztesBild) const
{
    // A manual scale of at least 1 is offered as it is. Otherwise the rounded maximum of the last
    // picture is offered.
    return FLog->YManuell >= 1 ? FLog->YManuell : Rnd(YMaxLetztesBild);
}

bool TViewerDoc::SetzeFlankenAnzeige(bool An)
{
    const bool geaendert = FFlankenAnzeige != An;
    FFlankenAnzeige = An;
    if (geaendert)
        gemeldet();
    return geaendert;
}

bool TViewerDoc::SetzeSchraffierung(bool An)
{
    const bool geaendert = FSchraffierung != An;
    FSchraffierung = An;
    if (geaendert)
        gemeldet();
    return geaendert;
}

bool TViewerDoc::SetzeZeigerPos(int p)
{
    const bool geaendert = FLog->ZeigerPos != p;
    FLog->ZeigerPos = p;
    // Pointer moves notify with Zeiger set, so FGeneration stays and the comparison is not paired
    // anew.
    if (geaendert)
        gemeldet(true);
    return geaendert;
}

void TViewerDoc::MakeStats(bool ShowEdges, int W, const std::function<void()> &Nebenbei)
{
    viewer::MakeStats(*FLog, ShowEdges, W, Nebenbei, FVergleich.get());
}

// Computes the channel's figures only when they are stale. The partner's column in the comparison
// is computed again on every call.
void TViewerDoc::SichereStatistik(int k)
{
    if (k < 0 || k >= KanalZahl())
        return;
    TKanal &K = *FLog->Kanaele[std::size_t(k)];
    if (!K.StatsOK())
        K.MakeStats();
    // its partner's panel column: the compared rows of the same times
    if (const int p = FVergleich ? FVergleich->PartnerVon(k) : -1; p >= 0)
        ZeilenStatistik(FVergleich->Kanal(p), FVergleich->Log(),
                        FVergleich->ZeilenZu(*FLog, K.Params.Von, K.Params.Bis), 0);
}

// ---- the comparison ----------------------------------------------------------------

namespace {

bool Ueberlappen(const TLogDocument &O, const TVergleich &V)
{
    // True when the compared log has rows for at least part of O's full time range.
    return O.Zeilen() > 0 && !V.ZeilenZu(O, 0, O.Zeilen() - 1).Leer();
}

} // namespace

TViewerDoc::TVergleichsAntwort TViewerDoc::Vergleiche(std::unique_ptr<TLogDocument> Log, TAusrichtung A)
{
    // The new comparison is built against the current log. On either failure it is discarded and
    // any earlier comparison stays.
    auto v = std::make_unique<TVergleich>(std::move(Log), A, *FLog);
    if (v->Zuordnung().Leer())
        return ve_keinKanal;
    if (!Ueberlappen(*FLog, *v))
        return ve_keineUeberlappung;
    FVergleich = std::move(v);
    gemeldet();
    return ve_ok;
}

TViewerDoc::TVergleichsAntwort TViewerDoc::SetzeAusrichtung(TAusrichtung A)
{
    if (!FVergleich || FVergleich->Ausrichtung() == A)
        return ve_ok;
    // If the new alignment leaves no overlap, the old alignment is restored, so the comparison
    // stays usable.
    const TAusrichtung alt = FVergleich->Ausrichtung();
    FVergleich->Ausrichten(A, *FLog);
    if (!Ueberlappen(*FLog, *FVergleich)) {
        FVergleich->Ausrichten(alt, *FLog);
        return ve_keineUeberlappung;
    }
    gemeldet();
    return ve_ok;
}

bool TViewerDoc::BeendeVergleich()
{
    if (!FVergleich)
        return false;
    FVergleich.reset();
    gemeldet();
    return true;
}

bool TViewerDoc::ZeigeVerglichenenKanal(int k, bool Zeigen)
{
    // When ZeigeEinzeln reports no change, there is no notification.
    if (!FVergleich || !FVergleich->ZeigeEinzeln(k, Zeigen))
        return false;
    gemeldet();
    return true;
}

// ---- changes of the log ----------------------------------------------------------

// Every change of the log itself passes through here: the step is carried
// out and recorded, and the log counts as changed exactly when it differs
// from its saved state. A step that raises leaves everything as it was.
void TViewerDoc::Aendern(TWord Befehl, std::unique_ptr<TUndoSchritt> Schritt, bool Anschliessen)
{
    // The name is set before Neu. If Neu merges this step into the previous one, the previous
    // step's name stays in the menu.
    Schritt->Befehl = Befehl;
    FHistorie.Neu(std::move(Schritt), *FLog, Anschliessen);
    historieGeaendert();
}

void TViewerDoc::historieGeaendert()
{
    // The log's changed flag always mirrors the history, so undoing back to the saved state clears
    // it again.
    FLog->Geaendert = FHistorie.Geaendert();
    gemeldet();
}

void TViewerDoc::gemeldet(bool Zeiger)
{
    if (!Zeiger) {
        ++FGeneration;
        // the open log's channels may have changed (names, units, colours,
        // new or deleted ones): the compared ones pair anew
        if (FVergleich)
            FVergleich->Zuordnen(*FLog);
    }
    if (OnAenderung)
        OnAenderung();
}

namespace {

std::string BefehlText(TWord Eintrag, const TUndoSchritt *s)
{
    // Without a step, the label is plain Undo or Redo. Otherwise the first %0 in the label becomes
    // the step's command name.
    if (!s)
        return TR(Eintrag == wRueckgaengigBefehl ? wRueckgaengig : wWiederherstellen);
    std::string t = TR(Eintrag);
    if (const std::size_t p = t.find("%0"); p != std::string::npos)
        t.replace(p, 2, TR(s->Befehl));
    return t;
}

} // namespace

std::string TViewerDoc::UndoText() const { return BefehlText(wRueckgaengigBefehl, FHistorie.UndoSchritt()); }

std::string TViewerDoc::RedoText() const { return BefehlText(wWiederherstellenBefehl, FHistorie.RedoSchritt()); }

bool TViewerDoc::Undo()
{
    // Undo and Redo also go through historieGeaendert, so the changed flag and listeners follow
    // them like any other change.
    if (!FHistorie.Undo(*FLog))
        return false;
    historieGeaendert();
    return true;
}

bool TViewerDoc::Redo()
{
    if (!FHistorie.Redo(*FLog))
        return false;
    historieGeaendert();
    return true;
}

bool TViewerDoc::SetzeSchwelle(int k, double Schwelle, bool Fortsetzung)
{
    if (k < 0 || k >= KanalZahl())
        return false;
    // Fortsetzung is passed as Anschliessen, so the moves of one drag can merge into a single undo
    // step when the step accepts.
    Aendern(wSchwelleVerschieben, std::make_unique<TSchwelleSetzen>(k, Schwelle), Fortsetzung);
    return true;
}

void TViewerDoc::Kanal_loeschen(int i) { Aendern(wKanalLoeschen, std::make_unique<TKanalLoeschen>(i)); }

// -- comments --

TViewerDoc::TKommentarStelle TViewerDoc::KommentarAn(int P) const
{
    // Gathers the lines of every record at P in list order. Index ends as the last matching
    // record.
    TKommentarStelle s;
    const auto &liste = FLog->Kommentare;
    for (std::size_t i = 0; i < liste.size(); ++i)
        if (liste[i].Position == P) {
            s.Zeilen.insert(s.Zeilen.end(), liste[i].Zeilen.begin(), liste[i].Zeilen.end());
            s.Index = int(i);
        }
    return s;
}

bool TViewerDoc::SetzeKommentar(int P, const std::string &Text)
{
    // Comments attach only to existing rows.
    if (P < 0 || P >= FLog->Zeilen())
        return false;
    TDispKommentar neu;
    neu.Zeilen = TextZeilen(Text);
    neu.Position = P;
    const auto &liste = FLog->Kommentare;
    int letzter = -1;
    for (std::size_t i = 0; i < liste.size(); ++i)
        if (liste[i].Position == P)
            letzter = int(i);
    // With no record at P yet, the text becomes a new record appended to the list.
    if (letzter < 0) {
        Aendern(wKommentar, std::make_unique<TKommentarAnhaengen>(std::move(neu)));
        return true;
    }
    // the editor showed every record of the sample: the last one takes the
    // edited text, the others are emptied so that nothing is kept twice
    std::vector<std::pair<std::size_t, TDispKommentar>> tausch;
    for (std::size_t i = 0; i < liste.size(); ++i)
        if (liste[i].Position == P && int(i) != letzter && !liste[i].Geloescht())
            tausch.push_back({i, TDispKommentar{{}, P, false}});
    // The last record goes into the same swap, so one undo restores all records of the sample
    // together.
    tausch.push_back({std::size_t(letzter), std::move(neu)});
    Aendern(wKommentar, std::make_unique<TKommentareTauschen>(std::move(tausch)));
    return true;
}

// Returns the index of the record whose position is closest to P, counting every record in the
// list. Returns -1 when the list is empty.
int TViewerDoc::NaechsterKommentar(int P) const
{
    int beste = -1;
    long long abstand = 0;
    const auto &liste = FLog->Kommentare;
    for (std::size_t i = 0; i < liste.size(); ++i) {
        // The difference is taken in long long so that positions far apart cannot overflow int.
        const long long d = std::llabs(static_cast<long long>(liste[i].Position) - P);
        // The strict comparison makes the earlier record win a tie.
        if (beste < 0 || d < abstand) {
            beste = int(i);
            abstand = d;
        }
    }
    return beste;
}

bool TViewerDoc::LoescheKommentar(int P)
{
    std::vector<std::pair<std::size_t, TDispKommentar>> tausch;
    const auto &liste = FLog->Kommentare;
    for (std::size_t i = 0; i < liste.size(); ++i)
        if (liste[i].Position == P && !liste[i].Geloescht())
            tausch.push_back({i, TDispKommentar{{}, P, false}});
    if (tausch.empty())
        return false;
    Aendern(wKommentarLoeschen, std::make_unique<TKommentareTauschen>(std::move(tausch)));
    return true;
}

bool TViewerDoc::LoescheSichtbareKommentare()
{
    std::vector<std::pair<std::size_t, TDispKommentar>> tausch;
    const auto &liste = FLog->Kommentare;
    for (std::size_t i = 0; i < liste.size(); ++i)
        if (liste[i].Position >= FLog->VonIdx && liste[i].Position <= FLog->BisIdx)
            tausch.push_back({i, TDispKommentar{{}, -1, false}});
    if (tausch.empty())
        return false;
    Aendern(wSichtbareKommentareLoeschen, std::make_unique<TKommentareTauschen>(std::move(tausch)));
    return true;
}

void TViewerDoc::SetzeUeberschrift(const std::string &Ueberschrift)
{
    // The step holds a copy of the new heading. Each swap trades it with the log's heading, so the
    // same lambda undoes and redoes.
    Aendern(wUeberschriftsetzen,
            Tausch(Ueberschrift, [](TLogDocument &d, std::string &w) { std::swap(d.Ueberschrift, w); }));
}

// -- channels --

TViewerDoc::TSummenErgebnis TViewerDoc::SummiereKanaele()
{
    std::vector<TKanal *> teile;
    // Only shown channels among the first MaxKanaele take part in the sum.
    for (int k = 0; k < KanalZahl() && k < int(MaxKanaele); ++k)
        if (FLog->Sichtbar[std::size_t(k)])
            teile.push_back(FLog->Kanaele[std::size_t(k)].get());
    if (teile.empty())
        return se_keinKanal;
    std::string name;
    // The sum's name is the parts' names joined by spaces, with the trailing space trimmed.
    for (const TKanal *t : teile)
        name += t->Name() + " ";
    const char einheit = teile.front()->Einheit();
    // Every part must have the same unit as the first one.
    for (const TKanal *t : teile)
        if (t->Einheit() != einheit)
            return se_einheiten;
    if (!KanalPlatz())
        return se_keinPlatz;
    auto summe = std::make_unique<TKanal>(rtl::Trim(name), einheit);
    // The new channel takes the colour slot of the index it will occupy at the end of the list.
    summe->Farbe = FLog->Farbtabelle[std::size_t(KanalZahl())];
    for (TKanal *t : teile)
        summe->AddUnterkanal(t);
    summe->Intervall = teile.back()->Intervall; // with its parts' range, its figures are those of the view
    // The sum and its figures are complete before Aendern, so the step appends a finished channel.
    summe->Summieren();
    summe->MakeStats();
    Aendern(wKanaeleSummierenBefehl, std::make_unique<TKanalAnhaengen>(std::move(summe)));
    return se_summiert;
}

bool TViewerDoc::BenenneKanal(int k, const std::string &Name)
{
    if (k < 0 || k >= KanalZahl())
        return false;
    // The lambda swaps the channel's raw name with the step's value. Each run trades old and new,
    // so one lambda serves undo and redo.
    Aendern(wKanalUmbenennen, Tausch(Name, [k](TLogDocument &d, std::string &w) {
        TKanal &K = *d.Kanaele[std::size_t(k)];
        std::string alt = K.RawName();
        K.SetName(w);
        w = std::move(alt);
    }));
    return true;
}

bool TViewerDoc::SetzeKanalFarbe(int k, std::uint32_t Farbe)
{
    if (k < 0 || k >= KanalZahl())
        return false;
    // A colour change goes past the history: it only notifies and cannot be undone.
    FLog->Kanaele[std::size_t(k)]->Farbe = Farbe;
    gemeldet();
    return true;
}

// -- time --

bool TViewerDoc::SetzeZeitbereich(rtl::TDateTime Von, rtl::TDateTime Bis)
{
    // An empty log has no times to map onto rows.
    if (FLog->Zeiten.empty())
        return false;
    return SetzeBereich(ZeitBereich(FLog->Zeiten, Von, Bis));
}

std::optional<rtl::TDateTime> TViewerDoc::SetzeZeit(const TDatumLeser &Lesen)
{
    // Uses the first comment that Lesen reads as a date. Every time stamp is shifted so that the
    // comment's row gets that date. For example, row 5 at 10.0 with a read date of 12.5 shifts
    // every time by 2.5. Returns the date, or nullopt when no comment gives one.
    for (const TDispKommentar &k : FLog->Kommentare) {
        // Deleted comments, and comments outside the rows, cannot anchor the clock.
        if (k.Geloescht() || k.Position < 0 || k.Position >= FLog->Zeilen())
            continue;
        rtl::TDateTime t = 0;
        if (!Lesen(KommentarEinzeilig(k.Zeilen), t))
            continue;
        const rtl::TDateTime versatz = t - FLog->Zeiten[std::size_t(k.Position)];
        rtl::TGrossVektor<rtl::TDateTime> neu = FLog->Zeiten;
        for (rtl::TDateTime &z : neu)
            z += versatz;
        // the step keeps the other axis (not the offset), so undo gives back
        // every time stamp exactly
        Aendern(wUhrKorrigieren, Tausch(std::move(neu), [](TLogDocument &d, rtl::TGrossVektor<rtl::TDateTime> &w) {
            std::swap(d.Zeiten, w);
            for (auto &K : d.Kanaele)
                K->SetStatsOK(false); // the edge rates depend on the sampling interval
        }));
        return t;
    }
    return std::nullopt;
}

namespace {

// Writes the criterion directly, outside the history. Only the preview uses it.
void Kriterium(TLogDocument &d, int k, bool Alle, TFlankenSchwellenArt Art, double Schwelle)
{
    for (std::size_t i = 0; i < d.Kanaele.size(); ++i)
        if (Alle || int(i) == k) {
            TKanalStatParams &p = d.Kanaele[i]->Params;
            p.SchwellenArt = Art;
            p.Schwelle = Schwelle;
        }
}

// The edge criterion of one channel, for the swap of SetzeKriterium.
struct TKanalKriterium {
    std::size_t Kanal;
    TFlankenSchwellenArt Art;
    double Schwelle;
};

// One channel's unit, values and statistics parameters, for the swap of
// TeslaGaus (the statistics set a missing threshold when they are computed,
// so undo puts the parameters back as they were).
struct TKanalWerte {
    std::size_t Kanal;
    char Einheit;
    rtl::TGrossVektor<float> Werte;
    TKanalStatParams Params;
};
// Counts the values by capacity, like the other UndoGroesse overloads.
std::size_t UndoGroesse(const TKanalWerte &w) { return sizeof(w) + w.Werte.capacity() * sizeof(float); }

} // namespace

// Saves every channel's parameters, then applies the criterion. A preview that is already running
// is undone first, so the saved copy always holds the state before any preview.
void TViewerDoc::KriteriumVorschau(int k, bool Alle, TFlankenSchwellenArt Art, double Schwelle)
{
    if (FVorschau)
        KriteriumVerwerfen();
    FVorschau.emplace();
    for (const auto &K : FLog->Kanaele)
        FVorschau->push_back(K->Params);
    Kriterium(*FLog, k, Alle, Art, Schwelle);
    gemeldet();
}

void TViewerDoc::KriteriumVerwerfen()
{
    if (!FVorschau)
        return;
    // The minimum guards against a channel count that changed since the preview was saved.
    const std::size_t n = std::min(FVorschau->size(), FLog->Kanaele.size());
    for (std::size_t i = 0; i < n; ++i)
        FLog->Kanaele[i]->Params = (*FVorschau)[i];
    FVorschau.reset();
    gemeldet();
}

void TViewerDoc::SetzeKriterium(int k, bool Alle, TFlankenSchwellenArt Art, double Schwelle)
{
    // The preview is discarded first, so the step's swap starts from the real parameters and undo
    // brings those back.
    KriteriumVerwerfen();
    // With Alle set, k is not needed and so not checked.
    if (!Alle && (k < 0 || k >= KanalZahl()))
        return;
    std::vector<TKanalKriterium> neu;
    for (std::size_t i = 0; i < FLog->Kanaele.size(); ++i)
        if (Alle || int(i) == k)
            neu.push_back({i, Art, Schwelle});
    Aendern(wFlankenkriteriensetzen, Tausch(std::move(neu), [](TLogDocument &d, std::vector<TKanalKriterium> &w) {
        for (TKanalKriterium &c : w) {
            TKanalStatParams &p = d.Kanaele[c.Kanal]->Params;
            std::swap(p.SchwellenArt, c.Art);
            std::swap(p.Schwelle, c.Schwelle);
        }
    }));
}

int TViewerDoc::TeslaGaus(bool ZuMG)
{
    // Only channels with unit von are converted, and they get unit nach. With ZuMG, 250 becomes
    // 2.5; in the other direction it is multiplied by 100.
    const char von = ZuMG ? 'B' : 'b', nach = ZuMG ? 'b' : 'B';
    const double faktor = ZuMG ? 0.01 : 100.0;
    // the converted values are made first; the step swaps them with the
    // channels' values, so that undo puts back exactly what was there
    std::vector<TKanalWerte> neu;
    for (std::size_t i = 0; i < FLog->Kanaele.size(); ++i) {
        const TKanal &K = *FLog->Kanaele[i];
        if (K.Einheit() != von)
            continue;
        // The current parameters go into the step, so the first swap leaves them unchanged. Undo
        // later restores them even after MakeStats has altered them.
        TKanalWerte w{i, nach, {}, K.Params};
        w.Werte.reserve(K.Messwerte.size());
        for (float v : K.Messwerte)
            w.Werte.push_back(float(double(v) * faktor));
        neu.push_back(std::move(w));
    }
    std::vector<std::size_t> umgerechnet;
    for (const TKanalWerte &w : neu)
        umgerechnet.push_back(w.Kanal);
    Aendern(wTeslaGaussBefehl, Tausch(std::move(neu), [](TLogDocument &d, std::vector<TKanalWerte> &w) {
        for (TKanalWerte &c : w) {
            TKanal &K = *d.Kanaele[c.Kanal];
            std::swap(K.Messwerte, c.Werte);
            const char e = K.Einheit();
            K.SetEinheit(c.Einheit);
            c.Einheit = e;
            std::swap(K.Params, c.Params);
            K.SetStatsOK(false);
        }
    }));
    // the statistics of the new values at once, outside the step
    for (std::size_t k : umgerechnet)
        FLog->Kanaele[k]->MakeStats();
    return int(umgerechnet.size());
}

// Derives a channel from the selected one, mapping each sample through Wert in double and storing
// it as float. The validity flags are copied. Returns the new channel's index, or -1 when there is
// no valid selection or no room.
template <class F>
int TViewerDoc::NeuerKanal(TWord Befehl, const std::string &Name, const std::string &EinheitName, F &&Wert)
{
    const int quelle = FLog->AktKanal;
    if (quelle < 0 || quelle >= KanalZahl() || !KanalPlatz())
        return -1;
    const int neu = KanalZahl();
    const TKanal &Q = Kanal(quelle);
    auto K = std::make_unique<TKanal>(Name, '_');
    K->SetEinheitName(EinheitName);
    K->Farbe = FLog->Farbtabelle[std::size_t(neu)];
    K->Messwerte.resize(Q.Messwerte.size());
    for (std::size_t i = 0; i < Q.Messwerte.size(); ++i)
        K->Messwerte[i] = float(Wert(double(Q.Messwerte[i])));
    K->GueltigFlags = Q.GueltigFlags;
    K->SetStatsOK(false);
    Aendern(Befehl, std::make_unique<TKanalAnhaengen>(std::move(K), true));
    return neu;
}

int TViewerDoc::HFKanal(double Faktor)
{
    return NeuerKanal(wHFKanalBefehl, "HF", Einheit_('P'), [Faktor](double v) { return HFWert(v, Faktor); });
}

int TViewerDoc::MVmKanal()
{
    // Checked here as well, because the name is read through Kanal(k) before NeuerKanal runs its
    // own check.
    const int k = FLog->AktKanal;
    if (k < 0 || k >= KanalZahl())
        return -1;
    return NeuerKanal(wMVmKanalBefehl, Kanal(k).Name() + " in mV/m", Einheit_('D'), EbeneWelleMVm);
}

int TViewerDoc::FormelKanal(const TFormel &F, const std::string &EinheitName)
{
    const int k = FLog->AktKanal;
    if (k < 0 || k >= KanalZahl())
        return -1;
    return NeuerKanal(wEinheitenUmrechnen, Kanal(k).Name() + " in " + EinheitName, EinheitName, F);
}

// ---- rules without a document -------------------------------------------------

int FindeZeit(std::span<const rtl::TDateTime> Zeiten, rtl::TDateTime t, int first, int last)
{
    // Binary search for the row nearest to t between first and last, assuming Zeiten rises.
    // Returns -1 for bounds outside Zeiten or reversed. For example, with times 0,1,2,3 and t =
    // 2.4, first moves to 1 and then 2, leaving rows 2 and 3, and row 2 wins (0.4 against 0.6).
    while (true) {
        if (first < 0 || last > int(Zeiten.size()) - 1 || last < first)
            return -1;
        if (first == last)
            return first;
        // Equal distances go to first.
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
    // The last matching entry wins. A channel not in the log gives -1.
    for (std::size_t i = 0; i < Doc.Kanaele.size(); ++i)
        if (Doc.Kanaele[i].get() == k)
            r = int(i);
    return r;
}

namespace {

// Adds channel k under eltern, then its subchannels depth-first. hatKnoten keeps any channel from
// appearing twice and stops cycles.
void AddChannel(const TLogDocument &Doc, std::vector<TBaumKnoten> &baum, std::vector<bool> &hatKnoten, int eltern,
                int k)
{
    const int knoten = int(baum.size());
    hatKnoten[std::size_t(k)] = true;
    // A node starts open when its channel is shown.
    const bool offen = std::size_t(k) < MaxKanaele && Doc.Sichtbar[std::size_t(k)];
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
    // Channels with many subchannels become roots first, so their parts nest under them instead of
    // standing alone. Level 0 then collects every channel not yet placed. Counts above 10 are
    // treated like 10.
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
    // ZuMG is true for every unit except 'b', including units where the conversion is hidden.
    m.ZuMG = u != 'b';
    return m;
}

std::string TeslaGausText(bool ZuMG) { return ZuMG ? "nT -> mG" : "mG -> nT"; }

std::string FensterTitel(const TLogDocument &Doc)
{
    // A log without a file name gives the bare program title.
    if (Doc.DateiName.empty())
        return "VIReru";
    std::string s = "VOK: " + Doc.DateiName;
    if (Doc.WertModus == wm_peak)
        s += " (" + TR(wspitzenwert) + ")";
    if (Doc.TeilweiseGelesen())
        s += " (" + TR(wTeilweiseGelesen) + ")";
    return s;
}

} // namespace viewer
