// The viewer window's files out: File -> "Export graph…" (PNG, SVG or PDF
// at a size the user chooses) and File -> "Print…", which draw through the
// graph painter's one path (graphexport.h), File -> Export ->
// "Spreadsheet (.xlsx)…" (xlsx/xlsxexport.h) and File -> "Report…", the
// survey report saved as a PDF or printed (report/berichtpaint.h).
#include "viewer/kivoform.h"

#include "app/busycursor.h"
#include "app/translateu.h"
#include "gps/kmlexport.h"
#include "rtl/commatext.h"
#include "rtl/fileutils.h"
#include "report/berichtmodell.h"
#include "report/berichtpaint.h"
#include "viewer/berichtu.h"
#include "viewer/bildgroesseu.h"
#include "viewer/graphexport.h"
#include "viewer/neupaintboxu.h"
#include "viewer/xlsxumfangu.h"
#include "xlsx/xlsxexport.h"

#include <QAction>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <optional>

using namespace viewer;

namespace {

QString S2Q(const std::string &s) { return QString::fromStdString(s); }

// The log's file name with Endung in place of its extension ("graph" + Endung without a log).
std::string VorschlagName(const std::string &Log, const std::string &Endung)
{
    if (Log.empty())
        return "graph" + Endung;
    const std::string ext = rtl::ExtractFileExt(Log);
    return Log.substr(0, Log.size() - ext.size()) + Endung;
}

} // namespace

void TKIVOForm::createExportActions()
{
    A_ExportGraph = new QAction(S2Q(TR(wGraphExportieren)), this);
    addAction(A_ExportGraph);
    A_Print->setText(S2Q(TR(wDrucken)));
    A_Print->setShortcut(QKeySequence::Print);
    A_Print->setVisible(true);
    M_Datei->insertAction(A_Print, A_ExportGraph);
    connect(A_ExportGraph, &QAction::triggered, this, [this] { A_ExportGraphExecute(); });
    connect(A_Print, &QAction::triggered, this, [this] { A_PrintExecute(); });
    // Both need a log, as Save as does.
    const auto zustand = [this] {
        A_ExportGraph->setEnabled(A_SaveAs->isEnabled());
        A_Print->setEnabled(A_SaveAs->isEnabled());
    };
    connect(A_SaveAs, &QAction::changed, this, zustand);
    zustand();

    // File -> Export -> Spreadsheet (.xlsx)…, after Print…
    M_Export = new QMenu(S2Q(TR(wExportieren)), this);
    A_ExportXlsx = M_Export->addAction(S2Q(TR(wTabelleExportieren)));
    const auto liste = M_Datei->actions();
    const auto nachDruck = std::find(liste.begin(), liste.end(), A_Print);
    QAction *davor = nachDruck != liste.end() && nachDruck + 1 != liste.end() ? *(nachDruck + 1) : nullptr;
    M_Datei->insertMenu(davor, M_Export);
    connect(A_ExportXlsx, &QAction::triggered, this, [this] { A_ExportXlsxExecute(); });
    // File -> Report…, after the Export menu
    A_Report = new QAction(S2Q(TR(wBerichtMenue)), this);
    addAction(A_Report);
    M_Datei->insertAction(davor, A_Report);
    connect(A_Report, &QAction::triggered, this, [this] { A_ReportExecute(); });
    const auto tabelleZustand = [this] {
        A_ExportXlsx->setEnabled(A_SaveAs->isEnabled());
        A_Report->setEnabled(A_SaveAs->isEnabled());
    };
    connect(A_SaveAs, &QAction::changed, this, tabelleZustand);
    tabelleZustand();
}

void TKIVOForm::A_ExportXlsxExecute()
{
    const TLogDocument &log = Doc.Log();
    if (log.Zeilen() == 0)
        return;
    std::string datei = VorschlagName(log.DateiName, ".xlsx");
    if (!Fragen->DateiSpeichern(this, "XLSX (*.xlsx)", "xlsx", datei))
        return;
    TXlsxUmfangF umfang(this);
    if (!Fragen->Dialog(umfang))
        return;
    const xlsx::TXlsxAuftrag auftrag = umfang.Ganz() ? xlsx::GanzesLog(log) : xlsx::SichtbarerTeil(log);
    TBusyCursor warten;
    xlsx::XlsxExportieren(log, auftrag, datei); // a failure goes on to the error report; the old file stays
}

void TKIVOForm::A_ExportGraphExecute()
{
    if (Doc.Log().Zeilen() == 0)
        return;
    std::string datei = ExportDialogFileName.empty() ? VorschlagName(Doc.Log().DateiName, ".png")
                                                     : ExportDialogFileName;
    if (!Fragen->DateiSpeichern(this, "PNG (*.png);;SVG (*.svg);;PDF (*.pdf)", "png", datei))
        return;
    const std::optional<TBildFormat> format = BildFormatFuer(datei);
    if (!format) {
        Fragen->Meldung(this, TR(wBildformate));
        return;
    }
    ExportDialogFileName = datei;
    TBildGroesseF groesse(this);
    groesse.Setze(std::max(GraphPaintbox->width(), 1), std::max(GraphPaintbox->height(), 1));
    if (!Fragen->Dialog(groesse))
        return;
    {
        TBusyCursor warten;
        ExportiereGraph(Doc, datei, *format, groesse.Breite(), groesse.Hoehe());
    }
    // the export computed the statistics for its own width
    RepaintGraph();
}

void TKIVOForm::A_PrintExecute()
{
    if (Doc.Log().Zeilen() == 0)
        return;
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setPageOrientation(QPageLayout::Landscape);
    drucker.setDocName(S2Q(rtl::ExtractFileName(Doc.Log().DateiName)));
    QPrintDialog dialog(&drucker, this);
    if (!Fragen->Dialog(dialog))
        return;
    // Drawing units of 1/96 inch, as on the screen: fonts and lines keep
    // the sizes they have in the window.
    drucker.setResolution(96);
    {
        TBusyCursor warten;
        DruckeGraph(Doc, drucker);
    }
    RepaintGraph();
}

void TKIVOForm::A_ReportExecute()
{
    const TLogDocument &log = Doc.Log();
    if (log.Zeilen() == 0)
        return;
    // the visible range with the shown channels, as the graph shows them
    report::TBerichtOptionen opt;
    opt.Von = log.VonIdx;
    opt.Bis = log.BisIdx;
    opt.Kanaele.assign(log.Kanaele.size(), false);
    for (std::size_t k = 0; k < log.Kanaele.size() && k < MaxKanaele; ++k)
        opt.Kanaele[k] = log.Sichtbar[k];
    switch (report::PruefeBericht(log, opt)) {
    case report::bf_keiner: break;
    case report::bf_leererBereich: Fragen->Meldung(this, TR(wBerichtLeererBereich)); return;
    case report::bf_keineWerte: Fragen->Meldung(this, TR(wBerichtKeineWerte)); return;
    case report::bf_keinKanal: Fragen->Meldung(this, TR(wBerichtKeinKanal)); return;
    case report::bf_keinPartner:
    case report::bf_keineUeberlappung: break; // reasons of a comparison, not of the log
    }
    std::string titel;
    for (const std::string &z : rtl::CommaTextToList(log.Ueberschrift))
        titel += (titel.empty() ? "" : " ") + z;
    TBerichtF dialog(this, titel, Doc.Vergleich() != nullptr);
    dialog.GpxWaehlen = [this, &log](std::string &datei) {
        if (datei.empty())
            datei = rtl::ExtractFileDir(log.DateiName);
        return Fragen->DateiOeffnen(this, "", "GPX (*.GPX *.gpx);;" + TR(wAlleDateien) + " (*)", datei);
    };
    if (!Fragen->Dialog(dialog))
        return;
    report::TSeitenOptionen seiten;
    dialog.Uebernimm(opt, seiten);
    seiten.Zeitpunkt = report::QuellDatumEpoche();
    // the figures, the before/after page and the route before the printer or
    // the file is chosen: a page that cannot be made ends here, with its message
    std::optional<report::TBericht> bericht;
    report::TBerichtFehler f = report::bf_keiner;
    {
        TBusyCursor warten;
        bericht = report::MachBericht(log, &Doc.Audio(), opt);
        if (Doc.Vergleich() && opt.Abschnitte[report::ab_vorherNachher])
            bericht->VorherNachher = report::MachVorherNachher(log, *Doc.Vergleich(), *bericht, f);
        if (const std::string gpx = dialog.GpxDatei(); f == report::bf_keiner && !gpx.empty()) {
            TKMLAuftrag verschiebung;
            dialog.Verschiebung(verschiebung);
            std::vector<rtl::TDateTime> audio;
            if (!Doc.Audio().empty())
                audio.push_back(Doc.Audio().front()->Anfang);
            bericht->Route = report::RouteAusGpx(gpx, log, audio, *bericht, verschiebung);
        }
    }
    if (f != report::bf_keiner) {
        Fragen->Meldung(this, TR(f == report::bf_keinPartner ? wBerichtVergleichKeinPartner
                                                               : wBerichtVergleichKeineUeberlappung));
        return;
    }
    if (dialog.Drucken()) {
        QPrinter drucker(QPrinter::HighResolution);
        drucker.setPageSize(QPageSize(seiten.Papier == report::pa_letter ? QPageSize::Letter : QPageSize::A4));
        drucker.setPageOrientation(seiten.Quer ? QPageLayout::Landscape : QPageLayout::Portrait);
        drucker.setDocName(S2Q(rtl::ExtractFileName(log.DateiName)));
        QPrintDialog druckDialog(&drucker, this);
        if (!Fragen->Dialog(druckDialog))
            return;
        // drawing units of 1/96 inch, as the PDF has them
        drucker.setResolution(96);
        TBusyCursor warten;
        report::ZeichneBericht(Doc, *bericht, seiten, drucker);
    } else {
        std::string datei = VorschlagName(log.DateiName, "-report.pdf");
        if (!Fragen->DateiSpeichern(this, "PDF (*.pdf)", "pdf", datei))
            return;
        TBusyCursor warten;
        // a failure goes on to the error report; the old file stays
        report::ExportiereBericht(Doc, *bericht, seiten, datei);
    }
    RepaintGraph();
}
