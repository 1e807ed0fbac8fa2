// The viewer's drawing and navigation on a log of a million rows: the whole
// graph, a zoom step with its statistics, opening a log file up to the first
// picture, and the export of the graph as a file.
#include "app/applicationu.h"
#include "logdata/logdocument.h"
#include "logdata/voklogreader.h"
#include "viewer/graphexport.h"
#include "viewer/graphpaint.h"
#include "viewer/kanalreduktion.h"
#include "viewer/viewerdoc.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

using namespace viewer;

namespace {

constexpr int W = 1432, H = 767;

// The program's application object, through which every event goes.
QGuiApplication &App()
{
    static int argc = 1;
    static char name[] = "viewer_bench";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *app = new TDOZevuzApp(argc, argv);
    return *app;
}

// A survey-like log: slow drift, noise, bumps, a few error rows.
std::unique_ptr<TLogDocument> Log(int kanaele, int zeilen)
{
    auto d = std::make_unique<TLogDocument>();
    d->Farbtabelle = MakeFarbtabelle(7);
    std::mt19937 rng(42);
    std::normal_distribution<float> noise(0, 1.5f);
    for (int k = 0; k < kanaele; ++k) {
        auto kanal = std::make_unique<TKanal>("K" + std::to_string(k), 'B');
        kanal->SetAnz(zeilen);
        kanal->Farbe = d->Farbtabelle[std::size_t(k)];
        float base = 15.f + k;
        for (int i = 0; i < zeilen; ++i) {
            base += noise(rng) * 0.01f;
            const float bump = 400.f * std::exp(-std::pow((i % 200000 - 100000) / 8000.f, 2.f));
            kanal->Messwerte[std::size_t(i)] = base + noise(rng) + bump;
        }
        kanal->SetStatsOK(false);
        d->Kanaele.push_back(std::move(kanal));
    }
    for (int i = 0; i < zeilen; ++i)
        d->Zeiten.push_back(45366.4 + i / 864000.0);
    for (int i = 500000; i < 500100; ++i)
        for (auto &k : d->Kanaele)
            k->GueltigFlags[std::size_t(i)] = 1;
    d->ZeilenTexte.resize(std::size_t(zeilen));
    d->VonIdx = 0;
    d->BisIdx = zeilen - 1;
    for (int k = 0; k < kanaele; ++k)
        d->Sichtbar[std::size_t(k)] = true;
    d->AktKanal = 0;
    return d;
}

void PaintGraphWhole(benchmark::State &state)
{
    App();
    auto d = Log(int(state.range(0)), 1000000);
    QImage img = gfx::NewBitmap(W, H);
    gfx::TCanvas c(img);
    MakeStats(*d, false, W);
    TGraphOptionen opt;
    for (auto _ : state) {
        PaintGraph(*d, nullptr, c, {0, 0, W, H}, opt);
        benchmark::DoNotOptimize(img.bits());
    }
}
BENCHMARK(PaintGraphWhole)->Arg(4)->Arg(10)->Unit(benchmark::kMillisecond);

// The picture of a zoomed range (a quarter cut off), as a zoom step draws it.
void PaintGraphZoomed(benchmark::State &state)
{
    App();
    TViewerDoc v(Log(4, 1000000));
    QImage img = gfx::NewBitmap(W, H);
    gfx::TCanvas c(img);
    v.RelZoom(0.75);
    v.MakeStats(false, W);
    TGraphOptionen opt;
    for (auto _ : state) {
        PaintGraph(v.Log(), nullptr, c, {0, 0, W, H}, opt);
        benchmark::DoNotOptimize(img.bits());
    }
}
BENCHMARK(PaintGraphZoomed)->Unit(benchmark::kMillisecond);

// Zoom steps on a log of the given rows, in and out by turns: the new range,
// then either the statistics of the shown channels and the picture as the
// screen makes them (through the one path from the document to the picture,
// which also clears the picture first), or the picture alone.
void ZoomSchritte(benchmark::State &state, int zeilen, bool mitStatistik)
{
    App();
    TViewerDoc v(Log(4, zeilen));
    QImage img = gfx::NewBitmap(W, H);
    gfx::TCanvas c(img);
    v.MakeStats(false, W);
    TGraphOptionen opt;
    bool hinein = true;
    for (auto _ : state) {
        v.RelZoom(hinein ? 0.75 : 1 / 0.75);
        hinein = !hinein;
        if (mitStatistik)
            ZeichneGraph(v, c, {0, 0, W, H}, true);
        else
            PaintGraph(v.Log(), nullptr, c, {0, 0, W, H}, opt);
        benchmark::DoNotOptimize(img.bits());
    }
}

// One zoom step: the new range, the statistics of the shown channels, the picture.
void ZoomStep(benchmark::State &state) { ZoomSchritte(state, int(state.range(0)), true); }
BENCHMARK(ZoomStep)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same step with the statistics made before the picture is begun.
void ZoomStepNacheinander(benchmark::State &state)
{
    App();
    TViewerDoc v(Log(4, 1000000));
    QImage img = gfx::NewBitmap(W, H);
    gfx::TCanvas c(img);
    v.MakeStats(false, W);
    TGraphOptionen opt;
    bool hinein = true;
    for (auto _ : state) {
        v.RelZoom(hinein ? 0.75 : 1 / 0.75);
        hinein = !hinein;
        c.Brush.Color = gfx::clWhite;
        c.FillRect(rtl::TRect{0, 0, W, H});
        v.MakeStats(false, W);
        PaintGraph(v.Log(), &v.Audio(), c, {0, 0, W, H}, opt);
        benchmark::DoNotOptimize(img.bits());
    }
}
BENCHMARK(ZoomStepNacheinander)->Unit(benchmark::kMillisecond)->UseRealTime();

// The part of a zoom step that is the channels' statistics (computed by the channel).
void ZoomStepStatsOnly(benchmark::State &state)
{
    TViewerDoc v(Log(4, 1000000));
    v.MakeStats(false, W);
    bool hinein = true;
    for (auto _ : state) {
        v.RelZoom(hinein ? 0.75 : 1 / 0.75);
        hinein = !hinein;
        v.MakeStats(false, W);
    }
}
BENCHMARK(ZoomStepStatsOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// The part of a zoom step that is the picture: the range changes each time,
// so that the samples at the columns' borders are not in the cache already.
void ZoomStepPaintOnly(benchmark::State &state) { ZoomSchritte(state, 1000000, false); }
BENCHMARK(ZoomStepPaintOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// A unit conversion of every sample (1M x 4) right after a picture, as a
// command from the window comes: in an event through the application.
void UmrechnenNachBild(benchmark::State &state)
{
    App();
    TViewerDoc v(Log(4, 1000000));
    QImage img = gfx::NewBitmap(W, H);
    gfx::TCanvas c(img);
    v.MakeStats(false, W);
    TGraphOptionen opt;
    struct TBefehl : QObject {
        TViewerDoc *v;
        bool hin = true;
        bool event(QEvent *) override
        {
            v->TeslaGaus(hin);
            hin = !hin;
            return true;
        }
    } befehl;
    befehl.v = &v;
    for (auto _ : state) {
        state.PauseTiming();
        PaintGraph(v.Log(), nullptr, c, {0, 0, W, H}, opt);
        state.ResumeTiming();
        QEvent e(QEvent::User);
        QCoreApplication::sendEvent(&befehl, &e);
    }
}
BENCHMARK(UmrechnenNachBild)->Unit(benchmark::kMillisecond);

// Open a log file of a million rows, compute every channel's statistics and
// draw the first picture.
void OpenStatsFirstPicture(benchmark::State &state)
{
    App();
    const std::filesystem::path p = std::filesystem::temp_directory_path() / "viewer_bench_1m.txt";
    {
        auto d = Log(4, 1000000);
        std::ofstream o(p, std::ios::binary);
        o << "BBBBr Date;\"X\";\"Y\";\"Z\";\"3D\";User\r\n";
        char buf[160];
        for (int i = 0; i < d->Zeilen(); ++i) {
            const long long ms = 9LL * 3600000 + i * 100LL; // from 09:00, across midnight
            const int n = std::snprintf(buf, sizeof buf, "%02d.03.2024 %02d:%02d:%02d,%03d;%.2f;%.2f;%.2f;%.2f;\r\n",
                                        int(15 + ms / 86400000), int(ms / 3600000 % 24), int(ms / 60000 % 60),
                                        int(ms / 1000 % 60), int(ms % 1000),
                                        d->Kanaele[0]->Messwerte[std::size_t(i)], d->Kanaele[1]->Messwerte[std::size_t(i)],
                                        d->Kanaele[2]->Messwerte[std::size_t(i)], d->Kanaele[3]->Messwerte[std::size_t(i)]);
            std::string line(buf, std::size_t(n));
            for (char &ch : line)
                if (ch == '.' && &ch > &line[10])
                    ch = ',';
            o << line;
        }
    }
    state.counters["MB"] = double(std::filesystem::file_size(p)) / 1e6;
    QImage img = gfx::NewBitmap(W, H);
    for (auto _ : state) {
        auto d = ReadVOKLog(p.string(), nullptr, {});
        MakeStats(*d, true, W);
        gfx::TCanvas c(img);
        TGraphOptionen opt;
        PaintGraph(*d, nullptr, c, {0, 0, W, H}, opt);
        benchmark::DoNotOptimize(img.bits());
    }
    std::filesystem::remove(p);
}
BENCHMARK(OpenStatsFirstPicture)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

namespace {

// The column reduction of one channel of a million samples alone.
void KanalReduktionMillion(benchmark::State &state)
{
    auto d = Log(1, 1000000);
    TKanalBild bild;
    const TKanal &k = *d->Kanaele[0];
    for (auto _ : state) {
        KanalReduzieren(k.Messwerte.data(), k.GueltigFlags.data(), k.Anz(), 0, k.Anz() - 1, W, H, 0, 500, false, bild);
        benchmark::DoNotOptimize(bild.Striche.data());
    }
}
BENCHMARK(KanalReduktionMillion)->Unit(benchmark::kMillisecond);

// The same with the channel's block summaries, as the curve painter takes it.
void KanalReduktionMillionBloecke(benchmark::State &state)
{
    auto d = Log(1, 1000000);
    TKanalBild bild;
    const TKanal &k = *d->Kanaele[0];
    const TBetragsBloecke *b = &k.BetragsBloecke();
    for (auto _ : state) {
        KanalReduzieren(k.Messwerte.data(), k.GueltigFlags.data(), k.Anz(), 0, k.Anz() - 1, W, H, 0, 500, false, bild, b);
        benchmark::DoNotOptimize(bild.Striche.data());
    }
}
BENCHMARK(KanalReduktionMillionBloecke)->Unit(benchmark::kMillisecond);

// The graph without curves (no channel shown): what the whole picture costs
// besides the curves.
void PaintGraphOhneKurven(benchmark::State &state)
{
    App();
    auto d = Log(4, 1000000);
    QImage img = gfx::NewBitmap(W, H);
    gfx::TCanvas c(img);
    MakeStats(*d, false, W);
    d->Sichtbar.fill(false);
    TGraphOptionen opt;
    for (auto _ : state) {
        PaintGraph(*d, nullptr, c, {0, 0, W, H}, opt);
        benchmark::DoNotOptimize(img.bits());
    }
}
BENCHMARK(PaintGraphOhneKurven)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// Export of the whole graph of a million rows x 4 channels at 4000 x 2000 as
// the window does it: the statistics stand for the screen's width, so the
// export computes them for its own, draws, encodes and writes the file
// (atomically, synced to the disk).
void ExportGraph(benchmark::State &state)
{
    App();
    const auto format = TBildFormat(state.range(0));
    TViewerDoc v(Log(4, 1000000));
    const char *endung[] = {"png", "svg", "pdf"};
    const std::filesystem::path p =
        std::filesystem::temp_directory_path() / (std::string("viewer_bench_export.") + endung[format]);
    for (auto _ : state) {
        state.PauseTiming();
        v.MakeStats(false, W);
        state.ResumeTiming();
        ExportiereGraph(v, p.string(), format, 4000, 2000);
    }
    state.counters["KB"] = double(std::filesystem::file_size(p)) / 1e3;
    state.SetLabel(endung[format]);
    std::filesystem::remove(p);
}
BENCHMARK(ExportGraph)->Arg(bf_png)->Arg(bf_svg)->Arg(bf_pdf)->Unit(benchmark::kMillisecond);

} // namespace
