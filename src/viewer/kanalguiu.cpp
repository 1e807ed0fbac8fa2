#include "viewer/kanalguiu.h"

#include "logdata/kanalu.h"
#include "viewer/kanalreduktion.h"
#include "viewer/viewmath.h"

#include <algorithm>
#include <cmath>

namespace viewer {

using gfx::TColor;

namespace {

TColor Dunkler(TColor c)
{
    return gfx::RGB(gfx::GetRValue(c) / 2, gfx::GetGValue(c) / 2, gfx::GetBValue(c) / 2);
}

void Zeichne(const TKanalBild &bild, gfx::TCanvas &c, const rtl::TRect &R, int dx, int dy, TColor farbe,
             bool glanz)
{
    const int L = R.Left + dx, B = R.Bottom + dy;
    const gfx::TBrush alt = c.Brush;
    // On a high-density image a one-pixel pen is one device pixel thin; a
    // column stands for a whole unit of the time axis, so it is filled one
    // unit wide there, as it looks on a plain screen (else a dense curve
    // shows as a comb of thin columns).
    const bool spalteFuellen = c.DevicePixelRatio() != 1.0 && !c.Vector() && c.Pen.Width <= 1 &&
                               c.Pen.Style == gfx::psSolid;
    // Columns and joins are one-pixel lines in the pen: they are gathered and
    // drawn together, up to the next dot or filled column.
    thread_local std::vector<gfx::TCanvas::TLinie> linien;
    linien.clear();
    auto zeichnen = [&] {
        c.Linien(linien.data(), linien.size());
        linien.clear();
    };
    for (const TKanalStrich &s : bild.Striche) {
        switch (s.Art) {
        case TKanalStrich::ks_spalte:
            // from the smallest to the largest height, both included
            if (spalteFuellen) {
                zeichnen();
                c.Brush.Style = gfx::bsSolid;
                c.Brush.Color = c.Pen.Color;
                c.FillRect(L + s.X0, B - s.Y1, L + s.X0 + 1, B - s.Y0 + 1);
                c.Brush = alt;
                c.MoveTo(L + s.X0, B - s.Y1 - 1);
                break;
            }
            linien.push_back({L + s.X0, B - s.Y0, L + s.X0, B - s.Y1 - 1});
            break;
        case TKanalStrich::ks_verbindung:
            linien.push_back({L + s.X0, B - s.Y0, L + s.X1, B - s.Y1});
            break;
        case TKanalStrich::ks_punkt: {
            zeichnen();
            const int x = L + s.X0, y = B - s.Y0;
            c.Brush.Style = gfx::bsSolid;
            c.Brush.Color = farbe;
            c.Ellipse(x - 4, y - 4, x + 5, y + 5);
            c.Brush = alt;
            if (glanz) {
                static const int off[5][2] = {{-2, -1}, {-2, -2}, {-2, 0}, {-1, -2}, {0, -2}};
                for (auto o : off)
                    c.SetPixel(x + o[0], y + o[1], gfx::clWhite);
            }
            c.MoveTo(x, y);
            break;
        }
        }
    }
    zeichnen();
}

} // namespace

void PaintKanal(const TKanal &Kanal, gfx::TCanvas &Canvas, rtl::TRect R, double Lower, double Upper, bool Peak)
{
    PaintKanal(Kanal, Kanal.Params.Von, Kanal.Params.Bis, Canvas, R, Lower, Upper, Peak);
}

void PaintKanal(const TKanal &Kanal, std::int64_t von, std::int64_t bis, gfx::TCanvas &Canvas, rtl::TRect R,
                double Lower, double Upper, bool Peak)
{
    const int H = R.Bottom - R.Top, W = R.Right - R.Left;
    const std::int64_t n = bis - von;
    if (n <= 0 || H <= 0 || W <= 0)
        return;
    thread_local TKanalBild bild;
    KanalReduzieren(Kanal.Messwerte.data(), Kanal.GueltigFlags.data(),
                    std::int64_t(std::min(Kanal.Messwerte.size(), Kanal.GueltigFlags.size())), von, bis, W, H,
                    Lower, Upper, Peak, bild, n > 4 * W ? &Kanal.BetragsBloecke() : nullptr);
    const TColor farbe = Kanal.Farbe;
    const TColor stift = Canvas.Pen.Color;
    if (bild.GrossePunkte && n < 10001) {
        Canvas.Pen.Color = Dunkler(stift);
        Zeichne(bild, Canvas, R, 1, 1, Dunkler(farbe), false);
        Canvas.Pen.Color = stift;
    }
    Zeichne(bild, Canvas, R, 0, 0, farbe, true);

    if (Peak && !bild.PeakPunkte.empty()) {
        std::vector<gfx::TPoint> poly;
        poly.reserve(bild.PeakPunkte.size() * 2);
        for (auto [x, y] : bild.PeakPunkte)
            poly.push_back({R.Left + x, R.Bottom - y});
        for (auto it = bild.PeakPunkte.rbegin(); it != bild.PeakPunkte.rend(); ++it)
            poly.push_back({R.Left + it->first, std::min(R.Bottom - it->second + 20, R.Bottom)});
        const gfx::TPen altPen = Canvas.Pen;
        Canvas.Pen.Style = gfx::psClear;
        Canvas.Polygon(poly);
        Canvas.Pen = altPen;
    }

    // the channel's own value comments, centred on their samples
    if (!Kanal.Kommentare.empty()) {
        const gfx::TBrush altBrush = Canvas.Brush;
        const TColor altFont = Canvas.Font.Color;
        Canvas.Brush.Style = gfx::bsClear;
        const double spanne = Upper - Lower;
        for (const TWertKommentar &k : Kanal.Kommentare) {
            if (k.Index < von || k.Index > bis || k.Index < 0 || k.Index >= Kanal.Anz())
                continue;
            const double rel = double(k.Index - von) / double(n);
            const int tw = Canvas.TextWidth(k.Text), th = Canvas.TextHeight(k.Text);
            const int x = R.Left + RndInt(rel * W - tw * 0.5);
            const double v = std::fabs(double(Kanal.Messwerte[std::size_t(k.Index)]));
            const int y = R.Bottom - RndInt((spanne != 0 ? v / spanne * H : 0) + th * 0.5);
            Canvas.Font.Color = gfx::clBlack;
            Canvas.TextOut(x + 1, y + 1, k.Text);
            Canvas.Font.Color = gfx::clWhite;
            Canvas.TextOut(x - 1, y - 1, k.Text);
            Canvas.Font.Color = farbe;
            Canvas.TextOut(x, y, k.Text);
        }
        Canvas.Brush = altBrush;
        Canvas.Font.Color = altFont;
    }
}

} // namespace viewer
