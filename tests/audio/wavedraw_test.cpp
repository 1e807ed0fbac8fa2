/*
 * Checks DrawWave, which paints a recording as a bevelled strip with an optional play button on
 * its left and returns the rectangle that takes clicks. Each test builds a recording, either short
 * 8 kHz 8-bit data made in memory with the wavbytes helpers or a fixture file. It paints the
 * recording onto a QImage filled with a colour the drawing never uses, then reads single pixels or
 * counts pixels of one colour inside rectangles. The tests cover widening to at least 20 pixels,
 * the button, envelope bars for a chosen time span, clipping of the name, restoring the canvas's
 * pen, brush and font, and recordings with no envelope.
 */
#include "audio/wavedraw.h"

#include "audio/wavbytes.h"

#include <QGuiApplication>
#include <QImage>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace wavbytes;
using gfx::TCanvas;
using rtl::TColor;
using rtl::TRect;

namespace {

// Any pixel still of this colour was left untouched, so counting it shows where nothing was drawn.
constexpr TColor Paper = rtl::RGB(1, 2, 3); // a colour the strip never uses
constexpr TColor PlayGreen = rtl::RGB(0, 255, 0);
const std::string Dir = DZ_TEST_DATA "/audio/";

// 8 kHz, 8-bit: `seconds` of each part, loud (full-scale square) or silent.
TWaveFile Recording(std::initializer_list<bool> loudParts, double seconds = 1.0,
                    const std::string &name = "/logs/A0001.WAV")
{
    // Silent samples are 128, the middle of unsigned 8-bit, and loud ones alternate 255 and 0.
    // With the default one second per part, {true, false} gives 16000 bytes.
    std::string data;
    for (bool loud : loudParts)
        for (int i = 0; i < int(seconds * 8000); ++i)
            data += char(loud ? (i % 2 ? 0 : 255) : 128);
    // The recording starts on day 1000.0, which becomes its Anfang.
    return TWaveFile(1000.0, name, TRIFFchunk::FromBytes(Wav({Fmt(1, 8000, 8), Chunk("data", data)})));
}

int Count(const QImage &img, const TRect &r, TColor c)
{
    int n = 0;
    // Right and Bottom are exclusive, and the rectangle is cut to the image, so callers may pass
    // areas reaching past its edges.
    for (int y = std::max(r.Top, 0); y < std::min(r.Bottom, img.height()); ++y)
        for (int x = std::max(r.Left, 0); x < std::min(r.Right, img.width()); ++x)
            n += gfx::FromQRgb(img.pixel(x, y)) == c;
    return n;
}

TColor At(const QImage &img, int x, int y) { return gfx::FromQRgb(img.pixel(x, y)); }

TEST(WaveStrip, GeometryAndClickArea)
{
    struct {
        TRect given;
        TRect drawn; // after widening to 20 pixels
    } cases[] = {
        {{100, 20, 110, 40}, {100, 20, 120, 40}}, // 10 wide: widened
        {{100, 20, 100, 40}, {100, 20, 120, 40}}, // empty: widened
        {{100, 20, 119, 40}, {100, 20, 120, 40}},
        {{100, 20, 300, 40}, {100, 20, 300, 40}},
        {{60, 10, 90, 31}, {60, 10, 90, 31}},
    };
    for (const auto &c : cases) {
        // The trace shows which given Left and Right a failing check belongs to.
        SCOPED_TRACE(testing::Message() << c.given.Left << "," << c.given.Right);
        QImage img = gfx::NewBitmap(400, 60, Paper);
        const TWaveFile w = Recording({true, true});
        TRect hot;
        {
            TCanvas cv(img);
            hot = DrawWave(w, cv, c.given, w.Anfang, w.Ende, true);
        }
        const TRect d = c.drawn;
        // The bevel shrinks the strip by one pixel; the button, as high as
        // the strip and two pixels wider than its inner height, sits to its left.
        const int g = d.Height();
        // In the first case d = {100,20,120,40} and g = 20, so the click area is {82,20,119,40}
        // and the button covers x 81 to 100.
        EXPECT_EQ(hot, (TRect{d.Left + 1 - g + 1, d.Top, d.Right - 1, d.Bottom}));
        EXPECT_EQ(At(img, d.Right - 1, d.Top + d.Height() / 2), rtl::clBtnShadow) << "right edge";
        EXPECT_EQ(At(img, d.Right, d.Top + d.Height() / 2), Paper) << "nothing right of the strip";
        EXPECT_EQ(At(img, d.Left - g, d.Top + d.Height() / 2), Paper) << "nothing left of the button";
        EXPECT_EQ(At(img, d.Left + 1 - g, d.Top), rtl::clBtnHighlight) << "button bevel";
        EXPECT_EQ(Count(img, {0, 0, 400, d.Top}, Paper), 400 * d.Top) << "nothing above";
        EXPECT_EQ(Count(img, {0, d.Bottom, 400, 60}, Paper), 400 * (60 - d.Bottom)) << "nothing below";
        // The play symbol: green, with a white edge above and a black one below.
        const TRect button{d.Left - g + 1, d.Top, d.Left + 1, d.Bottom};
        // With g = 20 this probes (90, 30), inside the button, where the symbol is green.
        EXPECT_EQ(At(img, button.Left + g / 2 - 1, button.Top + g / 2), PlayGreen);
        EXPECT_GT(Count(img, button, PlayGreen), 0);
        EXPECT_GT(Count(img, button, rtl::clWhite), 0);
        EXPECT_GT(Count(img, button, rtl::clBlack), 0);
    }
}

TEST(WaveStrip, WithoutButtonTheClickAreaIsTheStrip)
{
    QImage img = gfx::NewBitmap(200, 40, Paper);
    const TWaveFile w = Recording({true});
    TRect hot;
    {
        TCanvas cv(img);
        hot = DrawWave(w, cv, {100, 10, 105, 30}, w.Anfang, w.Ende, false);
    }
    // The given 5 pixels become 100..120 all the same, and the click area loses only the bevel's
    // pixel on the right.
    EXPECT_EQ(hot, (TRect{100, 10, 119, 30}));
    EXPECT_EQ(Count(img, {0, 0, 100, 40}, Paper), 100 * 40);
    EXPECT_EQ(Count(img, {0, 0, 200, 40}, PlayGreen), 0);
    EXPECT_EQ(At(img, 119, 20), rtl::clBtnShadow); // widened to 20 all the same
    EXPECT_EQ(At(img, 120, 20), Paper);
}

// Which of the columns at 10, 40, 60 and 90 % of the strip show a bar at
// the strip's foot.
std::vector<bool> Bars(TWaveFile &w, double von, double bis)
{
    // At 200 pixels wide, the probes fall at x 30, 90, 130 and 190 on row 38, just inside the
    // one-pixel bevel.
    const TRect r{10, 10, 210, 40};
    QImage img = gfx::NewBitmap(220, 50, Paper);
    {
        TCanvas cv(img);
        DrawWave(w, cv, r, von, bis, false);
    }
    std::vector<bool> bars;
    for (double f : {0.1, 0.4, 0.6, 0.9})
        bars.push_back(At(img, r.Left + int(f * r.Width()), r.Bottom - 2) == rtl::clWindowText);
    return bars;
}

TEST(WaveStrip, EnvelopeOfTheDrawnSpan)
{
    TWaveFile loudSilent = Recording({true, false});
    TWaveFile silentLoud = Recording({false, true});
    TWaveFile silence = Recording({false, false});
    // This is the middle of the recording in days, where the first one-second part ends and the
    // second begins.
    const double mid = (loudSilent.Anfang + loudSilent.Ende) / 2;
    struct {
        const char *name;
        TWaveFile *w;
        double von, bis;
        std::vector<bool> bars;
    } cases[] = {
        {"whole, loud first", &loudSilent, loudSilent.Anfang, loudSilent.Ende, {true, true, false, false}},
        {"whole, loud last", &silentLoud, silentLoud.Anfang, silentLoud.Ende, {false, false, true, true}},
        {"second half stretched over the strip", &silentLoud, mid, silentLoud.Ende, {true, true, true, true}},
        {"second half of loud-then-silent", &loudSilent, mid, loudSilent.Ende, {false, false, false, false}},
        {"first half stretched", &loudSilent, loudSilent.Anfang, mid, {true, true, true, true}},
        {"span beyond both ends is clamped", &loudSilent, loudSilent.Anfang - 1, loudSilent.Ende + 1,
         {true, true, false, false}},
        {"silence", &silence, silence.Anfang, silence.Ende, {false, false, false, false}},
        {"reversed span draws no bars", &silentLoud, silentLoud.Ende, silentLoud.Anfang, {false, false, false, false}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Bars(*c.w, c.von, c.bis), c.bars);
    }
}

TEST(WaveStrip, NameClippedToTheStripAndCanvasStateKept)
{
    QImage img = gfx::NewBitmap(200, 40, Paper);
    // Silence keeps bars out of the strip, so what is drawn is the frame, the button and the name.
    TWaveFile w = Recording({false}, 0.1, "/some/folder/A_very_long_audio_comment_name.wav");
    {
        TCanvas cv(img);
        cv.Font.SetHeight(14);
        cv.Pen.Color = rtl::clRed;
        cv.Brush.Color = rtl::clYellow;
        cv.Brush.Style = gfx::bsBDiagonal;
        // The 10-pixel strip is widened to x 50..70, and the checks below expect the long name to
        // stay inside that range.
        DrawWave(w, cv, {50, 10, 60, 30}, w.Anfang, w.Ende, true);
        EXPECT_EQ(cv.Pen.Color, rtl::clRed);
        EXPECT_EQ(cv.Brush.Color, rtl::clYellow);
        EXPECT_EQ(cv.Brush.Style, gfx::bsBDiagonal);
        EXPECT_EQ(cv.Font.Height, 14);
        EXPECT_EQ(cv.Font.Color, rtl::clBlack);
    }
    EXPECT_GT(Count(img, {50, 10, 70, 30}, rtl::clBlue), 0);
    // Neither blue nor white right of x 70 shows that the name is clipped at the strip's right
    // edge.
    EXPECT_EQ(Count(img, {70, 0, 200, 40}, rtl::clBlue), 0);
    EXPECT_EQ(Count(img, {70, 0, 200, 40}, rtl::clWhite), 0);
}

TEST(WaveStrip, ShortRecordingsShowNoEnvelope)
{
    for (const std::string &bytes : {Wav({Fmt(1, 8000, 8), Chunk("data", Bytes({0, 255, 0}))}),
                                     Wav({Fmt(1, 8000, 8), Chunk("data", Bytes({0, 255, 0, 255, 0}))}),
                                     Wav({Fmt(1, 0, 8), Chunk("data", Bytes({0, 255, 0, 255, 0}))})}) {
        TWaveFile w(5.0, "/x/s.wav", TRIFFchunk::FromBytes(bytes));
        QImage img = gfx::NewBitmap(100, 40, Paper);
        {
            TCanvas cv(img);
            DrawWave(w, cv, {40, 10, 90, 30}, w.Anfang, w.Ende, true);
        }
        // This rectangle leaves out the bevel's outer pixel on each side.
        EXPECT_EQ(Count(img, {41, 11, 89, 29}, rtl::clWindowText), 0);
    }
}

// Paints the recordings of the fixtures as the graph shows them (20 pixels
// high, play button on the left) into a picture for looking at:
// <temp>/audio-strips.png, and a four times enlarged copy.
TEST(WaveStrip, Picture)
{
    const char *files[] = {"tone_8k_u8_mono.wav", "silence_8k_u8_mono.wav", "tone_44k_s16_stereo.wav"};
    QImage img = gfx::NewBitmap(420, 150, rtl::clWhite);
    {
        TCanvas cv(img);
        // Each strip is 20 pixels high, and strips are placed 30 pixels apart.
        int y = 10;
        for (const char *f : files) {
            TWaveFile w(1000.0, Dir + f);
            DrawWave(w, cv, {40, y, 400, y + 20}, w.Anfang, w.Ende, true);
            y += 30;
        }
        // Five parts of 0.2 s each: silent, loud, loud, silent, loud.
        TWaveFile mixed = Recording({false, true, true, false, true}, 0.2);
        DrawWave(mixed, cv, {40, y, 400, y + 20}, mixed.Anfang, mixed.Ende, true);
        y += 30;
        // The same recording again, showing only its second half stretched over the strip.
        DrawWave(mixed, cv, {40, y, 400, y + 20}, (mixed.Anfang + mixed.Ende) / 2, mixed.Ende, true);
    }
    const std::string path = ::testing::TempDir() + "audio-strips.png";
    ASSERT_TRUE(img.save(QString::fromStdString(path)));
    ASSERT_TRUE(img.scaled(img.width() * 4, img.height() * 4).save(
        QString::fromStdString(::testing::TempDir() + "audio-strips-x4.png")));
    // The tone fixture is the first row, at y 10..30.
    EXPECT_GT(Count(img, {0, 10, 420, 30}, rtl::clWindowText), 0);   // tone: bars
    // The silence fixture is the second row, at y 40..60, checked inside its bevel.
    EXPECT_EQ(Count(img, {41, 41, 399, 59}, rtl::clWindowText), 0); // silence: none
}

} // namespace

int main(int argc, char **argv)
{
    // Painting into a QImage with fonts needs a QGuiApplication. It is created before any test
    // runs and lives until main returns.
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
