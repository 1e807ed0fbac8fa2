// The viewer's operations on the open log that need no window: the
// statistics of the visible range, the channel tree's structure, the
// nearest row to a time, the adaptations of the channel menu and the window
// caption.
#pragma once

#include "logdata/logdocument.h"
#include "viewer/viewmath.h"

#include <string>
#include <vector>

namespace viewer {

// The document's visible range and back.
TViewRange Bereich(const TLogDocument &Doc);
void SetzeBereich(TLogDocument &Doc, const TViewRange &r);

// Prepares and computes the statistics of the visible range for a graph W
// pixels wide: every channel with ShowEdges (the edge strip shows all of
// them), else the shown ones. Nothing for an empty or invalid range.
void MakeStats(TLogDocument &Doc, bool ShowEdges, int W);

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
