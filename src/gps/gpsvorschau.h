// The preview of the KML export: the GPS track drawn north up, green where
// the log covers it and red where it does not, under a two-line legend.
#pragma once

#include "gfx/tcanvas.h"
#include "gps/gpsu.h"

// Draws the preview into R: a white ground, TR(wmitdaten) in green at the
// top-left corner and TR(wohnedaten) in red 20 pixels below it, and the
// track as a line over the middle eight tenths of R in both directions,
// latitude and longitude each scaled to the bounding box of the track and
// the waypoints (a span of at least 0.001 degrees). The piece that ends at a
// fix is green when the fix's time lies within ErsteZeit - Zeitverschiebung
// .. LetzteZeit - Zeitverschiebung (both ends included; all in days), else red.
void ZeichneGPSVorschau(gfx::TCanvas &C, const gfx::TRect &R, const TPosDaten &Pos, rtl::TDateTime ErsteZeit,
                        rtl::TDateTime LetzteZeit, double Zeitverschiebung);

// The colours of the preview.
inline constexpr gfx::TColor VorschauMitDaten = gfx::clGreen;
inline constexpr gfx::TColor VorschauOhneDaten = gfx::clRed;
