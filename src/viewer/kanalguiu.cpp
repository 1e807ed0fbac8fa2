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

// A curve in a patterned pen (a compared log's, dashed). A pattern runs along
// joined lines, and a column's range with its joins is a zigzag of strokes a
// few pixels long, whose gaps the neighbouring columns cover: drawn as they
// are, a curve of many samples per column looks solid. Here each run of
// valid samples is drawn as its upper and lower outline instead (the
// largest and the smallest height of every column, joined column by
// column), two polylines along which the pattern goes on: a quiet curve is
// one dashed line, a noisy one a band between two dashed lines, and a spike
// stays a long stroke of the outline. The lower outline is left out where
// it would lie within a few pixels of the upper one (their gaps would fill
// each other). The dots of sparse samples are drawn as in a solid curve.
void ZeichneUmriss(const TKanalBild &bild, gfx::TCanvas &c, const rtl::TRect &R, int dx, int dy, TColor farbe,
                   bool glanz)
{
    struct THoehen {
        int X, Lo, Hi;
    };
    std::vector<std::vector<THoehen>> laeufe;
    // a height of column x, in the current run when that ends at column x
    // (a stroke that starts elsewhere begins a new run)
    const auto hoehe = [&](int x, int y, bool anschliessen) {
        if (!anschliessen)
            laeufe.emplace_back();
        std::vector<THoehen> &l = laeufe.back();
        if (!l.empty() && l.back().X == x) {
            l.back().Lo = std::min(l.back().Lo, y);
            l.back().Hi = std::max(l.back().Hi, y);
        } else {
            l.push_back({x, y, y});
        }
    };
    const auto fortsetzbar = [&](int x) { return !laeufe.empty() && laeufe.back().back().X == x; };
    for (const TKanalStrich &s : bild.Striche) {
        if (s.Art == TKanalStrich::ks_punkt)
            continue;
        hoehe(s.X0, s.Y0, fortsetzbar(s.X0));
        hoehe(s.X1, s.Y1, true);
    }
    const int L = R.Left + dx, B = R.Bottom + dy;
    std::vector<gfx::TCanvas::TLinie> linien;
    for (const std::vector<THoehen> &l : laeufe) {
        linien.clear();
        if (l.size() == 1) {
            // one column: its range, as a solid curve draws it
            linien.push_back({L + l[0].X, B - l[0].Lo, L + l[0].X, B - l[0].Hi - 1});
        } else {
            for (std::size_t i = 1; i < l.size(); ++i)
                linien.push_back({L + l[i - 1].X, B - l[i - 1].Hi, L + l[i].X, B - l[i].Hi});
            c.Linien(linien.data(), linien.size());
            linien.clear();
            // the lower outline where it lies clearly below the upper one: a
            // line a pixel or two below would fill the upper one's gaps
            const int abstand = 3 * std::max(1, c.Pen.Width) + 1;
            const auto breit = [&](std::size_t i) { return l[i].Hi - l[i].Lo > abstand; };
            for (std::size_t i = 1; i < l.size(); ++i)
                if (breit(i - 1) || breit(i))
                    linien.push_back({L + l[i - 1].X, B - l[i - 1].Lo, L + l[i].X, B - l[i].Lo});
        }
        c.Linien(linien.data(), linien.size());
    }
    const gfx::TBrush alt = c.Brush;
    for (const TKanalStrich &s : bild.Striche) {
        if (s.Art != TKanalStrich::ks_punkt)
            continue;
        const int x = L + s.X0, y = B - s.Y0;
        c.Brush.Style = gfx::bsSolid;
        c.Brush.Color = farbe;
        c.Ellipse(x - 4, y - 4, x + 5, y + 5);
        if (glanz) {
            static const int off[5][2] = {{-2, -1}, {-2, -2}, {-2, 0}, {-1, -2}, {0, -2}};
            for (auto o : off)
                c.SetPixel(x + o[0], y + o[1], gfx::clWhite);
        }
    }
    c.Brush = alt;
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
    const auto zeichne = Canvas.Pen.Style == gfx::psSolid ? Zeichne : ZeichneUmriss;
    if (bild.GrossePunkte && n < 10001) {
        Canvas.Pen.Color = Dunkler(stift);
        zeichne(bild, Canvas, R, 1, 1, Dunkler(farbe), false);
        Canvas.Pen.Color = stift;
    }
    zeichne(bild, Canvas, R, 0, 0, farbe, true);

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
