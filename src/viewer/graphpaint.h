// The whole time graph of the viewer, drawn into any rectangle of any canvas:
// edge strip, title block, limit bands, time and value grids with labels,
// the curves, the legend, the comment labels and the audio strips.
#pragma once

#include "audio/waveu.h"
#include "gfx/tcanvas.h"

#include <string>

class TLogDocument;

namespace viewer {

using gfx::TColor;

// What the graph shows besides the log, and what a paint leaves behind.
struct TGraphOptionen {
    bool OnScreen = true;       // the window's own buffer (label rectangles are written back)
    bool ShowEdges = false;     // the edge strip above the curves
    bool Schraffierung = false; // "Background white": no limit bands
};

struct TGraphErgebnis {
    double YMax = 0; // value axis of this paint
    double YMin = 0;
};

// Draws the graph of the document's visible range into R. Assumes the
// statistics of the visible range are current. Sets each shown channel's
// Params.Von/Bis to the visible range; on screen, writes the label rectangle
// of every comment and the hot rectangle of every audio strip.
TGraphErgebnis PaintGraph(TLogDocument &Doc, TWaveFileList *Audio, gfx::TCanvas &Canvas, rtl::TRect R,
                          const TGraphOptionen &Opt);

// The limit bands of a unit letter (a blank: none) for the value range Lower..Upper.
void SchraffiereHintergrund(gfx::TCanvas &Canvas, double Lower, double Upper, char Einheit, rtl::TRect R);

// Mode 1: the vertical time grid of T0..T1 over R; mode 2: the time labels.
void BeschrifteXAchse(gfx::TCanvas &Canvas, double T0, double T1, rtl::TRect R, int Mode);

// The colours of the limit bands, band 0 (below the first limit) .. 3.
extern const TColor GWFARBEN[4];

// The empty display: white with both diagonals.
void PaintLeer(gfx::TCanvas &Canvas, rtl::TRect R);

} // namespace viewer
