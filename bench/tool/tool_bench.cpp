// The stats command against the reader alone, on the same generated log of
// 1 000 000 rows x 4 channels: what the command adds to reading.
#include "logdata/voklogreader.h"
#include "tool/logcommands.h"
#include "tool/toolcmd.h"

#include "loggen.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// The generated log, removed again when the program ends.
struct TBenchLog {
    std::string Pfad;
    TBenchLog()
        : Pfad((std::filesystem::temp_directory_path() / ("dztool-bench-" + std::to_string(getpid()) + ".txt"))
                   .string())
    {
        auto d = MakeBenchLog(1000000, 4);
        d->DateiName = Pfad;
        LogSpeichern(*d, nullptr);
    }
    ~TBenchLog() { std::remove(Pfad.c_str()); }
};

const std::string &BenchLog()
{
    static const TBenchLog log;
    return log.Pfad;
}

void BM_ReadVOKLog(benchmark::State &state)
{
    const std::string &p = BenchLog();
    for (auto _ : state) {
        auto d = ReadVOKLog(p, nullptr, {});
        benchmark::DoNotOptimize(d.get());
    }
}
BENCHMARK(BM_ReadVOKLog)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ToolStats(benchmark::State &state)
{
    const std::string &p = BenchLog();
    const std::vector<std::string> args{"stats", p, "--all"};
    for (auto _ : state) {
        std::string aus, fehler;
        if (dztool::ToolMain(args, aus, fehler) != 0)
            state.SkipWithError(fehler.c_str());
        benchmark::DoNotOptimize(aus.data());
    }
}
BENCHMARK(BM_ToolStats)->Unit(benchmark::kMillisecond)->UseRealTime();

// The statistics alone, of the log read once: one thread, then one per core.
void BM_AlleStatistiken(benchmark::State &state)
{
    auto d = ReadVOKLog(BenchLog(), nullptr, {});
    for (auto &k : d->Kanaele) {
        k->Params.Von = 0;
        k->Params.Bis = d->Zeilen() - 1;
        k->Intervall = 0.1 / 86400;
    }
    for (auto _ : state) {
        for (auto &k : d->Kanaele)
            k->SetStatsOK(false);
        dztool::AlleStatistiken(d->Kanaele, static_cast<unsigned>(state.range(0)));
        benchmark::DoNotOptimize(d->Kanaele[0]->Stats.Mittelwert);
    }
}
BENCHMARK(BM_AlleStatistiken)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
