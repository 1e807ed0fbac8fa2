/*
 * Google Test checks of TCanvas drawing. Each test draws onto a QImage or an SVG generator and
 * reads the result back. It then compares it against pixel counts, painted bounds, a reference
 * image drawn with QPainter, a reference line built with integer arithmetic, or the elements in
 * the written SVG. A global environment creates the QGuiApplication before any test runs, which
 * Qt's font and text code needs. The helpers in the anonymous namespace turn raw pixels into
 * TColor values so results compare directly with the cl… constants.
 */
#include "gfx/tcanvas.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgGenerator>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace gfx;

namespace {

// gtest runs SetUp once before the first test and TearDown once after the last, so one
// QGuiApplication lives across the whole suite.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // argc and argv are static because QGuiApplication keeps references to them for its whole
        // lifetime; stack locals would dangle once SetUp returns.
        static int argc = 1;
        static char name[] = "tcanvas_test";
        static char *argv[] = {name, nullptr};
        app_ = new QGuiApplication(argc, argv);
    }
    void TearDown() override { delete app_; }

private:
    QGuiApplication *app_ = nullptr;
};
// Registering during static initialisation hands ownership of the environment to gtest before
// RUN_ALL_TESTS starts; the returned pointer is kept only to force that call.
[[maybe_unused]] auto *const kEnv = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// Reads one pixel and converts its QRgb to TColor. The point must lie inside the image.
TColor at(const QImage &img, int x, int y)
{
    return FromQRgb(img.pixel(x, y));
}

// Counts pixels of colour c in the half-open rectangle [Left, Right) × [Top, Bottom). For example,
// TRect{6, 6, 34, 24} covers 28 × 18 = 504 pixels. The rectangle must lie inside the image.
int countColour(const QImage &img, TColor c, TRect r)
{
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            n += at(img, x, y) == c;
    return n;
}

int countColour(const QImage &img, TColor c)
{
    return countColour(img, c, TRect{0, 0, img.width(), img.height()});
}

// The smallest rectangle holding every pixel that is not `background`.
TRect paintedBounds(const QImage &img, TColor background)
{
    // Starts with inverted bounds (Left = width, Right = 0) so the first differing pixel sets all
    // four sides. If nothing differs, the result stays {width, height, 0, 0}.
    TRect b{img.width(), img.height(), 0, 0};
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (at(img, x, y) != background) {
                b.Left = std::min(b.Left, x);
                b.Top = std::min(b.Top, y);
                // Right and Bottom are exclusive, hence the + 1: a single pixel at (3, 4) gives
                // {3, 4, 4, 5}.
                b.Right = std::max(b.Right, x + 1);
                b.Bottom = std::max(b.Bottom, y + 1);
            }
    return b;
}

} // namespace

TEST(TColorTest, RedIsInTheLowByteAndSurvivesTheQtBoundary)
{
    // RGB keeps red in the low byte: 0x12, 0x34, 0x56 pack to 0x563412.
    static_assert(RGB(0x12, 0x34, 0x56) == 0x563412);
    static_assert(GetRValue(clRed) == 255 && GetBValue(clBlue) == 255 && GetGValue(clLime) == 255);
    // Each colour must survive both routes, TColor→QColor→TColor and TColor→QRgb→TColor, with
    // every channel intact.
    for (TColor c : {clRed, clBlue, clLime, clNavy, clOlive, RGB(1, 2, 3), clBtnFace}) {
        QColor q = ToQColor(c);
        EXPECT_EQ(q.red(), GetRValue(c));
        EXPECT_EQ(q.green(), GetGValue(c));
        EXPECT_EQ(q.blue(), GetBValue(c));
        EXPECT_EQ(FromQColor(q), c);
        EXPECT_EQ(FromQRgb(ToQRgb(c)), c);
    }
    // clNone must also come back unchanged from a QColor round trip.
    EXPECT_EQ(FromQColor(ToQColor(clNone)), clNone);
    // Painted red reads back as red from the raw image.
    QImage img = NewBitmap(2, 2, clWhite);
    {
        // The inner scope ends the canvas's lifetime before the raw image is inspected below.
        TCanvas c(img);
        c.SetPixel(1, 0, RGB(200, 10, 20));
    }
    // qRed and qBlue read the QRgb channels directly, so a red/blue swap on the way into the image
    // would show up here.
    EXPECT_EQ(qRed(img.pixel(1, 0)), 200);
    EXPECT_EQ(qBlue(img.pixel(1, 0)), 20);
    // The expected format after painting is the one NewBitmap produced: drawing must not convert
    // the image.
    EXPECT_EQ(img.format(), QImage::Format_RGB32);
}

TEST(TCanvasTest, LinesLeaveOutTheirEndPoint)
{
    struct {
        int x1, y1, x2, y2;
    } cases[] = {
        {2, 5, 12, 5}, {12, 5, 2, 5},   // horizontal, both directions
        {4, 1, 4, 15}, {4, 15, 4, 1},   // vertical
        {1, 1, 11, 11}, {11, 11, 1, 1}, // diagonal
        {1, 12, 11, 2},                 // anti-diagonal
        {0, 0, 15, 4},                  // shallow
    };
    // 32-bit images are written directly, other devices through the painter.
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_RGB888})
    for (auto &k : cases) {
        QImage img(20, 20, format);
        img.fill(Qt::white);
        TCanvas c(img);
        c.Pen.Color = clBlack;
        c.MoveTo(k.x1, k.y1);
        c.LineTo(k.x2, k.y2);
        std::string what = std::to_string(k.x1) + "," + std::to_string(k.y1) + "->" + std::to_string(k.x2) + "," +
                           std::to_string(k.y2) + " format " + std::to_string(int(format));
        // After LineTo the pen position is the end point, even though that pixel is not drawn.
        EXPECT_EQ(c.PenPos(), (TPoint{k.x2, k.y2})) << what;
        EXPECT_EQ(at(img, k.x1, k.y1), clBlack) << what;
        EXPECT_EQ(at(img, k.x2, k.y2), clWhite) << what;
        // One pixel per step along the longer axis, end excluded. For {0, 0, 15, 4} that is
        // max(15, 4) = 15 black pixels.
        int len = std::max(std::abs(k.x2 - k.x1), std::abs(k.y2 - k.y1));
        EXPECT_EQ(countColour(img, clBlack), len) << what;
    }
}

TEST(TCanvasTest, PolylineJoinsAndLeavesOutOnlyTheLastPoint)
{
    QImage img = NewBitmap(20, 20, clWhite);
    TCanvas c(img);
    c.Pen.Color = clRed;
    c.Polyline({{2, 2}, {10, 2}, {10, 8}});
    EXPECT_EQ(at(img, 2, 2), clRed);
    EXPECT_EQ(at(img, 10, 2), clRed);
    EXPECT_EQ(at(img, 10, 7), clRed);
    EXPECT_EQ(at(img, 10, 8), clWhite);
    // The first segment lights x = 2..9 on row 2 (8 pixels). The second lights (10, 2) to (10, 7)
    // (6 pixels). The corner (10, 2) is counted once because the first segment leaves it out.
    EXPECT_EQ(countColour(img, clRed), 8 + 6);
}

TEST(TCanvasTest, WidePenLineCoversItsWidthAndStopsAtTheEnd)
{
    QImage img = NewBitmap(30, 20, clWhite);
    TCanvas c(img);
    c.Pen.Color = clBlack;
    c.Pen.Width = 3;
    c.Line(5, 10, 20, 10);
    // A width-3 pen centred on row 10 must cover rows 9, 10 and 11.
    EXPECT_EQ(at(img, 12, 9), clBlack);
    EXPECT_EQ(at(img, 12, 10), clBlack);
    EXPECT_EQ(at(img, 12, 11), clBlack);
    EXPECT_EQ(at(img, 12, 13), clWhite);
    TRect b = paintedBounds(img, clWhite);
    // Bounds may reach one pixel past either end (x = 4 or x = 20) but no further along the line.
    EXPECT_LE(b.Right, 21);
    EXPECT_GE(b.Left, 4);
}

// Wide upright lines (a curve's columns in the chosen channel) are filled as
// rectangles; they must cover exactly the pixels of the stroked line: widths
// 2, 4 and 6, both directions, partly outside the picture, with and without a clip.
TEST(TCanvasTest, WideUprightLinesCoverThePixelsOfTheStrokedLine)
{
    std::uint32_t seed = 7;
    // A small linear congruential generator seeded with 7, so every run draws the same 2000 cases.
    // The shift drops its weak low bits, and the result lies in [lo, hi].
    auto zufall = [&](int lo, int hi) {
        seed = seed * 1103515245u + 12345u;
        return lo + int((seed >> 8) % std::uint32_t(hi - lo + 1));
    };
    for (int fall = 0; fall < 2000; ++fall) {
        QImage a = NewBitmap(40, 30, clWhite), b = NewBitmap(40, 30, clWhite);
        TCanvas c(a);
        QPainter p(&b);
        // Every third case clips. The same corners are passed to QPainter as a QRect of width
        // Right − Left and height Bottom − Top.
        const bool clip = fall % 3 == 0;
        const TRect cr{zufall(0, 15), zufall(0, 10), zufall(20, 40), zufall(15, 30)};
        if (clip) {
            c.SetClipRect(cr);
            p.setClipRect(QRect(cr.Left, cr.Top, cr.Right - cr.Left, cr.Bottom - cr.Top));
        }
        // Even widths 2, 4 or 6.
        const int w = 2 * zufall(1, 3);
        c.Pen.Color = clBlack;
        c.Pen.Width = w;
        QPen pen(Qt::black);
        pen.setWidth(w);
        // The reference pen uses flat caps and miter joins, so the canvas's wide upright lines
        // must stop at their end points rather than run half a width past them.
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        std::string striche;
        for (int strich = 0; strich < 6; ++strich) {
            const bool senkrecht = zufall(0, 1) == 1;
            // q is the fixed coordinate of an upright line and may lie outside the 40 × 30
            // picture. a0 and a1 run from −5 to 45, past both edges.
            const int q = zufall(-3, senkrecht ? 42 : 32), a0 = zufall(-5, 45), a1 = zufall(-5, 45);
            // Zero-length strokes are skipped.
            if (a0 == a1)
                continue;
            const int x1 = senkrecht ? q : a0, y1 = senkrecht ? a0 : q;
            const int x2 = senkrecht ? q : a1, y2 = senkrecht ? a1 : q;
            c.MoveTo(x1, y1);
            c.LineTo(x2, y2);
            p.drawLine(x1, y1, x2, y2);
            striche += " (" + std::to_string(x1) + "," + std::to_string(y1) + ")-(" + std::to_string(x2) + "," +
                       std::to_string(y2) + ")";
        }
        p.end();
        std::string anders;
        // Collects the differing coordinates, stopping after about 200 characters, to keep the
        // failure message readable.
        for (int y = 0; y < 30 && anders.size() < 200; ++y)
            for (int x = 0; x < 40; ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    anders += " " + std::to_string(x) + "," + std::to_string(y);
        // ASSERT ends the test at the first mismatching case, with its width, clip and stroke
        // list.
        ASSERT_TRUE(anders.empty()) << "width " << w << (clip ? " clipped" : "") << ", lines" << striche
                                    << "; pixels that differ:" << anders;
    }
}

TEST(TCanvasTest, FillRectCoversExactlyItsBounds)
{
    struct {
        TRect r;
        int count;
    } cases[] = {
        {{3, 4, 8, 9}, 25},
        {{8, 9, 3, 4}, 25}, // corners given the other way round
        {{5, 5, 5, 9}, 0},  // no width
        {{0, 0, 1, 1}, 1},
        {{-5, -5, 2, 3}, 6}, // partly outside the image
    };
    for (auto &k : cases) {
        QImage img = NewBitmap(16, 16, clWhite);
        TCanvas c(img);
        c.Brush.Color = clBlue;
        c.FillRect(k.r);
        EXPECT_EQ(countColour(img, clBlue), k.count);
        // Both the normal and the reversed-corner case must land on exactly {3, 4, 8, 9}.
        if (k.count == 25) {
            EXPECT_EQ(paintedBounds(img, clWhite), (TRect{3, 4, 8, 9}));
        }
    }
    QImage img = NewBitmap(8, 8, clWhite);
    TCanvas c(img);
    // A clear brush paints nothing, so all 64 pixels stay white.
    c.Brush.Style = bsClear;
    c.FillRect(0, 0, 8, 8);
    EXPECT_EQ(countColour(img, clWhite), 64);
}

TEST(TCanvasTest, RectangleOutlineAndFillStayInsideTheBounds)
{
    // The bounds hold 8 × 6 = 48 pixels.
    const TRect r{2, 3, 10, 9}; // 8 x 6
    struct {
        int penWidth;
        TPenStyle penStyle;
        TBrushStyle brushStyle;
        int red, blue;
    } cases[] = {
        {1, psSolid, bsSolid, 2 * 8 + 2 * 4, 6 * 4},
        {2, psSolid, bsSolid, 48 - 4 * 2, 4 * 2},
        {1, psSolid, bsClear, 2 * 8 + 2 * 4, 0},
        {1, psClear, bsSolid, 0, 48},
    };
    for (auto &k : cases) {
        QImage img = NewBitmap(14, 14, clWhite);
        TCanvas c(img);
        c.Pen.Color = clRed;
        c.Pen.Width = k.penWidth;
        c.Pen.Style = k.penStyle;
        c.Brush.Color = clBlue;
        c.Brush.Style = k.brushStyle;
        c.Rectangle(r);
        EXPECT_EQ(countColour(img, clRed), k.red) << k.penWidth << " " << int(k.brushStyle);
        EXPECT_EQ(countColour(img, clBlue), k.blue) << k.penWidth << " " << int(k.brushStyle);
        // A case expecting no paint would compare against the inverted value paintedBounds returns
        // for an unpainted image.
        const TRect want = k.red + k.blue ? r : TRect{14, 14, 0, 0};
        EXPECT_EQ(paintedBounds(img, clWhite), want);
        if (k.red) {
            // The four corners (Left, Top) through (Right − 1, Bottom − 1) must be outline,
            // proving the outline sits inside the half-open bounds.
            for (TPoint p : {TPoint{2, 3}, TPoint{9, 3}, TPoint{2, 8}, TPoint{9, 8}})
                EXPECT_EQ(at(img, p.X, p.Y), clRed) << p.X << "," << p.Y;
        }
    }
}

TEST(TCanvasTest, DottedAndDashedPensLeaveGaps)
{
    // Draws one horizontal line on the middle row of a 100 × 3 image. It records the longest run
    // of black pixels, and counts a gap each time a black run is followed by a white pixel. A run
    // reaching the right edge is not counted as a gap.
    auto runs = [](TPenStyle st, int &longestOn, int &gaps) {
        QImage img = NewBitmap(100, 3, clWhite);
        TCanvas c(img);
        c.Pen.Color = clBlack;
        c.Pen.Style = st;
        c.Line(0, 1, 100, 1);
        longestOn = 0;
        gaps = 0;
        int on = 0;
        for (int x = 0; x < 100; ++x) {
            if (at(img, x, 1) == clBlack) {
                longestOn = std::max(longestOn, ++on);
            } else {
                if (on > 0)
                    ++gaps;
                on = 0;
            }
        }
        // Rows 0 and 2 must stay white: a thin patterned line does not spread vertically.
        EXPECT_EQ(countColour(img, clBlack, TRect{0, 0, 100, 1}) + countColour(img, clBlack, TRect{0, 2, 100, 3}), 0);
    };
    int dotOn, dotGaps, dashOn, dashGaps, solidOn, solidGaps;
    runs(psDot, dotOn, dotGaps);
    runs(psDash, dashOn, dashGaps);
    runs(psSolid, solidOn, solidGaps);
    EXPECT_GE(dotGaps, 20);
    EXPECT_GE(dashGaps, 5);
    // Dashes must be longer than dots, and dots must still be at least one pixel.
    EXPECT_GT(dashOn, dotOn);
    EXPECT_GE(dotOn, 1);
    EXPECT_EQ(solidOn, 100);
    EXPECT_EQ(solidGaps, 0);

    // A dotted rectangle outline: gaps, but nothing off the edge ring.
    QImage img = NewBitmap(40, 30, clWhite);
    TCanvas c(img);
    c.Pen.Color = clBlack;
    c.Pen.Style = psDot;
    c.Brush.Style = bsClear;
    c.Rectangle(5, 5, 35, 25);
    // Pixels on the edge ring of the 30 × 20 rectangle are 30 per long side and 18 per short side
    // once corners are counted once: 96 in all.
    const int ring = 2 * 30 + 2 * 18;
    // Black pixels on the ring are all black pixels minus those in the interior {6, 6, 34, 24}.
    // The next two checks require the interior to be empty and all black to lie inside the bounds.
    int onRing = countColour(img, clBlack) - countColour(img, clBlack, TRect{6, 6, 34, 24});
    EXPECT_EQ(countColour(img, clBlack, TRect{6, 6, 34, 24}), 0);
    EXPECT_EQ(onRing, countColour(img, clBlack, TRect{5, 5, 35, 25}));
    // A dotted outline lights more than a quarter of the ring but not all of it.
    EXPECT_GT(onRing, ring / 4);
    EXPECT_LT(onRing, ring);
}

// A patterned pen goes on with its pattern along lines that start where the
// last one ended (a curve of short steps stays dashed), thin or wide, drawn
// line by line or together; a line elsewhere starts the pattern anew.
TEST(TCanvasTest, PatternGoesOnAlongConnectedLines)
{
    for (int breite : {1, 2})
        for (bool zusammen : {false, true}) {
            SCOPED_TRACE(std::to_string(breite) + (zusammen ? " together" : " line by line"));
            QImage img = NewBitmap(100, 5, clWhite);
            TCanvas c(img);
            c.Pen.Color = clBlack;
            c.Pen.Style = psDash;
            c.Pen.Width = breite;
            std::vector<TCanvas::TLinie> linien;
            // Fifty 2-pixel segments, each starting where the last ended. If the pattern restarted
            // per segment, each would open with its dash and the row would be almost solid black.
            for (int x = 0; x < 100; x += 2)
                linien.push_back({x, 2, x + 2, 2});
            if (zusammen) {
                c.Linien(linien.data(), linien.size());
            } else {
                for (const auto &l : linien) {
                    c.MoveTo(l.X1, l.Y1);
                    c.LineTo(l.X2, l.Y2);
                }
            }
            int an = 0;
            for (int x = 0; x < 100; ++x)
                an += at(img, x, 2) == clBlack;
            // With the thin dash of 6 on and 3 off seen in the last test, 100 continuous pixels
            // light about 67. The range 40..85 accepts a running pattern and rejects both a
            // restarted one and a missing one.
            EXPECT_GT(an, 40) << "dashes";
            EXPECT_LT(an, 85) << "with gaps between them";
        }
    // steps that do not join: each starts with its dash
    QImage img = NewBitmap(100, 5, clWhite);
    TCanvas c(img);
    c.Pen.Color = clBlack;
    c.Pen.Style = psDash;
    // Steps of 3 with segments of length 2 never join: each ends at x + 2 (not drawn) and the next
    // starts at x + 3. Each must therefore begin afresh with its dash, lighting x and x + 1.
    for (int x = 0; x < 100; x += 3) {
        c.MoveTo(x, 2);
        c.LineTo(x + 2, 2);
    }
    for (int x = 0; x < 99; x += 3)
        EXPECT_TRUE(at(img, x, 2) == clBlack && at(img, x + 1, 2) == clBlack) << x;
}

TEST(TCanvasTest, BackwardDiagonalHatchKeepsTheBackground)
{
    QImage img = NewBitmap(40, 40, clWhite);
    TCanvas c(img);
    c.Brush.Color = clRed;
    c.Brush.Style = bsBDiagonal;
    c.FillRect(4, 4, 36, 36);
    const TRect inner{4, 4, 36, 36};
    int red = countColour(img, clRed, inner);
    int white = countColour(img, clWhite, inner);
    EXPECT_GT(red, 32);
    EXPECT_GT(white, red);
    // Inside the filled rectangle every pixel is either hatch or untouched background, with no
    // blended colours, and nothing spills outside.
    EXPECT_EQ(red + white, 32 * 32);
    EXPECT_EQ(paintedBounds(img, clWhite), inner);
    // Lines run from bottom left to top right: up-right neighbour of a hatch pixel is a hatch pixel.
    for (int y = 5; y < 36; ++y)
        for (int x = 4; x < 35; ++x)
            if (at(img, x, y) == clRed) {
                ASSERT_EQ(at(img, x + 1, y - 1), clRed) << x << "," << y;
            }
}

TEST(TCanvasTest, SolidBrushTextGetsABoxOfTextExtent)
{
    for (int height : {11, 16, 24}) {
        QImage img = NewBitmap(200, 60, clWhite);
        TCanvas c(img);
        c.Font.Height = height;
        c.Font.Color = clBlack;
        c.Brush.Color = clYellow;
        const int x = 7, y = 9;
        // Capitals, descenders, digits, a comma and the non-ASCII µ, so the box must cover the
        // full measured extent.
        const std::string text = "Hgy 12,5 µT";
        const int w = c.TextWidth(text), h = c.TextHeight(text);
        ASSERT_GT(w, 0);
        ASSERT_GT(h, 0);
        EXPECT_EQ(c.TextExtent(text), (TSize{w, h}));
        c.TextOut(x, y, text);
        // TextOut advances the pen position by the text width and leaves y unchanged.
        EXPECT_EQ(c.PenPos(), (TPoint{x + w, y}));
        // With a solid brush the painted area is exactly the box at (x, y) of size TextWidth ×
        // TextHeight.
        EXPECT_EQ(paintedBounds(img, clWhite), (TRect{x, y, x + w, y + h})) << height;
        int yellow = countColour(img, clYellow), black = countColour(img, clBlack);
        EXPECT_GT(black, 0);
        // Every pixel in the box is brush yellow or font black, so glyphs are drawn without
        // blended edge colours.
        EXPECT_EQ(yellow + black, w * h) << "the box holds only background and glyph pixels";
        // The corners of the box are background.
        EXPECT_EQ(at(img, x, y), clYellow);
        EXPECT_EQ(at(img, x + w - 1, y), clYellow);
    }
}

TEST(TCanvasTest, ClearBrushTextHasNoBox)
{
    QImage img = NewBitmap(200, 60, clWhite);
    TCanvas c(img);
    c.Font.Height = 16;
    c.Font.Color = clBlue;
    c.Brush.Color = clYellow;
    c.Brush.Style = bsClear;
    const int w = c.TextWidth("Hello"), h = c.TextHeight("Hello");
    c.TextOut(5, 5, "Hello");
    EXPECT_EQ(countColour(img, clYellow), 0);
    int blue = countColour(img, clBlue);
    EXPECT_GT(blue, 0);
    // Without a box only glyph pixels are painted, fewer than half the box, and they stay within
    // it.
    EXPECT_LT(blue, w * h / 2);
    TRect b = paintedBounds(img, clWhite);
    EXPECT_GE(b.Left, 5);
    EXPECT_GE(b.Top, 5);
    EXPECT_LE(b.Right, 5 + w);
    EXPECT_LE(b.Bottom, 5 + h);
}

TEST(TCanvasTest, FontFieldsChangeTheMeasure)
{
    QImage img = NewBitmap(10, 10, clWhite);
    TCanvas c(img);
    c.Font.Height = 12;
    int small = c.TextHeight("X"), smallW = c.TextWidth("WWWW");
    c.Font.Height = 24;
    EXPECT_GT(c.TextHeight("X"), small);
    c.Font.Height = 12;
    c.Font.Bold = true;
    EXPECT_GE(c.TextWidth("WWWW"), smallW);
    // SetSize must leave Height at 0, and the text measured afterwards must still grow past the
    // height-12 value.
    c.Font.SetSize(20);
    EXPECT_EQ(c.Font.Height, 0);
    EXPECT_GT(c.TextHeight("X"), small);
}

TEST(TCanvasTest, PixelsAndClipping)
{
    QImage img = NewBitmap(10, 10, clWhite);
    TCanvas c(img);
    c.SetPixel(3, 4, clGreen);
    EXPECT_EQ(c.Pixel(3, 4), clGreen);
    // Pixel returns clNone for points outside the image rather than reading past it.
    EXPECT_EQ(c.Pixel(-1, 0), clNone);
    EXPECT_EQ(c.Pixel(10, 0), clNone);
    c.SetPixel(10, 10, clRed); // outside: ignored
    c.SetClipRect({2, 2, 5, 5});
    EXPECT_TRUE(c.Clipping());
    c.Brush.Color = clBlue;
    c.FillRect(0, 0, 10, 10);
    c.SetPixel(8, 8, clRed);  // outside the clip
    c.SetPixel(2, 2, clRed);  // inside
    // The 3 × 3 clip got blue, and then (2, 2) turned red, leaving 8 blue. SetPixel at (8, 8)
    // outside the clip changed nothing.
    EXPECT_EQ(countColour(img, clBlue), 8);
    EXPECT_EQ(countColour(img, clRed), 1);
    c.Pen.Color = clLime;
    c.Line(0, 3, 10, 3);  // a line across the clip
    c.Line(0, 0, 10, 10); // a diagonal through it
    // A horizontal line with end points far outside the image must still light only row 4 inside
    // the clip.
    c.Line(-100000, 4, 100000, 4);
    {
        // Coordinates far outside the picture: only the visible part, on the ideal line.
        QImage far = NewBitmap(20, 20, clWhite);
        TCanvas cf(far);
        cf.Pen.Color = clBlack;
        // Slope 1.9e9 / 2e9 = 0.95 through the origin, and the x span of 4,000,000,000 does not
        // fit a 32-bit int. The visible part is one pixel per column: at x = 19, y = round(18.05)
        // = 18.
        cf.Line(-2000000000, -1900000000, 2000000000, 1900000000);
        EXPECT_EQ(countColour(far, clBlack), 20);
        for (int x = 0; x < 20; ++x) {
            int y = int(std::lround(0.95 * x));
            EXPECT_EQ(at(far, x, y), clBlack) << x;
        }
    }
    // rows 3 and 4 of the clip, plus (2,2) of the diagonal: nothing outside
    EXPECT_EQ(countColour(img, clLime), 7);
    EXPECT_EQ(countColour(img, clLime, TRect{2, 2, 5, 5}), 7);
    EXPECT_EQ(at(img, 2, 2), clLime);
    EXPECT_EQ(c.ClipRect(), (TRect{2, 2, 5, 5}));
    c.ClearClipRect();
    // After clearing, ClipRect reports the whole 10 × 10 image again.
    EXPECT_EQ(c.ClipRect(), (TRect{0, 0, 10, 10}));
    c.FillRect(0, 0, 10, 10);
    EXPECT_EQ(countColour(img, clBlue), 100);
}

TEST(TCanvasTest, Frame3DAndBevels)
{
    QImage img = NewBitmap(12, 10, clGray);
    TCanvas c(img);
    TRect r{1, 1, 11, 9};
    // Frame3D draws two rings and moves r inward by the width on every side: {1, 1, 11, 9} becomes
    // {3, 3, 9, 7}.
    c.Frame3D(r, clWhite, clBlack, 2);
    EXPECT_EQ(r, (TRect{3, 3, 9, 7}));
    // outer ring: top row and left column light except the far corners
    EXPECT_EQ(at(img, 1, 1), clWhite);
    EXPECT_EQ(at(img, 9, 1), clWhite);
    // The top-right corner (10, 1) and bottom-left corner (1, 8) belong to the dark colour; the
    // rest of the top row and left column are light.
    EXPECT_EQ(at(img, 10, 1), clBlack);
    EXPECT_EQ(at(img, 1, 7), clWhite);
    EXPECT_EQ(at(img, 1, 8), clBlack);
    EXPECT_EQ(at(img, 10, 8), clBlack);
    // second ring
    EXPECT_EQ(at(img, 2, 2), clWhite);
    EXPECT_EQ(at(img, 9, 7), clBlack);
    // inside and outside untouched
    EXPECT_EQ(at(img, 5, 5), clGray);
    EXPECT_EQ(at(img, 0, 0), clGray);
    EXPECT_EQ(at(img, 11, 9), clGray);
    // The two rings cover the 10 × 8 bounds minus the 6 × 4 inner area: 80 − 24 = 56 pixels, all
    // white or black.
    EXPECT_EQ(countColour(img, clWhite) + countColour(img, clBlack), 10 * 8 - 6 * 4);

    QImage b = NewBitmap(6, 6, clGray);
    TCanvas cb(b);
    TRect br{0, 0, 6, 6};
    // With false, the test expects the top-left corner in clBtnShadow and the bottom-right corner
    // in clBtnHighlight.
    cb.DrawBevel(br, false);
    EXPECT_EQ(at(b, 0, 0), clBtnShadow);
    EXPECT_EQ(at(b, 5, 5), clBtnHighlight);
}

TEST(TCanvasTest, EllipseAndPolygonStayInBounds)
{
    QImage img = NewBitmap(20, 20, clWhite);
    TCanvas c(img);
    c.Pen.Color = clRed;
    c.Brush.Color = clBlue;
    c.Ellipse(2, 3, 14, 11);
    // Outline plus fill of the ellipse fill exactly the given bounds.
    EXPECT_EQ(paintedBounds(img, clWhite), (TRect{2, 3, 14, 11}));
    EXPECT_EQ(at(img, 8, 7), clBlue);
    EXPECT_EQ(at(img, 2, 3), clWhite); // the corner is outside the ellipse

    QImage p = NewBitmap(20, 20, clWhite);
    TCanvas cp(p);
    cp.Pen.Color = clRed;
    cp.Brush.Color = clBlue;
    cp.Polygon({{2, 2}, {16, 2}, {2, 16}});
    EXPECT_EQ(at(p, 4, 4), clBlue);
    EXPECT_EQ(at(p, 2, 2), clRed);
    // (15, 15) lies beyond the hypotenuse from (16, 2) to (2, 16), so it stays white.
    EXPECT_EQ(at(p, 15, 15), clWhite);
}

TEST(TCanvasTest, DrawStretchDrawAndCopyRect)
{
    QImage src = NewBitmap(2, 2, clRed);
    src.setPixel(1, 1, ToQRgb(clBlue));
    QImage img = NewBitmap(12, 12, clWhite);
    TCanvas c(img);
    // Draw copies the 2 × 2 source 1:1 at (3, 4): red with a blue bottom-right pixel at (4, 5).
    // The other 140 pixels stay white.
    c.Draw(3, 4, src);
    EXPECT_EQ(at(img, 3, 4), clRed);
    EXPECT_EQ(at(img, 4, 5), clBlue);
    EXPECT_EQ(countColour(img, clWhite), 144 - 4);

    // Stretching 2 × 2 to 4 × 4 doubles each pixel: the blue pixel becomes the 2 × 2 block at
    // (8..9, 8..9), leaving 12 red.
    c.StretchDraw({6, 6, 10, 10}, src);
    EXPECT_EQ(countColour(img, clBlue, {8, 8, 10, 10}), 4);
    EXPECT_EQ(countColour(img, clRed, {6, 6, 10, 10}), 12);

    // Copy within the same image, overlapping source and destination.
    c.CopyRect(TRect{4, 5, 6, 7}, c, TRect{3, 4, 5, 6});
    EXPECT_EQ(at(img, 4, 5), clRed);
    EXPECT_EQ(at(img, 5, 6), clBlue);
    EXPECT_EQ(at(img, 3, 4), clRed);
}

TEST(TCanvasTest, WorksOnAnyPaintDevice)
{
    QImage img = NewBitmap(8, 8, clWhite);
    {
        // Even when given only as a QPaintDevice pointer, the canvas must recognise the image:
        // Width and Image come from it.
        TCanvas c(static_cast<QPaintDevice *>(&img));
        EXPECT_EQ(c.Width(), 8);
        EXPECT_EQ(c.Image(), &img);
        c.Brush.Color = clMaroon;
        c.FillRect(0, 0, 2, 2);
        c.End();
        // After End the canvas is no longer active, and the fill is already in the image.
        EXPECT_FALSE(c.IsActive());
    }
    EXPECT_EQ(countColour(img, clMaroon), 4);
}

TEST(TCanvasTest, TextRectClipsTextAndBoxToItsRectangle)
{
    QImage img = NewBitmap(120, 40, clWhite);
    TCanvas c(img);
    c.Font.Height = 16;
    c.Brush.Color = clYellow;
    const std::string text = "WWWWWWWW";
    const int h = c.TextHeight(text);
    ASSERT_GT(c.TextWidth(text), 30);
    // The rectangle is half a text line high and narrower than the text, so both glyphs and yellow
    // box must be cut to it.
    const TRect r{10, 5, 40, 5 + h / 2};
    c.TextRect(r, 10, 5, text);
    EXPECT_EQ(paintedBounds(img, clWhite), r);
    // The clip ends with the call.
    c.Brush.Color = clBlue;
    c.FillRect(0, 0, 120, 40);
    EXPECT_EQ(countColour(img, clBlue), 120 * 40);
}

// The SVG generator writes no clip paths: there the text itself is cut to the
// characters that end inside the rectangle, and a text that fits stays whole.
TEST(TCanvasTest, TextRectCutsTheTextItselfInSvg)
{
    QBuffer puffer;
    puffer.open(QIODevice::WriteOnly);
    QSvgGenerator gen;
    gen.setOutputDevice(&puffer);
    gen.setSize(QSize(200, 100));
    gen.setViewBox(QRect(0, 0, 200, 100));
    int breiteW = 0;
    {
        TCanvas c(&gen);
        c.Font.Height = 16;
        c.Brush.Style = bsClear;
        breiteW = c.TextWidth("W");
        ASSERT_GT(breiteW, 3);
        // The width 3·W + 1 holds three W characters but not a fourth, so only "WWW" may be
        // written. "short.wav" fits its rectangle and must stay whole.
        c.TextRect(TRect{10, 5, 10 + 3 * breiteW + 1, 30}, 10, 5, "WWWWWWWW");
        c.TextRect(TRect{10, 40, 190, 60}, 10, 40, "short.wav");
        c.End();
    }
    std::vector<QString> texte;
    // Collects the trimmed content of every text element in the generated SVG, in document order.
    QXmlStreamReader xml(puffer.data());
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("text"))
            texte.push_back(xml.readElementText().trimmed());
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(texte, (std::vector<QString>{QStringLiteral("WWW"), QStringLiteral("short.wav")}));
}

TEST(TCanvasTest, HighDensityImagesScaleFillsAndKeepLinesOneDevicePixelThin)
{
    // A buffer with two pixels per unit, as made for sharp screens.
    QImage img(40, 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    // With a ratio of 2, the 40 × 40 buffer presents 20 × 20 units to the canvas.
    img.setDevicePixelRatio(2);
    {
        TCanvas c(img);
        EXPECT_EQ(c.Width(), 20);
        EXPECT_EQ(c.Height(), 20);
        c.Brush.Color = clBlue;
        // 5 × 5 units of fill become 10 × 10 device pixels.
        c.FillRect(0, 0, 5, 5);
        c.Pen.Color = clRed;
        c.Line(2, 10, 12, 10);  // horizontal, 10 units
        c.Line(2, 12, 6, 16);   // diagonal, 4 units
        c.SetPixel(18, 18, clLime);
        EXPECT_EQ(c.Pixel(18, 18), clLime);
        EXPECT_EQ(c.Pixel(3, 3), clBlue);
        EXPECT_EQ(c.Pixel(20, 0), clNone);
    }
    // Resetting the ratio makes the copy below address raw device pixels.
    img.setDevicePixelRatio(1);
    QImage raw = img;
    EXPECT_EQ(countColour(raw, clBlue), 10 * 10);
    // a one-pixel line is one device pixel thin and two device pixels long
    // per unit: the horizontal one on device row 20 only, the diagonal one
    // from device point (4, 24) to (12, 32), its end left out
    EXPECT_EQ(countColour(raw, clRed), 2 * 10 + 2 * 4) << "lines are one device pixel thin";
    EXPECT_EQ(countColour(raw, clRed, TRect{4, 20, 24, 21}), 2 * 10);
    EXPECT_EQ(countColour(raw, clRed, TRect{0, 21, 40, 24}), 0);
    // The 4-unit diagonal covers 8 device pixels between device (4, 24) and (12, 32).
    EXPECT_EQ(countColour(raw, clRed, TRect{4, 24, 12, 32}), 8);
    // One unit-sized pixel set at (18, 18) covers the 2 × 2 device block at (36..37, 36..37).
    EXPECT_EQ(countColour(raw, clLime, TRect{36, 36, 38, 38}), 4);
}

// On a vector device lines stay lines: connected lines in one pen become one
// path, drawn in its place among the other drawing calls.
TEST(TCanvasTest, VectorDevicesGetLinesAsPathsInPaintingOrder)
{
    QByteArray svg;
    QBuffer puffer(&svg);
    puffer.open(QIODevice::WriteOnly);
    QSvgGenerator gen;
    gen.setOutputDevice(&puffer);
    gen.setSize(QSize(200, 100));
    gen.setViewBox(QRect(0, 0, 200, 100));
    {
        TCanvas c(&gen);
        EXPECT_TRUE(c.Vector());
        c.Pen.Color = clRed;
        c.Pen.Width = 2;
        // Five points give one M and four L. The MoveTo/LineTo piece below starts where the
        // polyline ended, adding a second M and a fifth L to the same path.
        c.Polyline({{0, 50}, {10, 40}, {20, 60}, {30, 45}, {40, 55}}); // one curve ...
        c.MoveTo(50, 10);
        c.LineTo(60, 90);                                                // ... with a second piece
        c.Brush.Color = clBlue;
        // The fill must appear in the SVG after the red path, so pending lines are written out
        // before other drawing.
        c.FillRect(0, 0, 10, 10); // drawn after the red path
        c.Pen.Width = 1;
        c.Pen.Style = psDot;
        c.Pen.Color = clGreen;
        // Three dotted grid lines in one pen must come out as a single path with a dash array, not
        // as separate dots.
        for (int y = 20; y < 80; y += 20)
            c.Line(0, y, 200, y); // grid lines: one dotted path, not dots
    }
    QXmlStreamReader xml(svg);
    // The test reads stroke and fill from the attributes of the latest group element, and
    // attributes each following path or rect to that style.
    QXmlStreamAttributes gruppe;
    QStringList folge; // stroke or fill colour of each path and rectangle, in order
    QString rotesD, gruenStrich;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"g")
            gruppe = xml.attributes();
        else if (xml.name() == u"path") {
            folge << gruppe.value("stroke").toString();
            if (gruppe.value("stroke") == u"#ff0000")
                rotesD = xml.attributes().value("d").toString();
            if (gruppe.value("stroke") == u"#008000")
                gruenStrich = gruppe.value("stroke-dasharray").toString();
        } else if (xml.name() == u"rect" && gruppe.value("fill") == u"#0000ff")
            folge << "rect";
    }
    ASSERT_FALSE(xml.hasError());
    // One red path, then the blue rect, then one green path: each pen's lines form a single path.
    EXPECT_EQ(folge, (QStringList{"#ff0000", "rect", "#008000"}));
    EXPECT_EQ(rotesD.count('M'), 2) << rotesD.toStdString(); // two pieces, one path
    EXPECT_EQ(rotesD.count('L'), 5) << rotesD.toStdString();
    EXPECT_FALSE(gruenStrich.isEmpty());

    // an image is no vector device
    QImage img = NewBitmap(4, 4);
    TCanvas c(img);
    EXPECT_FALSE(c.Vector());
}

TEST(TCanvasTest, HighDensityOutlinesAndDotsKeepTheirPatternInUnits)
{
    QImage img(40, 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.setDevicePixelRatio(2);
    {
        TCanvas c(img);
        c.Brush.Style = bsClear;
        c.Pen.Color = clRed;
        // The outline must be one device pixel thin along the outermost device pixels of the 12 ×
        // 8 device area: 2·12 + 2·6 = 36 red pixels, the top at device row 4 and the bottom at row
        // 11.
        c.Rectangle(2, 2, 8, 6); // 6 x 4 units: 12 x 8 device pixels
        c.Pen.Color = clBlue;
        c.Pen.Style = psDot;
        // A dot pattern of 1 on, 2 off in units lights units 0, 3, 6 and 9 of the 12 drawn. Each
        // is 2 device pixels wide: device x 0–1, 6–7, 12–13 and 18–19 on row 30.
        c.Line(0, 15, 12, 15); // 1 on, 2 off in units: 2 on, 4 off in device pixels
    }
    img.setDevicePixelRatio(1);
    // the frame: the outermost device pixels of the bounds, one thin
    EXPECT_EQ(paintedBounds(img, clWhite).Top, 4);
    EXPECT_EQ(countColour(img, clRed), 2 * 12 + 2 * 6);
    EXPECT_EQ(countColour(img, clRed, TRect{5, 5, 15, 11}), 0);
    EXPECT_EQ(countColour(img, clRed, TRect{4, 11, 16, 12}), 12);
    EXPECT_EQ(countColour(img, clBlue), 4 * 2);
    for (int x : {0, 1, 6, 7, 12, 13, 18, 19})
        EXPECT_EQ(gfx::FromQRgb(img.pixel(x, 30)), clBlue) << x;
    EXPECT_EQ(gfx::FromQRgb(img.pixel(2, 30)), clWhite);
}

// Lines drawn together are the lines drawn one by one, in every state that
// decides how a thin line is drawn: a plain image, a clip, a dash pattern, a
// high-density image, an image the pixels cannot be written into directly, a
// wide and a clear pen (drawn one by one anyway), a transformed painter.
TEST(TCanvasTest, LinesTogetherDrawWhatTheyDrawOneByOne)
{
    // The lines include a single point, lines far outside the image, one entirely outside, one of
    // length 1 and lines in both directions.
    std::vector<TCanvas::TLinie> linien = {
        {5, 5, 5, 40},   {6, 40, 6, 2},     {7, 9, 7, 9},      {0, 0, 49, 37},  {49, 0, 0, 49},
        {10, 20, 30, 20}, {30, 21, 10, 21}, {-500, 3, 900, 8}, {20, -1000, 21, 1000},
        {60, 60, 70, 70}, {3, 44, 44, 3},   {25, 10, 25, 11},  {40, 30, 12, 31}};
    // and a curve as the graph draws it: a column per x, a join to the next
    for (int x = 0; x < 45; ++x) {
        // lo ranges over 20..32 and hi adds 0..8. The join runs to the next column's lo, like a
        // graph curve drawn column by column.
        const int lo = 20 + (x * 7) % 13, hi = lo + (x * 5) % 9;
        linien.push_back({x, lo, x, hi});
        linien.push_back({x, hi, x + 1, 20 + ((x + 1) * 7) % 13});
    }
    struct Fall {
        const char *name;
        QImage::Format format;
        qreal ratio;
        TPenStyle stil;
        int breite;
        bool clip, transform;
    };
    const Fall faelle[] = {
        {"plain", QImage::Format_RGB32, 1, psSolid, 1, false, false},
        {"clip", QImage::Format_ARGB32_Premultiplied, 1, psSolid, 1, true, false},
        {"dashed", QImage::Format_RGB32, 1, psDash, 1, false, false},
        {"dotted, clip", QImage::Format_RGB32, 1, psDot, 1, true, false},
        {"high density", QImage::Format_RGB32, 2, psSolid, 1, false, false},
        {"high density, dash-dot", QImage::Format_RGB32, 2, psDashDot, 1, true, false},
        {"16-bit image", QImage::Format_RGB16, 1, psSolid, 1, false, false},
        {"16-bit image, dashed", QImage::Format_RGB16, 1, psDash, 1, true, false},
        {"wide pen", QImage::Format_RGB32, 1, psSolid, 3, false, false},
        {"wide pen, even", QImage::Format_RGB32, 1, psSolid, 2, false, false},
        {"wide pen, even, clip", QImage::Format_ARGB32_Premultiplied, 1, psSolid, 2, true, false},
        {"wide pen, even, dashed", QImage::Format_RGB32, 1, psDash, 2, false, false},
        {"wide pen, high density", QImage::Format_RGB32, 2, psSolid, 2, false, false},
        {"wide pen, transformed", QImage::Format_RGB32, 1, psSolid, 2, false, true},
        {"clear pen", QImage::Format_RGB32, 1, psClear, 1, false, false},
        {"transformed", QImage::Format_RGB32, 1, psSolid, 1, false, true},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        QImage zusammen(50, 50, f.format), einzeln(50, 50, f.format);
        for (QImage *img : {&zusammen, &einzeln}) {
            img->fill(Qt::white);
            img->setDevicePixelRatio(f.ratio);
        }
        // Both canvases get identical pen, clip, transform and start position, so any difference
        // comes only from drawing together versus one by one.
        auto vorbereiten = [&](TCanvas &c) {
            c.Pen.Color = clRed;
            c.Pen.Style = f.stil;
            c.Pen.Width = f.breite;
            if (f.clip)
                c.SetClipRect({4, 6, 22, 19});
            if (f.transform)
                c.Painter().translate(3, 2);
            c.MoveTo(1, 1);
        };
        TPoint endeZ, endeE;
        {
            TCanvas c(zusammen);
            vorbereiten(c);
            c.Linien(linien.data(), linien.size());
            endeZ = c.PenPos();
        }
        {
            TCanvas c(einzeln);
            vorbereiten(c);
            for (const auto &l : linien) {
                c.MoveTo(l.X1, l.Y1);
                c.LineTo(l.X2, l.Y2);
            }
            endeE = c.PenPos();
        }
        // Both routes must end at the last line's end point: x = 44 joins to (45, 20 + 315 % 13) =
        // (45, 23).
        EXPECT_EQ(endeZ, endeE);
        // QImage equality compares format, size and every pixel.
        EXPECT_TRUE(zusammen == einzeln);
        if (f.stil != psClear) {
            // Converting to RGB32 lets at() compare 16-bit pixels with clWhite. A clear pen is
            // skipped because it paints nothing.
            EXPECT_LT(countColour(zusammen.convertToFormat(QImage::Format_RGB32), clWhite), 50 * 50 * f.ratio * f.ratio);
        }
    }
}

// Thin lines in every direction and slope, solid and patterned, clipped or
// not, on an image written directly and on one drawn through the painter:
// exactly the pixels of the definition. Step k along the longer axis (from the
// start, the end left out) is lit when the pattern is on at k (pixels on,
// off, ... from the start) and lies in the clip; the other coordinate is
// the nearest to the ideal line, a tie rounded away from the start,
// off = (2 k minor + n) div 2 n.
TEST(TCanvasTest, ThinLinesLightExactlyTheNearestPixels)
{
    struct TMuster {
        TPenStyle stil;
        // Alternating on and off lengths in pixels, starting with on. Empty means solid.
        std::vector<int> an_aus;
    };
    const TMuster muster[] = {{psSolid, {}}, {psDot, {1, 2}}, {psDash, {6, 3}}, {psDashDot, {6, 3, 1, 3}}};
    const int W = 48, H = 40;
    // A fixed seed makes the 1200 cases the same on every run.
    std::srand(7);
    auto zufall = [](int lo, int hi) { return lo + std::rand() % (hi - lo + 1); };
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_RGB888})
        for (int fall = 0; fall < 600; ++fall) {
            const TMuster &m = muster[fall % 4];
            // ends inside and outside the picture, lines of every slope,
            // including exact halves (ties) and upright ones
            int x1 = zufall(-20, W + 20), y1 = zufall(-20, H + 20);
            int x2 = zufall(-20, W + 20), y2 = zufall(-20, H + 20);
            // Every 5th case is vertical and every 7th horizontal. Every 11th has slope about one
            // half, which produces exact half-pixel ties.
            if (fall % 5 == 0)
                x2 = x1;
            if (fall % 7 == 0)
                y2 = y1;
            if (fall % 11 == 0)
                y2 = y1 + (x2 - x1) / 2;
            // A zero-length line is made one pixel long so every case draws something.
            if (x1 == x2 && y1 == y2)
                ++x2;
            const bool clip = fall % 3 == 0;
            const TRect cr{zufall(0, 20), zufall(0, 15), zufall(25, W), zufall(20, H)};
            QImage img(W, H, format);
            img.fill(Qt::white);
            TCanvas c(img);
            if (clip)
                c.SetClipRect(cr);
            c.Pen.Color = clBlack;
            c.Pen.Style = m.stil;
            c.MoveTo(x1, y1);
            c.LineTo(x2, y2);

            QImage soll(W, H, QImage::Format_RGB32);
            soll.fill(Qt::white);
            const TRect cb = clip ? cr : TRect{0, 0, W, H};
            // The expected image is built independently: n steps along the major axis, the end
            // excluded, each offset on the minor axis by a rounded fraction.
            const long long dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
            const bool xHaupt = dx >= dy;
            const long long n = xHaupt ? dx : dy, minor = xHaupt ? dy : dx;
            const int sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
            int periode = 0;
            for (int l : m.an_aus)
                periode += l;
            for (long long k = 0; k < n; ++k) {
                if (periode > 0) {
                    // ph is the step's phase in the pattern, and i walks the on/off lengths until
                    // ph falls inside one; odd i means off. For dash-dot {6, 3, 1, 3} (period 13),
                    // k = 9 leaves ph = 0 at i = 2 (the dot, on), while k = 10 ends at i = 3
                    // (off).
                    int ph = int(k % periode), i = 0;
                    while (ph >= m.an_aus[std::size_t(i)])
                        ph -= m.an_aus[std::size_t(i++)];
                    if (i % 2 == 1)
                        continue;
                }
                // Rounded offset with ties away from the start. For n = 4 and minor = 1, k = 2
                // gives (4 + 4) / 8 = 1 (ideal 0.5 rounds up), and k = 1 gives 6 / 8 = 0.
                const long long off = (2 * k * minor + n) / (2 * n);
                const long long px = xHaupt ? x1 + sx * k : x1 + sx * off;
                const long long py = xHaupt ? y1 + sy * off : y1 + sy * k;
                // Coordinates stay in long long until they are checked against the clip or image
                // rectangle, so far-off ends never reach setPixel.
                if (px >= cb.Left && px < cb.Right && py >= cb.Top && py < cb.Bottom)
                    soll.setPixel(int(px), int(py), qRgb(0, 0, 0));
            }
            const std::string was = std::to_string(x1) + "," + std::to_string(y1) + "->" + std::to_string(x2) + "," +
                                    std::to_string(y2) + " pattern " + std::to_string(fall % 4) + " clip " +
                                    std::to_string(clip) + " format " + std::to_string(int(format));
            // Every pixel must match. ASSERT stops at the first mismatch and reports the line,
            // pattern, clip and format.
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    ASSERT_EQ(at(img, x, y), FromQRgb(soll.pixel(x, y))) << was << " at " << x << "," << y;
        }
}
