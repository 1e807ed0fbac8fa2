// The whole time graph of the viewer, drawn into any rectangle of any canvas:
// edge strip, title block, limit bands, time and value grids with labels,
// the curves, the legend, the comment labels and the audio strips. The
// painters only read the log; what they laid out comes back in the result.
#pragma once

#include "audio/waveu.h"
#include "gfx/tcanvas.h"

#include <optional>
#include <string>
#include <vector>

class TLogDocument;
struct TAudioLink;
class TKanal;
class TVergleich;

namespace viewer {

class TViewerDoc;

using gfx::TColor;

// What the graph shows besides the log.
struct TGraphOptionen {
    bool OnScreen = true;       // the window's own buffer; copies get 2-pixel curves and no play buttons
    bool ShowEdges = false;     // the edge strip above the curves
    bool Schraffierung = false; // "Background white": no limit bands
    bool WerteAnpassen = false; // the value axis fitted to the values in view
    // The audio comments whose file is missing (may be null): on screen each
    // gets a crossed-out play mark at its row.
    const std::vector<TAudioLink> *FehlendeAudio = nullptr;
    // A second log compared with this one: its drawn channels as dashed
    // curves over the same axes (their statistics of the visible range
    // current, as MakeStats makes them).
    const TVergleich *Vergleich = nullptr;
};

// What a paint laid out. A rectangle that was not drawn is NichtGezeichnet
// (graphpointer.h).
struct TGraphErgebnis {
    double YMax = 0; // value axis of this paint
    double YMin = 0;
    // The label box of every comment record, in list order.
    std::vector<rtl::TRect> KommentarRechtecke;
    // The strip with its play button of every audio comment, in list order.
    std::vector<rtl::TRect> AudioRechtecke;
    // The mark of every missing audio comment, in the order of FehlendeAudio.
    std::vector<rtl::TRect> FehlendeAudioRechtecke;
};

// Draws the graph of the log's visible range into R and answers what it laid
// out. Assumes the statistics of the visible range are current (MakeStats).
TGraphErgebnis PaintGraph(const TLogDocument &Doc, const TWaveFileList *Audio, gfx::TCanvas &Canvas, rtl::TRect R,
                          const TGraphOptionen &Opt);

// The one path from the document to a picture of its graph (the screen and
// every copy): with an empty view (VonIdx >= BisIdx) the empty display and
// no result; otherwise R is cleared to white, the statistics of the visible
// range are brought up to date for R's width and the graph is painted with
// the document's view options, its compared log included unless
// MitVergleich is false (the report's pages of the open log alone).
std::optional<TGraphErgebnis> ZeichneGraph(TViewerDoc &Doc, gfx::TCanvas &Canvas, rtl::TRect R, bool OnScreen,
                                           bool MitVergleich = true);

// The limit bands of a unit letter (a blank: none) for the value range Lower..Upper.
void SchraffiereHintergrund(gfx::TCanvas &Canvas, double Lower, double Upper, char Einheit, rtl::TRect R);

// Mode 1: the vertical time grid of T0..T1 over R; mode 2: the time labels
// (the marks of ZeitMarken, zeitanzeige.h).
void BeschrifteXAchse(gfx::TCanvas &Canvas, double T0, double T1, rtl::TRect R, int Mode);

// A channel's line in the legend: its name and, beside it, its unit.
std::string LegendenText(const TKanal &K);

// A time label of the graph: its text and where it is drawn.
struct TZeitLabel {
    std::string Text;
    rtl::TRect Box;
};
// The time labels of T0..T1 along the bottom of R, in the canvas's font: one
// row, where a day's label that would run over another label goes one row
// up.
std::vector<TZeitLabel> ZeitLabels(gfx::TCanvas &Canvas, double T0, double T1, rtl::TRect R);

// The unit the value axis names: the one unit of the shown channels,
// TR(wGemischteEinheiten) when they differ, empty when none is shown.
std::string AchsenEinheit(const TLogDocument &Doc);

// The colours of the limit bands, band 0 (below the first limit) .. 3.
extern const TColor GWFARBEN[4];

// The empty display: white with both diagonals.
void PaintLeer(gfx::TCanvas &Canvas, rtl::TRect R);

} // namespace viewer
