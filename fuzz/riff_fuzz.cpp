// RIFF/WAV: any bytes read from memory and from a file give the same samples
// and layout, and the loudness envelope of whatever was read can be made.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

#include "audio/riffu.h"
#include "audio/waveu.h"
#include "fuzzordner.h"
#include "rtl/errors.h"

namespace {

[[noreturn]] void Fehler(const char *was)
{
    std::fprintf(stderr, "riff: %s\n", was);
    std::abort();
}

// Two readings count as the same only when the format tag, channels, bits per sample, rate and
// samples all match.
bool Gleich(const TRIFFchunk &a, const TRIFFchunk &b)
{
    return a.FormatTag == b.FormatTag && a.Channels == b.Channels && a.BitsPerSample == b.BitsPerSample &&
           a.SampleRate == b.SampleRate && a.Samples == b.Samples;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    std::optional<TRIFFchunk> ausSpeicher;
    try {
        // FromBytes refuses input only through rtl::EAssertionFailed; any other exception leaves
        // the run and counts as a finding.
        ausSpeicher.emplace(TRIFFchunk::FromBytes(bytes));
    } catch (const rtl::EAssertionFailed &) {
    }
    // Records whether the memory reading succeeded, which decides the outcome the file reading
    // must have.
    const bool gelesen = ausSpeicher.has_value();

    // The same bytes go into a file, so that the constructor taking a descriptor reads exactly
    // what FromBytes read.
    const std::string pfad = dzfuzz::TFuzzOrdner::Get().Schreibe("a.wav", bytes);
    const int fd = ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        Fehler("cannot open the written file");
    try {
        // Both outcomes are checked: a successful file read must match the memory reading, and a
        // refused one is allowed only when memory refused too.
        TRIFFchunk ausDatei(fd);
        if (!gelesen || !Gleich(*ausSpeicher, ausDatei))
            Fehler("the file reads otherwise than the same bytes in memory");
    } catch (const rtl::EAssertionFailed &) {
        if (gelesen)
            Fehler("the file is refused, the same bytes in memory are not");
    }
    ::close(fd);

    if (gelesen) {
        // The memory reading is moved into the wave file, and ausSpeicher is not used afterwards.
        TWaveFile w(0, pfad, std::move(*ausSpeicher));
        if (w.Ende < w.Anfang)
            Fehler("the recording ends before it starts");
        // The test is written negated so that a NaN value also counts as outside 0..1.
        for (double s : w.Summary)
            if (!(s >= 0 && s <= 1))
                Fehler("an envelope value outside 0..1");
    }
    return 0;
}
