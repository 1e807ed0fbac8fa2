// The survey report of a generated log (a row every 100 ms, four channels,
// error rows and comments now and then): the figures and every page drawn
// into a PDF in memory, as `dozevuz-tool report` makes it. Counters: the
// PDF's size and the process's peak memory (VmHWM, the generated log
// included), read after the runs.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "loggen.h"
#include "speicher.h"
#include "report/berichtmodell.h"
#include "report/berichtpaint.h"
#include "viewer/viewerdoc.h"

namespace {

void Bericht(benchmark::State &state)
{
    auto log = MakeBenchLog(state.range(0), 4);
    log->DateiName = "bench.txt";
    viewer::TViewerDoc doc(std::move(log));
    report::TBerichtOptionen opt;
    opt.Von = 0;
    opt.Bis = doc.Log().Zeilen() - 1;
    opt.Kanaele.assign(std::size_t(doc.KanalZahl()), true);
    opt.DetailMinuten = 0;
    report::TSeitenOptionen seiten;
    seiten.Zeitpunkt = 0;
    std::size_t groesse = 0;
    int seitenzahl = 0;
    for (auto _ : state) {
        const report::TBericht b = report::MachBericht(doc.Log(), &doc.Audio(), opt);
        const QByteArray pdf = report::BerichtPdf(doc, b, seiten);
        groesse = std::size_t(pdf.size());
        benchmark::DoNotOptimize(pdf.data());
        state.PauseTiming();
        seitenzahl = report::BerichtSeitenzahl(doc, b, seiten);
        state.ResumeTiming();
    }
    state.counters["rows"] = double(state.range(0));
    state.counters["pages"] = seitenzahl;
    state.counters["pdf_MB"] = double(groesse) / (1024.0 * 1024.0);
    state.counters["peak_MB"] = StatusMB("VmHWM");
}
BENCHMARK(Bericht)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    static int qargc = 3;
    static char name[] = "report_bench", opt[] = "-platform", plattform[] = "offscreen";
    static char *qargv[] = {name, opt, plattform, nullptr};
    QGuiApplication app(qargc, qargv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
