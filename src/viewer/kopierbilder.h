// The pictures the viewer puts on the clipboard besides the screen's own
// graph: the composite of statistics panels and graph, and the statistics
// panels alone. Both draw through the screen's painters (PaintHisto and
// ZeichneGraph), so a copy shows what the window shows.
#pragma once

#include <QImage>

namespace viewer {

class TViewerDoc;

// 1500 x 1000: the panels of the shown channels stacked in the left column
// (each under its name), the graph with 2-pixel curves right of it. The
// column splits the width as the window's tree side (BaumBreite) and graph
// side (GraphSeite) do. A null image when no channel is shown.
QImage AllesBild(TViewerDoc &Doc, int BaumBreite, int GraphSeite);

// The panels of the shown channels, 192 pixels each (name line included),
// Breite wide; the statistics of the visible range are computed for a graph
// GraphBreite wide first. A null image when no channel is shown.
QImage HistogrammBild(TViewerDoc &Doc, int Breite, int GraphBreite);

} // namespace viewer
