/*
 * Renders the two clipboard pictures, the composite of histogram panels and graph and the panels
 * alone, into fresh bitmaps through a TCanvas. Both take the shown channels from GezeigteKanaele
 * in index order and give up with a null image when there are none. For each channel they write
 * its name, refresh its statistics with SichereStatistik and then draw its panel with PaintHisto
 * one text line lower. The canvas is closed with End before the image is returned.
 */
#include "viewer/kopierbilder.h"

#include "gfx/tcanvas.h"
#include "logdata/logdocument.h"
#include "viewer/graphpaint.h"
#include "viewer/histopaint.h"
#include "viewer/viewerdoc.h"
#include "viewer/viewmath.h"

#include <algorithm>
#include <vector>

namespace viewer {

namespace {

// Indices whose Sichtbar flag is set, in ascending order, looking only at the first MaxKanaele
// channels even when the log holds more.
std::vector<int> GezeigteKanaele(const TLogDocument &Doc)
{
    std::vector<int> k;
    for (std::size_t i = 0; i < Doc.Kanaele.size() && i < MaxKanaele; ++i)
        if (Doc.Sichtbar[i])
            k.push_back(int(i));
    return k;
}

} // namespace

QImage AllesBild(TViewerDoc &Doc, int BaumBreite, int GraphSeite)
{
    constexpr int W = 1500, H = 1000;
    const std::vector<int> gezeigt = GezeigteKanaele(Doc.Log());
    if (gezeigt.empty())
        return {};
    QImage bild = gfx::NewBitmap(W, H);
    gfx::TCanvas C(bild);
    C.Font.SetSize(15);
    C.Pen.Color = gfx::clBlack;
    C.Font.Color = gfx::clBlack;
    const int n = int(gezeigt.size());
    // The max with 1 keeps the division defined when both widths are 0; the column then gets width
    // 0.
    const int summe = std::max(BaumBreite + GraphSeite, 1);
    // Column width from the window's proportions: tree 300 and graph 900 give 1500*300/1200 = 375
    // pixels. The clamp keeps at least one column for the graph.
    const int s = std::clamp(RndInt(double(W) * BaumBreite / summe), 0, W - 1);
    // Each channel gets an equal row: with 3 channels r = 333, and the last pixel row stays
    // unused.
    const int r = H / n;
    const int lh = C.TextHeight("Tg");
    for (int i = 0; i < n; ++i) {
        const int k = gezeigt[std::size_t(i)];
        // A clear brush writes the name without filling a background behind it.
        C.Brush.Style = gfx::bsClear;
        C.Font.Color = gfx::clBlack;
        C.TextOut(8, i * r, Doc.Kanal(k).Name());
        Doc.SichereStatistik(k);
        PaintHisto(Doc.Log(), k, C, rtl::TRect{0, lh + i * r, s, (i + 1) * r});
    }
    // Brush and pen are reset so the histogram styling does not carry over into the graph.
    C.Brush.Style = gfx::bsSolid;
    C.Pen = gfx::TPen{};
    ZeichneGraph(Doc, C, rtl::TRect{s, 0, W - 1, H - 1}, false);
    C.End();
    return bild;
}

QImage HistogrammBild(TViewerDoc &Doc, int Breite, int GraphBreite)
{
    // The height of one channel's row, with its name line included.
    constexpr int Hoehe = 192;
    const std::vector<int> gezeigt = GezeigteKanaele(Doc.Log());
    if (gezeigt.empty() || Breite <= 0)
        return {};
    QImage bild = gfx::NewBitmap(Breite, int(gezeigt.size()) * Hoehe);
    gfx::TCanvas C(bild);
    // The statistics are computed for the given graph width before any panel is drawn; the caller
    // passes at least 1.
    Doc.MakeStats(true, GraphBreite);
    const int lh = C.TextHeight("Tg");
    for (std::size_t i = 0; i < gezeigt.size(); ++i) {
        const int k = gezeigt[i], y = int(i) * Hoehe;
        // A solid white brush gives each name line a white background.
        C.Brush.Style = gfx::bsSolid;
        C.Brush.Color = gfx::clWhite;
        C.Font.Color = gfx::clBlack;
        C.TextOut(0, y, Doc.Kanal(k).Name());
        Doc.SichereStatistik(k);
        PaintHisto(Doc.Log(), k, C, rtl::TRect{0, lh + y, Breite, y + Hoehe});
    }
    C.End();
    return bild;
}

} // namespace viewer
