// riffU: the samples of one RIFF/WAVE file (an audio comment recorded by the
// meter beside its log).
//
// The reader walks the chunks of the file and keeps, for every sample frame
// of the "data" chunks (one sample of each channel), the unsigned value of the
// frame's first byte (0 to 255; 128 is silence in an 8-bit recording). Of a
// stereo or a 16-bit recording that is the first channel's first byte. Nothing of the file is trusted
// beyond the bytes that are really there: a size field larger than the rest
// of the file reads as a cut-off chunk, and memory grows only with the bytes
// actually read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The message of a file that is not RIFF/WAVE (or cannot be read at all).
inline constexpr const char *RiffInvalidFileMessage = "TRiffChunk.Create: Invalid File";

// A chunk of this size or more ends the reading (the samples before it remain).
inline constexpr std::uint32_t RiffMaxChunkSize = 104857600; // 100 MiB

// Where the reader takes its bytes from. Read returns the number of bytes
// stored (less than asked only at the end of the input); it raises nothing on
// a plain end of input. Skip passes over bytes and returns how many there were.
class TRiffSource {
public:
    virtual ~TRiffSource() = default;
    virtual std::size_t Read(void *buf, std::size_t n) = 0;
    virtual std::uint64_t Skip(std::uint64_t n);
    // The bytes left, or UnknownRemaining when the source cannot tell.
    virtual std::uint64_t Remaining() const { return UnknownRemaining; }
    static constexpr std::uint64_t UnknownRemaining = ~std::uint64_t(0);
};

class TRIFFchunk {
public:
    // Reads the samples from an open file handle (a POSIX file descriptor,
    // left open). Raises rtl::EAssertionFailed with RiffInvalidFileMessage when
    // the file does not start with "RIFF" .... "WAVE" or cannot be read.
    explicit TRIFFchunk(int Handle);
    // The same from any source (tests and memory buffers).
    explicit TRIFFchunk(TRiffSource &Source);
    // The same from bytes in memory.
    static TRIFFchunk FromBytes(std::string_view Bytes);

    std::int32_t FormatTag = 0;
    std::int32_t Channels = 0;
    std::int32_t BitsPerSample = 0;
    std::int32_t SampleRate = 0;
    // One value per sample frame, the first byte of the frame (0..255).
    std::vector<std::uint8_t> Samples;

    // True when a "fmt " chunk gave a usable layout: at least one channel, a
    // sample width of 8 bits or more and a rate above 0.
    bool FormatUsable() const { return Channels > 0 && BitsPerSample >= 8 && SampleRate > 0; }

private:
    TRIFFchunk() = default;
    void Load(TRiffSource &Source);
};
