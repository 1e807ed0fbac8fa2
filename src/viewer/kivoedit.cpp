// The viewer window's editing commands: comments and the title, channel
// editing, the time range and the clock correction, undo and redo. Each
// asks through the dialog interface and calls one operation of the
// document; the window follows the document (DokumentZeigen).
#include "viewer/kivoform.h"

#include "app/tastaturu.h"
#include "app/translateu.h"
#include "rtl/commatext.h"
#include "viewer/channeltree.h"
#include "viewer/vonbisu.h"
#include "viewer/vonbiszeit.h"

#include <QAction>
#include <QLocale>
#include <QMenu>

#include <algorithm>
#include <optional>

using namespace viewer;

namespace {

QString S2Q(const std::string &s) { return QString::fromStdString(s); }

// A menu caption shows "&" as it is and a comment's lines side by side.
QString MenueText(const std::string &s)
{
    QString t = MenueWoertlich(s);
    t.replace('\n', ' ');
    return t;
}

} // namespace

void TKIVOForm::createEditActions()
{
    A_Undo = new QAction(S2Q(TR(wRueckgaengig)), this);
    A_Undo->setShortcut(QKeySequence::Undo);
    A_Redo = new QAction(S2Q(TR(wWiederherstellen)), this);
    // the platform's Redo keys, and Ctrl+Y, which users of other desktops expect
    QList<QKeySequence> redo = QKeySequence::keyBindings(QKeySequence::Redo);
    if (!redo.contains(QKeySequence(Qt::CTRL | Qt::Key_Y)))
        redo.push_back(QKeySequence(Qt::CTRL | Qt::Key_Y));
    A_Redo->setShortcuts(redo);
    for (QAction *a : {A_Undo, A_Redo}) {
        a->setEnabled(false);
        addAction(a);
    }
    QAction *erste = M_Edit->actions().isEmpty() ? nullptr : M_Edit->actions().first();
    M_Edit->insertActions(erste, {A_Undo, A_Redo});
    M_Edit->insertSeparator(erste);
    K_loesch->setVisible(false); // until there is a comment to name
    K_loesch->setData(-1);
    // A key shown in the graph's menu works while the menu is open, too (the
    // menu has the keyboard then and takes no letters of its own): see
    // eventFilter, which sees the application's events.

    const std::pair<QAction *, void (TKIVOForm::*)()> befehle[] = {
        {A_Comment, &TKIVOForm::A_CommentExecute},
        {K_loesch, &TKIVOForm::K_loeschClick},
        {A_DeleteVisibleComments, &TKIVOForm::A_DeleteVisibleCommentsExecute},
        {A_Ueberschrift, &TKIVOForm::A_UeberschriftExecute},
        {A_Kanaelesummieren, &TKIVOForm::A_KanaelesummierenExecute},
        {A_KDelete, &TKIVOForm::A_KDeleteExecute},
        {A_KRename, &TKIVOForm::A_KRenameExecute},
        {A_KFarbeaendern, &TKIVOForm::A_KFarbeaendernExecute},
        {A_vonbis, &TKIVOForm::A_vonbisExecute},
        {ZeitSetzenEntry, &TKIVOForm::A_SetTimeExecute},
        {A_Undo, &TKIVOForm::A_UndoExecute},
        {A_Redo, &TKIVOForm::A_RedoExecute},
    };
    for (const auto &[aktion, befehl] : befehle)
        connect(aktion, &QAction::triggered, this, [this, b = befehl] { (this->*b)(); });
}

// ---- comments and title ----------------------------------------------------------------

void TKIVOForm::A_CommentExecute()
{
    const int p = Doc.Log().ZeigerPos;
    if (p < 0 || p >= Doc.Log().Zeilen())
        return; // no sample under the pointer (no log, or the pointer has not been over the graph)
    std::vector<std::string> zeilen = Doc.KommentarAn(p).Zeilen;
    if (Fragen->Mehrzeilig(this, TR(wbittekommentar), zeilen)) {
        std::string text;
        for (std::size_t i = 0; i < zeilen.size(); ++i)
            text += (i ? "\n" : "") + zeilen[i];
        Doc.SetzeKommentar(p, text);
    }
}

// K_loesch names the comment nearest to the pointer (and L deletes it, with
// the graph's menu open or not); A_Play offers an audio comment there.
void TKIVOForm::PopupMenuPPopup()
{
    const int i = Doc.NaechsterKommentar(Doc.Log().ZeigerPos);
    if (i < 0) {
        K_loesch->setVisible(false);
        K_loesch->setData(-1);
        A_Play->setVisible(false);
        return;
    }
    const TDispKommentar &k = Doc.Log().Kommentare[std::size_t(i)];
    K_loesch->setVisible(true);
    K_loesch->setData(k.Position);
    K_loesch->setText(MenueText(KommentarEinzeilig(k.Zeilen) + " " + TR(wloeschen)));
    A_Play->setVisible(false); // a comment is never an audio link (those are Doc.Audio())
    A_Play->setData(k.Position);
}

void TKIVOForm::K_loeschClick()
{
    const int p = K_loesch->data().toInt();
    if (p < 0)
        return;
    Doc.SetzeZeigerPos(p);
    Zeiger.ZeigerPos = Doc.Log().ZeigerPos;
    Doc.LoescheKommentar(p);
}

void TKIVOForm::A_DeleteVisibleCommentsExecute() { Doc.LoescheSichtbareKommentare(); }

void TKIVOForm::A_UeberschriftExecute()
{
    std::vector<std::string> zeilen = rtl::CommaTextToList(Doc.Log().Ueberschrift);
    if (Fragen->Mehrzeilig(this, TR(wbittekommentar), zeilen))
        Doc.SetzeUeberschrift(rtl::ListToCommaText(zeilen));
}

// ---- channels ---------------------------------------------------------------------------

void TKIVOForm::A_KanaelesummierenExecute()
{
    switch (Doc.SummiereKanaele()) {
    case TViewerDoc::se_summiert: break;
    case TViewerDoc::se_einheiten: Fragen->Meldung(this, TR(wnurgleicheEinheitenaddieren)); break;
    case TViewerDoc::se_keinPlatz: Fragen->Meldung(this, TR(wHoechstensKanaele)); break;
    case TViewerDoc::se_keinKanal: break;
    }
}

void TKIVOForm::A_KDeleteExecute()
{
    const int k = Doc.Log().AktKanal;
    if (k < 0 || k >= Doc.KanalZahl())
        return;
    std::string frage = TR(wfrkanalloeschen);
    if (const std::size_t p = frage.find("%0"); p != std::string::npos)
        frage.replace(p, 2, Doc.Kanal(k).Name());
    if (Fragen->JaNein(this, TR(wfrage), frage))
        Kanal_loeschen(k);
}

void TKIVOForm::A_KRenameExecute()
{
    const int k = Doc.Log().AktKanal;
    if (k < 0 || k >= Doc.KanalZahl())
        return;
    // Cancel keeps the pre-filled display name, which is stored all the same
    std::string name = Doc.Kanal(k).Name();
    Fragen->Eingabe(this, TR(wkanalname), TR(wkanalname), name);
    Doc.BenenneKanal(k, name);
}

void TKIVOForm::A_KFarbeaendernExecute()
{
    const int k = Doc.Log().AktKanal;
    if (k < 0 || k >= Doc.KanalZahl())
        return;
    std::uint32_t farbe = Doc.Kanal(k).Farbe;
    if (Fragen->Farbe(this, farbe))
        Doc.SetzeKanalFarbe(k, farbe);
}

// ---- time ----------------------------------------------------------------------------------

void TKIVOForm::A_vonbisExecute()
{
    const TLogDocument &d = Doc.Log();
    if (d.Zeilen() == 0)
        return;
    auto zeit = [&d](int i) { return d.Zeiten[std::size_t(std::clamp(i, 0, d.Zeilen() - 1))]; };
    std::string von = DTtoMes(zeit(d.VonIdx)), bis = DTtoMes(zeit(d.BisIdx));
    if (!Fragen->Zeitraum(this, von, bis))
        return;
    // a text that is no date and time raises before the view changes
    const rtl::TDateTime tVon = MesToDT(von), tBis = MesToDT(bis);
    Doc.SetzeZeitbereich(tVon, tBis);
}

void TKIVOForm::A_SetTimeExecute()
{
    const QLocale locale;
    const std::optional<rtl::TDateTime> t = Doc.SetzeZeit(
        [&locale](const std::string &text, rtl::TDateTime &z) { return LiesLokaleZeit(locale, text, z); });
    // the caption stays the log's: the corrected time shows on the time axis
    if (!t)
        Fragen->Meldung(this, "Bitte Datum/Uhrzeit im Format " + LokalesZeitFormat(locale) + " eingeben.");
}

// ---- undo and redo ---------------------------------------------------------------------

// Undo and redo may bring channels back or take them away; the window
// follows the document as after any other change.
void TKIVOForm::A_UndoExecute() { Doc.Undo(); }

void TKIVOForm::A_RedoExecute() { Doc.Redo(); }
