// The strip of an audio comment in the time graph: its loudness envelope for
// a time span of the recording, its file name and, on screen, its play button.
#pragma once

#include "audio/waveu.h"
#include "gfx/tcanvas.h"

// Draws the strip of `w` for the time span VonZeit..BisZeit of the recording
// into R (widened to the right to 20 pixels when narrower). With Knopf (on
// screen) the play button is drawn left of R. Answers the area a click on it
// hits: from the left edge of the play button (without Knopf: of the strip)
// to the strip's right edge inside its bevel, over the strip's height. The
// canvas's pen, brush and font are as before afterwards.
rtl::TRect DrawWave(const TWaveFile &w, gfx::TCanvas &Canvas, rtl::TRect R, rtl::TDateTime VonZeit,
                    rtl::TDateTime BisZeit, bool Knopf);

// The mark of an audio comment whose file is missing: the play button, its
// triangle grey and crossed out in red, with its left edge at X over the
// strip's height Top..Bottom. Answers its area. The canvas's pen, brush and
// font are as before afterwards.
rtl::TRect DrawMissingWave(gfx::TCanvas &Canvas, int X, int Top, int Bottom);
