#include "gfx/tcanvas.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QPen>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace gfx {

QRgb ToQRgb(TColor c)
{
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

QColor ToQColor(TColor c)
{
    if (c == clNone)
        return QColor(Qt::transparent);
    if (c == clDefault)
        return QColor(Qt::black);
    return QColor(ToQRgb(c));
}

TColor FromQRgb(QRgb c)
{
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

TColor FromQColor(const QColor &c)
{
    if (!c.isValid() || c.alpha() == 0)
        return clNone;
    return RGB(c.red(), c.green(), c.blue());
}

QRect ToQRect(const TRect &r)
{
    return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

TRect FromQRect(const QRect &r)
{
    return TRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

QString ToQString(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

std::string FromQString(const QString &s)
{
    QByteArray b = s.toUtf8();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

QImage NewBitmap(int width, int height, TColor fill)
{
    QImage img(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    img.fill(ToQRgb(fill == clNone ? clWhite : fill));
    return img;
}

QImage NewBitmap(int width, int height, qreal ratio, TColor fill)
{
    if (!(ratio > 0))
        ratio = 1;
    QImage img = NewBitmap(qRound(std::max(width, 0) * ratio), qRound(std::max(height, 0) * ratio), fill);
    img.setDevicePixelRatio(ratio);
    return img;
}

namespace {

TRect normalized(const TRect &r)
{
    return TRect{std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
                 std::max(r.Top, r.Bottom)};
}

bool penVisible(const TPen &p)
{
    return p.Style != psClear && p.Color != clNone;
}

} // namespace

TCanvas::TCanvas(QImage &image) : image_(&image)
{
    begin(&image);
}

TCanvas::TCanvas(QPaintDevice *device) : image_(nullptr)
{
    if (device && device->devType() == QInternal::Image)
        image_ = static_cast<QImage *>(device);
    begin(device);
}

TCanvas::~TCanvas()
{
    End();
}

void TCanvas::begin(QPaintDevice *device)
{
    device_ = device;
    painter_ = std::make_unique<QPainter>();
    if (device && !(image_ && image_->isNull()))
        painter_->begin(device);
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, false);
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter_->setBackgroundMode(Qt::TransparentMode);
    if (painter_->isActive()) {
        const QPaintEngine *e = painter_->paintEngine();
        const QPaintEngine::Type t = e ? e->type() : QPaintEngine::Raster;
        vector_ = device->devType() == QInternal::Printer || t == QPaintEngine::SVG || t == QPaintEngine::Pdf;
        svg_ = t == QPaintEngine::SVG;
    }
}

void TCanvas::End()
{
    if (painter_ && painter_->isActive()) {
        flushPath();
        painter_->end();
    }
}

bool TCanvas::IsActive() const
{
    return painter_ && painter_->isActive();
}

// Sizes in drawing units: an image with a device pixel ratio above 1 has
// fewer units than pixels (a widget reports its units already).
int TCanvas::Width() const
{
    if (image_)
        return qRound(image_->width() / image_->devicePixelRatio());
    return device_ ? device_->width() : 0;
}

int TCanvas::Height() const
{
    if (image_)
        return qRound(image_->height() / image_->devicePixelRatio());
    return device_ ? device_->height() : 0;
}

void TCanvas::applyPen()
{
    if (!penVisible(Pen)) {
        painter_->setPen(Qt::NoPen);
        return;
    }
    QPen p(ToQColor(Pen.Color));
    int w = std::max(1, Pen.Width);
    p.setWidth(w);
    p.setCosmetic(w == 1);
    switch (Pen.Style) {
    case psDash: p.setStyle(Qt::DashLine); break;
    case psDot: p.setStyle(Qt::DotLine); break;
    case psDashDot: p.setStyle(Qt::DashDotLine); break;
    case psDashDotDot: p.setStyle(Qt::DashDotDotLine); break;
    default: p.setStyle(Qt::SolidLine); break;
    }
    p.setCapStyle(Qt::FlatCap);
    p.setJoinStyle(Qt::MiterJoin);
    painter_->setPen(p);
}

void TCanvas::applyBrush()
{
    if (Brush.Style == bsClear || Brush.Color == clNone) {
        painter_->setBrush(Qt::NoBrush);
        return;
    }
    Qt::BrushStyle st = Qt::SolidPattern;
    switch (Brush.Style) {
    case bsHorizontal: st = Qt::HorPattern; break;
    case bsVertical: st = Qt::VerPattern; break;
    case bsFDiagonal: st = Qt::FDiagPattern; break;
    case bsBDiagonal: st = Qt::BDiagPattern; break;
    case bsCross: st = Qt::CrossPattern; break;
    case bsDiagCross: st = Qt::DiagCrossPattern; break;
    default: break;
    }
    painter_->setBrush(QBrush(ToQColor(Brush.Color), st));
}

QFont TCanvas::QtFont() const
{
    QFont f;
    if (!Font.Name.empty())
        f.setFamily(ToQString(Font.Name));
    if (Font.Height != 0)
        f.setPixelSize(std::abs(Font.Height));
    else
        f.setPointSize(Font.Size > 0 ? Font.Size : 9);
    f.setBold(Font.Bold);
    f.setItalic(Font.Italic);
    f.setUnderline(Font.Underline);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

const QFontMetrics &TCanvas::metrics()
{
    const TFont &a = cachedFont_, &b = Font; // the colour is no part of the QFont
    if (!fontCached_ || a.Name != b.Name || a.Height != b.Height || a.Size != b.Size || a.Bold != b.Bold ||
        a.Italic != b.Italic || a.Underline != b.Underline) {
        cachedFont_ = Font;
        qfont_ = QtFont();
        metrics_ = std::make_unique<QFontMetrics>(qfont_, device_);
        fontCached_ = true;
    }
    return *metrics_;
}

void TCanvas::applyFont()
{
    metrics();
    painter_->setFont(qfont_);
}

QPainter &TCanvas::Painter()
{
    flushPath();
    applyPen();
    applyBrush();
    applyFont();
    return *painter_;
}

void TCanvas::SetClipRect(const TRect &r)
{
    flushPath();
    clip_ = normalized(r);
    clipping_ = true;
    painter_->setClipRect(ToQRect(clip_));
}

void TCanvas::ClearClipRect()
{
    flushPath();
    clipping_ = false;
    painter_->setClipping(false);
}

TRect TCanvas::ClipRect() const
{
    return clipping_ ? clip_ : TRect{0, 0, Width(), Height()};
}

void TCanvas::MoveTo(int x, int y)
{
    penPos_ = {x, y};
}

void TCanvas::vectorLine(int x1, int y1, int x2, int y2)
{
    if (!path_.isEmpty() &&
        (pathPen_.Color != Pen.Color || pathPen_.Width != Pen.Width || pathPen_.Style != Pen.Style))
        flushPath();
    // A one-pixel line runs through the centres of the pixels it would set;
    // a wider line lies where the painter puts it on an image.
    const double o = Pen.Width <= 1 ? 0.5 : 0.0;
    const QPointF a(x1 + o, y1 + o), b(x2 + o, y2 + o);
    if (path_.isEmpty() || pathEnd_ != a)
        path_.moveTo(a);
    path_.lineTo(b);
    pathEnd_ = b;
    pathPen_ = Pen;
}

void TCanvas::flushPath()
{
    if (path_.isEmpty())
        return;
    QPen p(ToQColor(pathPen_.Color));
    p.setWidthF(std::max(1, pathPen_.Width));
    p.setCosmetic(false);
    switch (pathPen_.Style) {
    case psDash: p.setDashPattern({6, 3}); break;
    case psDot: p.setDashPattern({1, 2}); break;
    case psDashDot: p.setDashPattern({6, 3, 1, 3}); break;
    case psDashDotDot: p.setDashPattern({6, 3, 1, 3, 1, 3}); break;
    default: break;
    }
    p.setCapStyle(Qt::FlatCap);
    p.setJoinStyle(Qt::BevelJoin);
    painter_->setPen(p);
    painter_->setBrush(Qt::NoBrush);
    painter_->drawPath(path_);
    path_.clear();
}

qreal TCanvas::DevicePixelRatio() const
{
    if (image_)
        return image_->devicePixelRatio();
    return device_ ? device_->devicePixelRatioF() : 1.0;
}

bool TCanvas::devicePixels() const
{
    return DevicePixelRatio() != 1.0 && painter_->worldTransform().type() == QTransform::TxNone;
}

void TCanvas::fillDevicePixels(const QRect &r, const QColor &c)
{
    painter_->save();
    painter_->setWorldTransform(QTransform::fromScale(1.0 / DevicePixelRatio(), 1.0 / DevicePixelRatio()));
    painter_->fillRect(r, c);
    painter_->restore();
}

void TCanvas::thinLine(int x1, int y1, int x2, int y2)
{
    if (vector_) {
        vectorLine(x1, y1, x2, y2);
        return;
    }
    const TDuenn d = duennVorbereiten();
    duenneLinie(d, x1, y1, x2, y2);
}

void TCanvas::Linien(const TLinie *linien, std::size_t anzahl)
{
    if (anzahl == 0)
        return;
    if (penVisible(Pen) && Pen.Width > 1 && !vector_ && image_ && painter_->opacity() == 1.0 &&
        painter_->compositionMode() == QPainter::CompositionMode_SourceOver &&
        !painter_->testRenderHint(QPainter::Antialiasing)) {
        // Wide lines: the upright ones filled as LineTo fills them, the
        // others stroked together in one call (the pen set once). One opaque
        // colour painted over, without smoothing: the order in which they
        // cover their pixels, and how often, does not matter.
        if (Pen.Style != psSolid) {
            // a pattern goes on along connected lines, line by line
            for (std::size_t i = 0; i < anzahl; ++i)
                if (linien[i].X1 != linien[i].X2 || linien[i].Y1 != linien[i].Y2)
                    breiteMusterLinie(linien[i].X1, linien[i].Y1, linien[i].X2, linien[i].Y2);
            penPos_ = {linien[anzahl - 1].X2, linien[anzahl - 1].Y2};
            return;
        }
        schraegeLinien_.clear();
        for (std::size_t i = 0; i < anzahl; ++i) {
            const TLinie &l = linien[i];
            if (l.X1 == l.X2 && l.Y1 == l.Y2)
                continue;
            if (!aufrechtGefuellt(l.X1, l.Y1, l.X2, l.Y2))
                schraegeLinien_.append(QLine(l.X1, l.Y1, l.X2, l.Y2));
        }
        if (!schraegeLinien_.isEmpty()) {
            applyPen();
            painter_->drawLines(schraegeLinien_);
        }
        penPos_ = {linien[anzahl - 1].X2, linien[anzahl - 1].Y2};
        return;
    }
    if (!penVisible(Pen) || Pen.Width > 1 || vector_) {
        for (std::size_t i = 0; i < anzahl; ++i) {
            MoveTo(linien[i].X1, linien[i].Y1);
            LineTo(linien[i].X2, linien[i].Y2);
        }
        return;
    }
    const TDuenn d = duennVorbereiten();
    for (std::size_t i = 0; i < anzahl; ++i) {
        const TLinie &l = linien[i];
        if (l.X1 != l.X2 || l.Y1 != l.Y2)
            duenneLinie(d, l.X1, l.Y1, l.X2, l.Y2);
    }
    penPos_ = {linien[anzahl - 1].X2, linien[anzahl - 1].Y2};
}

TCanvas::TDuenn TCanvas::duennVorbereiten()
{
    TDuenn d;
    // Dash patterns in pixels: on, off, on, off ...
    static const int kDash[] = {6, 3};
    static const int kDot[] = {1, 2};
    static const int kDashDot[] = {6, 3, 1, 3};
    static const int kDashDotDot[] = {6, 3, 1, 3, 1, 3};
    switch (Pen.Style) {
    case psDash: d.pat = kDash; d.patLen = 2; break;
    case psDot: d.pat = kDot; d.patLen = 2; break;
    case psDashDot: d.pat = kDashDot; d.patLen = 4; break;
    case psDashDotDot: d.pat = kDashDotDot; d.patLen = 6; break;
    default: break;
    }
    for (int i = 0; i < d.patLen; ++i)
        d.period += d.pat[i];
    // On a high-density device the line is one device pixel thin: it is
    // drawn in device pixels, between the device points of its ends.
    d.dicht = devicePixels();
    d.s = d.dicht ? DevicePixelRatio() : 1.0;
    // On a plain 32-bit image with nothing set on the painter behind our back,
    // the pixels are written straight into the image.
    const QImage::Format format = image_ ? image_->format() : QImage::Format_Invalid;
    d.direct = image_ && (image_->devicePixelRatio() == 1.0 || d.dicht) &&
               (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                format == QImage::Format_ARGB32_Premultiplied) &&
               painter_->worldTransform().type() == QTransform::TxNone && painter_->hasClipping() == clipping_ &&
               painter_->opacity() == 1.0 && painter_->compositionMode() == QPainter::CompositionMode_SourceOver;
    d.bits = d.direct ? image_->bits() : nullptr;
    d.bpl = d.direct ? image_->bytesPerLine() : 0;
    d.rgb = ToQRgb(Pen.Color);
    // Only the steps inside the clip are visited, so a line running far
    // outside the picture costs no more than its visible part.
    const TRect ganz{0, 0, Width(), Height()};
    d.cb = clipping_ ? rtl::IntersectRect(clip_, ganz) : ganz;
    if (!d.direct && !d.dicht && painter_->worldTransform().type() != QTransform::TxNone)
        d.cb = FromQRect(painter_->worldTransform().inverted().mapRect(ToQRect(d.cb)).adjusted(-1, -1, 1, 1));
    d.leer = d.cb.IsEmpty();
    if (d.dicht && !d.leer) {
        const double s = d.s;
        auto dev = [s](int v) { return int(std::floor(v * s + 0.5)); };
        d.cb = TRect{dev(d.cb.Left), dev(d.cb.Top), dev(d.cb.Right), dev(d.cb.Bottom)};
    }
    return d;
}

void TCanvas::duenneLinie(const TDuenn &d, int x1, int y1, int x2, int y2)
{
    if (!d.pat) {
        duenneLinieAb(d, x1, y1, x2, y2, 0);
        return;
    }
    // A line that starts where the last one with this pattern ended goes on
    // with its phase, as a polyline does.
    const bool weiter = d.pat == musterLetztes_ && musterEnde_.X == x1 && musterEnde_.Y == y1;
    const int phase0 = weiter ? musterPhase_ : 0;
    duenneLinieAb(d, x1, y1, x2, y2, phase0);
    // the length in drawing units along the major axis (the end left out)
    const std::int64_t laenge = std::max<std::int64_t>(std::abs(std::int64_t(x2) - x1), std::abs(std::int64_t(y2) - y1));
    musterLetztes_ = d.pat;
    musterEnde_ = {x2, y2};
    musterPhase_ = int((phase0 + laenge) % d.period);
}

void TCanvas::breiteMusterLinie(int x1, int y1, int x2, int y2)
{
    // The pattern's phase goes on from the last wide patterned line when this
    // one starts where it ended (Qt's dash offset counts in pen widths).
    const bool weiter = musterBreit_.Stil == Pen.Style && musterBreit_.Breite == Pen.Width &&
                        musterBreit_.Ende.X == x1 && musterBreit_.Ende.Y == y1;
    const double phase = weiter ? musterBreit_.Phase : 0;
    applyPen();
    QPen p = painter_->pen();
    p.setDashOffset(phase / std::max(1, Pen.Width));
    painter_->setPen(p);
    painter_->drawLine(x1, y1, x2, y2);
    musterBreit_ = {Pen.Style, Pen.Width, {x2, y2}, phase + std::hypot(double(x2) - x1, double(y2) - y1)};
}

void TCanvas::duenneLinieAb(const TDuenn &d, int x1, int y1, int x2, int y2, int phase0)
{
    const int *pat = d.pat;
    const int patLen = d.patLen, period = d.period;
    const bool dicht = d.dicht, direct = d.direct;
    const double s = d.s;
    uchar *bits = d.bits;
    const qsizetype bpl = d.bpl;
    const QRgb rgb = d.rgb;
    auto dev = [s, dicht](int v) { return dicht ? std::int64_t(std::floor(v * s + 0.5)) : std::int64_t(v); };
    if (!pat && !direct && (x1 == x2 || y1 == y2)) {
        // Solid horizontal and vertical lines (the graph's columns): one fill.
        QColor c = ToQColor(Pen.Color);
        const int a = y1 == y2 ? (x1 < x2 ? x1 : x2 + 1) : (y1 < y2 ? y1 : y2 + 1);
        const int len = y1 == y2 ? std::abs(x2 - x1) : std::abs(y2 - y1);
        if (dicht) {
            const int da = int(dev(a)), dl = int(dev(a + len) - dev(a));
            fillDevicePixels(y1 == y2 ? QRect(da, int(dev(y1)), dl, 1) : QRect(int(dev(x1)), da, 1, dl), c);
        } else if (y1 == y2) {
            painter_->fillRect(QRect(a, y1, len, 1), c);
        } else {
            painter_->fillRect(QRect(x1, a, 1, len), c);
        }
        return;
    }
    // Whether the pattern is on at phase ph (0 <= ph < period).
    auto an = [&](int ph) {
        for (int i = 0; i < patLen; ++i) {
            if (ph < pat[i])
                return (i & 1) == 0;
            ph -= pat[i];
        }
        return false;
    };
    if (d.leer)
        return;
    const TRect &cb = d.cb;
    const std::int64_t X1 = dev(x1), Y1 = dev(y1), X2 = dev(x2), Y2 = dev(y2);
    const std::int64_t dx = std::abs(X2 - X1), dy = std::abs(Y2 - Y1);
    if (dx == 0 && dy == 0)
        return;
    const int sx = X2 >= X1 ? 1 : -1, sy = Y2 >= Y1 ? 1 : -1;
    const bool xMajor = dx >= dy;
    const std::int64_t n = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    const std::int64_t major0 = xMajor ? X1 : Y1;
    const int majorStep = xMajor ? sx : sy;
    const int lo = xMajor ? cb.Left : cb.Top, hi = (xMajor ? cb.Right : cb.Bottom) - 1;
    std::int64_t kmin, kmax;
    if (majorStep > 0) {
        kmin = std::int64_t(lo) - major0;
        kmax = std::int64_t(hi) - major0;
    } else {
        kmin = major0 - hi;
        kmax = major0 - lo;
    }
    kmin = std::max<std::int64_t>(kmin, 0);
    kmax = std::min<std::int64_t>(kmax, n - 1);
    points_.clear();
    if (kmin > kmax)
        return;
    // An upright line without a pattern straight into the image: its pixels
    // one after the other.
    if (bits && !pat && minor == 0) {
        const std::int64_t fest = xMajor ? Y1 : X1;
        if (fest < (xMajor ? cb.Top : cb.Left) || fest >= (xMajor ? cb.Bottom : cb.Right))
            return;
        if (xMajor) {
            QRgb *zeile = reinterpret_cast<QRgb *>(bits + bpl * Y1);
            for (std::int64_t k = kmin; k <= kmax; ++k)
                zeile[X1 + sx * k] = rgb;
        } else {
            uchar *p = bits + bpl * (Y1 + sy * kmin) + X1 * qsizetype(sizeof(QRgb));
            const qsizetype schritt = sy * bpl;
            for (std::int64_t k = kmin; k <= kmax; ++k, p += schritt)
                *reinterpret_cast<QRgb *>(p) = rgb;
        }
        return;
    }
    // The minor coordinate rounded half up, the pixel nearest the ideal line:
    // off(k) = (2 k minor + n) div 2n, followed from step to step with its
    // remainder (the start in 128 bits: coordinates far outside the picture
    // must not overflow; the remainder stays below 2n). The pattern runs in
    // drawing units, also where the pixels are finer; where those are pixels
    // its phase is followed the same way.
    const std::int64_t zweiN = 2 * n, zuwachs = 2 * minor;
    const __int128 zaehler = static_cast<__int128>(2 * kmin) * minor + n;
    std::int64_t off = static_cast<std::int64_t>(zaehler / zweiN), rest = static_cast<std::int64_t>(zaehler % zweiN);
    int phase = pat && s == 1.0 ? static_cast<int>((phase0 + kmin) % period) : 0;
    for (std::int64_t k = kmin; k <= kmax; ++k) {
        bool sichtbar = true;
        if (pat && s == 1.0) {
            sichtbar = an(phase);
            if (++phase == period)
                phase = 0;
        } else if (pat) {
            sichtbar = an(static_cast<int>((phase0 + std::int64_t(k / s)) % period));
        }
        if (sichtbar) {
            const std::int64_t px = xMajor ? X1 + sx * k : X1 + sx * off;
            const std::int64_t py = xMajor ? Y1 + sy * off : Y1 + sy * k;
            if (px >= cb.Left && px < cb.Right && py >= cb.Top && py < cb.Bottom) {
                if (bits)
                    reinterpret_cast<QRgb *>(bits + bpl * py)[px] = rgb;
                else
                    points_.append(QPoint(int(px), int(py)));
            }
        }
        rest += zuwachs;
        if (rest >= zweiN) {
            rest -= zweiN;
            ++off;
        }
    }
    if (points_.isEmpty())
        return;
    // A square point one unit wide: one pixel (a device pixel on a
    // high-density device), or its scaled square under a transformation.
    QPen p(ToQColor(Pen.Color));
    p.setWidthF(1.0);
    p.setCosmetic(false);
    p.setCapStyle(Qt::SquareCap);
    if (dicht) {
        painter_->save();
        painter_->setWorldTransform(QTransform::fromScale(1.0 / s, 1.0 / s));
    }
    painter_->setPen(p);
    painter_->drawPoints(points_);
    if (dicht)
        painter_->restore();
}

bool TCanvas::aufrechtGefuellt(int x1, int y1, int x2, int y2)
{
    if (!(Pen.Style == psSolid && Pen.Width % 2 == 0 && (x1 == x2 || y1 == y2) && image_ &&
          image_->devicePixelRatio() == 1.0 && painter_->worldTransform().type() == QTransform::TxNone &&
          !painter_->testRenderHint(QPainter::Antialiasing)))
        return false;
    // An upright wide line with its flat cap covers a rectangle: the rows (or
    // columns) from the smaller end up to the larger, the width centred on
    // the line. Filled as that rectangle, it costs no stroking. (An odd width
    // puts the edges on half pixels, which the stroker rounds either way.)
    const int w = Pen.Width, quer = (x1 == x2 ? x2 : y2) - w / 2;
    const int a = x1 == x2 ? std::min(y1, y2) : std::min(x1, x2);
    const int len = x1 == x2 ? std::abs(y2 - y1) : std::abs(x2 - x1);
    painter_->fillRect(x1 == x2 ? QRect(quer, a, w, len) : QRect(a, quer, len, w), ToQColor(Pen.Color));
    return true;
}

void TCanvas::LineTo(int x, int y)
{
    if (penVisible(Pen) && (x != penPos_.X || y != penPos_.Y)) {
        if (Pen.Width <= 1 || vector_) {
            thinLine(penPos_.X, penPos_.Y, x, y);
        } else if (Pen.Style != psSolid && image_ && painter_->opacity() == 1.0 &&
                   painter_->compositionMode() == QPainter::CompositionMode_SourceOver &&
                   !painter_->testRenderHint(QPainter::Antialiasing)) {
            breiteMusterLinie(penPos_.X, penPos_.Y, x, y);
        } else if (!aufrechtGefuellt(penPos_.X, penPos_.Y, x, y)) {
            // A flat cap ends the wide line at the end point.
            applyPen();
            painter_->drawLine(penPos_.X, penPos_.Y, x, y);
        }
    }
    penPos_ = {x, y};
}

void TCanvas::Line(int x1, int y1, int x2, int y2)
{
    MoveTo(x1, y1);
    LineTo(x2, y2);
}

void TCanvas::Polyline(const std::vector<TPoint> &points)
{
    Polyline(points.data(), points.size());
}

void TCanvas::Polyline(const TPoint *points, std::size_t count)
{
    if (count == 0)
        return;
    MoveTo(points[0]);
    for (std::size_t i = 1; i < count; ++i)
        LineTo(points[i]);
}

void TCanvas::FillRect(const TRect &r0)
{
    flushPath();
    TRect r = normalized(r0);
    if (r.IsEmpty() || Brush.Style == bsClear || Brush.Color == clNone)
        return;
    applyBrush();
    painter_->fillRect(ToQRect(r), painter_->brush());
}

void TCanvas::FrameRect(const TRect &r0)
{
    flushPath();
    TRect r = normalized(r0);
    if (r.IsEmpty() || Brush.Color == clNone)
        return;
    QColor c = ToQColor(Brush.Color);
    painter_->fillRect(QRect(r.Left, r.Top, r.Width(), 1), c);
    painter_->fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), c);
    painter_->fillRect(QRect(r.Left, r.Top, 1, r.Height()), c);
    painter_->fillRect(QRect(r.Right - 1, r.Top, 1, r.Height()), c);
}

void TCanvas::Rectangle(const TRect &r0)
{
    TRect r = normalized(r0);
    if (r.IsEmpty())
        return;
    FillRect(r);
    if (!penVisible(Pen))
        return;
    const int w = std::max(1, Pen.Width);
    if (Pen.Style == psSolid && w == 1 && devicePixels()) {
        // one device pixel at the outer edge of the bounds
        const qreal d = DevicePixelRatio();
        const QRect a(qRound(r.Left * d), qRound(r.Top * d), qRound(r.Right * d) - qRound(r.Left * d),
                      qRound(r.Bottom * d) - qRound(r.Top * d));
        QColor c = ToQColor(Pen.Color);
        fillDevicePixels(QRect(a.left(), a.top(), a.width(), 1), c);
        fillDevicePixels(QRect(a.left(), a.bottom(), a.width(), 1), c);
        fillDevicePixels(QRect(a.left(), a.top(), 1, a.height()), c);
        fillDevicePixels(QRect(a.right(), a.top(), 1, a.height()), c);
    } else if (Pen.Style == psSolid || w > 1) {
        // The outline lies inside the bounds: w rows and columns at each edge.
        QColor c = ToQColor(Pen.Color);
        int bw = std::min(w, r.Width());
        int bh = std::min(w, r.Height());
        painter_->fillRect(QRect(r.Left, r.Top, r.Width(), bh), c);
        painter_->fillRect(QRect(r.Left, r.Bottom - bh, r.Width(), bh), c);
        painter_->fillRect(QRect(r.Left, r.Top, bw, r.Height()), c);
        painter_->fillRect(QRect(r.Right - bw, r.Top, bw, r.Height()), c);
    } else {
        // Around the edge once, each side without its end point.
        const int R = r.Right - 1, B = r.Bottom - 1;
        if (r.Width() == 1 || r.Height() == 1) {
            thinLine(r.Left, r.Top, R + (r.Height() == 1), B + (r.Width() == 1));
        } else {
            thinLine(r.Left, r.Top, R, r.Top);
            thinLine(R, r.Top, R, B);
            thinLine(R, B, r.Left, B);
            thinLine(r.Left, B, r.Left, r.Top);
        }
    }
}

void TCanvas::Ellipse(const TRect &r0)
{
    flushPath();
    TRect r = normalized(r0);
    if (r.IsEmpty())
        return;
    applyPen();
    applyBrush();
    painter_->drawEllipse(QRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1));
}

void TCanvas::Polygon(const std::vector<TPoint> &points)
{
    Polygon(points.data(), points.size());
}

void TCanvas::Polygon(const TPoint *points, std::size_t count)
{
    flushPath();
    if (count == 0)
        return;
    QPolygon poly(static_cast<int>(count));
    for (std::size_t i = 0; i < count; ++i)
        poly.setPoint(static_cast<int>(i), points[i].X, points[i].Y);
    applyPen();
    applyBrush();
    painter_->drawPolygon(poly, Qt::OddEvenFill);
}

void TCanvas::Frame3D(TRect &r, TColor topLeft, TColor bottomRight, int width)
{
    flushPath();
    r = normalized(r);
    QColor tl = ToQColor(topLeft), br = ToQColor(bottomRight);
    for (; width > 0 && r.Width() > 0 && r.Height() > 0; --width) {
        const int R = r.Right - 1, B = r.Bottom - 1; // last column and row
        // top row and left column without the far corners
        painter_->fillRect(QRect(r.Left, r.Top, R - r.Left, 1), tl);
        painter_->fillRect(QRect(r.Left, r.Top, 1, B - r.Top), tl);
        // right column and bottom row, corners included
        painter_->fillRect(QRect(R, r.Top, 1, B - r.Top + 1), br);
        painter_->fillRect(QRect(r.Left, B, R - r.Left + 1, 1), br);
        r = rtl::InflateRect(r, -1, -1);
    }
}

void TCanvas::DrawBevel(TRect &r, bool raised, int width)
{
    if (raised)
        Frame3D(r, clBtnHighlight, clBtnShadow, width);
    else
        Frame3D(r, clBtnShadow, clBtnHighlight, width);
}

TColor TCanvas::Pixel(int x, int y) const
{
    if (!image_ || x < 0 || y < 0 || x >= Width() || y >= Height())
        return clNone;
    const qreal dpr = image_->devicePixelRatio();
    int px = int(x * dpr), py = int(y * dpr);
    if (px >= image_->width() || py >= image_->height())
        return clNone;
    return FromQRgb(image_->pixel(px, py));
}

void TCanvas::SetPixel(int x, int y, TColor c)
{
    if (c == clNone)
        return;
    if (clipping_ && !clip_.Contains(x, y))
        return;
    if (image_ && image_->devicePixelRatio() == 1.0) {
        if (x < 0 || y < 0 || x >= image_->width() || y >= image_->height())
            return;
        image_->setPixel(x, y, ToQRgb(c));
        return;
    }
    flushPath();
    painter_->fillRect(QRect(x, y, 1, 1), ToQColor(c));
}

int TCanvas::TextWidth(const QString &text)
{
    return TextExtent(text).cx;
}

int TCanvas::TextHeight(const QString &text)
{
    return TextExtent(text).cy;
}

TSize TCanvas::TextExtent(const QString &text)
{
    const QFontMetrics &fm = metrics();
    return TSize{fm.horizontalAdvance(text), fm.height()};
}

void TCanvas::TextOut(int x, int y, const QString &text)
{
    flushPath();
    const QFontMetrics &fm = metrics();
    const int w = fm.horizontalAdvance(text);
    if (Brush.Style == bsSolid && Brush.Color != clNone)
        painter_->fillRect(QRect(x, y, w, fm.height()), ToQColor(Brush.Color));
    if (Font.Color != clNone) {
        painter_->setFont(qfont_);
        painter_->setPen(QPen(ToQColor(Font.Color)));
        painter_->drawText(x, y + fm.ascent(), text);
    }
    penPos_ = {x + w, y};
}

void TCanvas::TextRect(const TRect &r, int x, int y, const QString &text)
{
    flushPath();
    painter_->save();
    painter_->setClipRect(ToQRect(normalized(r)), clipping_ ? Qt::IntersectClip : Qt::ReplaceClip);
    if (svg_) {
        // The SVG generator writes no clip: the text is cut here instead, to
        // the characters that end inside the rectangle.
        QString t = text;
        const int rechts = normalized(r).Right;
        while (!t.isEmpty() && x + TextWidth(t) > rechts)
            t.chop(t.size() >= 2 && t.back().isLowSurrogate() ? 2 : 1);
        if (!t.isEmpty())
            TextOut(x, y, t);
    } else {
        TextOut(x, y, text);
    }
    painter_->restore();
}

void TCanvas::Draw(int x, int y, const QImage &image)
{
    flushPath();
    painter_->drawImage(x, y, image);
}

void TCanvas::StretchDraw(const TRect &dest, const QImage &image)
{
    flushPath();
    TRect d = normalized(dest);
    if (d.IsEmpty() || image.isNull())
        return;
    painter_->drawImage(ToQRect(d), image);
}

void TCanvas::CopyRect(const TRect &dest, const QImage &source, const TRect &src)
{
    flushPath();
    TRect d = normalized(dest), s = normalized(src);
    if (d.IsEmpty() || s.IsEmpty() || source.isNull())
        return;
    // A copy first: the source may be the image this canvas paints on.
    QImage part = source.copy(ToQRect(s));
    if (d.Width() == s.Width() && d.Height() == s.Height())
        painter_->drawImage(d.Left, d.Top, part);
    else
        painter_->drawImage(ToQRect(d), part);
}

void TCanvas::CopyRect(const TRect &dest, const TCanvas &source, const TRect &src)
{
    if (source.image_)
        CopyRect(dest, *source.image_, src);
}

} // namespace gfx
