// The multipoint window's painting: the first paint of twelve datasets builds
// every tile's picture pixel by pixel; a repaint with nothing changed only
// copies the cached pictures.
#include "gfx/tcanvas.h"
#include "multipoint/kivo_mpu.h"
#include "multipoint/mpdatasetpaint.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>

namespace {

QApplication &app()
{
    static int argc = 1;
    static char arg0[] = "multipoint_bench";
    static char *argv[] = {arg0, nullptr};
    static QApplication a(argc, argv);
    return a;
}

void fill(TKivoMPForm &form)
{
    const int anzahl[] = {4, 6, 9};
    for (int k = 0; k < 12; ++k) {
        auto d = std::make_unique<TMPDataSet>();
        d->Typ = 'B';
        d->Name = "B " + std::to_string(k) + " [nT]";
        d->SetGrenzwert(1, 20);
        d->SetGrenzwert(2, 100);
        d->SetGrenzwert(3, 500);
        d->Anzahl = anzahl[k % 3];
        for (int i = 0; i < d->Anzahl; ++i)
            d->SetPoints(i, 5.0 * (i + 1) * (k + 1));
        form.AddKanal(std::move(d));
    }
    form.KanaeleGeaendert();
}

// Every dataset's picture is built: the tiles of all twelve datasets fit the
// canvas (2 columns x 6 rows of 350 pixels).
void BM_FirstPaint12(benchmark::State &state)
{
    app();
    TKivoMPForm form;
    fill(form);
    QImage img = gfx::NewBitmap(841, 6 * 350);
    for (auto _ : state) {
        for (auto &d : form.DataSets)
            d->DiscardBild();
        gfx::TCanvas c(img);
        form.PaintToCanvas(c, 350, 350, 0);
    }
}
BENCHMARK(BM_FirstPaint12)->Unit(benchmark::kMillisecond);

// The window's own paint (background, tiles, hot-tile frame) on a screen-sized
// paint box once the pictures are cached.
void BM_RepaintUnchanged(benchmark::State &state)
{
    app();
    TKivoMPForm form;
    form.resize(856, 582);
    form.show();
    QApplication::processEvents();
    fill(form);
    form.HotIndex = 1;
    QImage first = form.PaintBox->grab().toImage(); // builds the cached pictures
    benchmark::DoNotOptimize(first);
    form.IdleTimer1->setInterval(999); // each paint sets it to 15..250
    for (auto _ : state) {
        form.PaintBox->repaint();
    }
    if (form.IdleTimer1->interval() == 999)
        state.SkipWithError("the paint box did not paint");
}
BENCHMARK(BM_RepaintUnchanged)->Unit(benchmark::kMillisecond);

// The same on an off-screen canvas, without the window system.
void BM_RepaintUnchangedCanvas(benchmark::State &state)
{
    app();
    TKivoMPForm form;
    fill(form);
    QImage img = gfx::NewBitmap(841, 582);
    {
        gfx::TCanvas c(img);
        form.PaintToCanvas(c, 350, 350, 0);
    }
    for (auto _ : state) {
        gfx::TCanvas c(img);
        form.PaintToCanvas(c, 350, 350, 0);
    }
}
BENCHMARK(BM_RepaintUnchangedCanvas)->Unit(benchmark::kMillisecond);

// One 350 x 350 four-point tile built from scratch.
void BM_Tile350(benchmark::State &state)
{
    app();
    TMPDataSet d;
    d.SetGrenzwert(1, 20);
    d.SetGrenzwert(2, 100);
    d.SetGrenzwert(3, 500);
    d.Anzahl = 4;
    for (int i = 0; i < 4; ++i)
        d.SetPoints(i, 7.0 * (i + 1) * (i + 1));
    QImage img = gfx::NewBitmap(350, 350);
    for (auto _ : state) {
        d.DiscardBild();
        gfx::TCanvas c(img);
        PaintToCanvas(d, c, TRect{0, 0, 350, 350});
    }
}
BENCHMARK(BM_Tile350)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
