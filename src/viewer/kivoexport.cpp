// The viewer window's files out: File -> "Export graph…" (PNG, SVG or PDF
// at a size the user chooses) and File -> "Print…", which draw through the
// graph painter's one path (graphexport.h), and File -> Export ->
// "Spreadsheet (.xlsx)…" (xlsx/xlsxexport.h).
#include "viewer/kivoform.h"

#include "app/busycursor.h"
#include "app/translateu.h"
#include "rtl/fileutils.h"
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
    const auto tabelleZustand = [this] { A_ExportXlsx->setEnabled(A_SaveAs->isEnabled()); };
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
