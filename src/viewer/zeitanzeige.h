// How the viewer shows times beyond the whole second and the single day: the
// marks of the time axis (the grid levels of the graph, tenths of a second
// at deep zoom, the date where the day changes in views of several days)
// and the time under the pointer with tenths for logs sampled faster than
// once a second.
#pragma once

#include "rtl/datetime.h"

#include <string>
#include <span>
#include <vector>

namespace viewer {

// One mark of the time axis.
struct TZeitMarke {
    int X;            // from the left edge of the area
    int Grau;         // R = G = B of its grid line
    double Zeit;      // date-time value of the mark
    bool Beschriftet; // its spacing leaves room for Text
    std::string Text; // its label
    int Stufe;        // grid level: 0 (days) .. 5 (seconds), ZehntelStufeHalbe, ZehntelStufe
};

// The grid levels 6 (half seconds) and 7 (tenths) below the whole second.
inline constexpr int ZehntelStufeHalbe = 6;
inline constexpr int ZehntelStufe = 7;

// The marks of the time span t0..t1 on an area `breite` pixels wide, with c
// the width of one character: the ticks of the time grid (ZeitTicks) with
// their labels, and below the second, when a tenth of a second is more than
// 16 pixels wide, marks at every tenth labelled "hh:nn:ss" + the decimal
// separator + the tenth (where 10 characters fit). When the span is longer
// than a day, midnight is labelled with the weekday and the short date
// (where that fits, else with the weekday alone); the weekday is named in
// the program's language. Nothing for an empty,
// reversed or zero-length span.
std::vector<TZeitMarke> ZeitMarken(double t0, double t1, int breite, int c);

// True when row p of the time axis lies less than a second from a
// neighbouring row (a log sampled faster than once a second).
bool UnterSekunde(std::span<const rtl::TDateTime> Zeiten, int p);

// A time rounded to the tenth of a second and split into its parts.
struct TZehntelZeit {
    int Jahr, Monat, Tag, Stunde, Minute, Sekunde, Zehntel;
};
TZehntelZeit InZehnteln(rtl::TDateTime t);

} // namespace viewer
