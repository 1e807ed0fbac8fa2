// The KML export of a 1 000 000-row log (a row every 100 ms) along a
// 10 000-fix track at the 0.1 s step: the document alone, the document
// written to a file, and the whole batch command from the log file on.
// Argument: the number of channels, all exported.
#include "gps/kmlexport.h"
#include "logdata/voklogreader.h"

#include "kmlbench.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

constexpr std::int64_t Zeilen = 1000000;
constexpr int Fixes = 10000;

std::string Ausgabe()
{
    return (std::filesystem::temp_directory_path() / ("dz-kmlbench-" + std::to_string(getpid()) + ".kml")).string();
}

TKMLOptionen Optionen()
{
    TKMLOptionen o;
    o.Zeitschritt = KMLZeitschritte[2];
    o.WertAuswahl = wa_max;
    return o;
}

// Reading a track of 10 000 and of 1 000 000 fixes: the time grows with the size.
void BM_ReadGPX(benchmark::State &state)
{
    const std::string gpx = BenchGPXFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TPosDaten pos("bench.txt");
        pos.ReadFromGPX(gpx);
        benchmark::DoNotOptimize(pos.Track.data());
    }
    state.SetBytesProcessed(state.iterations() * rtl::FileSize(gpx));
}
BENCHMARK(BM_ReadGPX)->Arg(Fixes)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_KMLDocument(benchmark::State &state)
{
    auto log = MakeBenchLog(Zeilen, static_cast<int>(state.range(0)));
    const std::string gpx = BenchGPXFile(Fixes);
    std::size_t bytes = 0;
    for (auto _ : state) {
        TPosDaten pos("bench.txt");
        pos.ReadFromGPX(gpx);
        KMLAusLog(pos, *log, Optionen());
        state.PauseTiming();
        bytes = pos.KMLText().size();
        state.ResumeTiming();
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_KMLDocument)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_KMLFile(benchmark::State &state)
{
    auto log = MakeBenchLog(Zeilen, static_cast<int>(state.range(0)));
    const std::string gpx = BenchGPXFile(Fixes);
    const std::string aus = Ausgabe();
    for (auto _ : state) {
        TPosDaten pos("bench.txt");
        pos.ReadFromGPX(gpx);
        KMLAusLog(pos, *log, Optionen());
        pos.WriteKML(aus);
    }
    state.counters["MB"] = static_cast<double>(rtl::FileSize(aus)) / 1e6;
    std::remove(aus.c_str());
}
BENCHMARK(BM_KMLFile)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// What `dozevuz-tool kml LOG GPX OUT --step 0.1s` does: read the log, then the rest.
void BM_KMLCommand(benchmark::State &state)
{
    const std::string log = BenchLogFile(Zeilen, static_cast<int>(state.range(0)));
    const std::string gpx = BenchGPXFile(Fixes);
    const std::string aus = Ausgabe();
    TKMLAuftrag a;
    a.Optionen = Optionen();
    for (auto _ : state) {
        auto d = ReadVOKLog(log, nullptr, {});
        KMLDateiErzeugen(*d, "bench.txt", {}, gpx, aus, a);
    }
    state.counters["MB"] = static_cast<double>(rtl::FileSize(aus)) / 1e6;
    std::remove(aus.c_str());
}
BENCHMARK(BM_KMLCommand)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
