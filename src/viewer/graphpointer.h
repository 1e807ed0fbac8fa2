// The pointer state machine of the time graph: what a press, a move, a
// release and the wheel do to the visible range, the edge threshold, the
// comment and audio hot spots. The window feeds it pointer events and acts
// on the answer (cursor, repaint, commands); the machine itself owns no
// window.
#pragma once

#include "rtl/types.h"
#include "viewer/viewmath.h"

#include <cstdint>
#include <string>
#include <vector>

namespace viewer {

// mh_box: a drag with Ctrl spans the time range to zoom to.
enum TMausHandler : std::uint8_t { mh_none, mh_scroll, mh_comment, mh_threshold, mh_zoom, mh_audio, mh_box };

enum TZeigerCursor : std::uint8_t { zc_default, zc_handpoint, zc_hsplit, zc_sizeall };

// What the graph looks like to the pointer at the moment of an event.
struct TZeigerUmgebung {
    int W = 0;  // paint box width
    int Ht = 0; // paint box height
    int KanalZahl = 0;
    bool EdgeStrip = false; // the edge strip is shown
    int AktKanal = -1;
    double YMax = 0;        // value axis of the last paint
    double YMin = 0;
    std::vector<rtl::TRect> KommentarRechtecke; // label box per comment record (of the last paint)
    std::vector<rtl::TRect> AudioRechtecke;     // strip with play button per audio comment
};

// What the window has to do after an event.
struct TZeigerAntwort {
    bool RangeChanged = false;    // request a repaint
    bool StartMoveTimer = false;  // the status line follows the pointer
    bool CursorSetzen = false;
    TZeigerCursor Cursor = zc_default;
    bool SchwelleGesetzt = false; // the selected channel's threshold becomes Schwelle
    double Schwelle = 0;
    int SchwellenLinieY = -1;     // draw the threshold line at this height at once
    int KommentarOeffnen = -1;    // open the comment editor for this comment record
    int AudioAbspielen = -1;      // play this audio comment
    bool NeuerKommentar = false;  // the hook stroke: new comment at ZeigerPos
    // Box zoom: while the drag lasts, the pixel columns it spans (show them;
    // KastenVon < 0: nothing to show); at the release, the rows to zoom to.
    int KastenVon = -1, KastenBis = -1;
    bool KastenZoom = false;
    int ZoomVon = 0, ZoomBis = 0;
};

// The rectangle of a comment label or an audio strip that is not on the
// screen; it contains no point.
inline constexpr rtl::TRect NichtGezeichnet{-1, -1, -1, -1};

// True when (x, y) lies in r, its right and bottom edges included; never for
// NichtGezeichnet.
bool TrifftRechteck(const rtl::TRect &r, int x, int y);
// The index of the last rectangle that contains (x, y), -1 when none does:
// of overlapping labels or strips the one drawn last lies on top.
int LetzterTreffer(const std::vector<rtl::TRect> &Rechtecke, int x, int y);

class TGraphZeiger {
public:
    int ZeigerPos = 0;
    TMausHandler MausHandler = mh_none;
    std::vector<rtl::TPoint> MausPunkte;
    int MausPunktZahl = 0;
    int MausSummeX = 0;
    int MausSummeY = 0;
    int MausMitte = 0;
    std::string MausGeste;

    // Left button pressed at (x, y); with Kasten (Ctrl held) the drag is a
    // box zoom, wherever it starts.
    TZeigerAntwort Down(TViewRange &r, const TZeigerUmgebung &u, bool linkeTaste, int x, int y,
                        bool Kasten = false);
    // The pointer moved; `final` is the move the release sends (always recorded).
    TZeigerAntwort Move(TViewRange &r, const TZeigerUmgebung &u, int x, int y, bool final = false);
    // Any button released at (x, y).
    TZeigerAntwort Up(TViewRange &r, const TZeigerUmgebung &u, int x, int y);
    // Wheel turned at (x, y).
    TZeigerAntwort Wheel(TViewRange &r, const TZeigerUmgebung &u, int x, int delta);

private:
    void merke(int x, int y);
};

} // namespace viewer
