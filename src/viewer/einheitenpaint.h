// The preview plot of the unit conversion dialog: the formula's curve over
// the examples' range with a dotted guide from each example point to both
// axes, labelled with the example's input and output.
#pragma once

#include "gfx/tcanvas.h"
#include "viewer/einheitenrechnung.h"

#include <array>

namespace viewer {

// The plot area of a W x H preview: (50, 50) to (W - 40, H - 40).
rtl::TRect FormelPlotFlaeche(int W, int H);

// Paints the preview into a W x H canvas (white, the framed plot area, the
// curve in black, the examples' guides in grey).
void PaintFormelVorschau(gfx::TCanvas &Canvas, int W, int H, const TFormel &F, const std::array<double, 3> &X,
                         const std::array<double, 3> &Y);

} // namespace viewer
