// Speed of the log reader and writer and of the channel statistics.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "logdata/voklogreader.h"
#include "logdata/voklogwriteru.h"
#include "loggen.h"

static void BM_ReadVOKLog(benchmark::State &state)
{
    // The file is generated on the first request for these rows and channels and reused
    // afterwards, so generation is never timed; the arguments are rows and channels.
    const std::string file = BenchLogFile(state.range(0), static_cast<int>(state.range(1)));
    const std::int64_t bytes = rtl::FileSize(file);
    for (auto _ : state) {
        auto d = ReadVOKLog(file, nullptr, nullptr);
        benchmark::DoNotOptimize(d->Zeiten.data());
    }
    // The throughput is based on the file's size on disk.
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_ReadVOKLog)->Args({100000, 4})->Args({100000, 10})->Args({1000000, 4})->Args({1000000, 10})
    ->Args({10000000, 4})->Unit(benchmark::kMillisecond)->UseRealTime();

// The same file read in one piece, from the start to the end.
static void BM_ReadVOKLogEinStueck(benchmark::State &state)
{
    const std::string file = BenchLogFile(state.range(0), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        // Same file and loop as BM_ReadVOKLog but with a fourth argument of 1; compare with its
        // {1000000, 4} case.
        auto d = ReadVOKLog(file, nullptr, nullptr, 1);
        benchmark::DoNotOptimize(d->Zeiten.data());
    }
    state.SetBytesProcessed(state.iterations() * rtl::FileSize(file));
}
BENCHMARK(BM_ReadVOKLogEinStueck)->Args({1000000, 4})->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_WriteVOKLog(benchmark::State &state)
{
    const std::string file = BenchLogFile(state.range(0), static_cast<int>(state.range(1)));
    // Read once outside the loop. The name is redirected so the writes never overwrite the cached
    // input file; the byte rate uses the file left by the last write.
    auto d = ReadVOKLog(file, nullptr, nullptr);
    d->DateiName = "/tmp/dz-logbench-write.txt";
    for (auto _ : state)
        LogSpeichern(*d, nullptr);
    state.SetBytesProcessed(state.iterations() * rtl::FileSize(d->DateiName));
}
BENCHMARK(BM_WriteVOKLog)->Args({100000, 4})->Args({1000000, 4})->Args({1000000, 10})->Unit(benchmark::kMillisecond);

// Takes channel 0 out of a one-channel generated log; the rest of the document is freed on return.
// The range covers all n rows.
static std::unique_ptr<TKanal> StatsKanal(std::int64_t n)
{
    auto d = MakeBenchLog(n, 1);
    auto k = std::move(d->Kanaele[0]);
    k->Params.Von = 0;
    k->Params.Bis = static_cast<std::int32_t>(n - 1);
    k->Params.Spalten = 1400;
    k->Params.SchwellenArt = fs_absAnst;
    k->Params.Schwelle = 20;
    // 0.1 / 86400 of a day is 100 ms, the generator's row spacing.
    k->Intervall = 0.1 / 86400;
    return k;
}

static void BM_MStats(benchmark::State &state)
{
    auto k = StatsKanal(state.range(0));
    for (auto _ : state) {
        k->MStats();
        benchmark::DoNotOptimize(k->Stats.Perzentil95);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MStats)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A noisy survey signal (independent noise on every sample, a broad bump now
// and then) with the default criterion, as the viewer computes it on a zoom.
static void BM_MStatsNoisy(benchmark::State &state)
{
    const std::int64_t n = state.range(0);
    auto k = std::make_unique<TKanal>("K", 'B');
    k->SetAnz(n);
    // A fixed seed gives the same samples on every run.
    std::mt19937 gen(42);
    std::normal_distribution<float> noise(0, 1.5f);
    for (std::int64_t i = 0; i < n; ++i) {
        // The bump peaks at 400 where i % 200000 is 100000 and falls to about 147 at 8000 samples
        // away; e.g. i = 100000 gives about 415 with the 15 base.
        const float bump = 400.f * std::exp(-std::pow(static_cast<float>(i % 200000 - 100000) / 8000.f, 2.f));
        k->Messwerte[static_cast<std::size_t>(i)] = 15.f + noise(gen) + bump;
    }
    k->Params.Von = 0;
    k->Params.Bis = static_cast<std::int32_t>(n - 1);
    k->Params.Spalten = 1432;
    k->Intervall = 0.1 / 86400;
    for (auto _ : state) {
        k->MStats();
        benchmark::DoNotOptimize(k->Stats.Perzentil95);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MStatsNoisy)->Arg(1000000)->Unit(benchmark::kMillisecond);

static void BM_MakeStatsUnchanged(benchmark::State &state)
{
    auto k = StatsKanal(1000000);
    // Called once before the loop, so each timed call follows one with the same data and
    // parameters.
    k->MakeStats();
    for (auto _ : state) {
        k->MakeStats();
        benchmark::DoNotOptimize(k->Stats.Anzahl);
    }
}
BENCHMARK(BM_MakeStatsUnchanged)->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
