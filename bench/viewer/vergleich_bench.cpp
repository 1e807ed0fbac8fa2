// Comparing two logs in the viewer: a zoom step (the new range, the
// statistics of the shown channels and of their compared partners, the
// picture) with a compared log of a million rows and four channels beside an
// open one of the same size, against the same step with the open log alone;
// and the memory the pair takes against one log.
#include "app/applicationu.h"
#include "logdata/logdocument.h"
#include "logdata/vergleich.h"
#include "viewer/graphpaint.h"
#include "viewer/viewerdoc.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>

#include <unistd.h>

using namespace viewer;

namespace {

constexpr int W = 1432, H = 767;
constexpr int Zeilen = 1000000, Kanaele = 4;

QGuiApplication &App()
{
    static int argc = 1;
    static char name[] = "vergleich_bench";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *app = new TDOZevuzApp(argc, argv);
    return *app;
}

// A survey-like log of 10 rows a second from Start (days): drift, noise and
// bumps; Seed makes the second log differ from the first.
std::unique_ptr<TLogDocument> Log(double Start, unsigned Seed)
{
    auto d = std::make_unique<TLogDocument>();
    d->Farbtabelle = MakeFarbtabelle(7);
    std::mt19937 rng(Seed);
    std::normal_distribution<float> noise(0, 1.5f);
    for (int k = 0; k < Kanaele; ++k) {
        auto kanal = std::make_unique<TKanal>("K" + std::to_string(k), 'B');
        kanal->SetAnz(Zeilen);
        kanal->Farbe = d->Farbtabelle[std::size_t(k)];
        float base = 15.f + k;
        for (int i = 0; i < Zeilen; ++i) {
            base += noise(rng) * 0.01f;
            const float bump = 400.f * std::exp(-std::pow((i % 200000 - 100000) / 8000.f, 2.f));
            kanal->Messwerte[std::size_t(i)] = base + noise(rng) + bump;
        }
        kanal->SetStatsOK(false);
        d->Kanaele.push_back(std::move(kanal));
    }
    for (int i = 0; i < Zeilen; ++i)
        d->Zeiten.push_back(Start + i / 864000.0);
    d->ZeilenTexte.resize(std::size_t(Zeilen));
    d->VonIdx = 0;
    d->BisIdx = Zeilen - 1;
    for (int k = 0; k < Kanaele; ++k)
        d->Sichtbar[std::size_t(k)] = true;
    d->AktKanal = 0;
    return d;
}

// The open log, and with Vergleich a second one a week later, laid on it by
// the time of day (every channel paired, the whole log overlapping).
std::unique_ptr<TViewerDoc> Dokument(bool Vergleich)
{
    auto v = std::make_unique<TViewerDoc>(Log(45366.4, 42));
    if (Vergleich && v->Vergleiche(Log(45373.4 + 30 / 86400.0, 43), au_tageszeit) != TViewerDoc::ve_ok)
        std::abort();
    return v;
}

void ZoomSchritte(benchmark::State &state, bool Vergleich)
{
    App();
    auto v = Dokument(Vergleich);
    QImage img = gfx::NewBitmap(W, H);
    gfx::TCanvas c(img);
    ZeichneGraph(*v, c, {0, 0, W, H}, true);
    bool hinein = true;
    for (auto _ : state) {
        v->RelZoom(hinein ? 0.75 : 1 / 0.75);
        hinein = !hinein;
        ZeichneGraph(*v, c, {0, 0, W, H}, true);
        benchmark::DoNotOptimize(img.bits());
    }
}

void ZoomStepOneLog(benchmark::State &state) { ZoomSchritte(state, false); }
BENCHMARK(ZoomStepOneLog)->Unit(benchmark::kMillisecond)->UseRealTime();

void ZoomStepCompared(benchmark::State &state) { ZoomSchritte(state, true); }
BENCHMARK(ZoomStepCompared)->Unit(benchmark::kMillisecond)->UseRealTime();

// The resident memory of the process in MB.
double ResidentMB()
{
    long seiten = 0, resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &seiten, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// What one log and what the pair add to the process once drawn (with their
// statistics and block summaries): counters one_log_MB, pair_MB and
// pair_per_log (the pair over one log; 2 means the compared log costs what
// the open one does).
void MemoryOfPair(benchmark::State &state)
{
    App();
    double eins = 0, paar = 0;
    for (auto _ : state) {
        for (bool vergleich : {false, true}) {
            const double vor = ResidentMB();
            auto v = Dokument(vergleich);
            QImage img = gfx::NewBitmap(W, H);
            gfx::TCanvas c(img);
            ZeichneGraph(*v, c, {0, 0, W, H}, true);
            v->RelZoom(0.75);
            ZeichneGraph(*v, c, {0, 0, W, H}, true);
            (vergleich ? paar : eins) = ResidentMB() - vor;
            benchmark::DoNotOptimize(img.bits());
        }
    }
    state.counters["one_log_MB"] = eins;
    state.counters["pair_MB"] = paar;
    state.counters["pair_per_log"] = eins > 0 ? paar / eins : 0;
}
BENCHMARK(MemoryOfPair)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
