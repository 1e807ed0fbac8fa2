/*
 * Paints an audio comment's strip onto a canvas: a button-face fill, envelope bars taken from
 * TWaveFile::Summary for the requested time span, the file name in blue over a white shadow, a
 * bevel and, when asked, a play button left of the strip. DrawMissingWave paints only the button,
 * greyed and crossed out. Both entry points first build a TCanvasState, whose destructor puts pen,
 * brush and font back when the function returns or throws. DrawEnvelope turns the two times into
 * Summary indices, and DrawTriangle draws the arrow both buttons share.
 */
#include "audio/wavedraw.h"

#include "rtl/numfmt.h"

#include <algorithm>
#include <cmath>

namespace {

int RoundHalfEven(double v) { return int(rtl::RoundEven(v)); }

std::string NameWithoutFolder(const std::string &path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Keeps the canvas's drawing state for the caller.
struct TCanvasState {
    gfx::TCanvas &c;
    // Members are initialised in declaration order, so c is bound before pen, brush and font copy
    // from it.
    gfx::TPen pen = c.Pen;
    gfx::TBrush brush = c.Brush;
    gfx::TFont font = c.Font;
    ~TCanvasState()
    {
        c.Pen = pen;
        c.Brush = brush;
        c.Font = font;
    }
};

void DrawEnvelope(const TWaveFile &w, gfx::TCanvas &Canvas, const rtl::TRect &R, rtl::TDateTime VonZeit,
                  rtl::TDateTime BisZeit)
{
    if (w.Chunk.Samples.size() <= 3 || !(w.Ende > w.Anfang))
        return;
    const int n = int(std::min<std::size_t>(w.Summary.size(), 0x7FFFFFFF));
    const double span = w.Ende - w.Anfang;
    // Fractional Summary index of each time: if Anfang..Ende spans 10 s and n = 1001, a VonZeit
    // 2.5 s after Anfang gives fv = 250.
    const double fv = (VonZeit - w.Anfang) / span * (n - 1);
    const double tv = (BisZeit - w.Anfang) / span * (n - 1);
    if (!std::isfinite(fv) || !std::isfinite(tv))
        return;
    // Clamp before converting, so that a time far outside the recording
    // cannot overflow the integer.
    const int f = fv <= 0 ? 0 : RoundHalfEven(std::min(fv, double(n)));
    const int t = tv >= n - 1 ? n - 1 : RoundHalfEven(std::max(tv, -1.0));
    // f can reach n for a VonZeit past Ende, and t is -1 for a BisZeit before Anfang or an empty
    // Summary; then, as for a span that rounds to a single index, nothing is drawn.
    if (f >= t)
        return;
    Canvas.Pen.Color = gfx::clWindowText;
    Canvas.Pen.Style = gfx::psSolid;
    Canvas.Pen.Width = 1;
    Canvas.Brush.Color = gfx::clWindowText;
    Canvas.Brush.Style = gfx::bsSolid;
    const double width = R.Right - R.Left;
    const int height = R.Bottom - R.Top;
    for (int i = f; i <= t; ++i) {
        // The t - f + 1 indices share t - f widths: f = 0, t = 2 and width 100 give bars 0..50 and
        // 50..100, while the third starts at R.Right and fails the left < right test.
        const int left = R.Left + RoundHalfEven(double(i - f) / (t - f) * width);
        const int right = std::min(R.Left + RoundHalfEven(double(i - f + 1) / (t - f) * width), R.Right);
        // Summary values lie in 0..1, so top stays inside R; a value of 0 gives top == R.Bottom
        // and no bar.
        const int top = R.Bottom - RoundHalfEven(height * w.Summary[std::size_t(i)]);
        if (left < right && top < R.Bottom)
            Canvas.Rectangle(left, top, right, R.Bottom);
    }
}

void DrawTriangle(gfx::TCanvas &Canvas, const rtl::TRect &B, int q, int p, int h, int d, rtl::TColor color)
{
    Canvas.Pen.Color = color;
    Canvas.Brush.Color = color;
    Canvas.Polygon({rtl::Point(B.Left + q + d, B.Top + p + d), rtl::Point(B.Right - q + d, B.Top + h + d),
                    rtl::Point(B.Left + q + d, B.Bottom - p + d)});
}

} // namespace

rtl::TRect DrawWave(const TWaveFile &w, gfx::TCanvas &Canvas, rtl::TRect R, rtl::TDateTime VonZeit,
                    rtl::TDateTime BisZeit, bool Knopf)
{
    TCanvasState keep{Canvas};

    if (R.Right - R.Left < 20)
        R.Right = R.Left + 20;
    rtl::TRect hot = R;

    Canvas.Brush.Style = gfx::bsSolid;
    Canvas.Brush.Color = gfx::clBtnFace;
    Canvas.FillRect(R);

    DrawEnvelope(w, Canvas, R, VonZeit, BisZeit);

    const std::string name = NameWithoutFolder(w.WavName);
    // A clear brush lets the envelope show behind the name; the white copy, one pixel up and left
    // of the blue one, is its shadow, and TextRect clips both to R.
    Canvas.Brush.Style = gfx::bsClear;
    Canvas.Font.Color = gfx::clWhite;
    Canvas.TextRect(R, R.Left + 1, R.Top + 1, name);
    Canvas.Font.Color = gfx::clBlue;
    Canvas.TextRect(R, R.Left + 2, R.Top + 2, name);

    Canvas.Brush.Style = gfx::bsSolid;
    Canvas.DrawBevel(R, true, 1);
    hot.Right = R.Right;

    if (!Knopf)
        return hot;
    // The button is a square as wide as the strip's height plus 2, reaching one pixel above and
    // below it: a strip 20 pixels high gives g = 22, q = 5, p = 4, h = 11.
    const int g = R.Bottom - R.Top + 2;
    rtl::TRect B{R.Left - g, R.Top - 1, R.Left, R.Bottom + 1};
    Canvas.Brush.Color = gfx::clBtnFace;
    Canvas.FillRect(B);
    const int q = g / 4, p = g / 5, h = g / 2;
    Canvas.Pen.Style = gfx::psSolid;
    Canvas.Pen.Width = 1;
    // A white copy shifted up-left and a black one shifted down-right, under the green arrow, give
    // it a raised edge.
    DrawTriangle(Canvas, B, q, p, h, -1, gfx::clWhite);
    DrawTriangle(Canvas, B, q, p, h, +1, gfx::clBlack);
    DrawTriangle(Canvas, B, q, p, h, 0, gfx::RGB(0, 255, 0));
    Canvas.DrawBevel(B, true, 1);
    hot.Left = B.Left;
    return hot;
}

rtl::TRect DrawMissingWave(gfx::TCanvas &Canvas, int X, int Top, int Bottom)
{
    TCanvasState keep{Canvas};
    const int g = Bottom - Top + 2;
    const rtl::TRect B{X, Top - 1, X + g, Bottom + 1};
    Canvas.Brush.Style = gfx::bsSolid;
    Canvas.Brush.Color = gfx::clBtnFace;
    Canvas.FillRect(B);
    const int q = g / 4, p = g / 5, h = g / 2;
    Canvas.Pen.Style = gfx::psSolid;
    Canvas.Pen.Width = 1;
    DrawTriangle(Canvas, B, q, p, h, 0, gfx::clGray);
    Canvas.Pen.Color = gfx::clRed;
    Canvas.Pen.Width = 2;
    Canvas.MoveTo(B.Left + q, B.Top + p);
    Canvas.LineTo(B.Right - q, B.Bottom - p);
    Canvas.MoveTo(B.Left + q, B.Bottom - p);
    Canvas.LineTo(B.Right - q, B.Top + p);
    Canvas.Pen.Width = 1;
    rtl::TRect rand = B;
    Canvas.DrawBevel(rand, true, 1);
    return B;
}
