/*
 * Implements the pointer state machine declared in graphpointer.h. Down picks a handler for the
 * drag from where the press lands and resets the drag state. Move updates ZeigerPos, records
 * points at least 4 pixels apart, reads the direction of each step into MausGeste and acts for the
 * current handler. Up sends one final Move, turns the release into commands and resets the state.
 * MausPunkte, the sums and MausMitte carry the press into later events, so a Move outside a drag
 * (handler mh_none) only tracks the pointer.
 */
#include "viewer/graphpointer.h"

#include "viewer/mausutilsu.h"

namespace viewer {

bool TrifftRechteck(const rtl::TRect &r, int x, int y)
{
    // The sentinel is {-1,-1,-1,-1} and edges count as inside, so without this check the point
    // (-1,-1) would hit it.
    if (r == NichtGezeichnet)
        return false;
    return x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom;
}

int LetzterTreffer(const std::vector<rtl::TRect> &rects, int x, int y)
{
    int hit = -1;
    // The loop does not stop at the first hit, so a later index overwrites an earlier one: if
    // rectangles 0 and 2 both contain the point, the answer is 2.
    for (int i = 0; i < int(rects.size()); ++i)
        if (TrifftRechteck(rects[i], x, y))
            hit = i;
    return hit;
}

void TGraphZeiger::merke(int x, int y)
{
    MausPunkte.push_back({x, y});
    ++MausPunktZahl;
    // These sums give the centroid that the circle zoom turns around.
    MausSummeX += x;
    MausSummeY += y;
}

TZeigerAntwort TGraphZeiger::Down(TViewRange &r, const TZeigerUmgebung &u, bool linkeTaste, int x, int y,
                                  bool Kasten)
{
    TZeigerAntwort a;
    if (r.Leer() || !linkeTaste)
        return a;
    // Scroll targets are computed from this midpoint and the total displacement since the press,
    // not step by step, so rounding does not build up over a long drag.
    MausMitte = r.Mitte();
    MausPunkte.assign(1, {x, y});
    MausPunktZahl = 1;
    MausSummeX = x;
    MausSummeY = y;
    MausGeste.clear();
    // The order of the checks decides overlaps: a box wins everywhere, then comment labels, audio
    // strips, the edge strip (7 pixels per channel at the top), and otherwise scrolling.
    if (Kasten) {
        MausHandler = mh_box;
        a.KastenVon = a.KastenBis = x;
    } else if (LetzterTreffer(u.KommentarRechtecke, x, y) >= 0)
        MausHandler = mh_comment;
    else if (LetzterTreffer(u.AudioRechtecke, x, y) >= 0)
        MausHandler = mh_audio;
    else if (u.EdgeStrip && y < 7 * u.KanalZahl)
        MausHandler = mh_threshold;
    else
        MausHandler = mh_scroll;
    return a;
}

TZeigerAntwort TGraphZeiger::Move(TViewRange &r, const TZeigerUmgebung &u, int x, int y, bool final)
{
    TZeigerAntwort a;
    if (r.Leer())
        return a;
    a.StartMoveTimer = true;
    const int p = SampleAtX(r, x, u.W);
    if (MausHandler != mh_comment)
        ZeigerPos = p;
    // With no button held, only ZeigerPos and the move timer change.
    if (MausHandler == mh_none)
        return a;
    if (MausHandler == mh_box) {
        // no gestures: the drag only spans the box
        a.KastenVon = MausPunkte.empty() ? x : MausPunkte.front().X;
        a.KastenBis = x;
        merke(x, y);
        return a;
    }
    const rtl::TPoint last = MausPunkte.empty() ? rtl::TPoint{x, y} : MausPunkte.back();
    const long long ddx = (long long)x - last.X, ddy = (long long)y - last.Y;
    // Steps shorter than 4 pixels are neither acted on nor recorded: dx=3, dy=2 gives 13 < 16 and
    // is skipped. The final move passes in any case.
    if (!final && ddx * ddx + ddy * ddy < 16)
        return a;
    MausGeste = MausRichtungKompakten(MausGeste, MausRichtung(x - last.X, y - last.Y));
    // Once the strokes form a circle, any handler becomes zoom for the rest of the drag, so a
    // comment or audio press no longer opens anything at the release.
    if (IstKreisGeste(MausGeste))
        MausHandler = mh_zoom;
    switch (MausHandler) {
    case mh_scroll: {
        const rtl::TPoint press = MausPunkte.empty() ? rtl::TPoint{x, y} : MausPunkte.front();
        // Example: W=1000, span 5000, dragged 100 pixels right gives MausMitte - 500, so the view
        // moves to earlier samples.
        const long long ziel = (long long)MausMitte - Rnd(double(x - press.X) / (u.W > 0 ? u.W : 1) * r.Span());
        a.RangeChanged = ScrollToPos(r, ziel);
        a.CursorSetzen = true;
        a.Cursor = zc_handpoint;
        break;
    }
    case mh_threshold: {
        if (u.AktKanal < 0)
            return a;
        const int s = 7 * u.KanalZahl;
        const int nenner = u.Ht - s;
        a.SchwelleGesetzt = true;
        // Linear from y=Ht (YMin) up to y=s (YMax): with Ht=207 and one channel, nenner=200 and
        // y=107 gives YMin + 0.5·(YMax-YMin).
        a.Schwelle = nenner != 0 ? double(u.Ht - y) / nenner * (u.YMax - u.YMin) + u.YMin : u.YMin;
        a.SchwellenLinieY = y;
        a.CursorSetzen = true;
        a.Cursor = zc_hsplit;
        a.RangeChanged = true; // the marks and the panel follow the new threshold
        break;
    }
    case mh_zoom: {
        const int n = MausPunktZahl > 0 ? MausPunktZahl : 1;
        // The centroid of all recorded points, by integer division; az is the sample at its
        // column.
        const int cx = MausSummeX / n, cy = MausSummeY / n;
        const long long az = Rnd(double(cx) / (u.W > 0 ? u.W : 1) * r.Span() + r.Von);
        const double alpha = MausWinkel(x - cx, y - cy, last.X - cx, last.Y - cy);
        a.CursorSetzen = true;
        a.Cursor = zc_sizeall;
        a.RangeChanged = RelZoomHere(r, az, KreisZoomFaktor(alpha));
        break;
    }
    default:
        break;
    }
    merke(x, y);
    return a;
}

TZeigerAntwort TGraphZeiger::Up(TViewRange &r, const TZeigerUmgebung &u, int x, int y)
{
    TZeigerAntwort a;
    if (r.Leer())
        return a;
    // The final Move applies the release position first; its answer is then extended.
    a = Move(r, u, x, y, true);
    if (MausHandler == mh_box) {
        const int x0 = MausPunkte.empty() ? x : MausPunkte.front().X;
        a.KastenVon = a.KastenBis = -1;
        a.KastenZoom = true;
        a.ZoomVon = SampleAtX(r, x0, u.W);
        // ZoomVon and ZoomBis are not ordered here; a leftward drag gives ZoomVon > ZoomBis.
        a.ZoomBis = SampleAtX(r, x, u.W);
    } else if (MausHandler == mh_comment) {
        // The editor opens only if the release is still over a label, and for the one hit at the
        // release.
        const int hit = LetzterTreffer(u.KommentarRechtecke, x, y);
        if (hit >= 0)
            a.KommentarOeffnen = hit;
    } else if (MausHandler == mh_audio) {
        const int hit = LetzterTreffer(u.AudioRechtecke, x, y);
        if (hit >= 0)
            a.AudioAbspielen = hit;
    }
    // Only a left drag carries a gesture: a release of another button must not
    // repeat the comment command of the previous drag.
    if (MausHandler != mh_none && IstHakenGeste(MausGeste))
        a.NeuerKommentar = true;
    // After the reset, Moves until the next Down fall into the mh_none path.
    MausPunktZahl = 0;
    MausPunkte.clear();
    MausHandler = mh_none;
    MausGeste.clear();
    a.CursorSetzen = true;
    a.Cursor = zc_default;
    return a;
}

TZeigerAntwort TGraphZeiger::Wheel(TViewRange &r, const TZeigerUmgebung &u, int x, int delta)
{
    TZeigerAntwort a;
    a.RangeChanged = WheelZoom(r, x, u.W, delta);
    return a;
}

} // namespace viewer
