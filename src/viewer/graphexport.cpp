#include "viewer/graphexport.h"

#include "app/atomicfileu.h"
#include "gfx/tcanvas.h"
#include "rtl/errors.h"
#include "rtl/fileutils.h"
#include "viewer/graphpaint.h"
#include "viewer/viewerdoc.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <cctype>
#include <functional>
#include <memory>

namespace viewer {

namespace {

// Pixels per inch of the drawings: the screen's, so that fonts given in
// points come out as large as in the window.
constexpr int Aufloesung = 96;

void PruefeGroesse(int W, int H)
{
    if (!BildGroesseGueltig(W, H))
        throw rtl::ERangeError("Graph size " + std::to_string(W) + " x " + std::to_string(H) + " outside " +
                               std::to_string(MinBildSeite) + " x " + std::to_string(MinBildSeite) + " .. " +
                               std::to_string(MaxBildBreite) + " x " + std::to_string(MaxBildHoehe));
}

// The graph as a copy, on a canvas of any device.
void Zeichne(TViewerDoc &Doc, gfx::TCanvas &C, int W, int H)
{
    C.Pen.Color = gfx::clBlack;
    C.Font.Color = gfx::clBlack;
    ZeichneGraph(Doc, C, rtl::TRect{0, 0, W, H}, false);
    C.End();
}

// The picture with a palette when it has at most 256 colours (the graph
// nearly always has far fewer): the same pixels in a quarter of the bytes,
// which makes the PNG smaller and much faster to compress. A null image when
// there are more colours.
QImage MitPalette(const QImage &Bild)
{
    QList<QRgb> farben;
    QImage p(Bild.size(), QImage::Format_Indexed8);
    if (p.isNull())
        return {};
    QRgb letzte = 0;
    uchar index = 0;
    bool erste = true;
    for (int y = 0; y < Bild.height(); ++y) {
        const auto *ein = reinterpret_cast<const QRgb *>(Bild.constScanLine(y));
        uchar *aus = p.scanLine(y);
        for (int x = 0; x < Bild.width(); ++x) {
            const QRgb c = ein[x] | 0xFF000000u;
            if (erste || c != letzte) {
                const qsizetype i = farben.indexOf(c);
                if (i >= 0) {
                    index = uchar(i);
                } else {
                    if (farben.size() == 256)
                        return {};
                    index = uchar(farben.size());
                    farben.append(c);
                }
                letzte = c;
                erste = false;
            }
            aus[x] = index;
        }
    }
    p.setColorTable(farben);
    return p;
}

// The graph W x H drawn on a vector device that Geraet makes for a target
// (SVG, PDF); answers the bytes the device wrote. Was names the drawing in
// the error when the device cannot be drawn on.
QByteArray Zeichnung(TViewerDoc &Doc, int W, int H, const char *Was,
                     const std::function<std::unique_ptr<QPaintDevice>(QIODevice &Ziel)> &Geraet)
{
    PruefeGroesse(W, H);
    QByteArray daten;
    QBuffer puffer(&daten);
    puffer.open(QIODevice::WriteOnly);
    const std::unique_ptr<QPaintDevice> geraet = Geraet(puffer);
    gfx::TCanvas C(geraet.get());
    if (!C.IsActive())
        throw rtl::EInOutError(std::string("Cannot draw the ") + Was);
    Zeichne(Doc, C, W, H); // ends the painting: the device has written everything
    return daten;
}

} // namespace

std::optional<TBildFormat> BildFormatFuer(const std::string &Datei)
{
    std::string e = rtl::ExtractFileExt(Datei);
    for (char &c : e)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (e == ".png")
        return bf_png;
    if (e == ".svg")
        return bf_svg;
    if (e == ".pdf")
        return bf_pdf;
    return std::nullopt;
}

bool BildGroesseGueltig(int W, int H)
{
    return W >= MinBildSeite && H >= MinBildSeite && W <= MaxBildBreite && H <= MaxBildHoehe;
}

QImage GraphBild(TViewerDoc &Doc, int W, int H)
{
    PruefeGroesse(W, H);
    QImage bild = gfx::NewBitmap(W, H);
    if (bild.isNull())
        throw std::bad_alloc();
    gfx::TCanvas C(bild);
    Zeichne(Doc, C, W, H);
    return bild;
}

QByteArray GraphSvg(TViewerDoc &Doc, int W, int H, const std::string &Titel)
{
    return Zeichnung(Doc, W, H, "SVG picture", [&](QIODevice &Ziel) {
        auto svg = std::make_unique<QSvgGenerator>();
        svg->setOutputDevice(&Ziel);
        svg->setSize(QSize(W, H));
        svg->setViewBox(QRect(0, 0, W, H));
        svg->setResolution(Aufloesung);
        svg->setTitle(gfx::ToQString(Titel));
        return svg;
    });
}

QByteArray GraphPdf(TViewerDoc &Doc, int W, int H, const std::string &Titel)
{
    return Zeichnung(Doc, W, H, "PDF document", [&](QIODevice &Ziel) {
        auto pdf = std::make_unique<QPdfWriter>(&Ziel);
        pdf->setResolution(Aufloesung);
        pdf->setTitle(gfx::ToQString(Titel));
        pdf->setCreator(QStringLiteral("DOZevuz"));
        // The page is the picture: W x H pixels, no margins.
        const QPageSize seite(QSizeF(W * 72.0 / Aufloesung, H * 72.0 / Aufloesung), QPageSize::Point, QString(),
                              QPageSize::ExactMatch);
        pdf->setPageLayout(QPageLayout(seite, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        return pdf;
    });
}

QByteArray GraphDaten(TViewerDoc &Doc, TBildFormat Format, int W, int H)
{
    const std::string titel = rtl::ExtractFileName(Doc.Log().DateiName);
    QByteArray daten;
    switch (Format) {
    case bf_png: {
        QImage bild = GraphBild(Doc, W, H);
        if (QImage p = MitPalette(bild); !p.isNull())
            bild = std::move(p);
        QBuffer puffer(&daten);
        puffer.open(QIODevice::WriteOnly);
        // A fast compression level: the picture is mostly flat colour,
        // which deflates well at any level.
        if (!bild.save(&puffer, "PNG", 80))
            throw rtl::EInOutError("Cannot encode the PNG picture");
        break;
    }
    case bf_svg: daten = GraphSvg(Doc, W, H, titel); break;
    case bf_pdf: daten = GraphPdf(Doc, W, H, titel); break;
    }
    return daten;
}

void ExportiereGraph(TViewerDoc &Doc, const std::string &Datei, TBildFormat Format, int W, int H)
{
    const QByteArray daten = GraphDaten(Doc, Format, W, H);
    TAtomicFile f(Datei);
    f.Write(daten.constData(), std::size_t(daten.size()));
    f.Commit();
}

void DruckeGraph(TViewerDoc &Doc, QPagedPaintDevice &Geraet)
{
    gfx::TCanvas C(&Geraet);
    if (!C.IsActive())
        throw rtl::EInOutError("Cannot print");
    const int W = Geraet.width(), H = Geraet.height();
    if (W < MinBildSeite || H < MinBildSeite) {
        C.End();
        return;
    }
    Zeichne(Doc, C, W, H);
}

} // namespace viewer
