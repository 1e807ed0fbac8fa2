// The spreadsheet export of a generated log (a row every 100 ms, four
// channels, error rows and comments now and then) into a workbook file:
// the time of the whole export (workbook, statistics, chart, the copy
// through the atomic file). Peak memory: xlsxrss.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "loggen.h"
#include "rtl/fileutils.h"
#include "xlsx/xlsxexport.h"

namespace {

void XlsxExport(benchmark::State &state)
{
    const auto d = MakeBenchLog(state.range(0), 4);
    d->DateiName = "bench.txt";
    const std::string aus =
        (std::filesystem::temp_directory_path() / ("dz-xlsxbench-" + std::to_string(getpid()) + ".xlsx")).string();
    const xlsx::TXlsxAuftrag auftrag = xlsx::GanzesLog(*d);
    for (auto _ : state)
        xlsx::XlsxExportieren(*d, auftrag, aus);
    state.counters["rows"] = static_cast<double>(state.range(0));
    state.counters["file_MB"] = static_cast<double>(rtl::FileSize(aus)) / (1024.0 * 1024.0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    std::remove(aus.c_str());
}
BENCHMARK(XlsxExport)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
