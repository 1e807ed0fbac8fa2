/*
 * Tests TRIFFchunk, which reads a RIFF/WAVE image from a byte string or a file descriptor into
 * format fields and a Samples list. The table cases are built with the wavbytes helpers. They fix
 * which byte of each frame becomes a sample and how skipped, odd-sized, cut-off or oversized
 * chunks end reading without an error. NotRiffWave covers the inputs rejected with
 * EAssertionFailed. The truncation and random-damage tests require that any input either raises
 * that error or yields samples whose capacity stays within the input size. The last tests read
 * from a file, a pipe and a closed descriptor.
 */
#include "audio/riffu.h"

#include "audio/wavbytes.h"
#include "rtl/errors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

using namespace wavbytes;
using ::testing::ElementsAreArray;

namespace {

// One channel, 8000 Hz, 8 bits: the fmt chunk shared by most cases.
const std::string Mono8k8 = Fmt(1, 8000, 8);

// Expected reader results. Channels, bits and rate are the values the reader holds afterwards,
// which are zero when no fmt field was read.
struct TReadCase {
    const char *name;
    std::string bytes;
    std::vector<int> samples;
    int channels;
    int bits;
    int rate;
};

std::vector<TReadCase> ReadCases()
{
    // A header whose size field of 4 covers only "WAVE". Cases built on it have no complete chunk
    // after it.
    const std::string hdr = "RIFF" + U32(4) + "WAVE";
    // Each frame is channels times bits/8 bytes, and only its first byte is kept: 16-bit stereo
    // bytes 1 to 8 form two 4-byte frames and give samples 1 and 5. A cut-off 16-bit chunk
    // claiming 8 bytes with 5 present keeps frames 1,2 and 3,4 and drops byte 5. Sizes of
    // RiffMaxChunkSize or more stop reading, while smaller claims are read as far as the bytes go.
    return {
        {"header only", hdr, {}, 0, 0, 0},
        {"chunk header cut after 5 bytes", hdr + std::string("fmt \x10", 5), {}, 0, 0, 0},
        {"8-bit mono", Wav({Mono8k8, Chunk("data", Bytes({128, 0, 255, 7}))}), {128, 0, 255, 7}, 1, 8, 8000},
        {"format code is not checked",
         Wav({Fmt(1, 8000, 8, 0x55), Chunk("data", Bytes({1, 2}))}), {1, 2}, 1, 8, 8000},
        {"16-bit mono takes the low byte of each sample",
         Wav({Fmt(1, 44100, 16), Chunk("data", Bytes({0x10, 0x80, 0x20, 0x7F, 0x30, 0x00}))}),
         {0x10, 0x20, 0x30}, 1, 16, 44100},
        {"8-bit stereo takes the first channel",
         Wav({Fmt(2, 8000, 8), Chunk("data", Bytes({10, 20, 11, 21, 12, 22}))}), {10, 11, 12}, 2, 8, 8000},
        {"16-bit stereo takes the first byte of each frame",
         Wav({Fmt(2, 8000, 16), Chunk("data", Bytes({1, 2, 3, 4, 5, 6, 7, 8}))}), {1, 5}, 2, 16, 8000},
        {"24-bit mono", Wav({Fmt(1, 8000, 24), Chunk("data", Bytes({1, 2, 3, 4, 5, 6}))}), {1, 4}, 1, 24, 8000},
        {"unknown chunks are skipped",
         Wav({Chunk("LIST", "abcd"), Mono8k8, Chunk("fact", U32(2)), Chunk("data", Bytes({5, 6}))}),
         {5, 6}, 1, 8, 8000},
        {"pad byte after an odd-sized chunk is skipped",
         Wav({Mono8k8, Chunk("LIST", "abc"), Chunk("data", Bytes({9, 8}))}), {9, 8}, 1, 8, 8000},
        {"odd-sized data chunk then another data chunk",
         Wav({Mono8k8, Chunk("data", Bytes({1, 2, 3})), Chunk("data", Bytes({4}))}), {1, 2, 3, 4}, 1, 8, 8000},
        {"odd-sized chunk at the end without its pad byte",
         Wav({Mono8k8, Chunk("data", Bytes({1, 2, 3}), false)}), {1, 2, 3}, 1, 8, 8000},
        {"data before fmt has no sample width",
         Wav({Chunk("data", Bytes({1, 2})), Mono8k8, Chunk("data", Bytes({3}))}), {3}, 1, 8, 8000},
        {"data without any fmt", Wav({Chunk("data", Bytes({1, 2}))}), {}, 0, 0, 0},
        {"sample width under 8 bits", Wav({Fmt(1, 8000, 4), Chunk("data", Bytes({1, 2}))}), {}, 1, 4, 8000},
        {"zero channels", Wav({Fmt(0, 8000, 8), Chunk("data", Bytes({1, 2}))}), {}, 0, 8, 8000},
        {"sample rate 0", Wav({Fmt(1, 0, 8), Chunk("data", Bytes({1, 2}))}), {}, 1, 8, 0},
        {"a later fmt with rate 0 drops the samples",
         Wav({Mono8k8, Chunk("data", Bytes({1, 2})), Fmt(1, 0, 8)}), {}, 1, 8, 0},
        {"fmt chunk too short for the sample width",
         Wav({Chunk("fmt ", U16(1) + U16(1) + U32(8000)), Chunk("data", Bytes({1, 2}))}), {}, 1, 0, 8000},
        {"empty fmt chunk", Wav({Chunk("fmt ", ""), Chunk("data", Bytes({1}))}), {}, 0, 0, 0},
        {"data chunk claims more than the file: the bytes there are kept",
         Wav({Mono8k8, ChunkClaiming("data", 1000, Bytes({1, 2, 3}))}), {1, 2, 3}, 1, 8, 8000},
        {"cut-off 16-bit chunk keeps complete frames only",
         Wav({Fmt(1, 8000, 16), ChunkClaiming("data", 8, Bytes({1, 2, 3, 4, 5}))}), {1, 3}, 1, 16, 8000},
        {"reading stops after a cut-off chunk",
         Wav({Mono8k8, ChunkClaiming("LIST", 20, "data" + U32(2) + Bytes({1, 2}))}), {}, 1, 8, 8000},
        {"size 0xFFFFFFFF stops; samples before it remain",
         Wav({Mono8k8, Chunk("data", Bytes({1, 2})), ChunkClaiming("data", 0xFFFFFFFFu, Bytes({3, 4}))}),
         {1, 2}, 1, 8, 8000},
        {"size of exactly 100 MiB stops",
         Wav({Mono8k8, Chunk("data", Bytes({1})), ChunkClaiming("data", RiffMaxChunkSize, Bytes({3, 4}))}),
         {1}, 1, 8, 8000},
        {"size just under 100 MiB is read as far as the file goes",
         Wav({Mono8k8, ChunkClaiming("data", RiffMaxChunkSize - 1, Bytes({3, 4}))}), {3, 4}, 1, 8, 8000},
        {"fmt of 0xFFFFFFFF bytes stops before its fields",
         Wav({ChunkClaiming("fmt ", 0xFFFFFFFFu, Mono8k8.substr(8))}), {}, 0, 0, 0},
        {"huge channel count and width: frame wider than the data",
         Wav({Fmt(0xFFFF, 8000, 0xFFF8), Chunk("data", Bytes({1, 2, 3, 4}))}), {}, 0xFFFF, 0xFFF8, 8000},
    };
}

void PrintTo(const TReadCase &c, std::ostream *os) { *os << c.name; }

class RiffRead : public ::testing::TestWithParam<TReadCase> {};

// Besides the fields and samples, the capacity check shows that storage follows the input length,
// so even a claim of 0xFFFFFFFF bytes reserves no more.
TEST_P(RiffRead, FieldsAndSamples)
{
    const TReadCase &c = GetParam();
    const TRIFFchunk chunk = TRIFFchunk::FromBytes(c.bytes);
    EXPECT_EQ(chunk.Channels, c.channels);
    EXPECT_EQ(chunk.BitsPerSample, c.bits);
    EXPECT_EQ(chunk.SampleRate, c.rate);
    EXPECT_THAT(std::vector<int>(chunk.Samples.begin(), chunk.Samples.end()), ElementsAreArray(c.samples));
    // Memory follows the bytes that are there, never a size field.
    EXPECT_LE(chunk.Samples.capacity(), c.bytes.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, RiffRead, ::testing::ValuesIn(ReadCases()),
                         [](const auto &info) {
                             std::string n;
                             for (const char *p = info.param.name; *p; ++p)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

// An image holding only a fmt chunk still fills all four fields, and the format tag 3 is kept as
// given.
TEST(RiffRead, FmtFields)
{
    const TRIFFchunk c = TRIFFchunk::FromBytes(Wav({Fmt(2, 44100, 16, 3)}));
    EXPECT_EQ(c.FormatTag, 3);
    EXPECT_EQ(c.Channels, 2);
    EXPECT_EQ(c.SampleRate, 44100);
    EXPECT_EQ(c.BitsPerSample, 16);
}

// Every input lacks a full 12-byte header or carries a wrong RIFF or WAVE tag. Each must raise
// EAssertionFailed with the same message.
TEST(RiffRead, NotRiffWave)
{
    const std::string good = Wav({Mono8k8, Chunk("data", "ab")});
    const std::vector<std::string> bad = {
        "",
        "R",
        good.substr(0, 11),
        "RIFX" + good.substr(4),
        good.substr(0, 8) + "WAVF" + good.substr(12),
        "RIFF" + U32(4) + "AVI ",
        std::string(64, '\0'),
    };
    for (const std::string &b : bad) {
        SCOPED_TRACE(testing::PrintToString(b));
        try {
            TRIFFchunk::FromBytes(b);
            ADD_FAILURE() << "no error";
        } catch (const rtl::EAssertionFailed &e) {
            EXPECT_EQ(e.Message(), "TRiffChunk.Create: Invalid File");
        }
    }
}

// Truncating a real layout at every length must never crash, and what is
// read is always a prefix of the full sample list.
TEST(RiffRead, EveryTruncationReadsAPrefix)
{
    // The 37 values i*7 stay below 256 and are all different, so a sample taken from the wrong
    // place would show.
    std::string data;
    for (int i = 0; i < 37; ++i)
        data += char(i * 7);
    const std::string full = Wav({Chunk("LIST", "xyz"), Fmt(1, 8000, 8), Chunk("data", data)});
    const TRIFFchunk whole = TRIFFchunk::FromBytes(full);
    ASSERT_EQ(whole.Samples.size(), data.size());
    // Starts at 12, the length of the bare header, which the table shows reads without error.
    // Every longer prefix must then yield a prefix of the full samples.
    for (std::size_t len = 12; len <= full.size(); ++len) {
        SCOPED_TRACE(len);
        const TRIFFchunk part = TRIFFchunk::FromBytes(full.substr(0, len));
        ASSERT_LE(part.Samples.size(), whole.Samples.size());
        EXPECT_TRUE(std::equal(part.Samples.begin(), part.Samples.end(), whole.Samples.begin()));
    }
}

// Random damage to a small recording (seeded, so a failure repeats): every
// outcome is either the invalid-file error or samples within the file's size.
TEST(RiffRead, RandomDamageNeverCrashesOrOverallocates)
{
    const std::string good = Wav({Chunk("LIST", "abcde"), Fmt(2, 8000, 16), Chunk("data", std::string(40, 'x')),
                                  Chunk("data", std::string(9, 'y'))});
    // A fixed seed makes a failing round repeat on the next run.
    std::mt19937 rng(20261215);
    int read = 0;
    for (int round = 0; round < 5000; ++round) {
        std::string b = good;
        const int edits = 1 + int(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = rng() % b.size();
            // Each edit overwrites a byte, cuts the image at a random point or inserts a byte that
            // shifts everything after it.
            switch (rng() % 3) {
            case 0: b[at] = char(rng()); break;         // change a byte
            case 1: b.resize(at); break;                // cut the file
            default: b.insert(at, 1, char(rng())); break; // shift what follows
            }
            // Stops editing once the image is empty, because rng() % b.size() would then divide by
            // zero.
            if (b.empty())
                break;
        }
        try {
            const TRIFFchunk c = TRIFFchunk::FromBytes(b);
            // Capacity is checked rather than size, so storage reserved from a damaged size field
            // would also fail the test.
            ASSERT_LE(c.Samples.capacity(), b.size()) << round;
            read += !c.Samples.empty();
        } catch (const rtl::EAssertionFailed &) {
        }
    }
    // Requires at least one damaged image to still give samples, so the loop does more than
    // collect errors.
    EXPECT_GT(read, 0); // the damage left many files readable
}

std::string TempPath(const char *name)
{
    return ::testing::TempDir() + "riffu_test_" + std::to_string(::getpid()) + "_" + name;
}

TEST(RiffRead, FromFileHandleLeavesItOpenAndBoundsMemory)
{
    const std::string path = TempPath("claims.wav");
    // The data chunk claims 100 MiB - 2 bytes; the file holds 4.
    const std::string bytes = Wav({Mono8k8, ChunkClaiming("data", RiffMaxChunkSize - 2, Bytes({1, 2, 3, 4}))});
    {
        FILE *f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // The descriptor constructor reads up to the end of the file. The lseek check afterwards shows
    // the descriptor stays open and positioned there.
    const TRIFFchunk c(fd);
    EXPECT_THAT(std::vector<int>(c.Samples.begin(), c.Samples.end()), ElementsAreArray({1, 2, 3, 4}));
    EXPECT_LE(c.Samples.capacity(), bytes.size());
    EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), off_t(bytes.size())); // still open and readable
    ::close(fd);
    std::remove(path.c_str());
}

TEST(RiffRead, FromPipe)
{
    int p[2];
    ASSERT_EQ(::pipe(p), 0);
    const std::string bytes = Wav({Chunk("LIST", "abc"), Mono8k8, Chunk("data", Bytes({7, 8, 9}))});
    // The small image is written in full before reading. Closing the write end then gives the
    // reader an end of file, and the read works without seeking, which a pipe cannot do.
    ASSERT_EQ(::write(p[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
    ::close(p[1]);
    const TRIFFchunk c(p[0]);
    ::close(p[0]);
    EXPECT_THAT(std::vector<int>(c.Samples.begin(), c.Samples.end()), ElementsAreArray({7, 8, 9}));
}

TEST(RiffRead, ClosedHandleIsInvalid)
{
    int p[2];
    ASSERT_EQ(::pipe(p), 0);
    ::close(p[0]);
    ::close(p[1]);
    // With both ends closed, reading p[0] fails, and the constructor raises the same assertion
    // error as for a bad file.
    EXPECT_THROW(TRIFFchunk c(p[0]), rtl::EAssertionFailed);
}

} // namespace
