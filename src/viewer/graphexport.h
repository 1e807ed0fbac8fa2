// The time graph as a file or on paper: a PNG picture of any size, an SVG
// or a PDF drawing (curves as paths, text as text), and a page of any paged
// device (a printer). Every one of them is drawn by ZeichneGraph, the path
// the screen and the clipboard copies take, as a copy (2-pixel curves, no
// play buttons).
#pragma once

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <optional>
#include <string>

class QPagedPaintDevice;

namespace viewer {

class TViewerDoc;

enum TBildFormat : std::uint8_t { bf_png, bf_svg, bf_pdf };

// Sizes of an exported graph, in pixels (the units of SVG and PDF too: one
// pixel is 1/96 inch).
inline constexpr int MinBildSeite = 16;
inline constexpr int MaxBildBreite = 8000;
inline constexpr int MaxBildHoehe = 8000;

// The format a file name's extension names (any case): .png, .svg, .pdf.
std::optional<TBildFormat> BildFormatFuer(const std::string &Datei);
// Whether W x H lies within the sizes above.
bool BildGroesseGueltig(int W, int H);

// The graph as a picture W x H (Format_RGB32).
QImage GraphBild(TViewerDoc &Doc, int W, int H);
// The graph as an SVG document of W x H pixels; Titel becomes its title.
QByteArray GraphSvg(TViewerDoc &Doc, int W, int H, const std::string &Titel);
// The graph as a one-page PDF whose page is W x H pixels at 96 per inch;
// Titel becomes the document's title.
QByteArray GraphPdf(TViewerDoc &Doc, int W, int H, const std::string &Titel);

// The bytes of the file ExportiereGraph writes.
QByteArray GraphDaten(TViewerDoc &Doc, TBildFormat Format, int W, int H);

// Writes the graph W x H in the format to Datei, as a whole or not at all
// (the file is replaced only when everything was written). A size outside
// the limits raises rtl::ERangeError; writing raises the file errors.
void ExportiereGraph(TViewerDoc &Doc, const std::string &Datei, TBildFormat Format, int W, int H);

// Draws the graph on the current page of Geraet, filling its page area
// (the device's units as drawing units).
void DruckeGraph(TViewerDoc &Doc, QPagedPaintDevice &Geraet);

} // namespace viewer
