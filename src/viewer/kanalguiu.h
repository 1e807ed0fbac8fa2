// The curve of one channel in the time graph.
#pragma once

#include "gfx/tcanvas.h"

class TKanal;

namespace viewer {

// Draws the channel's samples Params.Von..Params.Bis into R for the value
// range Lower..Upper (magnitudes are plotted), with the canvas's pen; Peak
// adds the peak band filled with the canvas's brush. Then the channel's value
// comments next to their samples. Writes nothing into the channel.
void PaintKanal(const TKanal &Kanal, gfx::TCanvas &Canvas, rtl::TRect R, double Lower, double Upper, bool Peak);

} // namespace viewer
