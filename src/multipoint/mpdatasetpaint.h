// Pictures of multipoint datasets: the colour-interpolated patterns of nine,
// four and six points with their value labels and pictograms (a bed for four
// points, a chair for six), and the colour scale with the channel's limits.
// Each dataset keeps its picture (TMPDataSet::Bild) until its size, the pixel
// density of the device it is drawn on or its data change, so repainting a
// window only copies bitmaps.
#pragma once

#include "gfx/tcanvas.h"
#include "multipoint/mpdatasetu.h"

#include <QImage>

using gfx::TCanvas;
using rtl::TRect;

// The cached bitmap of a dataset.
class TMPBildImage : public TMPBild {
public:
    QImage Image;
};
// The dataset's cached bitmap, nullptr when there is none.
const QImage *MPBildImage(const TMPDataSet &d);

// Draws the dataset's picture for a rectangle of R's size at R's top-left
// corner (building the cached picture first when needed).
void PaintToCanvas(TMPDataSet &d, TCanvas &Canvas, const TRect &R);

// The parts of the picture; all values are the dataset's GetPoints.
void PaintGradientRectangle(const TMPDataSet &d, TCanvas &Canvas, const TRect &R);
void Paint4PM(const TMPDataSet &d, TCanvas &Canvas, const TRect &R);
void Paint6PM(const TMPDataSet &d, TCanvas &Canvas, const TRect &R);
// Bilinear fill of W x H pixels at (X, Y) from the corner values (the last
// row and column of the corners' rectangle are left out).
void PaintGradientRectangle2(const TMPDataSet &d, TCanvas &Canvas, int X, int Y, int W, int H, double vTL,
                             double vTR, double vBL, double vBR);
// Linear fill of the right triangle with the right angle at (X, Y) (value vC),
// one leg |DX| pixels along x towards the sign of DX (value vX), the other |DY|
// pixels along y (value vY); both legs included.
void PaintGradientTriangle(const TMPDataSet &d, TCanvas &Canvas, int X, int Y, int DX, int DY, double vC,
                           double vX, double vY);
// The value label of point i, centred at (fx, fy) of R on a white box.
void LabelPunkt(const TMPDataSet &d, TCanvas &Canvas, int i, const TRect &R, double fx, double fy);
// The vertical colour scale from G3*G3/G2 down to G1/10 with the three limits.
void PaintSkala(const TMPDataSet &d, TCanvas &Canvas, const TRect &R);

// All tiles of a window: dataset k in column k mod columns and row
// k div columns (columns = canvas width div B, at least 1), its name at the
// tile's top-left corner and its picture below it. Tiles entirely outside the
// canvas are left out.
void MPPaintTiles(TMPDataSets &DataSets, TCanvas &Canvas, int A, int B, int S);

// One dataset as it goes to the clipboard: 500 x 500 on light grey with its
// name at the top and font height 20.
QImage MPEinzelBild(TMPDataSet &d);
// All datasets in a grid of round(sqrt(n)) columns, 500 x (text + 500) per
// cell. A null image when there are no datasets.
QImage MPAllesBild(TMPDataSets &DataSets);
