// The strip of an audio comment in the time graph: its loudness envelope for
// a time span of the recording, its file name and, on screen, its play button.
#pragma once

#include "audio/waveu.h"
#include "gfx/tcanvas.h"

// Draws the strip of `w` for the time span VonZeit..BisZeit of the recording
// into R (widened to the right to 20 pixels when narrower). With Merken (on
// screen) the play button is drawn left of R and w.HotRect becomes the area
// of strip and button; without it (clipboard, printing) HotRect is left alone.
// The canvas's pen, brush and font are as before afterwards.
void DrawWave(TWaveFile &w, gfx::TCanvas &Canvas, rtl::TRect R, rtl::TDateTime VonZeit, rtl::TDateTime BisZeit,
              bool Merken);

// TWaveFile's own drawing call, with its parameters in their usual order.
inline void Draw(TWaveFile &w, rtl::TRect R, gfx::TCanvas &Canvas, rtl::TDateTime VonZeit, rtl::TDateTime BisZeit,
                 bool Merken)
{
    DrawWave(w, Canvas, R, VonZeit, BisZeit, Merken);
}
