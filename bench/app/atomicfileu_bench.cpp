// Saving a large log goes through TAtomicFile in short pieces (one field or
// one row at a time). Measures 50 MB written in 40-byte pieces, with and
// without the commit (which forces everything to the disk).
//
//   atomicfileu_bench [--benchmark_filter=...]   (DZ_BENCH_DIR picks the folder; default: temp folder)

#include "app/atomicfileu.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr std::size_t TotalBytes = 50u << 20;
constexpr std::size_t PieceBytes = 40;

std::string BenchFolder()
{
    if (const char *d = std::getenv("DZ_BENCH_DIR"); d && *d)
        return d;
    return std::filesystem::temp_directory_path().string();
}

void WriteLog(benchmark::State &state, bool commit)
{
    const std::string target = BenchFolder() + "/dz-atomicfile-bench-" + std::to_string(::getpid()) + ".txt";
    char piece[PieceBytes];
    for (std::size_t i = 0; i < PieceBytes; ++i)
        piece[i] = static_cast<char>('0' + i % 10);
    piece[PieceBytes - 1] = '\n';
    for (auto _ : state) {
        TAtomicFile f(target);
        for (std::size_t done = 0; done < TotalBytes; done += PieceBytes) {
            piece[0] = static_cast<char>('A' + (done >> 20) % 26);
            f.Write(piece, PieceBytes);
        }
        if (commit)
            f.Commit();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TotalBytes));
    std::filesystem::remove(target);
}

void BM_AtomicFile50MBIn40BytePieces_Commit(benchmark::State &state) { WriteLog(state, true); }
void BM_AtomicFile50MBIn40BytePieces_NoCommit(benchmark::State &state) { WriteLog(state, false); }

BENCHMARK(BM_AtomicFile50MBIn40BytePieces_Commit)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_AtomicFile50MBIn40BytePieces_NoCommit)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace
