// The survey report on paper: its pages laid out from the report's figures
// (berichtmodell.h) and drawn through TCanvas, the graphs by the viewer's
// graph painter (one paint path for the screen, copies, PDF and print).
// Every page has a header (title, period) and a footer (file name, "page N
// of M").
#pragma once

#include "report/berichtmodell.h"

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <string>

class QPagedPaintDevice;

namespace viewer {
class TViewerDoc;
}

namespace report {

enum TPapier : std::uint8_t { pa_a4, pa_letter };

struct TSeitenOptionen {
    TPapier Papier = pa_a4;
    bool Quer = false;                 // landscape
    // The moment the report counts as made (the cover's date and the PDF's
    // dates), seconds since 1970 UTC; none: now.
    std::optional<std::int64_t> Zeitpunkt;
};

// The seconds of SOURCE_DATE_EPOCH when it is set to a whole number of at
// least 0, else none.
std::optional<std::int64_t> QuellDatumEpoche();

// The number of pages the report takes on the paper.
int BerichtSeitenzahl(viewer::TViewerDoc &Doc, const TBericht &B, const TSeitenOptionen &S);

// Draws every page of the report on Geraet (a printer, a PDF writer), one
// newPage between pages, the page layout taken from the device. The
// document's view (range, shown channels) is the report's while it draws
// and as before afterwards; the document announces nothing meanwhile.
void ZeichneBericht(viewer::TViewerDoc &Doc, const TBericht &B, const TSeitenOptionen &S, QPagedPaintDevice &Geraet);

// The report as the bytes of a PDF file. With S.Zeitpunkt the file is the
// same on every run for the same input (see PdfFestlegen).
QByteArray BerichtPdf(viewer::TViewerDoc &Doc, const TBericht &B, const TSeitenOptionen &S);

// The one place where a PDF of the report is made reproducible: the dates
// and the document id that the PDF writer takes from the clock and from
// chance are replaced, at their places and in their lengths (the offsets of
// the file's cross-reference table stay right), by the moment Sekunden (UTC)
// and a digest of the rest of the file.
QByteArray PdfFestlegen(QByteArray Pdf, std::int64_t Sekunden);

// Writes the report to Datei through the atomic file, as a whole or not at all.
void ExportiereBericht(viewer::TViewerDoc &Doc, const TBericht &B, const TSeitenOptionen &S, const std::string &Datei);

} // namespace report
