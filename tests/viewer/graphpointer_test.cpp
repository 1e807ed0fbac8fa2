#include "viewer/graphpointer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace viewer;

namespace {

TZeigerUmgebung Umgebung()
{
    TZeigerUmgebung u;
    u.W = 1000;
    u.Ht = 521;
    u.KanalZahl = 3;
    u.AktKanal = 0;
    u.YMax = 100;
    u.YMin = 0;
    return u;
}

TEST(GraphZeiger, HitTestEdgesIncludedLastHitWinsNothingOffScreen)
{
    // two overlapping labels or strips and one that was not drawn
    const std::vector<rtl::TRect> rechtecke = {{10, 50, 40, 70}, {30, 50, 60, 70}, NichtGezeichnet};
    struct {
        int x, y, hit;
    } cases[] = {
        {10, 50, 0}, {9, 50, -1},  {29, 60, 0}, {30, 60, 1}, {40, 70, 1},
        {60, 70, 1}, {61, 60, -1}, {45, 71, -1}, {45, 49, -1}, {-1, -1, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LetzterTreffer(rechtecke, c.x, c.y), c.hit) << c.x << "," << c.y;
    EXPECT_EQ(LetzterTreffer({}, 10, 50), -1);
}

TEST(GraphZeiger, ReleaseOnTheCornerOfAnUndrawnLabelOpensNothing)
{
    // a label held down and released at (-1, -1), outside the control: the
    // records without a label lie there only in name
    TViewRange r{0, 1000, 9999};
    TZeigerUmgebung u = Umgebung();
    u.KommentarRechtecke = {{100, 20, 160, 60}, NichtGezeichnet};
    TGraphZeiger z;
    z.Down(r, u, true, 120, 30);
    EXPECT_EQ(z.MausHandler, mh_comment);
    EXPECT_EQ(z.Up(r, u, -1, -1).KommentarOeffnen, -1);
}

TEST(GraphZeiger, ShortScrollDragWaitsForTheRelease)
{
    TViewRange r{1000, 2000, 9999};
    const TZeigerUmgebung u = Umgebung();
    TGraphZeiger z;
    z.Down(r, u, true, 500, 300);
    EXPECT_EQ(z.MausHandler, mh_scroll);
    for (int x : {501, 502, 503}) {
        const TZeigerAntwort a = z.Move(r, u, x, 301);
        EXPECT_FALSE(a.RangeChanged);
        EXPECT_EQ(r.Von, 1000);
    }
    const TZeigerAntwort a = z.Up(r, u, 600, 300);
    EXPECT_TRUE(a.RangeChanged);
    EXPECT_EQ(r.Von, 900); // the view follows the hand by 100 px = 100 samples
    EXPECT_EQ(r.Bis, 1900);
    EXPECT_EQ(z.MausHandler, mh_none);
    EXPECT_EQ(a.Cursor, zc_default);
}

TEST(GraphZeiger, ScrollDragFollowsTheHandWhileHeld)
{
    TViewRange r{1000, 2000, 9999};
    const TZeigerUmgebung u = Umgebung();
    TGraphZeiger z;
    z.Down(r, u, true, 500, 300);
    TZeigerAntwort a = z.Move(r, u, 400, 300);
    EXPECT_TRUE(a.RangeChanged);
    EXPECT_EQ(r.Von, 1100);
    EXPECT_EQ(a.Cursor, zc_handpoint);
    a = z.Move(r, u, 300, 300); // relative to the press point, not the last move
    EXPECT_EQ(r.Von, 1200);
}

TEST(GraphZeiger, ThresholdDragInTheEdgeStrip)
{
    TViewRange r{0, 1000, 9999};
    TZeigerUmgebung u = Umgebung();
    u.EdgeStrip = true;
    TGraphZeiger z;
    z.Down(r, u, true, 100, 10); // 10 < 7 * 3
    EXPECT_EQ(z.MausHandler, mh_threshold);
    const TZeigerAntwort a = z.Move(r, u, 100, 271);
    EXPECT_TRUE(a.SchwelleGesetzt);
    EXPECT_DOUBLE_EQ(a.Schwelle, 50.0); // (521 - 271) / (521 - 21) * 100
    EXPECT_EQ(a.SchwellenLinieY, 271);
    EXPECT_EQ(a.Cursor, zc_hsplit);
    EXPECT_EQ(r.Von, 0); // the view stays

    // below the strip the press scrolls
    z.Up(r, u, 100, 271);
    z.Down(r, u, true, 100, 21);
    EXPECT_EQ(z.MausHandler, mh_scroll);
    z.Up(r, u, 100, 21);

    // no selected channel: nothing happens and the point is not recorded
    u.AktKanal = -1;
    z.Down(r, u, true, 100, 10);
    const TZeigerAntwort b = z.Move(r, u, 100, 271);
    EXPECT_FALSE(b.SchwelleGesetzt);
    EXPECT_EQ(z.MausPunktZahl, 1);

    // edge strip hidden: the top is an ordinary scroll press
    u.EdgeStrip = false;
    z.Up(r, u, 100, 271);
    z.Down(r, u, true, 100, 10);
    EXPECT_EQ(z.MausHandler, mh_scroll);
}

TEST(GraphZeiger, CommentLabelClickOpensThatComment)
{
    TViewRange r{0, 1000, 9999};
    TZeigerUmgebung u = Umgebung();
    u.KommentarRechtecke = {{100, 20, 160, 60}, {-1, -1, -1, -1}, {150, 20, 200, 60}};
    u.AudioRechtecke = {{150, 50, 300, 70}};
    TGraphZeiger z;
    z.ZeigerPos = 7;
    z.Down(r, u, true, 160, 60); // on the edges of record 0 and inside record 2
    EXPECT_EQ(z.MausHandler, mh_comment);
    z.Move(r, u, 180, 40);
    EXPECT_EQ(z.ZeigerPos, 7); // the pointer position is left alone while a label is held
    const TZeigerAntwort a = z.Up(r, u, 155, 40);
    EXPECT_EQ(a.KommentarOeffnen, 2); // the last hit record counts
    EXPECT_EQ(a.AudioAbspielen, -1);
    // released beside every label: nothing opens
    z.Down(r, u, true, 120, 30);
    EXPECT_EQ(z.Up(r, u, 500, 300).KommentarOeffnen, -1);
}

TEST(GraphZeiger, AudioStripClickPlaysIt)
{
    TViewRange r{0, 1000, 9999};
    TZeigerUmgebung u = Umgebung();
    u.AudioRechtecke = {{150, 50, 300, 70}, {-1, -1, -1, -1}};
    TGraphZeiger z;
    z.Down(r, u, true, 300, 70);
    EXPECT_EQ(z.MausHandler, mh_audio);
    const TZeigerAntwort a = z.Up(r, u, 299, 69);
    EXPECT_EQ(a.AudioAbspielen, 0);
    EXPECT_EQ(r.Von, 0);
}

TEST(GraphZeiger, HookStrokeAsksForANewComment)
{
    TViewRange r{0, 1000, 9999};
    const TZeigerUmgebung u = Umgebung();
    struct { int endDx, endDy; bool comment; } cases[] = {{6, 6, true}, {0, 0, false}};
    for (auto c : cases) {
        TGraphZeiger z;
        int x = 500, y = 200;
        z.Down(r, u, true, x, y);
        const int steps[][2] = {{-10, 0}, {-10, 0}, {-10, 10}, {-10, 10}, {0, 10}, {0, 10}};
        for (auto s : steps) {
            x += s[0];
            y += s[1];
            z.Move(r, u, x, y);
        }
        EXPECT_EQ(z.MausGeste, "EFGG");
        const TZeigerAntwort a = z.Up(r, u, x + c.endDx, y + c.endDy);
        EXPECT_EQ(a.NeuerKommentar, c.comment) << c.endDx;
        // a later release of another button does not repeat the command
        EXPECT_FALSE(z.Up(r, u, x + 20, y + 20).NeuerKommentar);
    }
}

TEST(GraphZeiger, CirclingSwitchesToZoomAndTheSenseDecides)
{
    const TZeigerUmgebung u = Umgebung();
    for (int sense : {+1, -1}) {
        TViewRange r{10000, 20000, 99999};
        TGraphZeiger z;
        const double cx = 500, cy = 300, rad = 100;
        z.Down(r, u, true, int(cx + rad), int(cy));
        int zoomAt = -1;
        int spanAtZoom = 0;
        for (int i = 1; i <= 64; ++i) {
            // sense +1: clockwise on the screen (y down), starting rightward... the
            // first stroke goes down, i.e. the circle starts at the right
            const double w = sense * i * 2 * std::numbers::pi / 16;
            const int x = int(std::lround(cx + rad * std::cos(w)));
            const int y = int(std::lround(cy + rad * std::sin(w)));
            z.Move(r, u, x, y);
            if (zoomAt < 0 && z.MausHandler == mh_zoom) {
                zoomAt = i;
                spanAtZoom = r.Span();
            }
        }
        ASSERT_GT(zoomAt, 0) << sense;
        EXPECT_LE(zoomAt, 24) << sense; // within about one and a half turns
        if (sense > 0)
            EXPECT_LT(r.Span(), spanAtZoom); // clockwise zooms in
        else
            EXPECT_GT(r.Span(), spanAtZoom); // counter-clockwise zooms out
    }
}

// A drag with Ctrl spans a box: no gesture, no scroll, not even over a
// comment label or after a full circle; the release names the rows.
TEST(GraphZeiger, BoxDragSpansRowsAndRunsNoGesture)
{
    TZeigerUmgebung u = Umgebung();
    u.KommentarRechtecke = {{590, 200, 640, 260}};
    TViewRange r{10000, 20000, 99999};
    TGraphZeiger z;
    TZeigerAntwort a = z.Down(r, u, true, 600, 250, true);
    EXPECT_EQ(z.MausHandler, mh_box);
    EXPECT_EQ(a.KastenVon, 600);
    // a circle and a hook on the way change nothing
    const int wege[][2] = {{700, 250}, {700, 350}, {600, 350}, {500, 350}, {500, 250}, {500, 150},
                           {600, 150}, {700, 150}, {700, 250}, {650, 250}, {600, 300}, {300, 400}};
    for (auto w : wege) {
        a = z.Move(r, u, w[0], w[1]);
        EXPECT_EQ(z.MausHandler, mh_box);
        EXPECT_FALSE(a.RangeChanged);
        EXPECT_EQ(a.KastenVon, 600);
        EXPECT_EQ(a.KastenBis, w[0]);
    }
    EXPECT_EQ(r.Von, 10000);
    a = z.Up(r, u, 300, 400);
    EXPECT_TRUE(a.KastenZoom);
    EXPECT_EQ(a.KastenVon, -1); // the box goes away
    EXPECT_EQ(a.ZoomVon, 16000);
    EXPECT_EQ(a.ZoomBis, 13000);
    EXPECT_FALSE(a.NeuerKommentar);
    EXPECT_EQ(a.KommentarOeffnen, -1);
    EXPECT_EQ(z.MausHandler, mh_none);
    // the next plain drag is a scroll again
    z.Down(r, u, true, 100, 400);
    EXPECT_EQ(z.MausHandler, mh_scroll);
}

TEST(GraphZeiger, EmptyViewAndOtherButtonsDoNothing)
{
    TViewRange leer{5, 5, 99};
    const TZeigerUmgebung u = Umgebung();
    TGraphZeiger z;
    z.Down(leer, u, true, 10, 10);
    EXPECT_EQ(z.MausHandler, mh_none);
    EXPECT_FALSE(z.Move(leer, u, 100, 10).StartMoveTimer);
    TViewRange r{0, 1000, 9999};
    z.Down(r, u, false, 10, 10);
    EXPECT_EQ(z.MausHandler, mh_none);
    const TZeigerAntwort a = z.Move(r, u, 250, 10); // moves still track the pointer
    EXPECT_TRUE(a.StartMoveTimer);
    EXPECT_EQ(z.ZeigerPos, 250);
    EXPECT_EQ(r.Von, 0);
}

} // namespace
