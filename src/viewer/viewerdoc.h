// The viewer's document: the open log, its view and every operation on
// them, without a window. TViewerDoc is the only way to change what the
// viewer shows: the window reads the log through Log() (const) and changes
// it through the named operations below, then asks for a repaint.
//
// Beside it, the rules that need no window: the statistics of the visible
// range, the channel tree's structure, the nearest row to a time, the
// adaptations of the channel menu and the window caption.
#pragma once

#include "audio/waveu.h"
#include "logdata/logdocument.h"
#include "viewer/einheitenrechnung.h"
#include "viewer/viewmath.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace viewer {

// The document's visible range, with the last row index of the log.
TViewRange Bereich(const TLogDocument &Doc);

// Prepares and computes the statistics of the visible range for a graph W
// pixels wide: every channel with ShowEdges (the edge strip shows all of
// them), else the shown ones. Nothing for an empty or invalid range.
void MakeStats(TLogDocument &Doc, bool ShowEdges, int W);

class TViewerDoc {
public:
    // An empty log; the channels 9..127 get colours drawn with FarbSamen.
    explicit TViewerDoc(std::uint32_t FarbSamen);
    // The given log (not null), its audio comments made from its links.
    explicit TViewerDoc(std::unique_ptr<TLogDocument> Log);

    const TLogDocument &Log() const { return *FLog; }
    // Channel k of the log (0 <= k < number of channels).
    const TKanal &Kanal(int k) const { return *FLog->Kanaele[std::size_t(k)]; }
    int KanalZahl() const { return int(FLog->Kanaele.size()); }
    // The audio comments of the log whose files could be read, in link order.
    const TWaveFileList &Audio() const { return FAudio; }
    // View options: the edge strip above the curves, a white background
    // instead of the limit bands.
    bool FlankenAnzeige() const { return FFlankenAnzeige; }
    bool Schraffierung() const { return FSchraffierung; }

    // ---- the log as a whole ----
    // Takes a freshly read log (not null) in place of the open one: its audio
    // comments are made from its links (a missing or unreadable file, or a
    // row outside the log, is left out) and it counts as unchanged.
    void Uebernimm(std::unique_ptr<TLogDocument> Neu);
    // Saves under the log's file name (LogSpeichern).
    void Speichern(const TFortschritt &Fortschritt);
    // Saves under a new file name; when saving fails the old name comes back.
    void SpeichernUnter(const std::string &DateiName, const TFortschritt &Fortschritt);

    // ---- the view ----
    // These change what is shown, never the log: Geaendert stays as it is.
    // Each answers whether anything changed (a repaint is then due).

    // Shows or hides channel k (0 <= k < channels, k < MaxKanaele; else nothing).
    bool ZeigeKanal(int k, bool Zeigen);
    // Selects channel k; anything that is not a channel index selects none (-1).
    bool WaehleKanal(int k);
    // The visible rows von..bis as given.
    bool SetzeBereich(int Von, int Bis);
    bool SetzeBereich(const TViewRange &r) { return SetzeBereich(r.Von, r.Bis); }
    // The range operations of viewmath.h on the document's range.
    bool ScrollToPos(long long c);
    bool Scroll(double f);
    bool RelZoomHere(long long a, double f);
    bool RelZoom(double f);
    bool ViewAll();
    // Manual top of the value axis, brought into the 32-bit range; a value
    // below 1 leaves the automatic top in effect.
    bool SetzeYManuell(std::int64_t v);
    // The automatic top (YManuell := -1).
    bool SetzeYAutomatisch();
    // What the manual-scale question offers: the manual top when there is
    // one, else the top of the last paint rounded.
    long long YManuellVorschlag(double YMaxLetztesBild) const;
    bool SetzeFlankenAnzeige(bool An);
    bool SetzeSchraffierung(bool An);
    // The sample under the pointer (or of the comment being clicked).
    bool SetzeZeigerPos(int p);

    // The statistics of the visible range (see MakeStats above).
    void MakeStats(bool ShowEdges, int W);
    // Channel k's statistics, computed for its last parameters when they are
    // not valid (a hidden channel's panel). Nothing for a bad index.
    void SichereStatistik(int k);

    // ---- the log ----
    // These change the log and mark it changed (Geaendert); they all pass
    // through one place (Aendern).

    // The edge criterion of channel k becomes the threshold Schwelle
    // (fs_schwelle). False, and nothing changes, for a bad index.
    bool SetzeSchwelle(int k, double Schwelle);
    // Removes channel i (TLogDocument::Kanal_loeschen); a bad index raises
    // rtl::ERangeError and changes nothing.
    void Kanal_loeschen(int i);

    // The edge criterion (kind Art, value Schwelle) of channel k, or of
    // every channel with Alle. Ends a running preview first, so only this
    // criterion changes the log. Nothing for a bad k without Alle.
    void SetzeKriterium(int k, bool Alle, TFlankenSchwellenArt Art, double Schwelle);

    // nT -> mG (ZuMG: every channel in nT becomes mG, values / 100) or back
    // (every channel in mG becomes nT, values x 100). The validity codes and
    // edge criteria stay; the statistics are recomputed. The log counts as
    // changed even when no channel had the unit. Answers how many channels
    // were converted.
    int TeslaGaus(bool ZuMG);

    // Whether the log can take one more channel (it holds fewer than MaxKanaele).
    bool KanalPlatz() const { return KanalZahl() < int(MaxKanaele); }
    // New channels derived from the selected channel, sample by sample
    // (computed in double, stored as float, each keeping its source
    // sample's validity code): appended with its default colour, shown,
    // statistics to be computed, the log changed. Each answers the new
    // channel's index, or -1 with nothing added when no channel is selected
    // or the log is full (KanalPlatz).
    // "HF" in uW/m^2: |v x Faktor| of a voltage in mV.
    int HFKanal(double Faktor);
    // Name + " in mV/m": the field strength of a power density in uW/m^2
    // by the plane-wave law (EbeneWelleMVm).
    int MVmKanal();
    // Name + " in " + EinheitName: the formula F of each value; the unit
    // letter follows the unit name.
    int FormelKanal(const TFormel &F, const std::string &EinheitName);

    // ---- the edge criterion dialog's preview ----
    // Shows kind Art and value Schwelle on channel k (or every channel with
    // Alle) over the criteria as they stood before the preview began; a
    // later preview replaces an earlier one. The log does not count as
    // changed: the preview ends with SetzeKriterium or KriteriumVerwerfen.
    void KriteriumVorschau(int k, bool Alle, TFlankenSchwellenArt Art, double Schwelle);
    // Ends a preview: every channel's criterion as it was before it began.
    void KriteriumVerwerfen();
    bool KriteriumVorschauLaeuft() const { return FVorschau.has_value(); }

private:
    template <class F> void Aendern(F &&Aenderung);
    template <class F> int NeuerKanal(const std::string &Name, const std::string &EinheitName, F &&Wert);
    template <class F> bool BereichAendern(F &&Aenderung);
    void AudioAusLinks();

    std::unique_ptr<TLogDocument> FLog; // never null
    TWaveFileList FAudio;
    bool FFlankenAnzeige = false;
    bool FSchraffierung = false;
    // The statistics parameters of every channel before a criterion preview.
    std::optional<std::vector<TKanalStatParams>> FVorschau;
};

// The row between first and last (inclusive) whose time is nearest to t
// (ties to the lower row); -1 for a bad range. Zeiten must be ascending.
int FindeZeit(const std::vector<rtl::TDateTime> &Zeiten, rtl::TDateTime t, int first, int last);

// One node of the channel tree: a channel, the node it hangs under (-1 = top
// level) and whether it starts expanded. Nodes are in insertion order; the
// statistics node of each channel is implied.
struct TBaumKnoten {
    int Kanal;
    int Eltern;
    bool Offen;
};
// The tree: channels with more sub-channels first (levels 10 down to 0),
// each summed channel's sub-channels below it. A node is expanded when its
// channel is selected or shown.
std::vector<TBaumKnoten> KanalBaum(const TLogDocument &Doc);

// The index of a channel object in the channel list (the last match), -1 when absent.
int KanalIndex(const TLogDocument &Doc, const TKanal *k);

// What the channel menu shows for the selected channel's unit letter.
struct TKanalMenue {
    bool TeslaGausSichtbar;  // "nT -> mG": B and b
    bool HFumrechnenSichtbar; // U and u
    bool KEinheitSichtbar;   // every other unit
    bool UWzuMVmAktiv;       // "µW/m² => mV/m": P
};
TKanalMenue KanalMenueFuer(char Einheit);

// The window caption for a log.
std::string FensterTitel(const TLogDocument &Doc);

} // namespace viewer
