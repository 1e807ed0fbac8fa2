// The statistics panel of a channel (figures, colour bar, reference lines and
// the histogram coloured by the limits), the owner-drawn channel row of the
// tree and the status line under the graph.
#pragma once

#include "gfx/tcanvas.h"

#include <string>
#include <utility>
#include <vector>

class TKanal;
class TLogDocument;
class TVergleich;

namespace viewer {

// The statistics panel of channel k into R, from the channel's statistics as
// they are (TViewerDoc::SichereStatistik brings them up to date first).
// With Verglichen (the partner of a compared log, its statistics made for the
// same times), its figures stand in a second column and a last row gives the
// ratio of the means (compared over open).
void PaintHisto(const TLogDocument &Doc, int k, gfx::TCanvas &Canvas, rtl::TRect R,
                const TKanal *Verglichen = nullptr);
// Whether the panel of channel k shows its statistics: k is a channel and the
// log has 2 rows or more. Otherwise PaintHisto crosses the panel out.
bool PanelMitStatistik(const TLogDocument &Doc, int k);

// A value of channel K as its panel writes it: two decimals, three in mG
// (without the unit).
std::string PanelZahl(const TKanal &K, double v);

// The text rows of a channel's panel: label and figure, 7 rows, or 8 with a
// peak mean. The statistics must be computed.
std::vector<std::pair<std::string, std::string>> PanelZeilen(const TKanal &K);

// The text rows of a channel's panel beside its compared partner V: each of
// PanelZeilen(K) with V's figure of the same row ("-" when V has no sample in
// its range, "" for a row V lacks), then the ratio of the means (compared
// over open, two decimals; "-" when it is undefined) without a second figure.
struct TVergleichsZeile {
    std::string Text, Wert, Verglichen;
};
std::vector<TVergleichsZeile> PanelZeilenMitVergleich(const TKanal &K, const TKanal &V);

// Where the text rows of a panel go in R: the label starts at R.Left + 30,
// the figure ends at R.Right - 4. Beside a compared partner V its figures
// (Verglichen) end at R.Right - 4 and the open channel's figures end left of
// them; the last row, the ratio of the means, ends at R.Right - 4. A label
// that does not fit before its figure (with a gap of LabelAbstand pixels) is
// shortened with "…"; Voll keeps its whole text. Measured in the canvas's
// current font.
inline constexpr int LabelAbstand = 4;
struct TPanelZeile {
    std::string Label; // as drawn
    std::string Voll;  // the whole label
    std::string Wert;
    std::string Verglichen; // the partner's figure, or ""
    rtl::TRect LabelBox;
    rtl::TRect WertBox;
    rtl::TRect VerglichenBox;
    bool Gekuerzt() const { return Label != Voll; }
};
std::vector<TPanelZeile> PanelLage(gfx::TCanvas &Canvas, const TKanal &K, rtl::TRect R,
                                   const TKanal *Verglichen = nullptr);

// The longest start of text (whole characters) that, followed by "…", is at
// most Breite pixels wide in the canvas's font; the text itself when it fits;
// empty when not even "…" fits.
std::string Gekuerzt(gfx::TCanvas &Canvas, const std::string &text, int Breite);

// The colour of a histogram column for the value v and a unit letter.
gfx::TColor HistoFarbe(double v, char Einheit);

// A channel row of the tree: filled in the channel's colour, the expand
// marker at depth `level`, the text shadowed at `textPos`.
void PaintKanalZeile(gfx::TCanvas &Canvas, rtl::TRect R, gfx::TColor Farbe, int level, bool expanded,
                     const std::string &text, rtl::TPoint textPos, bool fett);

// The status line: the time under the pointer (already formatted in the
// system's form) and the value of every shown channel at that sample ("—"
// for an invalid sample).
// With a comparison V, a shown channel with a partner shows both values, the
// compared one at the compared row nearest to the time ("X: 12.4nT | 9.8nT"),
// and the compared channels shown on their own follow.
// StatusFelder answers the fields after the time, each with the channel
// whose colour it has: none without a view or a pointer on a row.
struct TStatusFeld {
    const TKanal *Kanal;
    std::string Text;
};
std::vector<TStatusFeld> StatusFelder(const TLogDocument &Doc, const TVergleich *V = nullptr);
void StatusBoxPaint(const TLogDocument &Doc, gfx::TCanvas &Canvas, rtl::TRect R, const std::string &zeitText,
                    const TVergleich *V = nullptr);

} // namespace viewer
