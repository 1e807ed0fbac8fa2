#include "multipoint/mpdatasetpaint.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <cmath>

namespace {

using gfx::FromQRgb;
using rtl::RGB;

class MPPaint : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char arg0[] = "mp";
        static char *argv[] = {arg0, nullptr};
        if (!QGuiApplication::instance())
            app_ = new QGuiApplication(argc, argv);
    }
    static QGuiApplication *app_;

    // A dataset with the flux limits 20, 100, 500 and the given points.
    static std::unique_ptr<TMPDataSet> dataset(std::initializer_list<double> punkte)
    {
        auto d = std::make_unique<TMPDataSet>();
        d->Typ = 'B';
        d->Name = "B [nT]";
        d->SetGrenzwert(1, 20);
        d->SetGrenzwert(2, 100);
        d->SetGrenzwert(3, 500);
        int i = 0;
        for (double p : punkte)
            d->SetPoints(i++, p);
        d->Anzahl = i;
        return d;
    }
    static TColor pixel(const QImage &img, int x, int y) { return FromQRgb(img.pixel(x, y)); }
};
QGuiApplication *MPPaint::app_ = nullptr;

TEST_F(MPPaint, RectangleFillIsBilinearAndLeavesTheFarEdgesOut)
{
    auto d = dataset({});
    QImage img = gfx::NewBitmap(20, 20, gfx::clWhite);
    {
        TCanvas c(img);
        PaintGradientRectangle2(*d, c, 2, 3, 10, 8, 5, 1000, 30, 300);
    }
    EXPECT_EQ(pixel(img, 2, 3), ValueToColour(*d, 5));
    // column j, row i: Mix(i/8, Mix(j/10, 5, 1000), Mix(j/10, 30, 300))
    for (auto [j, i] : {std::pair{9, 7}, std::pair{5, 4}, std::pair{0, 7}, std::pair{9, 0}}) {
        const double v = Mix(i / 8.0, Mix(j / 10.0, 5, 1000), Mix(j / 10.0, 30, 300));
        EXPECT_EQ(pixel(img, 2 + j, 3 + i), ValueToColour(*d, v)) << j << "," << i;
    }
    // nothing outside the W x H block
    for (auto [x, y] : {std::pair{12, 3}, std::pair{2, 11}, std::pair{1, 3}, std::pair{2, 2}})
        EXPECT_EQ(pixel(img, x, y), gfx::clWhite) << x << "," << y;
}

TEST_F(MPPaint, FillsStayInsideTheImageAndTheClip)
{
    auto d = dataset({});
    QImage img = gfx::NewBitmap(10, 10, gfx::clWhite);
    {
        TCanvas c(img);
        PaintGradientRectangle2(*d, c, -5, -5, 30, 30, 1000, 1000, 1000, 1000); // larger than the image
        c.SetClipRect(TRect{2, 2, 4, 4});
        PaintGradientRectangle2(*d, c, 0, 0, 10, 10, 5, 5, 5, 5);
    }
    EXPECT_EQ(pixel(img, 0, 0), ValueToColour(*d, 1000));
    EXPECT_EQ(pixel(img, 9, 9), ValueToColour(*d, 1000));
    EXPECT_EQ(pixel(img, 2, 2), ValueToColour(*d, 5));
    EXPECT_EQ(pixel(img, 4, 4), ValueToColour(*d, 1000));
}

TEST_F(MPPaint, TriangleCoversBothLegsAndTheHypotenuseSide)
{
    auto d = dataset({});
    struct Case {
        int x, y, dx, dy;
    } cases[] = {{2, 2, 8, 6}, {12, 10, -8, -6}, {2, 10, 8, -6}};
    for (const auto &c : cases) {
        QImage img = gfx::NewBitmap(16, 16, gfx::clWhite);
        {
            TCanvas cv(img);
            PaintGradientTriangle(*d, cv, c.x, c.y, c.dx, c.dy, 5, 1000, 300);
        }
        const int sx = c.dx > 0 ? 1 : -1, sy = c.dy > 0 ? 1 : -1, ax = std::abs(c.dx), ay = std::abs(c.dy);
        EXPECT_EQ(pixel(img, c.x, c.y), ValueToColour(*d, 5));
        EXPECT_EQ(pixel(img, c.x + sx * ax, c.y), ValueToColour(*d, 1000)); // end of the x leg
        EXPECT_EQ(pixel(img, c.x, c.y + sy * ay), ValueToColour(*d, 300));  // end of the y leg
        // row 3: n = round((1 - 3/6) * 8) = 4 pixels beyond the corner, then white
        const double v = 5 + (1000 - 5) * 4 / 8.0 + (300 - 5) * 3 / 6.0;
        EXPECT_EQ(pixel(img, c.x + sx * 4, c.y + sy * 3), ValueToColour(*d, v));
        EXPECT_EQ(pixel(img, c.x + sx * 5, c.y + sy * 3), gfx::clWhite);
        // the far corner of the enclosing box stays white
        EXPECT_EQ(pixel(img, c.x + sx * ax, c.y + sy * ay), gfx::clWhite);
    }
}

TEST_F(MPPaint, NinePointPatternPutsEachPointAtItsPlace)
{
    auto d = dataset({5, 12, 20, 30, 100, 300, 500, 1000, 2500});
    QImage img = gfx::NewBitmap(100, 100, gfx::clWhite);
    {
        TCanvas c(img);
        PaintGradientRectangle(*d, c, TRect{0, 0, 81, 61});
    }
    // w = 40, h = 30: point i at ((i mod 3) * 40, (i div 3) * 30); the last
    // row and column (80, 60) belong to no rectangle and stay white
    for (int i = 0; i < 9; ++i) {
        const int x = (i % 3) * 40, y = (i / 3) * 30;
        if (x < 80 && y < 60) {
            EXPECT_EQ(pixel(img, x, y), ValueToColour(*d, d->GetPoints(i))) << i;
        }
    }
    EXPECT_EQ(pixel(img, 80, 0), gfx::clWhite);
    EXPECT_EQ(pixel(img, 0, 60), gfx::clWhite);
    EXPECT_EQ(pixel(img, 79, 59), ValueToColour(*d, Mix(29 / 30.0, Mix(39 / 40.0, 100, 300), Mix(39 / 40.0, 1000, 2500))));
}

TEST_F(MPPaint, FourPointPatternCornersAndMeans)
{
    auto d = dataset({1, 2, 3, 6});
    d->SetGrenzwert(1, 1);
    d->SetGrenzwert(2, 3);
    d->SetGrenzwert(3, 10);
    QImage img = gfx::NewBitmap(200, 200, gfx::clWhite);
    const TRect r{20, 20, 120, 170}; // W = 100, t = 50
    {
        TCanvas c(img);
        Paint4PM(*d, c, r);
    }
    // the auxiliary corners carry the means mA = 2 at (Right, Top + t) and
    // mB = 11/3 at (Left, Top + 2t); the pictogram covers the corners, so look
    // inside the middle band: upper-left half from P1 at (Left, Top + t) ...
    const double mA = 2.0, mB = 11.0 / 3;
    EXPECT_EQ(pixel(img, 30, 80), ValueToColour(*d, 2 + (mA - 2) * 10 / 100.0 + (mB - 2) * 10 / 50.0));
    // ... lower-right half from P2 at (Right, Top + 2t)
    EXPECT_EQ(pixel(img, 110, 110), ValueToColour(*d, 3 + (mB - 3) * 10 / 100.0 + (mA - 3) * 10 / 50.0));
    // upper-left corner of the top band and lower-right of the bottom band stay white
    EXPECT_EQ(pixel(img, 22, 22), gfx::clWhite);
    EXPECT_EQ(pixel(img, 110, 160), gfx::clWhite);
    // the bed's head post in the pictogram colour at the right edge, below the top band
    EXPECT_EQ(pixel(img, 120, 120), RGB(144, 112, 0));
    // the mattress line at Top + 2t across the pattern
    EXPECT_EQ(pixel(img, 70, 120), RGB(144, 112, 0));
}

TEST_F(MPPaint, SixPointPatternAndChair)
{
    auto d = dataset({5, 30, 100, 12, 300, 1000});
    QImage img = gfx::NewBitmap(260, 260, gfx::clWhite);
    const TRect r{30, 10, 170, 210}; // W = 140, H = 200
    {
        TCanvas c(img);
        Paint6PM(*d, c, r);
    }
    const int x1 = 51, x2 = 149, y1 = 89, y2 = 131; // round(30 + 21), round(30 + 119), round(10 + 78.6), round(10 + 121.4)
    // the middle rectangle: P3 top-left, P1 top-right, P4 bottom-left
    EXPECT_EQ(pixel(img, x1, y1 + 1), ValueToColour(*d, Mix(1.0 / 42, 12, 300)));
    EXPECT_EQ(pixel(img, x1 + 1, y2 - 1), ValueToColour(*d, Mix(41.0 / 42, Mix(1.0 / 98, 12, 30), Mix(1.0 / 98, 300, 100))));
    // the top triangle's far end is P0 at (x2, Top)
    EXPECT_EQ(pixel(img, x2, r.Top), ValueToColour(*d, 5));
    // the bottom triangle reaches P5 at (x1, Bottom)
    EXPECT_EQ(pixel(img, x1, r.Bottom), ValueToColour(*d, 1000));
    // chair: u = 20, xb = x2 + 30: its back rises from the floor
    const int u = 20, xb = x2 + 30;
    EXPECT_EQ(pixel(img, xb, r.Bottom - 5 * u), RGB(144, 112, 0));
    EXPECT_EQ(pixel(img, xb - 3 * u, r.Bottom - 4 * u), RGB(144, 112, 0)); // seat
    EXPECT_EQ(pixel(img, xb - 5 * u, r.Bottom - u), RGB(144, 112, 0));     // front leg
    EXPECT_EQ(pixel(img, xb - 14, r.Bottom - 110), gfx::clWhite);         // beside the back, above the seat
}

TEST_F(MPPaint, ColourScaleRunsFromVioletToGreen)
{
    auto d = dataset({});
    QImage img = gfx::NewBitmap(60, 420, gfx::clWhite);
    const TRect r{0, 10, 20, 410}; // q = 100
    {
        TCanvas c(img);
        c.Font.SetHeight(1); // labels as small as possible, away from the checked column
        PaintSkala(*d, c, r);
    }
    // at x = 0 the value runs linearly from the band's top value to its bottom value
    struct Case {
        int y;
        double v;
    } cases[] = {{10, 2500}, {60, 2500 + (500 - 2500) * 0.5}, {110, 500}, {160, 300}, {210, 100},
                 {260, 60},  {310, 20},  {360, 11}};
    for (const auto &c : cases)
        EXPECT_EQ(pixel(img, 0, c.y), ValueToColour(*d, c.v)) << c.y;
}

TEST_F(MPPaint, LabelSitsOnAWhiteBoxAtItsPlace)
{
    auto d = dataset({1000, 2500});
    QImage img = gfx::NewBitmap(200, 100, RGB(0, 0, 255));
    int tw = 0, th = 0;
    {
        TCanvas c(img);
        c.Font.SetHeight(20);
        tw = c.TextWidth("2500");
        th = c.TextHeight("2500");
        LabelPunkt(*d, c, 1, TRect{0, 0, 200, 100}, 0.5, 0.5);
    }
    ASSERT_GT(tw, 4);
    // the box from (100 - tw/2, 50 - th/2) to (100 + tw/2, 50 + th/2)
    EXPECT_EQ(pixel(img, 100 - tw / 2, 50 - th / 2), gfx::clWhite);
    EXPECT_EQ(pixel(img, 100 - tw / 2 - 1, 50), RGB(0, 0, 255));
    EXPECT_EQ(pixel(img, 100 + tw / 2 + 2, 50), RGB(0, 0, 255));
    // some dark pixels of the text
    int dunkel = 0;
    for (int y = 50 - th / 2; y < 50 + th / 2; ++y)
        for (int x = 100 - tw / 2; x < 100 + tw / 2; ++x)
            if (qGray(img.pixel(x, y)) < 100)
                ++dunkel;
    EXPECT_GT(dunkel, 10);
}

TEST_F(MPPaint, PictureIsCachedPerSizeAndData)
{
    auto d = dataset({5, 30, 100, 300});
    QImage ziel = gfx::NewBitmap(400, 400, gfx::clBlack);
    {
        TCanvas c(ziel);
        PaintToCanvas(*d, c, TRect{10, 10, 310, 310});
    }
    const QImage *bild = MPBildImage(*d);
    ASSERT_NE(bild, nullptr);
    EXPECT_EQ(bild->size(), QSize(300, 300));
    EXPECT_EQ(pixel(ziel, 10, 10), gfx::clWhite); // the picture's white corner at the rectangle's corner
    EXPECT_EQ(pixel(ziel, 9, 9), gfx::clBlack);
    EXPECT_EQ(pixel(ziel, 310, 310), gfx::clBlack);
    // mark the cached picture: asking again for the same size only copies it
    static_cast<TMPBildImage *>(d->Bild.get())->Image.fill(QColor(1, 2, 3));
    {
        TCanvas c(ziel);
        PaintToCanvas(*d, c, TRect{50, 50, 350, 350});
    }
    EXPECT_EQ(pixel(ziel, 50, 50), RGB(1, 2, 3));
    // another size draws it anew
    {
        TCanvas c(ziel);
        PaintToCanvas(*d, c, TRect{0, 0, 301, 300});
    }
    EXPECT_EQ(pixel(ziel, 0, 0), gfx::clWhite);
    // new data draw it anew too
    static_cast<TMPBildImage *>(d->Bild.get())->Image.fill(QColor(1, 2, 3));
    d->SetPoints(0, 6);
    {
        TCanvas c(ziel);
        PaintToCanvas(*d, c, TRect{0, 0, 301, 300});
    }
    EXPECT_EQ(pixel(ziel, 0, 0), gfx::clWhite);
}

// On a high-density target the picture is made with the device's pixels:
// the same picture, each of its pixels a block of device pixels, and the
// text drawn finer (not a stretched copy).
TEST_F(MPPaint, PictureOnAHighDensityTargetHasTheDevicePixels)
{
    auto d = dataset({5, 30, 100, 300});
    QImage einfach = gfx::NewBitmap(300, 300, gfx::clBlack);
    {
        TCanvas c(einfach);
        PaintToCanvas(*d, c, TRect{0, 0, 300, 300});
    }
    QImage dicht = gfx::NewBitmap(600, 600, gfx::clBlack);
    dicht.setDevicePixelRatio(2);
    {
        TCanvas c(dicht);
        PaintToCanvas(*d, c, TRect{0, 0, 300, 300});
    }
    const QImage *bild = MPBildImage(*d);
    ASSERT_NE(bild, nullptr);
    EXPECT_EQ(bild->size(), QSize(600, 600));
    EXPECT_EQ(bild->devicePixelRatio(), 2);
    dicht.setDevicePixelRatio(1);
    // the colour fills agree block by block (a point well inside a pattern)
    for (auto [x, y] : {std::pair{150, 150}, {100, 60}, {200, 240}})
        EXPECT_EQ(pixel(dicht, 2 * x + 1, 2 * y + 1), pixel(einfach, x, y)) << x << "," << y;
    // a stretched copy of the simple picture would not differ from it
    const QImage gestreckt = einfach.scaled(600, 600);
    EXPECT_NE(dicht, gestreckt);
}

TEST_F(MPPaint, PictureByPointCount)
{
    // the pattern's middle: coloured for 4, 6 and 9 points, white for any other count
    struct Case {
        int anzahl;
        bool pattern;
        int x, y; // a place inside the pattern, away from labels and pictogram
    } cases[] = {{4, true, 120, 100}, {6, true, 150, 150}, {9, true, 120, 100},
                 {10, false, 150, 150}, {3, false, 120, 100}, {0, false, 150, 150}};
    for (const auto &c : cases) {
        auto d = dataset({300, 300, 300, 300, 300, 300, 300, 300, 300, 300});
        d->Anzahl = c.anzahl;
        QImage ziel = gfx::NewBitmap(320, 300, gfx::clBlack);
        {
            TCanvas cv(ziel);
            PaintToCanvas(*d, cv, TRect{0, 0, 320, 300});
        }
        const TColor mitte = pixel(ziel, c.x, c.y);
        if (c.pattern)
            EXPECT_EQ(mitte, ValueToColour(*d, 300)) << c.anzahl;
        else
            EXPECT_EQ(mitte, gfx::clWhite) << c.anzahl;
        // the scale at the right edge is always there: its bottom band is green
        bool gruen = false;
        for (int y = 200; y < 290 && !gruen; ++y)
            gruen = pixel(ziel, 318, y) == MPAnker[0];
        EXPECT_TRUE(gruen) << c.anzahl;
    }
}

TEST_F(MPPaint, TinyRectanglesStillGiveAPictureOfTheirSize)
{
    for (int anzahl : {4, 6, 9}) {
        for (auto [w, h] : {std::pair{1, 1}, std::pair{5, 300}, std::pair{300, 5}, std::pair{40, 40}}) {
            auto d = dataset({1, 20, 300, 4000, 5, 6, 7, 8, 9});
            d->Anzahl = anzahl;
            QImage ziel = gfx::NewBitmap(400, 400, gfx::clBlack);
            {
                TCanvas c(ziel);
                PaintToCanvas(*d, c, TRect{10, 10, 10 + w, 10 + h});
            }
            ASSERT_NE(MPBildImage(*d), nullptr);
            EXPECT_EQ(MPBildImage(*d)->size(), QSize(w, h)) << anzahl;
            EXPECT_EQ(pixel(ziel, 10 + w, 10 + h), gfx::clBlack) << anzahl << " " << w << "x" << h;
            EXPECT_EQ(pixel(ziel, 9, 9), gfx::clBlack);
        }
    }
}

TEST_F(MPPaint, RelativeModeColoursTheReferenceDarkGreen)
{
    auto d = dataset({5, 30, 100, 300, 1000, 2500, 500, 12, 20});
    d->SetRelMode(mpdsr_max);
    QImage img = gfx::NewBitmap(100, 100, gfx::clWhite);
    {
        TCanvas c(img);
        PaintGradientRectangle(*d, c, TRect{0, 0, 81, 61});
    }
    // point 5 (2500, the maximum) sits at the right edge, which is left out;
    // its neighbour column carries nearly 0 and point 0 carries 5 - 2500
    EXPECT_EQ(pixel(img, 79, 30), ValueToColour(*d, Mix(39 / 40.0, 1000 - 2500, 0)));
    EXPECT_EQ(pixel(img, 0, 0), ValueToColour(*d, 2495));
}

TEST_F(MPPaint, CopyPicturesAndGrid)
{
    TMPDataSets d;
    for (int k = 0; k < 5; ++k)
        d.push_back(dataset({5, 30, 100, 300}));
    QImage alle = MPAllesBild(d);
    int h = 0;
    {
        QImage probe = gfx::NewBitmap(1, 1);
        TCanvas c(probe);
        c.Font.SetHeight(20);
        h = c.TextHeight("dg");
    }
    EXPECT_EQ(alle.size(), QSize(2 * 500, 3 * (h + 500)));
    EXPECT_EQ(pixel(alle, 999, 2 * (h + 500) + h + 10), RGB(224, 224, 224)); // the empty sixth cell
    EXPECT_EQ(pixel(alle, 0, h), gfx::clWhite);                                // picture of the first dataset
    d.resize(2);
    EXPECT_EQ(MPAllesBild(d).size(), QSize(500, 2 * (h + 500)));
    d.clear();
    EXPECT_TRUE(MPAllesBild(d).isNull());

    auto e = dataset({5, 30, 100, 300});
    QImage eins = MPEinzelBild(*e);
    EXPECT_EQ(eins.size(), QSize(500, 500));
    EXPECT_EQ(pixel(eins, 499, 0), RGB(224, 224, 224));
    EXPECT_EQ(pixel(eins, 0, h), gfx::clWhite);
    // the picture below the name is 500 x (500 - h)
    ASSERT_NE(MPBildImage(*e), nullptr);
    EXPECT_EQ(MPBildImage(*e)->size(), QSize(500, 500 - h));
}

} // namespace
