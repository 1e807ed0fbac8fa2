// The viewer window's comparison with a second log: its menu entries and
// their commands. The comparison itself lives in the document.
#include "viewer/kivoform.h"

#include "app/busycursor.h"
#include "app/translateu.h"
#include "appcore/launchercore.h"
#include "logdata/voklogreader.h"
#include "viewer/channeltree.h"

#include <QAction>

using namespace viewer;

namespace {

QString S2Q(const std::string &s) { return QString::fromStdString(s); }

} // namespace

// The actions are added to the window so their shortcuts work there. Alignment and removal start
// disabled until vergleichZeigen finds a comparison. The channel tree's comparison checkbox goes
// straight to the document.
void TKIVOForm::createVergleich()
{
    A_Vergleichen = new QAction(S2Q(TR(wVergleichenMit)), this);
    A_VergleichAusrichtung = new QAction(S2Q(TR(wVergleichsAusrichtungMenue)), this);
    A_VergleichEntfernen = new QAction(S2Q(TR(wVergleichEntfernen)), this);
    for (QAction *a : {A_Vergleichen, A_VergleichAusrichtung, A_VergleichEntfernen})
        addAction(a);
    A_VergleichAusrichtung->setEnabled(false);
    A_VergleichEntfernen->setEnabled(false);
    connect(A_Vergleichen, &QAction::triggered, this, [this] { A_VergleichenExecute(); });
    connect(A_VergleichAusrichtung, &QAction::triggered, this, [this] { A_VergleichAusrichtungExecute(); });
    connect(A_VergleichEntfernen, &QAction::triggered, this, [this] { A_VergleichEntfernenExecute(); });
    ChannelTree->OnVerglichenerKanal = [this](int k, bool zeigen) { Doc.ZeigeVerglichenenKanal(k, zeigen); };
}

void TKIVOForm::vergleichZeigen()
{
    const bool an = Doc.Vergleich() != nullptr;
    // Comparing needs an open log with rows; alignment and removal need an active comparison.
    A_Vergleichen->setEnabled(Doc.Log().Zeilen() > 0);
    A_VergleichAusrichtung->setEnabled(an);
    A_VergleichEntfernen->setEnabled(an);
}

void TKIVOForm::A_VergleichenExecute()
{
    if (Doc.Log().Zeilen() == 0)
        return;
    // The dialog starts at the last comparison file, or at the open log's file when none has been
    // chosen yet.
    std::string datei = VergleichDialogFileName.empty() ? OpenDialogFileName : VergleichDialogFileName;
    if (!Fragen->DateiOeffnen(this, TR(wVergleichenMit),
                              "Logdateien (*.txt *.TXT);;" + TR(wAlleDateien) + " (*)", datei))
        return;
    // The choice is remembered even when the alignment dialog is then cancelled or the file proves
    // invalid.
    VergleichDialogFileName = datei;
    // The alignment of an active comparison is offered again; otherwise au_uhr is the default.
    TAusrichtung a = Doc.Vergleich() ? Doc.Vergleich()->Ausrichtung() : au_uhr;
    if (!Fragen->VergleichsAusrichtung(this, a))
        return;
    Vergleichen(datei, a);
}

void TKIVOForm::Vergleichen(const std::string &Datei, TAusrichtung A)
{
    std::unique_ptr<TLogDocument> log;
    // Multipoint and VKL files are never read here, so log stays null and the file is reported as
    // invalid.
    if (!IstMehrpunktDatei(Datei) && !IstVKLDatei(Datei)) {
        TBusyCursor warten;
        // a read error goes on to the error report; the open log and its
        // comparison stay as they were
        log = ReadVOKLog(Datei, nullptr, {});
    }
    // A log without rows is rejected in the same way as an unreadable one.
    if (!log || log->Zeilen() == 0) {
        Fragen->Meldung(this, DateiFehlerText(Datei, TR(wungueltigedatei)));
        return;
    }
    // The document takes ownership of the log; each refusal is reported with the file name.
    switch (Doc.Vergleiche(std::move(log), A)) {
    case TViewerDoc::ve_ok: break;
    case TViewerDoc::ve_keinKanal: Fragen->Meldung(this, DateiFehlerText(Datei, TR(wVergleichKeinKanal))); break;
    case TViewerDoc::ve_keineUeberlappung:
        Fragen->Meldung(this, DateiFehlerText(Datei, TR(wVergleichKeineUeberlappung)));
        break;
    }
}

void TKIVOForm::A_VergleichAusrichtungExecute()
{
    if (!Doc.Vergleich())
        return;
    TAusrichtung a = Doc.Vergleich()->Ausrichtung();
    if (!Fragen->VergleichsAusrichtung(this, a))
        return;
    // A new alignment without overlap is reported without a file name.
    if (Doc.SetzeAusrichtung(a) == TViewerDoc::ve_keineUeberlappung)
        Fragen->Meldung(this, TR(wVergleichKeineUeberlappung));
}

void TKIVOForm::A_VergleichEntfernenExecute() { Doc.BeendeVergleich(); }
