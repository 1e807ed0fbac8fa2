// The stats command against the reader alone, on the same generated log of
// 1 000 000 rows x 4 channels: what the command adds to reading.
//
// A campaign: stats --json over a folder of logs in one call of the built
// tool, against one call per log as a shell loop makes them. The folder holds
// DZ_BENCH_LOGS logs (default 200) of DZ_BENCH_ROWS rows (default 100 000)
// x 4 channels; with --benchmark_filter=Kampagne only these two run.
#include "logdata/voklogreader.h"
#include "tool/logcommands.h"
#include "tool/toolcmd.h"

#include "loggen.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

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

// ---- a campaign --------------------------------------------------------------------

long Zahl(const char *Name, long Vorgabe)
{
    const char *w = std::getenv(Name);
    return w && *w ? std::strtol(w, nullptr, 10) : Vorgabe;
}

// The folder of the campaign, removed again when the program ends: one
// generated log written by the log writer, copied for the others.
struct TKampagne {
    std::filesystem::path Ordner;
    std::vector<std::string> Logs;
    TKampagne()
        : Ordner(std::filesystem::temp_directory_path() / ("dztool-kampagne-" + std::to_string(getpid())))
    {
        const long logs = Zahl("DZ_BENCH_LOGS", 200), zeilen = Zahl("DZ_BENCH_ROWS", 100000);
        std::filesystem::create_directories(Ordner);
        for (long i = 0; i < logs; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "log-%04ld.txt", i);
            Logs.push_back((Ordner / name).string());
        }
        auto d = MakeBenchLog(zeilen, 4);
        d->DateiName = Logs.front();
        LogSpeichern(*d, nullptr);
        for (std::size_t i = 1; i < Logs.size(); ++i)
            std::filesystem::copy_file(Logs.front(), Logs[i]);
    }
    ~TKampagne()
    {
        std::error_code ec;
        std::filesystem::remove_all(Ordner, ec);
    }
};

const TKampagne &Kampagne()
{
    static const TKampagne k;
    return k;
}

// Runs the built tool with Args, its standard output into /dev/null;
// answers its exit code.
int Tool(const std::vector<std::string> &Args)
{
    std::vector<char *> argv;
    std::string exe = DZ_TOOL_EXE;
    argv.push_back(exe.data());
    std::vector<std::string> kopie = Args;
    for (std::string &a : kopie)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_addopen(&aktionen, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, exe.c_str(), &aktionen, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&aktionen);
    if (rc != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_KampagneEinAufruf(benchmark::State &state)
{
    const TKampagne &k = Kampagne();
    for (auto _ : state) {
        if (Tool({"stats", "--json", k.Ordner.string()}) != 0) {
            state.SkipWithError("dozevuz-tool stats failed");
            return;
        }
    }
    state.counters["logs"] = double(k.Logs.size());
}
BENCHMARK(BM_KampagneEinAufruf)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_KampagneJeLogEinAufruf(benchmark::State &state)
{
    const TKampagne &k = Kampagne();
    for (auto _ : state) {
        for (const std::string &log : k.Logs) {
            if (Tool({"stats", "--json", log}) != 0) {
                state.SkipWithError("dozevuz-tool stats failed");
                return;
            }
        }
    }
    state.counters["logs"] = double(k.Logs.size());
}
BENCHMARK(BM_KampagneJeLogEinAufruf)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
