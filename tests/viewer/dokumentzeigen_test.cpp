// The window follows the document: after every command, undo and redo, the
// viewer window shows exactly what a window opened fresh on a copy of the
// same document shows (tree, menus, caption, graph with its legend, status
// line, panels), and the log saved and read back gives the same picture.
#include "viewerfixture.h"

#include "app/tastaturu.h"
#include "app/translateu.h"
#include "app/zuletztu.h"
#include "logdata/voklogreader.h"
#include "logdata/voklogwriteru.h"
#include "rtl/numread.h"
#include "viewer/einheiten.h"
#include "viewer/flkritu.h"
#include "viewer/histopaint.h"
#include "viewer/neupaintboxu.h"
#include "viewer/statusbox.h"
#include "viewer/vonbiszeit.h"

#include "multipoint/hfeinheitf.h"

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <cmath>
#include <functional>
#include <map>
#include <sstream>

namespace {

// The dialogs of the commands are answered by `dialog` (OK = true).
struct TDialogAntworten : TAntworten {
    std::function<bool(QDialog &)> dialog;
    bool Dialog(QDialog &d) override { return dialog ? dialog(d) : false; }
};

// A deep copy of a log: channels (with their sums), rows, texts, comments,
// the view and the changed mark; the statistics are left to be made anew.
std::unique_ptr<TLogDocument> Kopie(const TLogDocument &d)
{
    auto c = std::make_unique<TLogDocument>();
    c->DateiName = d.DateiName;
    c->Ueberschrift = d.Ueberschrift;
    c->Geaendert = d.Geaendert;
    c->WertModus = d.WertModus;
    c->Zeiten = d.Zeiten;
    c->ZeilenTexte = d.ZeilenTexte;
    c->Kommentare = d.Kommentare;
    c->AudioLinks = d.AudioLinks;
    c->AktKanal = d.AktKanal;
    c->VonIdx = d.VonIdx;
    c->BisIdx = d.BisIdx;
    c->Sichtbar = d.Sichtbar;
    c->Farbtabelle = d.Farbtabelle;
    c->YManuell = d.YManuell;
    c->ZeigerPos = d.ZeigerPos;
    for (const auto &K : d.Kanaele) {
        auto k = std::make_unique<TKanal>(K->RawName(), K->Einheit());
        if (k->EinheitName() != K->EinheitName())
            k->SetEinheitName(K->EinheitName());
        EXPECT_EQ(k->Einheit(), K->Einheit());
        k->Farbe = K->Farbe;
        k->Messwerte = K->Messwerte;
        k->GueltigFlags = K->GueltigFlags;
        k->Params = K->Params;
        k->Kommentare = K->Kommentare;
        k->SetStatsOK(false);
        c->Kanaele.push_back(std::move(k));
    }
    for (std::size_t i = 0; i < d.Kanaele.size(); ++i)
        for (const TKanal *u : d.Kanaele[i]->Unterkanaele)
            c->Kanaele[i]->Unterkanaele.push_back(c->Kanaele[std::size_t(viewer::KanalIndex(d, u))].get());
    return c;
}

// What the window shows, as far as it follows the document.
struct TAnsicht {
    std::vector<std::string> Baum;   // channel nodes: depth, name, colour, shown, expanded; open panels' figures
    std::vector<std::string> Menues; // every entry of the menus: caption, visible, enabled, checked, data
    std::string Titel;
    bool Geaendert = false;
    std::vector<int> Scrollbar;
    QImage Graph;  // the graph with its legend
    QImage Status; // the status line
};

// Pixels that differ between two pictures (all of them when the sizes differ).
long long Unterschied(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return std::max<long long>(1, (long long)a.width() * a.height());
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    long long n = 0;
    for (int r = 0; r < x.height(); ++r)
        for (int s = 0; s < x.width(); ++s)
            n += x.pixel(s, r) != y.pixel(s, r);
    return n;
}

void Zeichne(TKIVOForm &f)
{
    QApplication::processEvents();
    f.RepaintGraph_();
    QApplication::processEvents();
}

TAnsicht Ansicht(TKIVOForm &f)
{
    Zeichne(f);
    TAnsicht a;
    const TLogDocument &log = f.Doc.Log();
    for (QTreeWidgetItemIterator i(f.ChannelTree); *i; ++i) {
        QTreeWidgetItem *it = *i;
        int tiefe = 0;
        bool sichtbar = true; // every node above is expanded
        for (QTreeWidgetItem *p = it->parent(); p; p = p->parent()) {
            ++tiefe;
            sichtbar = sichtbar && p->isExpanded();
        }
        const int k = f.ChannelTree->Kanal(it);
        std::ostringstream z;
        if (TChannelTree::IstStatistik(it)) {
            if (!sichtbar)
                continue;
            z << std::string(std::size_t(tiefe), ' ') << "panel " << k << ":";
            if (viewer::PanelMitStatistik(log, k)) {
                f.Doc.SichereStatistik(k);
                for (const auto &[name, wert] : viewer::PanelZeilen(f.Doc.Kanal(k)))
                    z << " " << name << wert;
            }
        } else {
            z << std::string(std::size_t(tiefe), ' ') << it->text(0).toStdString() << " #" << std::hex
              << (k >= 0 ? f.Doc.Kanal(k).Farbe : 0u) << std::dec << " shown=" << (k >= 0 && log.Sichtbar[std::size_t(k)])
              << " expanded=" << it->isExpanded() << " tip=" << it->toolTip(0).toStdString();
        }
        a.Baum.push_back(z.str());
    }
    auto menue = [&](const std::string &wo, const QList<QAction *> &liste) {
        for (QAction *x : liste) {
            if (x == f.A_Undo || x == f.A_Redo || x->isSeparator() || x->menu() == f.M_Zuletzt)
                continue;
            std::ostringstream z;
            z << wo << ": " << x->text().toStdString() << " visible=" << x->isVisible()
              << " enabled=" << x->isEnabled() << " checked=" << x->isChecked()
              << " data=" << x->data().toString().toStdString();
            a.Menues.push_back(z.str());
        }
    };
    menue("File", f.M_Datei->actions());
    menue("Edit", f.M_Edit->actions());
    menue("View", f.M_Ansicht->actions());
    menue("Y scale", f.M_YSkalierung->actions());
    menue("Channel", f.M_Kanal->actions());
    menue("Extras", f.M_Extras->actions());
    menue("channel menu", f.PopupMenu2->actions());
    menue("graph menu", f.PopupMenuP->actions());
    a.Titel = f.windowTitle().toStdString();
    a.Geaendert = f.isWindowModified();
    a.Scrollbar = {f.GraphScrollbar->minimum(), f.GraphScrollbar->maximum(), f.GraphScrollbar->pageStep(),
                   f.GraphScrollbar->value()};
    a.Graph = f.GraphPaintbox->Bitmap.copy();
    a.Status = f.StatusBox->grab().toImage();
    return a;
}

// Every difference, in words; empty when the two show the same.
std::string Vergleiche(const TAnsicht &ist, const TAnsicht &soll)
{
    std::ostringstream m;
    auto liste = [&m](const char *was, const std::vector<std::string> &a, const std::vector<std::string> &b) {
        for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
            const std::string x = i < a.size() ? a[i] : "(none)", y = i < b.size() ? b[i] : "(none)";
            if (x != y)
                m << was << " " << i << ":\n   window: " << x << "\n   fresh:  " << y << "\n";
        }
    };
    liste("tree", ist.Baum, soll.Baum);
    liste("menu", ist.Menues, soll.Menues);
    if (ist.Titel != soll.Titel || ist.Geaendert != soll.Geaendert)
        m << "caption: " << ist.Titel << " (modified " << ist.Geaendert << ") vs " << soll.Titel << " (modified "
          << soll.Geaendert << ")\n";
    if (ist.Scrollbar != soll.Scrollbar)
        m << "scroll bar differs\n";
    if (const long long n = Unterschied(ist.Graph, soll.Graph))
        m << "graph: " << n << " pixels differ\n";
    if (const long long n = Unterschied(ist.Status, soll.Status))
        m << "status line: " << n << " pixels differ\n";
    return m.str();
}

class FolgtDemDokument : public Viewer {
protected:
    void SetUp() override
    {
        vorherLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); // the clock comment's format
        vorherSprache = Language;
        Language = l_en;
        Viewer::SetUp();
        // the window with dialogs answered
        auto a = std::make_unique<TDialogAntworten>();
        fragen = a.get();
        dialoge = a.get();
        form = std::make_unique<TKIVOForm>(nullptr, std::move(a));
        form->resize(1000, 700);
        form->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        frisch.reset();
        Viewer::TearDown();
        Language = vorherSprache;
        QLocale::setDefault(vorherLocale);
    }

    // X, Y, Z in nT, V in mV (an HF analyser's output), S in uW/m^2; 600
    // rows 100 ms apart; comments at rows 100 and 300, the true time at 250.
    std::string Messung()
    {
        std::string s = "BBBUPr Date;\"X\";\"Y\";\"Z\";\"V\";\"S\";User\r\n";
        for (int i = 0; i < 600; ++i) {
            char buf[200];
            const auto w = [i](double a, double p) { return int(std::lround(a * (1.5 + std::sin(i / p)))); };
            std::snprintf(buf, sizeof buf, "01.02.2024 10:%02d:%02d,%d00;%d,5;%d,0;%d,0;%d,0;%d,0;", i / 600,
                          i / 10 % 60, i % 10, w(100, 7), w(60, 11), w(30, 5) + (i % 50 == 0 ? 200 : 0), w(500, 13),
                          w(10, 9));
            s += buf;
            if (i == 100)
                s += "first";
            if (i == 300)
                s += "second";
            if (i == 250)
                s += "01.02.24 12:31";
            s += "\r\n";
        }
        const fs::path p = dir / "messung.txt";
        std::ofstream(p, std::ios::binary) << s;
        return p.string();
    }

    QTreeWidgetItem *KnotenVon(const std::string &name)
    {
        for (QTreeWidgetItemIterator i(form->ChannelTree); *i; ++i)
            if ((*i)->text(0) == QString::fromStdString(name))
                return *i;
        return nullptr;
    }
    void Zeige(const std::string &name, bool offen = true)
    {
        QTreeWidgetItem *it = KnotenVon(name);
        ASSERT_NE(it, nullptr) << name;
        it->setExpanded(offen);
    }
    void Waehle(const std::string &name)
    {
        QTreeWidgetItem *it = KnotenVon(name);
        ASSERT_NE(it, nullptr) << name;
        form->ChannelTree->setCurrentItem(it);
    }
    void ZeigerAuf(int p)
    {
        const TLogDocument &d = form->Doc.Log();
        const int w = form->GraphPaintbox->width();
        form->GraphPaintBoxMouseMove(int(std::lround(double(p - d.VonIdx) / (d.BisIdx - d.VonIdx) * w)), 200);
    }

    // A window opened fresh on a copy of the document, with the same view
    // options and size.
    TAnsicht Frisch()
    {
        frisch.reset();
        frisch = std::make_unique<TKIVOForm>(nullptr, std::make_unique<TAntworten>());
        frisch->resize(form->size());
        frisch->show();
        QApplication::processEvents();
        frisch->neuesDokument(Kopie(form->Doc.Log()), form->Doc.Log().Geaendert);
        frisch->Doc.SetzeFlankenAnzeige(form->Doc.FlankenAnzeige());
        frisch->Doc.SetzeSchraffierung(form->Doc.Schraffierung());
        if (form->Doc.YAnpassen())
            frisch->Doc.SetzeYAnpassen();
        return Ansicht(*frisch);
    }

    // The graph of a log in a window that shows it as the edited one does
    // (what the log file does not keep: the shown and selected channels,
    // their colours until the next reading, the view).
    QImage BildWieImFenster(std::unique_ptr<TLogDocument> d)
    {
        frisch.reset();
        frisch = std::make_unique<TKIVOForm>(nullptr, std::make_unique<TAntworten>());
        frisch->resize(form->size());
        frisch->show();
        QApplication::processEvents();
        frisch->neuesDokument(std::move(d));
        const TLogDocument &ist = form->Doc.Log();
        for (int i = 0; i < frisch->Doc.KanalZahl() && i < form->Doc.KanalZahl(); ++i) {
            frisch->Doc.ZeigeKanal(i, ist.Sichtbar[std::size_t(i)]);
            frisch->Doc.SetzeKanalFarbe(i, form->Doc.Kanal(i).Farbe);
        }
        frisch->Doc.WaehleKanal(ist.AktKanal);
        frisch->Doc.SetzeBereich(ist.VonIdx, ist.BisIdx);
        frisch->Doc.SetzeZeigerPos(ist.ZeigerPos);
        frisch->Doc.SetzeYManuell(ist.YManuell);
        frisch->Doc.SetzeFlankenAnzeige(form->Doc.FlankenAnzeige());
        frisch->Doc.SetzeSchraffierung(form->Doc.Schraffierung());
        if (form->Doc.YAnpassen())
            frisch->Doc.SetzeYAnpassen();
        Zeichne(*frisch);
        return frisch->GraphPaintbox->Bitmap.copy();
    }

    // The log saved and read back must give the picture of the edited log
    // as far as the file keeps it: every figure as the file writes it (four
    // significant digits, which a derived channel's values lose on saving).
    void PruefeGelesen(const std::string &wo)
    {
        // under the log's own name; the window keeps its log in memory
        std::unique_ptr<TLogDocument> k = Kopie(form->Doc.Log());
        const std::string datei = k->DateiName;
        LogSpeichern(*k, {});
        std::unique_ptr<TLogDocument> gelesen = ReadVOKLog(datei, nullptr, {});
        ASSERT_TRUE(gelesen);
        EXPECT_EQ(gelesen->Kanaele.size(), form->Doc.Log().Kanaele.size()) << wo;
        const QImage zurueck = BildWieImFenster(std::move(gelesen));
        std::unique_ptr<TLogDocument> wieDatei = Kopie(form->Doc.Log());
        for (auto &K : wieDatei->Kanaele) {
            for (float &v : K->Messwerte)
                v = float(rtl::StrToFloatDef(LogWertText(v), 0, ','));
            K->SetStatsOK(false);
        }
        EXPECT_EQ(Unterschied(zurueck, BildWieImFenster(std::move(wieDatei))), 0) << "saved and read back, after " << wo;
    }

    // The window against a fresh one and against the log read back.
    void Pruefe(const std::string &wo)
    {
        const TAnsicht ist = Ansicht(*form);
        const TAnsicht soll = Frisch();
        EXPECT_EQ(Vergleiche(ist, soll), "") << "after " << wo;
        PruefeGelesen(wo);
    }

    // One step of a sequence: a command of the table, "undo", "redo", or a
    // change of the view.
    struct TBefehl {
        TWord Name; // what the Undo entry names (wRueckgaengig: not undoable)
        std::function<void()> Ausfuehren;
    };
    std::map<std::string, TBefehl> Befehle()
    {
        auto kommentar = [this](int p, std::vector<std::string> text) {
            return [this, p, text] {
                ZeigerAuf(p);
                fragen->mehrzeilig = text;
                form->A_Comment->trigger();
            };
        };
        auto kriterium = [this](bool alle) {
            return [this, alle] {
                Waehle("Y");
                dialoge->dialog = [alle](QDialog &d) {
                    auto &f = dynamic_cast<TFlKritForm &>(d);
                    f.show();
                    f.KritKnoepfe[fs_absAnst]->click();
                    f.Wert->setValue(12);
                    f.AlleBox->setChecked(alle);
                    f.hide();
                    return true;
                };
                form->A_Flankenkrit->trigger();
            };
        };
        return {
            {"comment", {wKommentar, kommentar(200, {"new", "lines"})}},
            {"edit comment", {wKommentar, kommentar(100, {"edited"})}},
            {"delete comment", {wKommentarLoeschen, [this] {
                 ZeigerAuf(310);
                 form->K_loesch->trigger();
             }}},
            {"delete visible comments", {wSichtbareKommentareLoeschen, [this] {
                 form->Doc.SetzeBereich(50, 320);
                 form->A_DeleteVisibleComments->trigger();
             }}},
            {"title", {wUeberschriftsetzen, [this] {
                 fragen->mehrzeilig = std::vector<std::string>{"Survey", "north side"};
                 form->A_Ueberschrift->trigger();
             }}},
            {"edge criterion", {wFlankenkriteriensetzen, kriterium(false)}},
            {"edge criterion for all", {wFlankenkriteriensetzen, kriterium(true)}},
            {"threshold drag", {wSchwelleVerschieben, [this] {
                 Waehle("X");
                 Zeichne(*form);
                 form->GraphPaintBoxMouseDown(Qt::LeftButton, 300, 5);
                 for (int y = 100; y <= 300; y += 50)
                     form->GraphPaintBoxMouseMove(300, y);
                 form->GraphPaintBoxMouseUp(Qt::LeftButton, 300, 300);
             }}},
            {"rename", {wKanalUmbenennen, [this] {
                 Waehle("Y");
                 fragen->eingabe = "Why";
                 form->A_KRename->trigger();
             }}},
            {"delete Y", {wKanalLoeschen, [this] {
                 Waehle("Y");
                 fragen->ja = true;
                 form->A_KDelete->trigger();
             }}},
            {"delete X", {wKanalLoeschen, [this] {
                 Waehle("X");
                 fragen->ja = true;
                 form->A_KDelete->trigger();
             }}},
            {"sum", {wKanaeleSummierenBefehl, [this] { form->A_Kanaelesummieren->trigger(); }}},
            {"nT -> mG", {wTeslaGaussBefehl, [this] {
                 Waehle("X");
                 form->A_TeslaGaus->trigger();
             }}},
            {"HF", {wHFKanalBefehl, [this] {
                 Waehle("V");
                 dialoge->dialog = [](QDialog &) { return true; };
                 form->A_HFumrechnen->trigger();
             }}},
            {"mV/m", {wMVmKanalBefehl, [this] {
                 Waehle("S");
                 form->ChangeUnitEntry->trigger();
             }}},
            {"formula", {wEinheitenUmrechnen, [this] {
                 Waehle("Z");
                 dialoge->dialog = [](QDialog &) { return true; };
                 form->A_KEinheit->trigger();
             }}},
            {"time range", {wRueckgaengig, [this] {
                 const auto &z = form->Doc.Log().Zeiten;
                 fragen->zeitraum = std::pair{viewer::DTtoMes(z[120]), viewer::DTtoMes(z[420])};
                 form->A_vonbis->trigger();
             }}},
            {"clock", {wUhrKorrigieren, [this] { form->ZeitSetzenEntry->trigger(); }}},
            // changes of the view, between commands
            {"show sum", {wRueckgaengig, [this] { Zeige("X Y Z"); }}},
            {"hide X", {wRueckgaengig, [this] { Zeige("X", false); }}},
            {"zoom", {wRueckgaengig, [this] { form->A_Zoom_p->trigger(); }}},
        };
    }

    // Runs the steps; after each, the window must equal a fresh one, the
    // log read back must give the same picture and the Undo/Redo entries
    // name the step that they would take back or do again.
    void Folge(const std::vector<std::string> &schritte)
    {
        form->Oeffnen(Messung());
        // X, Y and Z shown, the edge strip on
        Zeige("Y");
        Zeige("Z");
        form->A_Edge->setChecked(true);
        ASSERT_TRUE(form->Doc.FlankenAnzeige());
        Pruefe("opening");
        const std::map<std::string, TBefehl> befehle = Befehle();
        std::vector<TWord> getan, rueckgaengig;
        std::string bisher;
        for (const std::string &s : schritte) {
            bisher += (bisher.empty() ? "" : ", ") + s;
            if (s == "undo") {
                ASSERT_FALSE(getan.empty()) << bisher;
                form->A_Undo->trigger();
                rueckgaengig.push_back(getan.back());
                getan.pop_back();
            } else if (s == "redo") {
                ASSERT_FALSE(rueckgaengig.empty()) << bisher;
                form->A_Redo->trigger();
                getan.push_back(rueckgaengig.back());
                rueckgaengig.pop_back();
            } else {
                const auto b = befehle.find(s);
                ASSERT_NE(b, befehle.end()) << s;
                const std::size_t schritteVorher = form->Doc.Historie().Position();
                b->second.Ausfuehren();
                if (b->second.Name != wRueckgaengig) {
                    ASSERT_EQ(form->Doc.Historie().Position(), schritteVorher + 1) << bisher;
                    getan.push_back(b->second.Name);
                    rueckgaengig.clear();
                }
            }
            Pruefe(bisher);
            auto text = [](TWord eintrag, TWord befehl) {
                std::string t = TR(eintrag);
                return t.replace(t.find("%0"), 2, TR(befehl));
            };
            EXPECT_EQ(form->A_Undo->text().toStdString(),
                      getan.empty() ? TR(wRueckgaengig) : text(wRueckgaengigBefehl, getan.back()))
                << bisher;
            EXPECT_EQ(form->A_Redo->text().toStdString(),
                      rueckgaengig.empty() ? TR(wWiederherstellen) : text(wWiederherstellenBefehl, rueckgaengig.back()))
                << bisher;
            EXPECT_EQ(form->A_Undo->isEnabled(), !getan.empty()) << bisher;
            EXPECT_EQ(form->A_Redo->isEnabled(), !rueckgaengig.empty()) << bisher;
        }
    }

    TDialogAntworten *dialoge = nullptr;
    std::unique_ptr<TKIVOForm> frisch;
    QLocale vorherLocale;
    TLanguage vorherSprache = l_en;
};

TEST_F(FolgtDemDokument, EveryCommandThenUndoThenRedo)
{
    for (const auto &[name, befehl] : Befehle()) {
        if (befehl.Name == wRueckgaengig && name != "time range")
            continue; // the view changes come in the mixed sequences
        SCOPED_TRACE(name);
        if (befehl.Name == wRueckgaengig)
            Folge({name});
        else
            Folge({name, "undo", "redo"});
        if (HasFatalFailure())
            return;
    }
}

TEST_F(FolgtDemDokument, MixedSequencesOfThree)
{
    const std::vector<std::vector<std::string>> folgen = {
        {"sum", "show sum", "delete Y", "undo", "nT -> mG", "undo", "undo", "redo"},
        {"nT -> mG", "rename", "HF", "undo", "undo", "undo", "redo", "redo"},
        {"delete X", "mV/m", "clock", "undo", "undo", "redo", "undo", "undo"},
        {"comment", "time range", "delete visible comments", "title", "undo", "undo", "redo", "redo"},
        {"edge criterion for all", "hide X", "threshold drag", "formula", "undo", "undo", "undo"},
        {"sum", "zoom", "delete comment", "delete Y", "undo", "undo", "undo", "redo"},
    };
    for (const auto &f : folgen) {
        SCOPED_TRACE(f.front() + " ...");
        Folge(f);
        if (HasFatalFailure())
            return;
    }
}

// Deleting Y with X, Y and Z shown: Z moves into Y's slot and stays shown,
// drawn, in the legend and the status line; nothing is selected after.
TEST_F(FolgtDemDokument, DeletedChannelsSuccessorStaysShown)
{
    form->Oeffnen(Messung());
    Zeige("Y");
    Zeige("Z");
    Waehle("Y");
    fragen->ja = true;
    form->A_KDelete->trigger();
    const TLogDocument &log = form->Doc.Log();
    ASSERT_EQ(form->Doc.Kanal(1).Name(), "S"); // the last channel took the slot
    ASSERT_EQ(form->Doc.Kanal(2).Name(), "Z");
    EXPECT_TRUE(log.Sichtbar[0]);
    EXPECT_FALSE(log.Sichtbar[1]);
    EXPECT_TRUE(log.Sichtbar[2]);
    EXPECT_FALSE(log.Sichtbar[4]); // the freed slot shows nothing
    EXPECT_EQ(log.AktKanal, -1);
    EXPECT_TRUE(KnotenVon("Z")->isExpanded());
    EXPECT_FALSE(KnotenVon("S")->isExpanded());
    EXPECT_FALSE(form->A_KDelete->isEnabled()); // no channel to delete until one is chosen
    form->A_Undo->trigger();
    EXPECT_EQ(form->Doc.Kanal(1).Name(), "Y");
    EXPECT_TRUE(log.Sichtbar[1] && log.Sichtbar[2] && !log.Sichtbar[4]);
    EXPECT_EQ(log.AktKanal, 1);
}

// "nT -> mG" and back: the entry always says what it will do with the
// selected channel, also after undo; one choice converts.
TEST_F(FolgtDemDokument, UnitSwitchCaptionFollowsTheSelectedChannel)
{
    form->Oeffnen(Messung());
    Waehle("X");
    EXPECT_EQ(form->A_TeslaGaus->text(), "nT -> mG");
    form->A_TeslaGaus->trigger();
    EXPECT_EQ(form->Doc.Kanal(0).EinheitName(), "mG");
    EXPECT_EQ(form->A_TeslaGaus->text(), "mG -> nT");
    form->A_Undo->trigger();
    EXPECT_EQ(form->Doc.Kanal(0).EinheitName(), "nT");
    EXPECT_EQ(form->A_TeslaGaus->text(), "nT -> mG");
    form->A_TeslaGaus->trigger(); // once is enough
    EXPECT_EQ(form->Doc.Kanal(0).EinheitName(), "mG");
    form->A_TeslaGaus->trigger();
    EXPECT_EQ(form->Doc.Kanal(0).EinheitName(), "nT");
}

// A new sum channel shows the edge rate of the view at once, in its panel
// as in the copied histograms.
TEST_F(FolgtDemDokument, NewSumShowsTheEdgeRateOfTheView)
{
    form->Oeffnen(Messung());
    Zeige("Y");
    Zeige("Z");
    Zeichne(*form);
    form->A_Kanaelesummieren->trigger();
    Zeige("X Y Z");
    Zeichne(*form);
    const TKanal &summe = form->Doc.Kanal(5);
    ASSERT_EQ(summe.Name(), "X Y Z");
    const double rate = summe.Stats.FlankenRate;
    EXPECT_GT(rate, 0);
    // the same channel computed afresh for the same view
    const TAnsicht soll = Frisch();
    EXPECT_DOUBLE_EQ(frisch->Doc.Kanal(5).Stats.FlankenRate, rate);
    EXPECT_EQ(Vergleiche(Ansicht(*form), soll), "");
}

// The clock correction keeps the caption: the file name and the changed mark.
TEST_F(FolgtDemDokument, ClockCorrectionKeepsTheCaption)
{
    const std::string datei = Messung();
    form->Oeffnen(datei);
    form->ZeitSetzenEntry->trigger();
    EXPECT_EQ(form->Doc.Log().Zeiten[250], rtl::EncodeDateTime(2024, 2, 1, 12, 31, 0, 0));
    EXPECT_EQ(Titel(), "VOK: " + datei + "*");
    form->A_SaveExecute();
    EXPECT_EQ(Titel(), "VOK: " + datei);
}

// Save As adds the new name to the recent files.
TEST_F(FolgtDemDokument, SaveAsIsARecentFile)
{
    form->Oeffnen(Messung());
    fragen->datei = (dir / "kopie.txt").string();
    form->A_SaveAsExecute();
    const std::vector<std::string> liste = ZuletztLesen(ZuletztDatei(false));
    ASSERT_FALSE(liste.empty());
    EXPECT_EQ(liste.front(), fragen->datei);
    emit form->M_Zuletzt->aboutToShow();
    ASSERT_FALSE(form->M_Zuletzt->actions().isEmpty());
    EXPECT_EQ(OhneMnemonik(form->M_Zuletzt->actions().first()->text()).toStdString(), fragen->datei);
}

// The Undo and Redo entries name the command in every language.
TEST_F(FolgtDemDokument, UndoEntriesNameTheCommandInEveryLanguage)
{
    const struct {
        TLanguage l;
        const char *undo, *redo;
    } faelle[] = {
        {l_de, "Rückgängig: Kanal löschen", "Wiederherstellen: Kanal umbenennen"},
        {l_en, "Undo Delete channel", "Redo Rename channel"},
        {l_fr, "Annuler : Effacer le canal", "Rétablir : Renommer le canal"},
        {l_es, "Deshacer Borrar canal", "Rehacer Renombrar canal"},
    };
    for (const auto &f : faelle) {
        Language = f.l;
        form->Oeffnen(Messung());
        Waehle("Y");
        fragen->eingabe = "Why";
        form->A_KRename->trigger();
        form->A_Undo->trigger();
        EXPECT_EQ(form->A_Redo->text().toStdString(), f.redo);
        Waehle("Z");
        fragen->ja = true;
        form->A_KDelete->trigger();
        EXPECT_EQ(form->A_Undo->text().toStdString(), f.undo);
    }
}

// L, the key the graph's menu shows for deleting the nearest comment, works
// with the menu closed and while it is open.
TEST_F(FolgtDemDokument, KeyLDeletesTheNearestComment)
{
    form->Oeffnen(Messung());
    form->activateWindow();
    QApplication::setActiveWindow(form.get());
    form->GraphPaintbox->setFocus();
    ZeigerAuf(110);
    ASSERT_TRUE(form->K_loesch->isVisible());
    EXPECT_EQ(form->K_loesch->data().toInt(), 100);
    EXPECT_EQ(form->K_loesch->shortcut(), QKeySequence("L"));
    QTest::keyClick(form->GraphPaintbox, Qt::Key_L);
    EXPECT_TRUE(form->Doc.KommentarAn(100).Zeilen.empty());

    ZeigerAuf(290);
    form->PopupMenuP->popup(form->GraphPaintbox->mapToGlobal(QPoint(50, 50)));
    QApplication::processEvents();
    ASSERT_TRUE(form->PopupMenuP->isVisible());
    QTest::keyClick(form->PopupMenuP, Qt::Key_L);
    QApplication::processEvents();
    EXPECT_FALSE(form->PopupMenuP->isVisible());
    EXPECT_TRUE(form->Doc.KommentarAn(300).Zeilen.empty());
    EXPECT_EQ(form->A_Undo->text().toStdString(), "Undo Delete comment");
}

} // namespace
