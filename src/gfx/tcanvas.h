// TCanvas: the drawing surface every painter draws on. It wraps a QPainter on
// a QImage (Format_RGB32) or on any other paint device (a widget), with
// antialiasing off and the raster conventions the painters are written for
// (on a high-density device, in drawing units of several device pixels):
//   - a line leaves out its end point; MoveTo/LineTo keep the pen position;
//   - FillRect covers Left <= x < Right, Top <= y < Bottom; Rectangle frames
//     with the pen and fills with the brush inside the same bounds;
//   - TextOut places text by its top-left corner; with a solid brush the text
//     gets a background box of TextWidth x TextHeight in the brush colour;
//   - colours are TColor ($BBGGRR) and become QColor only in here.
// On a vector device (SVG, PDF, a printer) lines stay lines: consecutive
// lines in the same pen are gathered into one path, drawn before anything
// else is drawn, so a curve becomes one path and not thousands of dots.
// Pen, Brush and Font are plain fields; a drawing call uses their values at
// the time of the call.
#pragma once

#include "rtl/types.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QString>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gfx {

using rtl::TColor;
using rtl::TPoint;
using rtl::TRect;
using rtl::TSize;
using rtl::Point;
using rtl::Rect;
using rtl::Bounds;
using rtl::RGB;
using rtl::GetRValue;
using rtl::GetGValue;
using rtl::GetBValue;
using rtl::clBlack;
using rtl::clMaroon;
using rtl::clGreen;
using rtl::clOlive;
using rtl::clNavy;
using rtl::clPurple;
using rtl::clTeal;
using rtl::clGray;
using rtl::clSilver;
using rtl::clRed;
using rtl::clLime;
using rtl::clYellow;
using rtl::clBlue;
using rtl::clFuchsia;
using rtl::clAqua;
using rtl::clWhite;
using rtl::clMoneyGreen;
using rtl::clSkyBlue;
using rtl::clCream;
using rtl::clMedGray;
using rtl::clBtnFace;
using rtl::clBtnShadow;
using rtl::clBtnHighlight;
using rtl::cl3DDkShadow;
using rtl::clWindow;
using rtl::clWindowText;
using rtl::clHighlight;
using rtl::clHighlightText;
using rtl::clInfoBk;
using rtl::clNone;
using rtl::clDefault;

// Qt boundary. An alpha of 255 is always set; clNone becomes a transparent QColor.
QColor ToQColor(TColor c);
QRgb ToQRgb(TColor c);
TColor FromQColor(const QColor &c);
TColor FromQRgb(QRgb c);
// TRect {l,t,r,b} <-> QRect(l, t, r-l, b-t): the same pixels.
QRect ToQRect(const TRect &r);
TRect FromQRect(const QRect &r);
inline QPoint ToQPoint(const TPoint &p) { return {p.X, p.Y}; }
inline TPoint FromQPoint(const QPoint &p) { return {p.x(), p.y()}; }
// UTF-8 <-> QString.
QString ToQString(std::string_view s);
std::string FromQString(const QString &s);

// A new off-screen bitmap (Format_RGB32) filled with `fill`.
QImage NewBitmap(int width, int height, TColor fill = clWhite);
// The same for a device with `ratio` device pixels per drawing unit: width
// x height drawing units, made of the device's pixels (the ratio is set on
// the image), so that it is shown unscaled and sharp.
QImage NewBitmap(int width, int height, qreal ratio, TColor fill);

enum TPenStyle : std::uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };
enum TBrushStyle : std::uint8_t {
    bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross
};

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = psSolid;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

struct TFont {
    friend bool operator==(const TFont &, const TFont &) = default;
    std::string Name;  // family; "" = the application's default family
    int Height = 0;    // pixel height of the font when not 0 (sign ignored) ...
    int Size = 9;      // ... else its size in points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    TColor Color = clBlack;
    // Sets the pixel height (and clears nothing else); SetSize sets points and clears Height.
    void SetHeight(int px) { Height = px; }
    void SetSize(int pt) { Size = pt; Height = 0; }
};

class TCanvas {
public:
    // Paints on an image the canvas does not own; the image must outlive the
    // canvas. Do not copy the image while the canvas paints on it; call End()
    // or destroy the canvas first.
    explicit TCanvas(QImage &image);
    // Paints on any paint device (a widget in its paint event, a printer).
    explicit TCanvas(QPaintDevice *device);
    ~TCanvas();
    TCanvas(const TCanvas &) = delete;
    TCanvas &operator=(const TCanvas &) = delete;

    TPen Pen;
    TBrush Brush;
    TFont Font;

    // Ends painting (idempotent); no drawing call is allowed afterwards.
    void End();
    bool IsActive() const;
    // True on a vector device (SVG, PDF, a printer).
    bool Vector() const { return vector_; }

    int Width() const;   // of the device, in drawing units
    int Height() const;
    // Device pixels per drawing unit: 1, or more on a high-density device (an
    // image with a device pixel ratio). There, lines of a one-pixel pen are
    // one device pixel thin, text and fills are drawn at the device's
    // resolution.
    qreal DevicePixelRatio() const;
    QImage *Image() const { return image_; } // nullptr when not painting on a QImage
    QPainter &Painter(); // the underlying painter with the current pen/brush/font applied

    // Clipping: drawing is limited to the rectangle until ClearClipRect().
    void SetClipRect(const TRect &r);
    void ClearClipRect();
    bool Clipping() const { return clipping_; }
    TRect ClipRect() const; // the clip rectangle, or the whole device

    // Pen position and lines (the end point is left out).
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void MoveTo(TPoint p) { MoveTo(p.X, p.Y); }
    void LineTo(TPoint p) { LineTo(p.X, p.Y); }
    void Line(int x1, int y1, int x2, int y2); // MoveTo + LineTo
    TPoint PenPos() const { return penPos_; }
    void SetPenPos(TPoint p) { penPos_ = p; }
    // Lines through the points; the last point is left out.
    // Lines each drawn as MoveTo(X1, Y1), LineTo(X2, Y2), the pen's state
    // looked at once for all of them (a curve's many short strokes).
    struct TLinie {
        int X1, Y1, X2, Y2;
    };
    void Linien(const TLinie *linien, std::size_t anzahl);
    void Polyline(const std::vector<TPoint> &points);
    void Polyline(const TPoint *points, std::size_t count);

    // Shapes: outline with the pen, inside with the brush.
    void FillRect(const TRect &r); // brush only
    void FillRect(int left, int top, int right, int bottom) { FillRect(TRect{left, top, right, bottom}); }
    void FrameRect(const TRect &r); // a one-pixel border in the brush colour
    void Rectangle(const TRect &r);
    void Rectangle(int left, int top, int right, int bottom) { Rectangle(TRect{left, top, right, bottom}); }
    void Ellipse(const TRect &r);
    void Ellipse(int left, int top, int right, int bottom) { Ellipse(TRect{left, top, right, bottom}); }
    void Polygon(const std::vector<TPoint> &points);
    void Polygon(const TPoint *points, std::size_t count);

    // Bevels: a frame `width` pixels wide inside `r`, top and left edges in
    // `topLeft`, bottom and right edges in `bottomRight`; `r` shrinks by the
    // width (as the classic Frame3D).
    void Frame3D(TRect &r, TColor topLeft, TColor bottomRight, int width = 1);
    // A raised (highlight top-left, shadow bottom-right) or lowered bevel.
    void DrawBevel(TRect &r, bool raised, int width = 1);

    // Pixels; reading outside the device gives clNone. Reading needs an image device.
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor c);

    // Text in Font, placed by its top-left corner; moves the pen position to
    // the right end of the text. A solid brush gives a background box.
    void TextOut(int x, int y, const QString &text);
    void TextOut(int x, int y, std::string_view utf8) { TextOut(x, y, ToQString(utf8)); }
    void TextOut(int x, int y, const char *utf8) { TextOut(x, y, ToQString(utf8)); }
    void TextOut(int x, int y, const std::string &utf8) { TextOut(x, y, ToQString(utf8)); }
    // Text at (x, y) clipped to `r` (background box clipped too). On an SVG
    // device, which writes no clip, the text is cut to the characters that
    // end left of r's right edge.
    void TextRect(const TRect &r, int x, int y, const QString &text);
    void TextRect(const TRect &r, int x, int y, std::string_view utf8) { TextRect(r, x, y, ToQString(utf8)); }
    void TextRect(const TRect &r, int x, int y, const char *utf8) { TextRect(r, x, y, ToQString(utf8)); }
    void TextRect(const TRect &r, int x, int y, const std::string &utf8) { TextRect(r, x, y, ToQString(utf8)); }
    int TextWidth(const QString &text);
    int TextWidth(std::string_view utf8) { return TextWidth(ToQString(utf8)); }
    int TextWidth(const char *utf8) { return TextWidth(ToQString(utf8)); }
    int TextWidth(const std::string &utf8) { return TextWidth(ToQString(utf8)); }
    int TextHeight(const QString &text);
    int TextHeight(std::string_view utf8) { return TextHeight(ToQString(utf8)); }
    int TextHeight(const char *utf8) { return TextHeight(ToQString(utf8)); }
    int TextHeight(const std::string &utf8) { return TextHeight(ToQString(utf8)); }
    TSize TextExtent(const QString &text);
    TSize TextExtent(std::string_view utf8) { return TextExtent(ToQString(utf8)); }
    TSize TextExtent(const char *utf8) { return TextExtent(ToQString(utf8)); }
    TSize TextExtent(const std::string &utf8) { return TextExtent(ToQString(utf8)); }
    // The QFont for the current Font fields.
    QFont QtFont() const;

    // Pictures: at (x, y) unscaled; scaled into `dest`; a part of another
    // canvas's image (`src` of `source`) scaled into `dest`.
    void Draw(int x, int y, const QImage &image);
    void StretchDraw(const TRect &dest, const QImage &image);
    void CopyRect(const TRect &dest, const TCanvas &source, const TRect &src);
    void CopyRect(const TRect &dest, const QImage &source, const TRect &src);

private:
    void begin(QPaintDevice *device);
    void applyPen();
    void applyBrush(); // the brush for shapes (Qt::NoBrush when clear)
    void applyFont();
    // The QFont and its metrics for the current Font fields, made again only
    // when a field changed.
    const QFontMetrics &metrics();
    // A one-pixel line without its end point, in the pen's dash pattern.
    void thinLine(int x1, int y1, int x2, int y2);
    // What such lines need of the pen, the device and the painter, found once
    // for a series of lines drawn in the same state.
    struct TDuenn {
        const int *pat = nullptr;
        int patLen = 0, period = 0;
        bool dicht = false, direct = false, leer = false;
        double s = 1.0;
        uchar *bits = nullptr;
        qsizetype bpl = 0;
        QRgb rgb = 0;
        TRect cb{};
    };
    TDuenn duennVorbereiten();
    // Fills an upright wide line (x1 == x2 or y1 == y2, drawn in the pen) as
    // the rectangle it covers, where that gives the stroker's pixels; false
    // (drawing nothing) elsewhere.
    bool aufrechtGefuellt(int x1, int y1, int x2, int y2);
    void duenneLinie(const TDuenn &d, int x1, int y1, int x2, int y2);
    // The pattern of a line with the pattern's phase at its start (in drawing units).
    void duenneLinieAb(const TDuenn &d, int x1, int y1, int x2, int y2, int phase0);
    // Where the last patterned thin line ended and the pattern's phase there:
    // a line that starts at that point goes on with the pattern (a dashed
    // curve of short steps stays dashed).
    // The same for wide lines in a pattern (drawn by Qt's stroker).
    void breiteMusterLinie(int x1, int y1, int x2, int y2);
    struct TMusterBreit {
        TPenStyle Stil = psSolid;
        int Breite = 0;
        TPoint Ende{INT_MIN, INT_MIN};
        double Phase = 0;
    } musterBreit_;
    const int *musterLetztes_ = nullptr;
    TPoint musterEnde_{INT_MIN, INT_MIN};
    int musterPhase_ = 0;
    // On a vector device: a line in the current pen, added to the open path.
    void vectorLine(int x1, int y1, int x2, int y2);
    // Draws the open path (if any) and starts a new one.
    void flushPath();
    // Whether lines are drawn in device pixels (a high-density device, no
    // transformation), and a fill given in device pixels.
    bool devicePixels() const;
    void fillDevicePixels(const QRect &r, const QColor &c);

    QImage *image_ = nullptr;
    QPaintDevice *device_ = nullptr;
    std::unique_ptr<QPainter> painter_;
    TPoint penPos_{};
    bool clipping_ = false;
    TRect clip_{};
    QPolygon points_; // reused by thinLine
    QVector<QLine> schraegeLinien_; // reused by Linien
    TFont cachedFont_;
    bool fontCached_ = false;
    QFont qfont_;
    std::unique_ptr<QFontMetrics> metrics_;
    bool vector_ = false;
    bool svg_ = false; // an SVG generator: it writes no clip paths
    QPainterPath path_; // lines not drawn yet (vector devices)
    TPen pathPen_;
    QPointF pathEnd_;
};

} // namespace gfx
