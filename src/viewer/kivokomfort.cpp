// The viewer's comforts beside its commands: the value axis fitted to the
// values in view, Home and End, the horizontal wheel, the box zoom, the
// recent files and logs or multipoint files dropped onto the window.
#include "viewer/kivoform.h"

#include "app/ablegenu.h"
#include "app/applicationu.h"
#include "app/tastaturu.h"
#include "app/translateu.h"
#include "app/zuletztu.h"
#include "appcore/launchercore.h"
#include "multipoint/kivo_mpu.h"
#include "rtl/fileutils.h"
#include "viewer/neupaintboxu.h"

#include <QActionGroup>
#include <QMenu>
#include <QRubberBand>

#include <exception>

using namespace viewer;

namespace {

QString S2Q(const std::string &s) { return QString::fromStdString(s); }

} // namespace

void TKIVOForm::createKomfort()
{
    // the third choice of the value axis, beside automatic and manual
    A_SK_Fit = new QAction(S2Q(TR(wWerteAnpassen)), this);
    A_SK_Fit->setCheckable(true);
    YSkalierungGruppe->addAction(A_SK_Fit);
    M_YSkalierung->addAction(A_SK_Fit);
    addAction(A_SK_Fit);
    connect(A_SK_Fit, &QAction::triggered, this, [this] { A_SK_FitExecute(); });

    // File -> "Open recent", right below Open; read afresh whenever it opens
    M_Zuletzt = new QMenu(S2Q(TR(wZuletztGeoeffnet)), this);
    M_Datei->insertMenu(A_Save, M_Zuletzt);
    connect(M_Zuletzt, &QMenu::aboutToShow, this, [this] { ZuletztMenueAufbauen(); });
    ZuletztMenueAufbauen();

    Kasten = new QRubberBand(QRubberBand::Rectangle, GraphPaintbox);
    Kasten->hide();
    GraphPaintbox->OnHorizontalWheel = [this](int winkel, int pixel) { GraphHorizontalWheel(winkel, pixel); };
    setAcceptDrops(true);
}

void TKIVOForm::A_SK_FitExecute()
{
    Doc.SetzeYAnpassen();
    DokumentZeigen(); // the radio item the user chose shows what is in effect
}

void TKIVOForm::ZumAnfang() { Doc.ZumAnfang(); }

void TKIVOForm::ZumEnde() { Doc.ZumEnde(); }

void TKIVOForm::GraphHorizontalWheel(int Winkel, int Pixel)
{
    // a touchpad reports pixels: the view follows the fingers; a wheel
    // notch (120 units) moves a tenth of the span
    const double f = Pixel != 0 ? -double(Pixel) / std::max(GraphPaintbox->width(), 1) : -double(Winkel) / 1200.0;
    Doc.Verschiebe(f);
}

// ---- files in ----------------------------------------------------------------------

void TKIVOForm::ZuletztMenueAufbauen()
{
    M_Zuletzt->clear();
    std::vector<std::string> liste;
    try {
        liste = ZuletztLesen(ZuletztDatei(false));
    } catch (const std::exception &) {
        // no settings folder: no list
    }
    for (const std::string &datei : liste) {
        QAction *a = M_Zuletzt->addAction(MenueWoertlich(datei));
        a->setEnabled(rtl::FileExists(datei)); // a file that is gone stays listed, greyed out
        connect(a, &QAction::triggered, this, [this, datei] { OeffneZuletzt(datei); });
    }
    M_Zuletzt->addSeparator();
    QAction *leeren = M_Zuletzt->addAction(S2Q(TR(wListeLeeren)));
    leeren->setEnabled(!liste.empty());
    connect(leeren, &QAction::triggered, this, [this] {
        ZuletztLeeren();
        ZuletztMenueAufbauen();
    });
}

bool TKIVOForm::OeffneLogNachFrage(const std::string &Datei)
{
    if (Doc.Log().Geaendert) {
        const TSafeAnswer a = SpeichernFrage();
        if (a == sf_cancel)
            return false;
        if (a == sf_yes && !A_SaveExecute())
            return false;
    }
    OpenDialogFileName = Datei;
    Oeffnen(Datei);
    return true;
}

void TKIVOForm::OeffneZuletzt(const std::string &Datei) { OeffneAbgelegte({Datei}); }

void TKIVOForm::OeffneAbgelegte(const std::vector<std::string> &Dateien)
{
    const TAbgelegteDateien a = AbgelegteDateien(Dateien);
    for (const std::string &mp : a.Mehrpunkt) {
        try {
            OpenMultipointFile(mp);
            ZuletztMerken(mp);
        } catch (const std::exception &e) {
            TDOZevuzApp::ReportError(DateiFehlerText(mp, e.what()));
        }
    }
    if (a.Log.empty())
        return;
    try {
        OeffneLogNachFrage(a.Log);
    } catch (const std::exception &e) {
        TDOZevuzApp::ReportError(DateiFehlerText(a.Log, e.what()));
    }
}

void TKIVOForm::dragEnterEvent(QDragEnterEvent *e) { AblegenPruefen(e); }

void TKIVOForm::dropEvent(QDropEvent *e)
{
    AblegenOeffnen(e, this, [this](const std::vector<std::string> &namen) { OeffneAbgelegte(namen); });
}
