// The curve of one channel in the time graph.
#pragma once

#include "gfx/tcanvas.h"

#include <cstdint>

class TKanal;

namespace viewer {

// Draws the channel's samples Params.Von..Params.Bis into R for the value
// range Lower..Upper (magnitudes are plotted), with the canvas's pen; Peak
// adds the peak band filled with the canvas's brush. Then the channel's value
// comments next to their samples. Writes nothing into the channel.
void PaintKanal(const TKanal &Kanal, gfx::TCanvas &Canvas, rtl::TRect R, double Lower, double Upper, bool Peak);
// The same for the samples Von..Bis, whatever the channel's Params hold.
void PaintKanal(const TKanal &Kanal, std::int64_t Von, std::int64_t Bis, gfx::TCanvas &Canvas, rtl::TRect R,
                double Lower, double Upper, bool Peak);

} // namespace viewer
