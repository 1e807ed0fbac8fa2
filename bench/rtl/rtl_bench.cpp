// Number and date text of the log writer and reader, per value.
#include "rtl/datetime.h"
#include "rtl/numfmt.h"
#include "rtl/numread.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Gives 4096 values; the seed is fixed, so every call returns the same sequence.
std::vector<double> values()
{
    std::vector<double> v(4096);
    std::uint64_t s = 1;
    for (double &x : v) {
        // Unsigned arithmetic wraps modulo 2^64.
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        // With q the scaled state, x = (q - 0.3) * 2000; e.g. q = 0.5 gives 400 and q = 0 gives
        // -600, so some values are negative.
        x = (static_cast<double>(s >> 11) / 9007199254740992.0 - 0.3) * 2000.0;
    }
    return v;
}

void FormatFloatPattern(benchmark::State &state, const char *pattern)
{
    auto v = values();
    std::size_t i = 0;
    // Converted once, so the loop times only the formatting.
    const std::string pat = pattern;
    for (auto _ : state) {
        // The mask equals i % 4096, since 4096 is a power of two, so i = 4096 reads v[0] again.
        std::string s = rtl::FormatFloat(pat, v[i++ & 4095], ',');
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(FormatFloatPattern, fixed3, "0.000");
BENCHMARK_CAPTURE(FormatFloatPattern, fixed2, "00.00");
BENCHMARK_CAPTURE(FormatFloatPattern, int4, "0000");
BENCHMARK_CAPTURE(FormatFloatPattern, optional, "##0.###");

void FloatToStrDefaultBench(benchmark::State &state)
{
    auto v = values();
    std::size_t i = 0;
    for (auto _ : state) {
        std::string s = rtl::FloatToStrDefault(v[i++ & 4095]);
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FloatToStrDefaultBench);

void ReadFloat(benchmark::State &state)
{
    auto v = values();
    std::vector<std::string> texts;
    for (double x : v)
        texts.push_back(rtl::FormatFloat("0.000", x, ','));
    std::size_t i = 0;
    for (auto _ : state) {
        double d = rtl::StrToFloatDef(texts[i++ & 4095], 0, ',');
        benchmark::DoNotOptimize(d);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ReadFloat);

void ValFloatBench(benchmark::State &state)
{
    auto v = values();
    std::vector<std::string> texts;
    for (double x : v)
        texts.push_back(rtl::FormatFloat("0.000", x, '.'));
    std::size_t i = 0;
    for (auto _ : state) {
        int pos;
        double d = rtl::ValFloat(texts[i++ & 4095], pos);
        benchmark::DoNotOptimize(d);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ValFloatBench);

void FormatLogTime(benchmark::State &state)
{
    double t = rtl::EncodeDateTime(2024, 5, 6, 7, 8, 9, 10);
    for (auto _ : state) {
        std::string s = rtl::FormatDateTime("dd.mm.yyyy hh:nn:ss,zzz", t);
        benchmark::DoNotOptimize(s);
        // Adding 0.25 / 86400 of a day moves the time 250 ms forward, so the seconds and
        // milliseconds fields change between calls.
        t += 0.25 / 86400;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FormatLogTime);

} // namespace
