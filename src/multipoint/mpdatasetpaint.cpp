/*
 * Draws multipoint datasets as bitmaps. For each dataset, PaintToCanvas keeps a cached image sized
 * to the target rectangle and the device pixel ratio. When the image must be rebuilt, the point
 * count chooses the layout (a nine-point grid, four points with a bed, six with a chair), and the
 * value labels and a colour scale are added. The fills compute a value for each pixel, map it to a
 * colour through TFarbCache, and write it through TPixelZiel, straight into 32-bit image memory
 * where possible. MPPaintTiles places the tiles for the window; MPEinzelBild and MPAllesBild draw
 * fixed 500-pixel cells for the clipboard.
 */
#include "multipoint/mpdatasetpaint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using gfx::TBrush;
using gfx::TFont;
using gfx::TPen;
using rtl::TColor;

namespace {

int rund(double v)
{
    return int(std::nearbyint(v)); // halves to the even neighbour
}

// Writes single pixels straight into the canvas's image (the fills set each
// pixel of a 350 x 350 tile one by one), falling back to the canvas for other
// devices. Pixels outside the image or the clip rectangle are left alone. On
// an image with a device pixel ratio a pixel is the block of device pixels
// it covers.
class TPixelZiel {
public:
    explicit TPixelZiel(TCanvas &c) : canvas_(c)
    {
        QImage *img = c.Image();
        // Only these 32-bit formats store one QRgb per pixel; any other device goes through
        // SetPixel.
        if (img && (img->format() == QImage::Format_RGB32 || img->format() == QImage::Format_ARGB32 ||
                    img->format() == QImage::Format_ARGB32_Premultiplied)) {
            bits_ = img->bits();
            bpl_ = img->bytesPerLine();
            dpr_ = img->devicePixelRatio();
            geraet_ = QSize(img->width(), img->height());
            // The bounds are in logical pixels and are intersected with the clip rectangle when
            // clipping is on.
            grenze_ = TRect{0, 0, c.Width(), c.Height()};
            if (c.Clipping())
                grenze_ = rtl::IntersectRect(grenze_, c.ClipRect());
        }
    }
    bool Direkt() const { return bits_ != nullptr; }
    // The pixels of row y, when the row is inside.
    bool ZeileDrin(int y) const { return y >= grenze_.Top && y < grenze_.Bottom; }
    bool Drin(int x, int y) const { return grenze_.Contains(x, y); }
    const TRect &Grenze() const { return grenze_; }
    void Setze(int x, int y, TColor col)
    {
        if (!bits_) {
            canvas_.SetPixel(x, y, col);
            return;
        }
        if (!grenze_.Contains(x, y))
            return;
        const QRgb rgb = qRgb(rtl::GetRValue(col), rtl::GetGValue(col), rtl::GetBValue(col));
        if (dpr_ == 1.0) {
            // At ratio 1 a logical pixel is one device pixel: row y starts bpl_ bytes per row into
            // the buffer.
            reinterpret_cast<QRgb *>(bits_ + std::ptrdiff_t(y) * bpl_)[x] = rgb;
            return;
        }
        // For example, at ratio 1.5, x = 3 covers device column 5 only, while x = 4 covers columns
        // 6 and 7. The ends are clamped to the image size.
        const int x0 = geraet(x), x1 = std::min(geraet(x + 1), geraet_.width());
        const int y0 = geraet(y), y1 = std::min(geraet(y + 1), geraet_.height());
        for (int py = y0; py < y1; ++py) {
            QRgb *zeile = reinterpret_cast<QRgb *>(bits_ + std::ptrdiff_t(py) * bpl_);
            for (int px = x0; px < x1; ++px)
                zeile[px] = rgb;
        }
    }

private:
    // Rounds halves up, so neighbouring logical pixels share their edges with no gap.
    int geraet(int v) const { return int(std::floor(v * dpr_ + 0.5)); }
    TCanvas &canvas_;
    uchar *bits_ = nullptr;
    qsizetype bpl_ = 0;
    qreal dpr_ = 1.0;
    QSize geraet_;
    TRect grenze_{};
};

// Colours of neighbouring pixels repeat often; remember the last one.
class TFarbCache {
public:
    explicit TFarbCache(const TMPDataSet &d) : skala_(d.GetGrenzwert(1), d.GetGrenzwert(2), d.GetGrenzwert(3)) {}
    TColor operator()(double v)
    {
        // The valid flag makes the first call compute a colour even when v equals the initial 0.
        if (v != letzterWert_ || !gueltig_) {
            letzterWert_ = v;
            letzteFarbe_ = skala_.Farbe(v);
            gueltig_ = true;
        }
        return letzteFarbe_;
    }

private:
    TMPFarbskala skala_;
    double letzterWert_ = 0;
    TColor letzteFarbe_ = 0;
    bool gueltig_ = false;
};

double P(const TMPDataSet &d, int i) { return d.GetPoints(i); }

} // namespace

const QImage *MPBildImage(const TMPDataSet &d)
{
    // nullptr both when Bild is empty and when it holds another kind of TMPBild.
    auto *b = dynamic_cast<const TMPBildImage *>(d.Bild.get());
    return b ? &b->Image : nullptr;
}

void PaintGradientRectangle2(const TMPDataSet &d, TCanvas &Canvas, int X, int Y, int W, int H, double vTL,
                             double vTR, double vBL, double vBR)
{
    if (W <= 0 || H <= 0)
        return;
    TPixelZiel ziel(Canvas);
    TFarbCache farbe(d);
    try {
        for (int i = 0; i < H; ++i) {
            const int y = Y + i;
            // Rows outside the bounds are skipped only in direct mode; the fallback hands every
            // pixel to SetPixel.
            if (ziel.Direkt() && !ziel.ZeileDrin(y))
                continue;
            // fy runs from 0 to (H-1)/H; for H = 4 that is 0, 0.25, 0.5 and 0.75, so the bottom
            // corner values are never reached.
            const double fy = double(i) / H;
            for (int j = 0; j < W; ++j) {
                const double fx = double(j) / W;
                // The top and bottom pairs are mixed by fx, then the two results by fy.
                const double v = Mix(fy, Mix(fx, vTL, vTR), Mix(fx, vBL, vBR));
                ziel.Setze(X + j, y, farbe(v));
            }
        }
    } catch (...) {
        // a failure inside the fill ends it; the picture keeps what was drawn
    }
}

void PaintGradientTriangle(const TMPDataSet &d, TCanvas &Canvas, int X, int Y, int DX, int DY, double vC,
                           double vX, double vY)
{
    TPixelZiel ziel(Canvas);
    TFarbCache farbe(d);
    const int ax = std::abs(DX), ay = std::abs(DY);
    const int sx = DX > 0 ? 1 : -1, sy = DY > 0 ? 1 : -1;
    // a leg of length 0 adds nothing along its direction
    auto anteil = [](int k, int laenge) { return laenge == 0 ? 0.0 : double(k) / laenge; };
    // Rows 0 to ay, each narrower than the last. For example, with ax = 10 and ay = 4, row 0 has
    // 11 pixels, row 2 has 6, and row 4 has only the tip.
    for (int i = 0; i <= ay; ++i) {
        const int y = Y + sy * i;
        if (ziel.Direkt() && !ziel.ZeileDrin(y))
            continue;
        const double fy = anteil(i, ay);
        const int n = rund((1 - fy) * ax);
        const double basis = vC + (vY - vC) * fy;
        for (int j = 0; j <= n; ++j) {
            // The value is vC + (vY-vC)·fy + (vX-vC)·fx, so the far end of row 0 gets vX.
            const double v = basis + (vX - vC) * anteil(j, ax);
            ziel.Setze(X + sx * j, y, farbe(v));
        }
    }
}

void PaintGradientRectangle(const TMPDataSet &d, TCanvas &Canvas, const TRect &R)
{
    // Points 0–8 are in rows of three; each quadrant takes four of them and shares point 4 at the
    // centre. For example, a width of 175 gives w = 87.
    const int w = (R.Right - R.Left) / 2, h = (R.Bottom - R.Top) / 2;
    PaintGradientRectangle2(d, Canvas, R.Left, R.Top, w, h, P(d, 0), P(d, 1), P(d, 3), P(d, 4));
    PaintGradientRectangle2(d, Canvas, R.Left + w, R.Top, w, h, P(d, 1), P(d, 2), P(d, 4), P(d, 5));
    PaintGradientRectangle2(d, Canvas, R.Left, R.Top + h, w, h, P(d, 3), P(d, 4), P(d, 6), P(d, 7));
    PaintGradientRectangle2(d, Canvas, R.Left + w, R.Top + h, w, h, P(d, 4), P(d, 5), P(d, 7), P(d, 8));
}

void Paint4PM(const TMPDataSet &d, TCanvas &Canvas, const TRect &R)
{
    const int W = R.Right - R.Left;
    // t is a third of the height. The four triangles cover the lower-right half of the top band,
    // both halves of the middle band and the upper-left half of the bottom band. Their corners
    // take point values or the averages mA of points 0–2 and mB of points 1–3.
    const int t = (R.Bottom - R.Top) / 3, a = W / 20, s = (R.Bottom - R.Top) / 30;
    const double p0 = P(d, 0), p1 = P(d, 1), p2 = P(d, 2), p3 = P(d, 3);
    const double mA = (p0 + p1 + p2) / 3, mB = (p1 + p2 + p3) / 3;
    PaintGradientTriangle(d, Canvas, R.Right, R.Top + t, -W, -t, mA, p1, p0);
    PaintGradientTriangle(d, Canvas, R.Left, R.Top + t, W, t, p1, mA, mB);
    PaintGradientTriangle(d, Canvas, R.Right, R.Top + 2 * t, -W, -t, p2, mB, mA);
    PaintGradientTriangle(d, Canvas, R.Left, R.Top + 2 * t, W, t, mB, p2, p3);

    // The pen is saved and restored, so the caller's pen is unchanged.
    const TPen alt = Canvas.Pen;
    // the bed: head end on the right, the mattress at the height of point 2
    Canvas.Pen = TPen{rtl::RGB(144, 112, 0), W / 20, gfx::psSolid};
    Canvas.Line(R.Right, R.Top + t, R.Right, R.Bottom);
    Canvas.Line(R.Left, R.Top + 2 * t, R.Right, R.Top + 2 * t);
    Canvas.Line(R.Left, R.Top + 2 * t, R.Left, R.Bottom);
    // the sleeper
    Canvas.Pen = TPen{gfx::clBlack, W / 50, gfx::psSolid};
    Canvas.Line(R.Right - a, R.Top + s, R.Right - a, R.Top + 2 * t - s);
    Canvas.Line(R.Left - a, R.Top + 2 * t - s, R.Right - a, R.Top + 2 * t - s);
    Canvas.Line(R.Left - a, R.Top + 2 * t - s, R.Left - 2 * a, R.Bottom - s);
    Canvas.Line(R.Right - a, R.Top + 2 * s, R.Right - 4 * a, R.Top + t - s);
    Canvas.Line(R.Right - 4 * a, R.Top + t - s, R.Left + 2 * a, R.Top + t - s);
    const int cx = R.Right - a, cy = R.Top + s;
    Canvas.Ellipse(cx - s, cy - s, cx + s, cy + s);
    Canvas.Pen = alt;
}

void Paint6PM(const TMPDataSet &d, TCanvas &Canvas, const TRect &R)
{
    const int W = R.Right - R.Left, H = R.Bottom - R.Top;
    // The columns are at 15% and 85% of the width and the rows at 39.3% and 60.7% of the height,
    // the same fractions the six-point labels use. For example, point 1 sits at (x2, y1), point 3
    // at (x1, y1) and point 0 at (x2, top).
    const int x1 = rund(R.Left + 0.15 * W), x2 = rund(R.Left + 0.85 * W);
    const int y1 = rund(R.Top + 0.393 * H), y2 = rund(R.Top + 0.607 * H);
    PaintGradientTriangle(d, Canvas, x2, y1, x1 - x2, R.Top - y1, P(d, 1), P(d, 3), P(d, 0));
    PaintGradientRectangle2(d, Canvas, x1, y1, x2 - x1, y2 - y1, P(d, 3), P(d, 1), P(d, 4), P(d, 2));
    PaintGradientTriangle(d, Canvas, x1, y2, x2 - x1, R.Bottom - y2, P(d, 4), P(d, 2), P(d, 5));

    // the chair, seen from the side, in the right column
    const TPen alt = Canvas.Pen;
    Canvas.Pen = TPen{rtl::RGB(144, 112, 0), W / 20, gfx::psSolid};
    // u is W/7 rounded. For example, W = 175 gives u = 25 and puts the chair's back at x2 + 37.
    const int u = rund(W / 70.0 * 10), xb = x2 + (3 * u) / 2;
    Canvas.Line(xb, R.Bottom - 10 * u, xb, R.Bottom);
    Canvas.Line(xb, R.Bottom - 4 * u, xb - 5 * u, R.Bottom - 4 * u);
    Canvas.Line(xb - 5 * u, R.Bottom - 4 * u, xb - 5 * u, R.Bottom);
    Canvas.Pen = alt;
}

void LabelPunkt(const TMPDataSet &d, TCanvas &Canvas, int i, const TRect &R, double fx, double fy)
{
    const int cx = rund(R.Left + (R.Right - R.Left) * fx), cy = rund(R.Top + (R.Bottom - R.Top) * fy);
    const std::string text = FlToStr(d.GetPoints(i));
    const int tw = Canvas.TextWidth(text), th = Canvas.TextHeight(text);
    Canvas.Brush = TBrush{gfx::clWhite, gfx::bsSolid};
    Canvas.FillRect(cx - tw / 2, cy - th / 2, cx + tw / 2, cy + th / 2);
    Canvas.TextOut(cx - tw / 2, cy - th / 2, text);
}

void PaintSkala(const TMPDataSet &d, TCanvas &Canvas, const TRect &R)
{
    const double g1 = d.GetGrenzwert(1), g2 = d.GetGrenzwert(2), g3 = d.GetGrenzwert(3);
    // Four bands of height q each fade downward: b7 to g3, g3 to g2, g2 to g1, and g1 to g1/10.
    // For example, g2 = 10 and g3 = 100 give b7 = 1000.
    const double b7 = g3 * g3 / g2;
    const int L = R.Left, T = R.Top, dw = R.Right - R.Left, q = (R.Bottom - R.Top) / 4;
    PaintGradientTriangle(d, Canvas, L, T, dw, q, b7, b7, g3);
    PaintGradientTriangle(d, Canvas, L + dw, T + q, -dw, -q, g3, g3, b7);
    PaintGradientTriangle(d, Canvas, L, T + q, dw, q, g3, g3, g2);
    PaintGradientTriangle(d, Canvas, L + dw, T + 2 * q, -dw, -q, g2, g2, g3);
    PaintGradientTriangle(d, Canvas, L, T + 2 * q, dw, q, g2, g2, g1);
    PaintGradientTriangle(d, Canvas, L + dw, T + 3 * q, -dw, -q, g1, g1, g2);
    PaintGradientTriangle(d, Canvas, L, T + 3 * q, dw, q, g1, g1, g1 / 10);
    PaintGradientTriangle(d, Canvas, L + dw, T + 4 * q, -dw, -q, g1 / 10, g1 / 10, g1);

    Canvas.Brush.Style = gfx::bsClear;
    const int h = Canvas.TextHeight("Tg");
    const double werte[3] = {g3, g2, g1};
    for (int k = 0; k < 3; ++k) {
        const std::string text = FlToStr(werte[k]);
        // Each limit is written at a band boundary, right-aligned and centred vertically on it.
        Canvas.TextOut(R.Right - Canvas.TextWidth(text), T + (k + 1) * q - h / 2, text);
    }
    Canvas.Brush.Style = gfx::bsSolid;
}

void PaintToCanvas(TMPDataSet &d, TCanvas &Canvas, const TRect &R)
{
    const int W = R.Right - R.Left, H = R.Bottom - R.Top;
    if (W <= 0 || H <= 0)
        return;
    // Installs a fresh image holder when Bild is empty or holds another kind.
    auto *bild = dynamic_cast<TMPBildImage *>(d.Bild.get());
    if (!bild) {
        d.Bild = std::make_unique<TMPBildImage>();
        bild = static_cast<TMPBildImage *>(d.Bild.get());
    }
    // the picture has the pixels of the device it is shown on (sharp on a
    // high-density screen)
    const qreal dpr = Canvas.DevicePixelRatio();
    // The picture is redrawn only when the device size or the ratio differs. For example, W = 300
    // at ratio 1.5 needs a width of 450.
    if (bild->Image.width() != qRound(W * dpr) || bild->Image.height() != qRound(H * dpr) ||
        bild->Image.devicePixelRatio() != dpr) {
        bild->Image = gfx::NewBitmap(W, H, dpr, gfx::clWhite);
        TCanvas c(bild->Image);
        c.Brush = TBrush{gfx::clWhite, gfx::bsSolid};
        c.Pen = TPen{gfx::clWhite, 1, gfx::psSolid};
        c.FillRect(0, 0, W, H);

        const TFont alt = c.Font;
        // Takes the font height when one is set, otherwise the size; the label font is twice that,
        // and at least 20.
        const int altGroesse = alt.Height != 0 ? std::abs(alt.Height) : alt.Size;
        c.Font.SetSize(std::max(2 * altGroesse, 20));
        const int t2 = c.TextHeight("0000") / 2;
        // The pattern takes the middle half of the width. For example, W = 300 gives 75 to 225,
        // with half a text height kept free at the top and bottom.
        const TRect r{rund(float(0.25f * float(W))), t2, rund(float(0.75f * float(W))), H - t2};
        // Any other point count leaves only the colour scale.
        switch (d.Anzahl) {
        case 9:
            PaintGradientRectangle(d, c, r);
            for (int i = 0; i < 9; ++i)
                LabelPunkt(d, c, i, r, (i % 3) / 2.0, (i / 3) / 2.0);
            break;
        case 4: {
            Paint4PM(d, c, r);
            static constexpr double pos[4][2] = {{1, 0}, {0, 1.0 / 3}, {1, 2.0 / 3}, {0, 1}};
            for (int i = 0; i < 4; ++i)
                LabelPunkt(d, c, i, r, pos[i][0], pos[i][1]);
            break;
        }
        case 6: {
            Paint6PM(d, c, r);
            static constexpr double pos[6][2] = {{0.85, 0},    {0.85, 0.393}, {0.85, 0.607},
                                                 {0.15, 0.393}, {0.15, 0.607}, {0.15, 1}};
            for (int i = 0; i < 6; ++i)
                LabelPunkt(d, c, i, r, pos[i][0], pos[i][1]);
            break;
        }
        default:
            break;
        }
        c.Brush.Style = gfx::bsClear;
        // The scale's labels use the caller's font; the scale is one "0000" wide at the right
        // edge.
        c.Font = alt;
        PaintSkala(d, c, TRect{W - c.TextWidth("0000"), t2, W, H - t2});
        c.End();
    }
    Canvas.Draw(R.Left, R.Top, bild->Image);
}

void MPPaintTiles(TMPDataSets &DataSets, TCanvas &Canvas, int A, int B, int S)
{
    const int cw = Canvas.Width(), ch = Canvas.Height();
    // B ≤ 0 or a canvas narrower than B still gives one column.
    const int spalten = std::max(1, B > 0 ? cw / B : 1);
    // The name's text height is used as the margin: the picture is inset by h on three sides and
    // by 2h at the bottom.
    const int h = Canvas.TextHeight("tg");
    for (std::size_t k = 0; k < DataSets.size(); ++k) {
        const int col = int(k % std::size_t(spalten)), row = int(k / std::size_t(spalten));
        // For example, k = 3 in 2 columns with A = B = 350 and S = 100 gives x 350 and y 250.
        const int x = col * B, y = row * A - S;
        if (y >= ch || y + A <= 0)
            continue; // the whole tile lies outside the canvas
        TMPDataSet &d = *DataSets[k];
        Canvas.TextOut(x, y, d.Name);
        PaintToCanvas(d, Canvas, TRect{x + h, y + h, x + B - h, y + A - 2 * h});
    }
}

QImage MPEinzelBild(TMPDataSet &d)
{
    QImage bild = gfx::NewBitmap(500, 500, rtl::RGB(224, 224, 224));
    TCanvas c(bild);
    c.Font.SetHeight(20);
    const int h = c.TextHeight("dg");
    c.Brush = TBrush{rtl::RGB(224, 224, 224), gfx::bsSolid};
    c.TextOut(0, 0, d.Name);
    // The picture fills what is left of the 500 x 500 bitmap below the name.
    PaintToCanvas(d, c, TRect{0, h, 500, 500});
    c.End();
    return bild;
}

QImage MPAllesBild(TMPDataSets &DataSets)
{
    const int n = int(DataSets.size());
    if (n == 0)
        return {};
    // For example, 5 datasets give 2 columns and 3 rows; 7 give 3 columns (round of 2.65) and 3
    // rows.
    const int spalten = std::max(1, rund(std::sqrt(double(n))));
    const int zeilen = (n + spalten - 1) / spalten;
    int h = 0;
    {
        // The text height is measured on a 1 x 1 probe, because the bitmap's height depends on it.
        QImage probe = gfx::NewBitmap(1, 1);
        TCanvas c(probe);
        c.Font.SetHeight(20);
        h = c.TextHeight("dg");
    }
    QImage bild = gfx::NewBitmap(spalten * 500, zeilen * (h + 500), rtl::RGB(224, 224, 224));
    TCanvas c(bild);
    c.Font.SetHeight(20);
    c.Brush = TBrush{rtl::RGB(224, 224, 224), gfx::bsSolid};
    for (int k = 0; k < n; ++k) {
        const int col = k % spalten, row = k / spalten;
        // Each cell is h + 500 tall, with the name above its picture.
        const int x = col * 500, y = row * (h + 500);
        c.TextOut(x, y, DataSets[std::size_t(k)]->Name);
        PaintToCanvas(*DataSets[std::size_t(k)], c, TRect{x, y + h, x + 500, y + h + 500});
    }
    c.End();
    return bild;
}
