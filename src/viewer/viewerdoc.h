// The viewer's document: the open log, its view and every operation on
// them, without a window. TViewerDoc is the only way to change what the
// viewer shows: the window reads the log through Log() (const) and changes
// it through the named operations below. Every change is announced
// (OnAenderung, Generation), and the window shows the document anew from it.
//
// Beside it, the rules that need no window: the statistics of the visible
// range, the channel tree's structure, the nearest row to a time, the
// adaptations of the channel menu and the window caption.
#pragma once

#include "audio/waveu.h"
#include "logdata/logdocument.h"
#include "logdata/vergleich.h"
#include "viewer/einheitenrechnung.h"
#include "viewer/undohistory.h"
#include "viewer/viewmath.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace viewer {

// The document's visible range, with the last row index of the log.
TViewRange Bereich(const TLogDocument &Doc);

// Prepares and computes the statistics of the visible range for a graph W
// pixels wide: every channel with ShowEdges (the edge strip shows all of
// them), else the shown ones. Nothing for an empty or invalid range.
// Nebenbei, when given, runs on the caller's thread once the count, extremes
// and mean of those channels are there, while their other figures are made
// on the other cores; it may read the log's samples and those four figures,
// and change nothing in the log. It runs also when there are no statistics to
// make. Returns when both are done.
// With a comparison V, the compared channels drawn with them (the partners of
// the shown channels and the compared channels shown on their own) get the
// statistics of their rows within the visible time range, computed beside
// the open log's.
void MakeStats(TLogDocument &Doc, bool ShowEdges, int W, const std::function<void()> &Nebenbei = {},
               TVergleich *V = nullptr);

// The message about missing audio files on opening a log: TR(wAudioDateienFehlen)
// and each file name once, one per line, in link order; "" without any.
std::string FehlendeAudioText(const std::vector<TAudioLink> &Fehlend);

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
    // The audio comments on a row of the log whose file was not found beside
    // it or is no readable WAV, in link order: the graph marks them.
    const std::vector<TAudioLink> &FehlendeAudio() const { return FFehlend; }
    // View options: the edge strip above the curves, a white background
    // instead of the limit bands.
    bool FlankenAnzeige() const { return FFlankenAnzeige; }
    bool Schraffierung() const { return FSchraffierung; }

    // ---- the log as a whole ----
    // Takes a freshly read log (not null) in place of the open one: its audio
    // comments are made from its links (a missing or unreadable file, or a
    // row outside the log, is left out) and the history starts empty. The log
    // counts as unchanged; with Geaendert (a copy of an edited log) it counts
    // as changed until it is saved.
    void Uebernimm(std::unique_ptr<TLogDocument> Neu, bool Geaendert = false);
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
    // The start / the end of the log with the same span.
    bool ZumAnfang();
    bool ZumEnde();
    // Moves the view by f spans, by one row at least when f is not 0 (the
    // horizontal wheel and the touchpad scroll in small steps).
    bool Verschiebe(double f);
    // The rows a..b (either order) become the view: a box zoom. A span below
    // 20 rows widens around its centre to 20 (the narrowest zoom), all
    // within the log. Nothing for a == b or an empty log.
    bool ZoomAufBereich(long long a, long long b);
    // Manual top of the value axis, brought into the 32-bit range; a value
    // below 1 leaves the automatic top in effect. Ends fitting to the values.
    bool SetzeYManuell(std::int64_t v);
    // The automatic top (YManuell := -1); ends fitting to the values.
    bool SetzeYAutomatisch();
    // Fits the value axis to the values in view: its top follows the largest
    // magnitude of the shown channels in the visible range (see YWerteTop),
    // until the automatic or a manual top is chosen.
    bool SetzeYAnpassen();
    bool YAnpassen() const { return FYAnpassen; }
    // What the manual-scale question offers: the manual top when there is
    // one, else the top of the last paint rounded.
    long long YManuellVorschlag(double YMaxLetztesBild) const;
    bool SetzeFlankenAnzeige(bool An);
    bool SetzeSchraffierung(bool An);
    // The sample under the pointer (or of the comment being clicked).
    bool SetzeZeigerPos(int p);

    // The statistics of the visible range (see MakeStats above).
    void MakeStats(bool ShowEdges, int W, const std::function<void()> &Nebenbei = {});
    // Channel k's statistics, computed for its last parameters when they are
    // not valid (a hidden channel's panel). Nothing for a bad index.
    void SichereStatistik(int k);

    // ---- the log ----
    // These change the log and mark it changed (Geaendert); they all pass
    // through one place (Aendern), which records them for undo.

    // The one place where the log changes: carries out the step of the
    // command Befehl (its name in the Undo and Redo entries), records it in
    // the history and sets Geaendert (see undohistory.h for how to write a
    // step). With Anschliessen the step may join the last one (a drag). A
    // step that raises changes nothing.
    void Aendern(TWord Befehl, std::unique_ptr<TUndoSchritt> Schritt, bool Anschliessen = false);

    // The edge criterion of channel k becomes the threshold Schwelle
    // (fs_schwelle). False, and nothing changes, for a bad index. With
    // Fortsetzung (the same drag goes on) it joins the last threshold step
    // of that channel, so that one undo takes back the whole drag.
    bool SetzeSchwelle(int k, double Schwelle, bool Fortsetzung = false);
    // Removes channel i (the last channel moves into slot i, as
    // TLogDocument::Kanal_loeschen); summed channels lose it as a part. A bad
    // index raises rtl::ERangeError and changes nothing.
    void Kanal_loeschen(int i);

    // -- comments --
    // The comment at sample P: the lines of every record at P, joined in list
    // order, and the index of the last of them (-1 when none).
    struct TKommentarStelle {
        std::vector<std::string> Zeilen;
        int Index = -1;
    };
    TKommentarStelle KommentarAn(int P) const;
    // Stores Text (lines separated by LF) as the comment of sample P: it
    // replaces the last record at P and empties the others there, or is
    // appended when there is none. An empty text is a comment of one empty
    // line (not a deletion). False, and
    // nothing changes, when P is not a row of the log.
    bool SetzeKommentar(int P, const std::string &Text);
    // The record whose position is nearest to P (ties to the first in list
    // order, cleared ones included); -1 for an empty list.
    int NaechsterKommentar(int P) const;
    // Empties the text of every record at P. False when none had a text.
    bool LoescheKommentar(int P);
    // Clears every record with VonIdx <= position <= BisIdx (position -1,
    // empty text). False when there is none.
    bool LoescheSichtbareKommentare();
    // The graph title (comma text of its lines).
    void SetzeUeberschrift(const std::string &Ueberschrift);

    // -- channels --
    enum TSummenErgebnis : std::uint8_t {
        se_summiert,     // the new channel is the last one
        se_keinKanal,    // no channel shown: nothing done
        se_einheiten,    // the shown channels differ in unit: nothing done
        se_keinPlatz,    // the log already holds MaxKanaele channels: nothing done
    };
    // A new channel, the vector sum of the shown channels (channel order):
    // named after their display names, in the unit of the first, coloured
    // from Farbtabelle by its index, with them as its parts.
    TSummenErgebnis SummiereKanaele();
    // Whether a command may add a channel (fewer than MaxKanaele).
    bool KanalPlatz() const { return KanalZahl() < int(MaxKanaele); }
    // Channel k's raw name becomes Name (recorded even when it is the same:
    // the command counts as an edit). False for a bad index.
    bool BenenneKanal(int k, const std::string &Name);
    // Channel k's drawing colour until the log is read again: a view change,
    // neither recorded nor marking the log. False for a bad index.
    bool SetzeKanalFarbe(int k, std::uint32_t Farbe);

    // -- time --
    // The visible range from two times (ZeitBereich); false when the log has
    // no rows or nothing changed.
    bool SetzeZeitbereich(rtl::TDateTime Von, rtl::TDateTime Bis);
    // Reads a comment's text (its lines joined by blanks) as a date and time;
    // false when it does not.
    using TDatumLeser = std::function<bool(const std::string &Text, rtl::TDateTime &T)>;
    // The clock correction: the first comment (list order) with a text that
    // Lesen reads, at a row of the log, is the reference; the whole time axis
    // moves by (its reading - the time of its row). Answers the reading, or
    // nothing (and changes nothing) when no comment reads.
    std::optional<rtl::TDateTime> SetzeZeit(const TDatumLeser &Lesen);

    // -- edge criterion and unit conversions --
    // The edge criterion (kind Art, value Schwelle) of channel k, or of
    // every channel with Alle. Ends a running preview first, so only this
    // criterion changes the log, as one undo step. Nothing for a bad k
    // without Alle.
    void SetzeKriterium(int k, bool Alle, TFlankenSchwellenArt Art, double Schwelle);

    // nT -> mG (ZuMG: every channel in nT becomes mG, values / 100) or back
    // (every channel in mG becomes nT, values x 100). The validity codes and
    // edge criteria stay; the statistics are recomputed. The log counts as
    // changed even when no channel had the unit (one undo step, which puts
    // the exact former values back). Answers how many channels were converted.
    int TeslaGaus(bool ZuMG);

    // New channels derived from the selected channel, sample by sample
    // (computed in double, stored as float, each keeping its source
    // sample's validity code): appended with its default colour, shown,
    // statistics to be computed, the log changed. Each answers the new
    // channel's index, or -1 with nothing added when no channel is selected
    // or the log is full (KanalPlatz). Adding is one undo step: undo takes
    // the channel out, redo puts the same channel back.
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

    // ---- the comparison with a second log ----
    // A second log, read only, shown with the open one on its time axis. It
    // is no change of the log: Geaendert, the history and saving stay as they
    // are; it counts as a change of the view (Generation). Opening another
    // log ends it.
    enum TVergleichsAntwort : std::uint8_t {
        ve_ok,
        ve_keinKanal,        // no channel pairs by name and unit: nothing done
        ve_keineUeberlappung // the logs share no time under the alignment: nothing done
    };
    // Log (read, with rows; not null) as the compared log, aligned by A.
    TVergleichsAntwort Vergleiche(std::unique_ptr<TLogDocument> Log, TAusrichtung A);
    // Another alignment of the compared log (nothing without one).
    TVergleichsAntwort SetzeAusrichtung(TAusrichtung A);
    // Ends the comparison; false when there is none.
    bool BeendeVergleich();
    const TVergleich *Vergleich() const { return FVergleich.get(); }
    // Shows or hides an unpaired compared channel on its own.
    bool ZeigeVerglichenenKanal(int k, bool Zeigen);

    // ---- undo and redo ----
    bool KannUndo() const { return FHistorie.KannUndo(); }
    bool KannRedo() const { return FHistorie.KannRedo(); }
    // Take back the last change of the log / do it again; Geaendert follows
    // (false exactly when the log is back at its saved state). False when
    // there is nothing to take back or do again.
    bool Undo();
    bool Redo();
    const TUndoHistory &Historie() const { return FHistorie; }
    // The captions of the Undo and Redo entries: "Undo <command>" with the
    // name of the step that would be taken back / done again; the plain
    // word when there is none.
    std::string UndoText() const;
    std::string RedoText() const;

    // ---- what the window follows ----
    // Counts every change of the log or its view (a command, undo, redo, a
    // save, a new log, the range, the shown and selected channels, colours,
    // view options, a criterion preview); not the pointer, which changes on
    // every mouse move and only moves the status line's sample.
    std::uint64_t Generation() const { return FGeneration; }
    // Called after every change, the pointer's included, once the document
    // is consistent again. The window shows the document anew from here.
    std::function<void()> OnAenderung;

private:
    template <class F> int NeuerKanal(TWord Befehl, const std::string &Name, const std::string &EinheitName, F &&Wert);
    template <class F> bool BereichAendern(F &&Aenderung);
    void AudioAusLinks();
    void historieGeaendert();
    void gemeldet(bool Zeiger = false);

    std::unique_ptr<TLogDocument> FLog; // never null
    std::unique_ptr<TVergleich> FVergleich; // the compared log, or null
    TWaveFileList FAudio;
    std::vector<TAudioLink> FFehlend;
    TUndoHistory FHistorie;
    std::uint64_t FGeneration = 0;
    bool FFlankenAnzeige = false;
    bool FSchraffierung = false;
    bool FYAnpassen = false;
    // The statistics parameters of every channel before a criterion preview.
    std::optional<std::vector<TKanalStatParams>> FVorschau;
};

// The row between first and last (inclusive) whose time is nearest to t
// (ties to the lower row); -1 for a bad range. Zeiten must be ascending.
int FindeZeit(std::span<const rtl::TDateTime> Zeiten, rtl::TDateTime t, int first, int last);

// One node of the channel tree: a channel, the node it hangs under (-1 = top
// level) and whether it is expanded. Nodes are in insertion order; the
// statistics node of each channel is implied.
struct TBaumKnoten {
    int Kanal;
    int Eltern;
    bool Offen;
};
// The tree: channels with more sub-channels first (levels 10 down to 0),
// each summed channel's sub-channels below it. A node is expanded exactly
// when its channel is shown (Sichtbar): the tree and the graph agree.
std::vector<TBaumKnoten> KanalBaum(const TLogDocument &Doc);

// The index of a channel object in the channel list (the last match), -1 when absent.
int KanalIndex(const TLogDocument &Doc, const TKanal *k);

// What the channel menu shows for the selected channel's unit letter.
struct TKanalMenue {
    bool TeslaGausSichtbar;  // "nT -> mG": B and b
    bool HFumrechnenSichtbar; // U and u
    bool KEinheitSichtbar;   // every other unit
    bool UWzuMVmAktiv;       // "µW/m² => mV/m": P
    bool ZuMG;               // the switch goes nT -> mG (else mG -> nT: b)
};
TKanalMenue KanalMenueFuer(char Einheit);
// The caption of the nT/mG switch for a direction.
std::string TeslaGausText(bool ZuMG);

// The top of the value axis fitted to a largest magnitude m of the values in
// view: m with a twentieth of headroom; 0 when there is nothing to fit (m not
// above 0), and the automatic top then applies.
double YWerteTop(double m);

// The window caption for a log: "VOK: " and its file name, the peak mode
// noted, marked when the log was read only partly; "VIReru" while no log is
// open.
std::string FensterTitel(const TLogDocument &Doc);

} // namespace viewer
