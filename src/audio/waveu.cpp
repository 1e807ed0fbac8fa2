/*
 * Loads an audio comment into a TWaveFile and answers which comment lies nearest a given time.
 * ReadChunk opens the file non-blocking, refuses anything but a regular file and hands the
 * descriptor to TRIFFchunk, while TFdCloser closes it on every way out. Init then derives Ende
 * from the sample count and rate, and MakeSummary turns the samples into a loudness envelope of 10
 * ms steps scaled to 0..1. Both NearestWaveFile overloads feed the same Nearest scan through a
 * getter lambda.
 */
#include "audio/waveu.h"

#include "rtl/errors.h"
#include "rtl/numfmt.h"

#include <algorithm>
#include <cmath>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct TFdCloser {
    int fd;
    ~TFdCloser() { ::close(fd); }
};

TRIFFchunk ReadChunk(const std::string &FileName)
{
    // Non-blocking, so that a named pipe in place of the recording cannot
    // stop the program; only regular files are read.
    const int fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throw rtl::EAssertionFailed(RiffInvalidFileMessage);
    // Built only once fd is known to be valid; it closes fd when fstat or the regular-file check
    // throws, when TRIFFchunk throws and after a normal return.
    TFdCloser closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        throw rtl::EAssertionFailed(RiffInvalidFileMessage);
    return TRIFFchunk(fd);
}

template <class Get>
int Nearest(std::size_t n, Get get, rtl::TDateTime Zeit)
{
    // Stays -1 until the first non-null entry; the strict < keeps the first of equal distances.
    int best = -1;
    double bestDist = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const TWaveFile *w = get(i);
        if (!w)
            continue;
        double d = 0;
        if (Zeit < w->Anfang)
            d = w->Anfang - Zeit;
        else if (Zeit > w->Ende)
            d = Zeit - w->Ende;
        if (best < 0 || d < bestDist) {
            best = int(i);
            bestDist = d;
        }
    }
    return best;
}

} // namespace

TWaveFile::TWaveFile(rtl::TDateTime Anfang_, const std::string &FileName)
    : Chunk(ReadChunk(FileName)), Anfang(Anfang_), WavName(FileName)
{
    Init();
}

TWaveFile::TWaveFile(rtl::TDateTime Anfang_, const std::string &FileName, TRIFFchunk Chunk_)
    : Chunk(std::move(Chunk_)), Anfang(Anfang_), WavName(FileName)
{
    Init();
}

void TWaveFile::Init()
{
    Zeile = -1;
    Ende = Anfang;
    // 8000 samples at 8000 per second put Ende one second (1/SecsPerDay of a day) after Anfang; a
    // rate of 0 leaves Ende = Anfang.
    if (Chunk.SampleRate > 0)
        Ende = Anfang + (double(Chunk.Samples.size()) / Chunk.SampleRate) / rtl::SecsPerDay;
    MakeSummary();
}

void TWaveFile::MakeSummary()
{
    Summary.clear();
    const auto &x = Chunk.Samples;
    const std::int64_t N = std::int64_t(x.size());
    const double r = Chunk.SampleRate;
    // Below 100 samples per second a 10 ms step holds no sample of its own:
    // such a file is no recording, and its steps would outnumber its samples
    // a hundredfold (gigabytes for a long chunk).
    if (N < 1 || r < 100)
        return;

    // 8001 samples at 8000 per second give n = round(8000 / 8000 / 0.01) = 100 steps.
    const std::int64_t n = rtl::RoundEven(double(N - 1) / r / 0.01);
    if (n <= 0)
        return;
    Summary.resize(std::size_t(n));
    for (std::int64_t j = 0; j < n; ++j) {
        // Block j runs from sample round(j * 0.01 * r) to round((j + 1) * 0.01 * r) inclusive, so
        // neighbours share a boundary sample: at 8000 per second block 0 is 0..80 and block 1 is
        // 80..160.
        const std::int64_t a = rtl::RoundEven(double(j) * 0.01 * r);
        const std::int64_t b = rtl::RoundEven(double(j + 1) * 0.01 * r);
        const std::int64_t k = std::max<std::int64_t>(a, 0);
        const std::int64_t e = std::min<std::int64_t>(b, N - 1);
        if (e < k)
            continue; // no sample in this block: it stays 0
        const double m = double(e - k + 1);
        double sum = 0;
        for (std::int64_t i = k; i <= e; ++i)
            sum += x[std::size_t(i)];
        const double mu = sum / m;
        double sq = 0;
        for (std::int64_t i = k; i <= e; ++i) {
            const double d = x[std::size_t(i)] - mu;
            sq += d * d;
        }
        // The root of the summed squared deviations from the block mean, divided by the block's
        // sample count.
        Summary[std::size_t(j)] = std::sqrt(sq) / m;
    }

    double M = 0;
    for (double v : Summary)
        M = std::max(M, v);
    // The 0.1 floor keeps quiet recordings small: a maximum of 0.05 scales every value to at most
    // 0.5 instead of full height.
    const double div = M < 0.1 ? 0.1 : M;
    for (double &v : Summary)
        v /= div;
}

int NearestWaveFile(std::span<const TWaveFile *const> Liste, rtl::TDateTime Zeit)
{
    return Nearest(Liste.size(), [&](std::size_t i) { return Liste[i]; }, Zeit);
}

int NearestWaveFile(const TWaveFileList &Liste, rtl::TDateTime Zeit)
{
    return Nearest(Liste.size(), [&](std::size_t i) { return Liste[i].get(); }, Zeit);
}
