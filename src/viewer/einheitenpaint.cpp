/*
 * Paints the unit formula's preview on a white canvas. A framed plot area is inset from the edges,
 * and the curve from FormelPlot is drawn into it with one value per pixel column. Each finite
 * example point gets dotted guides to the zero lines and its two values as labels. Pen and brush
 * are left at their defaults afterwards.
 */
#include "viewer/einheitenpaint.h"

#include "rtl/numfmt.h"
#include "viewer/viewmath.h"

#include <cmath>

namespace viewer {

// For a 420 x 300 widget the area is {50, 50, 380, 260}.
rtl::TRect FormelPlotFlaeche(int W, int H) { return rtl::TRect{50, 50, W - 40, H - 40}; }

void PaintFormelVorschau(gfx::TCanvas &C, int W, int H, const TFormel &F, const std::array<double, 3> &X,
                         const std::array<double, 3> &Y)
{
    C.Brush.Style = gfx::bsSolid;
    C.Brush.Color = gfx::clWhite;
    C.FillRect(0, 0, W, H);
    const rtl::TRect A = FormelPlotFlaeche(W, H);
    // When the area is empty, only the white background is painted.
    if (A.Right <= A.Left || A.Bottom <= A.Top)
        return;
    C.Pen = gfx::TPen{};
    C.Brush.Style = gfx::bsClear;
    C.Rectangle(A);

    const TFormelPlot p = FormelPlot(F, X, Y, A.Left, A.Right);
    auto px = [&](double x) { return RndInt((x - p.XMin) / (p.XMax - p.XMin) * (A.Right - A.Left) + A.Left); };
    // The y axis is flipped because screen y grows downward: YMin lands on A.Bottom.
    auto py = [&](double y) { return A.Bottom - RndInt((y - p.YMin) / (p.YMax - p.YMin) * (A.Bottom - A.Top)); };

    // the curve, one point per column
    bool zug = false;
    for (std::size_t i = 0; i < p.Kurve.size(); ++i) {
        const double y = p.Kurve[i];
        // A value that is not finite breaks the line, so the next finite value starts a new stroke
        // with MoveTo.
        if (!std::isfinite(y)) {
            zug = false;
            continue;
        }
        // Curve entry i is drawn at column A.Left + i.
        const int x = A.Left + int(i), yp = py(y);
        if (zug)
            C.LineTo(x, yp);
        else
            C.MoveTo(x, yp);
        C.SetPixel(x, yp, gfx::clBlack); // LineTo leaves out its end point
        zug = true;
    }

    // the examples: dotted guides down to y = 0 and across to x = 0, labelled
    const int x0 = px(0), y0 = py(0);
    const int th = C.TextHeight("0");
    for (std::size_t i = 0; i < 3; ++i) {
        if (!std::isfinite(X[i]) || !std::isfinite(Y[i]))
            continue;
        const int x = px(X[i]), y = py(Y[i]);
        C.Pen.Color = 0x888888;
        C.Pen.Style = gfx::psDot;
        C.MoveTo(x, y);
        C.LineTo(x, y0);
        C.MoveTo(x, y);
        C.LineTo(x0, y);
        C.Font.Color = gfx::clBlack;
        const std::string sx = rtl::FormatFloat("0.0", X[i]), sy = rtl::FormatFloat("0.0", Y[i]);
        // The input's label is centred under its guide, below the y = 0 line; the output's label
        // is right-aligned 2 px left of the x = 0 line.
        C.TextOut(x - C.TextWidth(sx) / 2, y0 + 2, sx);
        C.TextOut(x0 - 2 - C.TextWidth(sy), y - th / 2, sy);
    }
    C.Pen = gfx::TPen{};
    C.Brush.Style = gfx::bsSolid;
}

} // namespace viewer
