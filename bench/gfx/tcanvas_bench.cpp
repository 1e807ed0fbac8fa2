// Line drawing as the graph painter does it: one short line per pixel column.
#include "gfx/tcanvas.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

namespace {

// Draws 1600 lines per iteration, one per pixel column, each reaching 60 rows down; the slanted
// case ends one column to the right, so every line crosses a column boundary.
void ColumnLines(benchmark::State &state, gfx::TPenStyle style, bool vertical)
{
    QImage img = gfx::NewBitmap(1600, 400);
    gfx::TCanvas c(img);
    c.Pen.Color = gfx::clBlue;
    c.Pen.Style = style;
    int y = 50;
    for (auto _ : state) {
        for (int x = 0; x < 1600; ++x) {
            // The top row stays within 100..249, so each line ends by row 309 inside the 400-row
            // bitmap; e.g. x = 0, y = 50 gives 150 to 210. Raising y each iteration shifts every
            // column's start.
            int lo = 100 + (x * 37 + y) % 150;
            if (vertical)
                c.Line(x, lo, x, lo + 60);
            else
                c.Line(x, lo, x + 1, lo + 60); // the slanted joins between columns
        }
        ++y;
    }
    // One item is one line.
    state.SetItemsProcessed(state.iterations() * 1600);
}
BENCHMARK_CAPTURE(ColumnLines, solid_vertical, gfx::psSolid, true);
BENCHMARK_CAPTURE(ColumnLines, solid_slanted, gfx::psSolid, false);
BENCHMARK_CAPTURE(ColumnLines, dotted_vertical, gfx::psDot, true);

// Each iteration draws and measures the same label, counted as one item.
void TextLabels(benchmark::State &state)
{
    QImage img = gfx::NewBitmap(800, 200);
    gfx::TCanvas c(img);
    c.Font.Height = 12;
    c.Brush.Color = gfx::clYellow;
    for (auto _ : state) {
        c.TextOut(10, 10, "12,345 V/m");
        benchmark::DoNotOptimize(c.TextWidth("12,345 V/m"));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(TextLabels);

} // namespace

int main(int argc, char **argv)
{
    // Set before QGuiApplication is built, so no display is needed; the application must exist
    // before any canvas drawing or text measuring.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
