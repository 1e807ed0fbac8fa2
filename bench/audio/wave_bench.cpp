// Reading a recording and computing its loudness envelope, for recordings of
// a few seconds up to ten minutes (the log reader does this for every audio
// comment when a log opens).
#include "audio/waveu.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

std::string U32(std::uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string U16(std::uint16_t v) { return {char(v), char(v >> 8)}; }

// A mono recording of `seconds` at `rate` with `bits` per sample (a tone).
std::string Recording(int seconds, std::uint32_t rate, std::uint16_t bits)
{
    const std::uint16_t w = bits / 8;
    std::string data(std::size_t(seconds) * rate * w, '\0');
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = char(128 + ((i / w) % 20 < 10 ? 60 : -60));
    const std::string fmt = "fmt " + U32(16) + U16(1) + U16(1) + U32(rate) + U32(rate * w) + U16(w) + U16(bits);
    const std::string body = "WAVE" + fmt + "data" + U32(std::uint32_t(data.size())) + data;
    return "RIFF" + U32(std::uint32_t(body.size())) + body;
}

void BM_ReadAndEnvelope(benchmark::State &state)
{
    const std::string bytes = Recording(int(state.range(0)), std::uint32_t(state.range(1)), std::uint16_t(state.range(2)));
    for (auto _ : state) {
        TWaveFile w(1000.0, "/x/a.wav", TRIFFchunk::FromBytes(bytes));
        benchmark::DoNotOptimize(w.Summary.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
BENCHMARK(BM_ReadAndEnvelope)
    ->Args({10, 8000, 8})
    ->Args({600, 8000, 8})
    ->Args({600, 44100, 16})
    ->Unit(benchmark::kMillisecond);

} // namespace
