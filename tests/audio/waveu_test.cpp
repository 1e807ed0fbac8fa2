#include "audio/waveu.h"

#include "audio/wavbytes.h"
#include "rtl/errors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace wavbytes;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::Pointwise;
using ::testing::DoubleNear;

namespace {

const std::string Dir = DZ_TEST_DATA "/audio/";
constexpr double T0 = 46000.25; // 2025-12-09 06:00

double Seconds(const TWaveFile &w) { return (w.Ende - w.Anfang) * 86400.0; }

// ---- the recordings made with sox ----------------------------------------

enum TKind { kTone, kSilence };

struct TFixture {
    const char *file;
    int channels, bits, rate;
    std::size_t frames;
    double seconds;
    std::size_t blocks; // round((frames - 1) / rate / 0.01)
    TKind kind;
};

void PrintTo(const TFixture &f, std::ostream *os) { *os << f.file; }

class Recording : public ::testing::TestWithParam<TFixture> {};

TEST_P(Recording, LengthAndEnvelope)
{
    const TFixture &f = GetParam();
    const TWaveFile w(T0, Dir + f.file);
    EXPECT_EQ(w.Chunk.FormatTag, 1);
    EXPECT_EQ(w.Chunk.Channels, f.channels);
    EXPECT_EQ(w.Chunk.BitsPerSample, f.bits);
    EXPECT_EQ(w.Chunk.SampleRate, f.rate);
    EXPECT_EQ(w.Chunk.Samples.size(), f.frames);
    EXPECT_NEAR(Seconds(w), f.seconds, 1e-5);
    EXPECT_EQ(w.Anfang, T0);
    EXPECT_EQ(w.WavName, Dir + f.file);
    EXPECT_EQ(w.Zeile, -1);
    ASSERT_EQ(w.Summary.size(), f.blocks);
    if (f.kind == kSilence) {
        EXPECT_THAT(w.Summary, Each(0.0));
    } else {
        // A constant tone is equally loud in every 10 ms block.
        EXPECT_EQ(*std::max_element(w.Summary.begin(), w.Summary.end()), 1.0);
        EXPECT_THAT(w.Summary, Each(::testing::Gt(0.9)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, Recording,
    ::testing::Values(TFixture{"tone_8k_u8_mono.wav", 1, 8, 8000, 16000, 2.0, 200, kTone},
                      TFixture{"silence_8k_u8_mono.wav", 1, 8, 8000, 16000, 2.0, 200, kSilence},
                      TFixture{"tone_8k_u8_stereo.wav", 2, 8, 8000, 8000, 1.0, 100, kTone},
                      TFixture{"tone_44k_s16_mono.wav", 1, 16, 44100, 13230, 0.3, 30, kTone},
                      TFixture{"tone_44k_s16_stereo.wav", 2, 16, 44100, 8820, 0.2, 20, kTone},
                      TFixture{"silence_44k_s16_stereo.wav", 2, 16, 44100, 4410, 0.1, 10, kSilence}));

// ---- the envelope on hand-made samples ------------------------------------

TWaveFile FromSamples(int rate, const std::vector<int> &samples)
{
    std::string data;
    for (int s : samples)
        data += char(s);
    return TWaveFile(T0, "/x/rec.wav", TRIFFchunk::FromBytes(Wav({Fmt(1, std::uint32_t(rate), 8), Chunk("data", data)})));
}

TEST(Envelope, NeighbouringBlocksShareTheirBorderSample)
{
    // 100 samples per second: block j holds samples j and j + 1.
    const TWaveFile w = FromSamples(100, {128, 128, 138, 128, 128});
    // Blocks 1 and 2 both see the 138: sqrt(2 * 5^2) / 2 each, the largest.
    EXPECT_THAT(w.Summary, Pointwise(DoubleNear(1e-12), std::vector<double>{0, 1, 1, 0}));
}

TEST(Envelope, QuietRecordingIsDividedByATenth)
{
    std::vector<int> x(16000, 128);
    x[1000] = 129; // only in block 12 (samples 960..1040)
    const TWaveFile w = FromSamples(8000, x);
    ASSERT_EQ(w.Summary.size(), 200u);
    const double raw = std::sqrt(80.0 / 81.0) / 81.0; // about 0.0123, below 0.1
    for (std::size_t j = 0; j < w.Summary.size(); ++j)
        EXPECT_NEAR(w.Summary[j], j == 12 ? raw / 0.1 : 0.0, 1e-12) << j;
}

TEST(Envelope, LoudestBlockBecomesOne)
{
    std::vector<int> x(801, 128);
    for (int i = 0; i < 81; ++i)
        x[std::size_t(i)] = i % 2 ? 0 : 255;   // block 0: loud
    for (int i = 400; i <= 480; ++i)
        x[std::size_t(i)] = i % 2 ? 118 : 138; // block 5: quieter
    const TWaveFile w = FromSamples(8000, x);
    ASSERT_EQ(w.Summary.size(), 10u);
    EXPECT_EQ(w.Summary[0], 1.0);
    EXPECT_NEAR(w.Summary[5], 20.0 / 255.0, 1e-3);
    EXPECT_GT(w.Summary[4], 0.0); // shares sample 400 with block 5
    EXPECT_EQ(w.Summary[7], 0.0);
}

TEST(Envelope, BlockCountRoundsHalvesToEven)
{
    struct {
        int rate;
        std::size_t samples;
        std::size_t blocks;
    } cases[] = {
        {200, 2, 0}, // 0.5 blocks
        {200, 4, 2}, // 1.5
        {200, 6, 2}, // 2.5
        {200, 10, 4}, // 4.5
        {200, 12, 6}, // 5.5
        {8000, 1, 0},
        {8000, 2, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.samples);
        const TWaveFile w = FromSamples(c.rate, std::vector<int>(c.samples, 128));
        EXPECT_EQ(w.Summary.size(), c.blocks);
    }
}

TEST(Envelope, BlockBordersRoundHalvesToEven)
{
    // 150 samples per second: borders at 1.5, 3, 4.5, 6 -> samples 2, 3, 4, 6.
    // Block 2 runs from sample 3 to 4 (to 5 if 4.5 were rounded up).
    std::vector<int> x(8, 100);
    x[5] = 200;
    const TWaveFile w = FromSamples(150, x); // round(7 / 1.5) = 5 blocks
    ASSERT_EQ(w.Summary.size(), 5u);
    EXPECT_EQ(w.Summary[2], 0.0);
    EXPECT_GT(w.Summary[3], 0.0);
}

TEST(Envelope, RecordingsWithoutSamplesOrRate)
{
    const std::vector<std::string> files = {
        Wav({Fmt(1, 8000, 8)}),
        Wav({Fmt(1, 0, 8), Chunk("data", "abcd")}),
        Wav({Fmt(0, 8000, 8), Chunk("data", "abcd")}),
        Wav({Fmt(1, 8000, 4), Chunk("data", "abcd")}),
        Wav({Chunk("data", "abcd"), Fmt(1, 8000, 8)}),
    };
    for (const auto &bytes : files) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        const TWaveFile w(T0, "/x/a.wav", TRIFFchunk::FromBytes(bytes));
        EXPECT_TRUE(w.Summary.empty());
        EXPECT_EQ(w.Ende, w.Anfang);
    }
}

// ---- files that are not recordings ----------------------------------------

std::string TempPath(const std::string &name)
{
    return ::testing::TempDir() + "waveu_test_" + std::to_string(::getpid()) + "_" + name;
}

void WriteFile(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(WaveFileOpen, BadFilesRaiseTheInvalidFileAssertion)
{
    const std::string dir = TempPath("dir");
    ::mkdir(dir.c_str(), 0700);
    const std::string one = TempPath("one.wav");
    WriteFile(one, "R");
    const std::string text = TempPath("text.wav");
    WriteFile(text, "Datum;Zeit;B\n01.01.2025;00:00:00;1\n");
    const std::string gone = TempPath("gone.wav");
    WriteFile(gone, Wav({Fmt(1, 8000, 8), Chunk("data", "ab")}));
    std::remove(gone.c_str()); // vanishes between the log naming it and the reading
    const std::string fifo = TempPath("fifo.wav");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0); // nobody writes: opening must not wait

    for (const std::string &path : {dir, one, text, gone, fifo, std::string()}) {
        SCOPED_TRACE(path);
        try {
            TWaveFile w(T0, path);
            ADD_FAILURE() << "no error";
        } catch (const rtl::EAssertionFailed &e) {
            EXPECT_EQ(e.Message(), "TRiffChunk.Create: Invalid File");
        }
    }
    ::rmdir(dir.c_str());
    std::remove(one.c_str());
    std::remove(text.c_str());
    std::remove(fifo.c_str());
}

TEST(WaveFileOpen, CutOffFileKeepsItsCompleteFrames)
{
    const std::string path = TempPath("cut.wav");
    std::ifstream in(Dir + "tone_44k_s16_stereo.wav", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    bytes.resize(44 + 4 * 1000 + 3); // header, 1000 frames, 3 bytes of the next
    WriteFile(path, bytes);
    const TWaveFile w(T0, path);
    std::remove(path.c_str());
    EXPECT_EQ(w.Chunk.Samples.size(), 1000u);
    EXPECT_NEAR(Seconds(w), 1000.0 / 44100.0, 1e-6);
}

// ---- which recording the pointer picks ------------------------------------

// A recording from day `from` to day `to` (whole and half days keep the
// distances exact).
TWaveFile Strip(double from, double to)
{
    TWaveFile w(from, "/x/a.wav", TRIFFchunk::FromBytes(Wav({Fmt(1, 8000, 8)})));
    w.Ende = to;
    return w;
}

TEST(WaveFileNearest, PicksTheStripNearestInTime)
{
    // Three recordings over days 10..20, 30..35 and 30..40.
    TWaveFileList list;
    list.push_back(std::make_unique<TWaveFile>(Strip(10, 20)));
    list.push_back(std::make_unique<TWaveFile>(Strip(30, 35)));
    list.push_back(std::make_unique<TWaveFile>(Strip(30, 40)));
    struct {
        double day;
        int nearest;
    } cases[] = {
        {0, 0},     // before all
        {10, 0},    // on a start
        {15, 0},    // inside
        {24.5, 0},  // nearer the end of the first
        {25, 0},    // equally far: the first in the list
        {25.5, 1},
        {33, 1},    // inside two: the first in the list
        {35.5, 2},  // inside the third only
        {1000, 2},  // no distance limit
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.day);
        EXPECT_EQ(NearestWaveFile(list, c.day), c.nearest);
    }
    EXPECT_EQ(NearestWaveFile(TWaveFileList{}, 15), -1);
}

} // namespace
