// The viewer's visible-range operations and the small numeric rules of the
// graph: zoom and scroll of the sample range, the scroll bar figures, the
// wheel step, the repaint throttle, the automatic value-axis top and the
// time-grid level tables. Pure functions over plain values.
#pragma once

#include "rtl/types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace viewer {

// Rounds to the nearest integer, halves to the even neighbour. NaN gives 0 and
// values beyond the 64-bit range are clamped: a pixel position must never
// stop a repaint.
long long Rnd(double v);
// Rnd clamped into the 32-bit range.
int RndInt(double v);

// The visible sample range [Von, Bis] of a log whose last sample index is Last
// (number of samples - 1). An empty view has Von >= Bis.
struct TViewRange {
    int Von = 0;
    int Bis = -1;
    int Last = -1;
    int Span() const { return Bis - Von; }
    int Mitte() const { return (Von + Bis) / 2; }
    bool Leer() const { return Von >= Bis; }
};

// Each answers whether the range changed (and then a repaint is due).
// Centres the view on sample c with the same span.
bool ScrollToPos(TViewRange &r, long long c);
// Moves the view by f spans (f < 0 to the left).
bool Scroll(TViewRange &r, double f);
// Scales the view by f around sample a; each side keeps at least 10 samples;
// the right end stays one short of the last sample.
bool RelZoomHere(TViewRange &r, long long a, double f);
bool RelZoom(TViewRange &r, double f);
// The whole log.
bool ViewAll(TViewRange &r);

// Sample under pixel column x of a graph w pixels wide, limited to the view.
int SampleAtX(const TViewRange &r, int x, int w);

// Zoom factor of one wheel step for a span: 1 + ln(span / 10) / 20, at most 1.5.
double WheelZoomFaktor(int span);
// One wheel step at pixel x: zoom in for delta > 0, out otherwise.
bool WheelZoom(TViewRange &r, int x, int w, int delta);

// The scroll bar's figures for the view (only meaningful with 2 samples or more).
struct TScrollbarWerte {
    bool Gueltig = false; // false: leave the bar alone (fewer than 2 samples)
    int Min = 0;
    int Max = 0;
    int PageSize = 0;
    int Position = 0;
    int LargeChange = 0; // 0: leave the bar's large change as it is
};
TScrollbarWerte ScrollbarUpdate(const TViewRange &r);
// The centre sample for a scroll bar position.
inline long long ScrollbarZiel(int position, int pageSize) { return (long long)position + pageSize / 2; }

// The idle timer's next interval after a repaint that took e milliseconds.
int RepaintDelay(double elapsedMs);

// The smallest step of 1, 2 or 5 times a power of ten that is not below x
// (x > 0 and finite; anything else gives 0). The value axis puts its ticks
// at multiples of such a step.
double LeiterSchritt(double x);

// Top of the automatic value axis for the largest shown magnitude m: ten
// ladder steps (LeiterSchritt of a tenth of m), at least 10; above 200000 m
// itself.
double AutoYMax(double m);
// The number format of the value labels for a range.
const char *WertLabelFormat(double yMax, double yMin);

// A value axis from 0 to Top in Teile equal steps, one tick at each.
struct TWertAchse {
    double Top = 0;
    int Teile = 10;
    double Schritt() const { return Top / Teile; }
};
// The axis fitted to a top f (the values' largest magnitude with headroom):
// its step is the automatic axis's step for f (LeiterSchritt of f / 10) and
// its top the first multiple of that step not below f, so it has 4 to 10
// steps. Top 0 for f not above 0.
TWertAchse AngepassteWertAchse(double f);
// The label format of a fitted axis: the decimals its step needs, and at
// least those of WertLabelFormat.
std::string AngepasstesLabelFormat(const TWertAchse &a);

// Where a comment label of the graph goes. Box is the label at its own
// place (its row under the top edge), Zeiger the height of the pointer below
// it, which moves with it. A box that overlaps nothing stays where it is.
// - Belegt: what lies there before it (earlier labels with their pointers,
//   the legend): the box moves down to the first place where it overlaps
//   none of them, 2 pixels below the one it would touch.
// - Randlabels: the value labels at the left and right edge: a box that
//   would cover one moves sideways between LinksFrei and RechtsFrei (when it
//   fits there) and then down as above.
// A box that finds no free place above Unten (the bottom of the graph area)
// stays at its own place.
rtl::TRect LabelPlatz(rtl::TRect Box, int Zeiger, const std::vector<rtl::TRect> &Belegt,
                      const std::vector<rtl::TRect> &Randlabels, int LinksFrei, int RechtsFrei, int Unten);
// Whether two rectangles share a pixel.
bool Ueberlappen(const rtl::TRect &a, const rtl::TRect &b);

// Time grid. Level 0 (days) .. 5 (seconds).
inline constexpr int ZeitStufen = 6;
extern const int STMOD[ZeitStufen];       // tenths of a second
extern const char *const STFORM[ZeitStufen];
extern const int STTW[ZeitStufen];        // label width in characters
int StufenGrau(int level);                // R = G = B of the level's grid line

// A date-time value (days) in tenths of a second; raises ERangeError beyond
// the signed 32-bit range.
std::int32_t TSD(double t);

struct TZeitTick {
    int X;          // from the left edge of the area
    int Stufe;      // level
    double Zeit;    // date-time value of the tick
    bool Beschriftbar; // its spacing leaves room for a label of STTW characters
};
// The ticks of the time span t0..t1 on an area `breite` pixels wide, with c
// the width of one character. Nothing for an empty, reversed or
// zero-length span.
std::vector<TZeitTick> ZeitTicks(double t0, double t1, int breite, int c);

} // namespace viewer
