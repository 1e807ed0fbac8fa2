#include "viewer/kivoform.h"
#include "viewerfixture.h"

#include "app/translateu.h"
#include "logdata/voklogreader.h"
#include "rtl/errors.h"
#include "viewer/channeltree.h"
#include "viewer/histopaint.h"
#include "viewer/neupaintboxu.h"
#include "viewer/statusbox.h"
#include "viewer/werttabu.h"
#include "multipoint/kivo_mpu.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QKeyEvent>
#include <QApplication>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

TEST_F(Viewer, OpensALogWithTheFirstChannelShown)
{
    EXPECT_FALSE(form->A_Save->isEnabled());
    const std::string f = Log("a.txt", 3, 2000);
    form->Oeffnen(f);
    EXPECT_EQ(form->Doc.Log().Kanaele.size(), 3u);
    EXPECT_EQ(Titel(), "VOK: " + f);
    EXPECT_TRUE(form->A_Save->isEnabled());
    EXPECT_TRUE(form->A_SaveAs->isEnabled());
    ASSERT_NE(Knoten(0), nullptr);
    EXPECT_TRUE(Knoten(0)->isExpanded());
    EXPECT_FALSE(Knoten(1)->isExpanded());
    EXPECT_FALSE(Knoten(2)->isExpanded());
    EXPECT_EQ(Knoten(0)->child(0)->text(0), "STAT0");
    EXPECT_TRUE(form->Doc.Log().Sichtbar[0]);
    EXPECT_FALSE(form->Doc.Log().Geaendert);

    // expanding shows, collapsing hides; a reopened log of three channels keeps this
    Knoten(2)->setExpanded(true);
    EXPECT_TRUE(form->Doc.Log().Sichtbar[2]);
    Knoten(0)->setExpanded(false);
    EXPECT_FALSE(form->Doc.Log().Sichtbar[0]);
    form->Oeffnen(Log("b.txt", 3, 500));
    EXPECT_FALSE(form->Doc.Log().Sichtbar[0]);
    EXPECT_TRUE(form->Doc.Log().Sichtbar[2]);
    EXPECT_TRUE(Knoten(2)->isExpanded());
    Zeichnen();
    EXPECT_GT(form->LetztesBild.YMax, 0);
}

// The viewer that the launcher shows comes up only with a log it could read.
TEST_F(Viewer, AHiddenViewerAppearsOnlyWithItsLog)
{
    const std::string gut = Log("gut.txt", 2, 300);
    const std::string kaputt = Log("kaputt.txt", 2, 50, "01.02.2024 10:00:09;1,0;2,0;\r\n");
    EXPECT_THROW(ShowViewer(kaputt), rtl::EConvertError);
    ASSERT_NE(ViewerForm(), nullptr);
    EXPECT_FALSE(ViewerForm()->isVisible());
    ShowViewer(gut);
    EXPECT_TRUE(ViewerForm()->isVisible());
    EXPECT_EQ(ViewerForm()->Doc.Log().DateiName, gut);
    // once shown, it stays so with its log when another file fails
    EXPECT_THROW(ShowViewer(kaputt), rtl::EConvertError);
    EXPECT_TRUE(ViewerForm()->isVisible());
    EXPECT_EQ(ViewerForm()->Doc.Log().DateiName, gut);
    delete ViewerForm();
    EXPECT_EQ(ViewerForm(), nullptr);
}

TEST_F(Viewer, BadFilesKeepThePreviousLog)
{
    const std::string gut = Log("gut.txt", 2, 300);
    form->Oeffnen(gut);
    form->Doc.SetzeBereich(10, 200);
    const std::string leer = (dir / "leer.txt").string();
    std::ofstream(leer) << "no semicolon here\r\n";
    form->Oeffnen(leer);
    ASSERT_EQ(fragen->meldungen.size(), 1u);
    EXPECT_EQ(fragen->meldungen[0], "\"" + leer + "\" is not a log: its first line is not a log header");
    EXPECT_EQ(form->Doc.Log().DateiName, gut);
    EXPECT_EQ(form->Doc.Log().VonIdx, 10); // the old log stays drawable
    EXPECT_EQ(form->Doc.Log().BisIdx, 200);

    const std::string kaputt = Log("kaputt.txt", 2, 50, "01.02.2024 10:00:09;1,0;2,0;\r\n");
    EXPECT_THROW(form->Oeffnen(kaputt), rtl::EConvertError);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr); // the busy cursor is gone after the error
    EXPECT_EQ(form->Doc.Log().DateiName, gut);
    EXPECT_EQ(form->Doc.Log().Zeilen(), 300);
    EXPECT_THROW(form->Oeffnen((dir / "x.VKL").string()), rtl::EInOutError);
    EXPECT_THROW(form->Oeffnen((dir / "fehlt.txt").string()), rtl::Exception);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(form->Doc.Log().DateiName, gut);
    Zeichnen();
}

TEST_F(Viewer, MultipointFileGoesToItsOwnWindowAndTheLogStays)
{
    const std::string gut = Log("gut.txt", 2, 300);
    form->Oeffnen(gut);
    const fs::path mp = fs::path(DZ_TEST_DATA).parent_path().parent_path() / "examples" / "office-chair.6PM";
    ASSERT_TRUE(fs::exists(mp));
    bool gesehen = false;
    QTimer::singleShot(300, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != form.get() && w->isVisible() && w->inherits("TKivoMPForm")) {
                gesehen = w->isModal();
                w->close();
            }
    });
    form->Oeffnen(mp.string());
    EXPECT_TRUE(gesehen);
    EXPECT_EQ(form->Doc.Log().DateiName, gut);
    EXPECT_EQ(form->Doc.Log().Zeilen(), 300);
}

TEST_F(Viewer, AwkwardLogsOpenDrawAndNavigateInTheWindow)
{
    const struct { const char *name; int kanaele, zeilen; } faelle[] = {
        {"eins.txt", 2, 1}, {"zwei.txt", 2, 2}, {"breit.txt", 128, 50},
    };
    for (auto f : faelle) {
        form->Oeffnen(Log(f.name, f.kanaele, f.zeilen));
        EXPECT_EQ(form->Doc.Log().Zeilen(), f.zeilen) << f.name;
        for (QTreeWidgetItemIterator it(form->ChannelTree); *it; ++it)
            (*it)->setExpanded(true);
        Zeichnen();
        form->ChannelTree->viewport()->grab(); // the owner-drawn rows and panels
        form->A_Zoom_p->trigger();
        form->A_Zoom_m->trigger();
        form->A_Right->trigger();
        form->A_Viewall->trigger();
        form->GraphPaintBoxMouseWheel(10, 10, 120);
        form->GraphPaintBoxMouseMove(50, 50);
        Zeichnen();
        form->StatusBox->grab();
        EXPECT_LE(form->Doc.Log().VonIdx, form->Doc.Log().BisIdx) << f.name;
    }
}

TEST_F(Viewer, CloseQuestionOnlyWithChanges)
{
    form->Oeffnen(Log("a.txt", 2, 100));
    form->close();
    EXPECT_EQ(fragen->speichernGefragt, 0);
    EXPECT_FALSE(form->isVisible());
    form->show();
    form->Doc.SetzeSchwelle(0, 5); // an edit of the log
    fragen->speichern = sf_cancel;
    form->close();
    EXPECT_EQ(fragen->speichernGefragt, 1);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->Doc.Log().Geaendert);
    EXPECT_EQ(form->Doc.Log().Zeilen(), 100);
    fragen->speichern = sf_no;
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->Doc.Log().Zeilen(), 100); // hidden, the log stays loaded
}

TEST_F(Viewer, SaveAsWritesAndReadsBack)
{
    form->Oeffnen(Log("a.txt", 2, 100));
    form->Doc.SetzeSchwelle(0, 5); // an edit of the log
    const std::string ziel = (dir / "neu.txt").string();
    fragen->datei = ziel;
    form->A_SaveAsExecute();
    EXPECT_FALSE(form->Doc.Log().Geaendert);
    EXPECT_EQ(Titel(), "VOK: " + ziel);
    auto zurueck = ReadVOKLog(ziel, nullptr, {});
    ASSERT_TRUE(zurueck);
    EXPECT_EQ(zurueck->Zeilen(), 100);
    // a .vkl name is refused and the previous name comes back
    fragen->datei = (dir / "neu.vkl").string();
    form->Doc.SetzeSchwelle(0, 5); // an edit of the log
    EXPECT_THROW(form->A_SaveAsExecute(), rtl::EInOutError);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(form->Doc.Log().DateiName, ziel);
    EXPECT_TRUE(form->Doc.Log().Geaendert);
    EXPECT_FALSE(fs::exists(dir / "neu.vkl"));
}

namespace {
std::string Inhalt(const std::string &pfad)
{
    std::ifstream f(pfad, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}
} // namespace

// An audio comment whose file is missing: one message on opening that names
// it once, a crossed-out play mark at its row with the file in its tooltip.
TEST_F(Viewer, MissingAudioFilesAreSaidOnceAndMarked)
{
    const TLanguage sprache = Language;
    Language = l_en;
    std::string log = Log("a.txt", 1, 200);
    // rows 50 and 120 name the same missing file
    std::string text = Inhalt(log);
    auto zeileEnde = [&](int zeile) {
        std::size_t p = 0;
        for (int i = 0; i <= zeile + 1; ++i)
            p = text.find("\r\n", p) + 2;
        return p - 2;
    };
    text.insert(zeileEnde(120), "Afehlt.wav");
    text.insert(zeileEnde(50), "Afehlt.wav");
    std::ofstream(log, std::ios::binary) << text;
    form->Oeffnen(log);
    ASSERT_EQ(form->Doc.Log().Zeilen(), 200);
    ASSERT_EQ(fragen->meldungen.size(), 1u);
    EXPECT_EQ(fragen->meldungen[0], "These audio files of the comments were not found beside the log:\nfehlt.wav");
    Zeichnen();
    const auto &marken = form->LetztesBild.FehlendeAudioRechtecke;
    ASSERT_EQ(marken.size(), 2u);
    for (const rtl::TRect &r : marken) {
        ASSERT_NE(r, viewer::NichtGezeichnet);
        EXPECT_EQ(form->GraphTooltip(QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2)), "file not found: fehlt.wav");
    }
    EXPECT_LT(marken[0].Left, marken[1].Left); // at their rows' times
    // the tooltip in each language
    const std::pair<TLanguage, const char *> tips[] = {{l_de, "Datei nicht gefunden: fehlt.wav"},
                                                        {l_fr, "fichier introuvable : fehlt.wav"},
                                                        {l_es, "archivo no encontrado: fehlt.wav"}};
    for (const auto &[l, tip] : tips) {
        Language = l;
        EXPECT_EQ(form->GraphTooltip(QPoint((marken[0].Left + marken[0].Right) / 2, (marken[0].Top + marken[0].Bottom) / 2)),
                  tip);
    }
    Language = l_en;
    // Away from the marks the usual hint.
    EXPECT_EQ(form->GraphTooltip(QPoint(marken[0].Left - 5, marken[0].Top - 20)), TR(wRechtsklickKommentar));
    // Out of view: not drawn.
    form->Doc.SetzeBereich(0, 40);
    Zeichnen();
    EXPECT_EQ(form->LetztesBild.FehlendeAudioRechtecke[0], viewer::NichtGezeichnet);
    Language = sprache;
}

// A statistics panel's label shortened for a narrow tree shows its whole
// text with its figure as the tooltip; a label that fits, or a place beside
// the labels, shows none. However narrow the tree, a panel is as wide as
// its view.
TEST_F(Viewer, AShortenedPanelLabelShowsItsWholeTextAsTooltip)
{
    const TLanguage sprache = Language;
    Language = l_fr;
    // four channels with their panels open: the tree scrolls up and down
    form->Oeffnen(Log("p.txt", 4, 600));
    ASSERT_EQ(form->Doc.Log().Zeilen(), 600);
    for (int k = 3; k >= 0; --k) {
        ASSERT_NE(Knoten(k), nullptr) << k;
        Knoten(k)->setExpanded(true);
    }
    QTreeWidgetItem *kanal = Knoten(0);
    QApplication::processEvents();
    ASSERT_GT(kanal->childCount(), 0);
    QTreeWidgetItem *panel = kanal->child(0);
    form->Doc.SichereStatistik(0);
    std::vector<std::string> ganz;
    for (const auto &[text, wert] : viewer::PanelZeilen(form->Doc.Kanal(0)))
        ganz.push_back(text + " " + wert);
    // the tips down the label column of the panel
    const auto tips = [&] {
        std::vector<std::string> t;
        const QRect r = form->ChannelTree->visualItemRect(panel);
        for (int y = r.top(); y < r.bottom(); ++y)
            if (const QString tip = form->ChannelTree->PanelTip(panel, QPoint(r.left() + 35, y)); !tip.isEmpty())
                if (t.empty() || t.back() != tip.toStdString())
                    t.push_back(tip.toStdString());
        return t;
    };
    form->Splitter->setSizes({120, 880});
    QApplication::processEvents();
    // at the narrowest the panel is as wide as the tree's view, not wider
    EXPECT_EQ(form->Panel1->width(), form->Panel1->minimumWidth());
    EXPECT_LE(form->ChannelTree->visualItemRect(panel).right(), form->ChannelTree->viewport()->width() - 1);
    EXPECT_GT(form->ChannelTree->visualItemRect(panel).width(), form->ChannelTree->viewport()->width() - 4);
    const std::vector<std::string> schmal = tips();
    ASSERT_FALSE(schmal.empty());
    for (const std::string &t : schmal)
        EXPECT_NE(std::find(ganz.begin(), ganz.end(), t), ganz.end()) << t;
    // beside the labels, on the figures: none
    const QRect r = form->ChannelTree->visualItemRect(panel);
    for (int y = r.top(); y < r.bottom(); ++y)
        EXPECT_TRUE(form->ChannelTree->PanelTip(panel, QPoint(r.right() - 2, y)).isEmpty()) << y;
    // the channel's own row has no panel tip
    EXPECT_TRUE(form->ChannelTree->PanelTip(kanal, form->ChannelTree->visualItemRect(kanal).center()).isEmpty());
    form->Splitter->setSizes({700, 300});
    QApplication::processEvents();
    EXPECT_TRUE(tips().empty());
    Language = sprache;
}

// A log read only partly: the rows read are shown, one message says where
// and why the reading stopped, the caption says so, and a save over its own
// file asks first (Save As being the default answer).
TEST_F(Viewer, PartlyReadLogSaysSoAndAsksBeforeASaveOverItsFile)
{
    // row 100 (line 102) has too few fields; after it a row, a comment and a title
    const std::string quelle = Log("teil.txt", 2, 100, "01.02.2024 11:00:00,0;1,0\r\n01.02.2024 11:00:01,0;1,0;2,0;hi\r\n#TT\r\n");
    const std::string vorher = Inhalt(quelle);
    const TLanguage sprache = Language;
    Language = l_en;
    form->Oeffnen(quelle);
    EXPECT_EQ(form->Doc.Log().Zeilen(), 100);
    ASSERT_EQ(fragen->meldungen.size(), 1u);
    EXPECT_EQ(fragen->meldungen[0], "\"" + quelle + "\" read up to line 102: a row with too few fields; the 2 lines after it are not shown.");
    EXPECT_EQ(Titel(), "VOK: " + quelle + " (partly read)");
    EXPECT_TRUE(form->Doc.Log().TeilweiseGelesen());

    // Save: cancelled at the question, nothing written.
    fragen->teilAntwort = ta_abbrechen;
    EXPECT_FALSE(form->A_SaveExecute());
    ASSERT_EQ(fragen->teilFragen.size(), 1u);
    EXPECT_NE(fragen->teilFragen[0].find("line 102"), std::string::npos) << fragen->teilFragen[0];
    EXPECT_NE(fragen->teilFragen[0].find("2 lines"), std::string::npos) << fragen->teilFragen[0];
    EXPECT_EQ(Inhalt(quelle), vorher);

    // Save As with the file itself picked: asked too; cancelled there,
    // nothing is written.
    fragen->datei = quelle;
    EXPECT_FALSE(form->A_SaveAsExecute());
    EXPECT_EQ(fragen->teilFragen.size(), 2u);
    EXPECT_EQ(Inhalt(quelle), vorher);
    const int gefragt = int(fragen->teilFragen.size());

    // Save, answered with Save As: the log goes to another file, the source
    // keeps its rest, and the log now counts as whole.
    fragen->teilAntwort = ta_speichernUnter;
    const std::string ziel = (dir / "kopie.txt").string();
    fragen->datei = ziel;
    EXPECT_TRUE(form->A_SaveExecute());
    EXPECT_EQ(int(fragen->teilFragen.size()), gefragt + 1);
    EXPECT_EQ(Inhalt(quelle), vorher);
    EXPECT_EQ(form->Doc.Log().DateiName, ziel);
    EXPECT_FALSE(form->Doc.Log().TeilweiseGelesen());
    EXPECT_EQ(Titel(), "VOK: " + ziel);
    ASSERT_EQ(ReadVOKLog(ziel, nullptr, {})->Zeilen(), 100);
    // Further saves ask nothing.
    EXPECT_TRUE(form->A_SaveExecute());
    EXPECT_EQ(int(fragen->teilFragen.size()), gefragt + 1);

    // Opened again and saved over its file on purpose: the rest is gone.
    form->Oeffnen(quelle);
    EXPECT_TRUE(form->Doc.Log().TeilweiseGelesen());
    fragen->teilAntwort = ta_ueberschreiben;
    EXPECT_TRUE(form->A_SaveExecute());
    EXPECT_EQ(Inhalt(quelle).find("#TT"), std::string::npos);
    EXPECT_FALSE(form->Doc.Log().TeilweiseGelesen());
    Language = sprache;
}

// A log that ends in blank lines is read whole: no message, no mark.
TEST_F(Viewer, BlankLinesAtTheEndAreNoPartRead)
{
    form->Oeffnen(Log("leer.txt", 2, 10, "\r\n\r\n  \r\n"));
    EXPECT_TRUE(fragen->meldungen.empty());
    EXPECT_FALSE(form->Doc.Log().TeilweiseGelesen());
    EXPECT_EQ(Titel().find('('), std::string::npos) << Titel();
}

TEST_F(Viewer, OpenCommandAsksBeforeReplacingAChangedLog)
{
    form->Oeffnen(Log("a.txt", 2, 100));
    form->Doc.SetzeSchwelle(0, 5); // an edit of the log
    fragen->datei = Log("b.txt", 3, 100);
    fragen->speichern = sf_cancel;
    form->File_OpenClick();
    EXPECT_EQ(form->Doc.Log().Kanaele.size(), 2u);
    fragen->speichern = sf_no;
    form->File_OpenClick();
    EXPECT_EQ(form->Doc.Log().Kanaele.size(), 3u);
}

TEST_F(Viewer, DeletingAChannelMovesTheLastIntoItsPlace)
{
    form->Oeffnen(Log("a.txt", 4, 100));
    form->Doc.ZeigeKanal(3, true);
    form->Kanal_loeschen(1);
    ASSERT_EQ(form->Doc.Log().Kanaele.size(), 3u);
    EXPECT_EQ(form->Doc.Kanal(1).Name(), "K3");
    EXPECT_EQ(form->Doc.Kanal(2).Name(), "K2");
    EXPECT_TRUE(form->Doc.Log().Sichtbar[1]); // K3 keeps its shown flag in its new slot
    EXPECT_FALSE(form->Doc.Log().Sichtbar[3]); // the freed slot shows nothing
    EXPECT_TRUE(form->Doc.Log().Geaendert);
    EXPECT_EQ(form->ChannelTree->topLevelItemCount(), 3);
}

TEST_F(Viewer, ClickOnAStatisticsPanelSelectsItsChannelWhenEdgesAreShown)
{
    form->Oeffnen(Log("a.txt", 3, 500));
    Knoten(2)->setExpanded(true);
    for (bool kanten : {false, true}) {
        form->A_Edge->setChecked(kanten);
        EXPECT_EQ(form->Doc.FlankenAnzeige(), kanten);
        form->ChannelTree->setCurrentItem(Knoten(0));
        EXPECT_EQ(form->Doc.Log().AktKanal, 0);
        QTreeWidgetItem *stat = Knoten(2)->child(0);
        ASSERT_TRUE(TChannelTree::IstStatistik(stat));
        form->ChannelTree->setCurrentItem(stat);
        emit form->ChannelTree->itemClicked(stat, 0);
        EXPECT_EQ(form->Doc.Log().AktKanal, 2) << kanten;
        // with the edge display the channel's own node takes the selection
        EXPECT_EQ(stat->isSelected(), !kanten);
        EXPECT_EQ(form->ChannelTree->currentItem(), kanten ? Knoten(2) : stat);
    }
}

TEST_F(Viewer, ZoomKeysScrollAndManualScale)
{
    form->Oeffnen(Log("a.txt", 1, 20000));
    form->Doc.SetzeBereich(4500, 5500);
    form->A_Zoom_p->trigger();
    EXPECT_EQ(form->Doc.Log().VonIdx, 4625);
    EXPECT_EQ(form->Doc.Log().BisIdx, 5375);
    form->A_Viewall->trigger();
    EXPECT_EQ(form->Doc.Log().BisIdx, 19999);
    form->A_Zoom_m->trigger();
    EXPECT_EQ(form->Doc.Log().BisIdx, 19998);
    Zeichnen();
    // manual scale: Cancel keeps the automatic top of the last paint
    fragen->eingabe.clear();
    form->A_SK_Manu->trigger();
    EXPECT_EQ(form->Doc.Log().YManuell, int(form->LetztesBild.YMax));
    EXPECT_TRUE(form->A_SK_Manu->isChecked());
    fragen->eingabe = "abc";
    EXPECT_THROW(form->A_SK_ManuExecute(), rtl::EConvertError);
    form->A_SK_Auto->trigger();
    EXPECT_EQ(form->Doc.Log().YManuell, -1);
    EXPECT_TRUE(form->A_SK_Auto->isChecked());
}

TEST_F(Viewer, ArrowKeysReachTheActionsFirstAndTheTreeTakesNoKeys)
{
    form->Oeffnen(Log("a.txt", 2, 20000));
    form->Doc.SetzeBereich(4500, 5500);
    form->activateWindow();
    form->GraphPaintbox->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), form->GraphPaintbox);
    QKeyEvent hoch(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(form->GraphPaintbox, &hoch);
    EXPECT_EQ(form->Doc.Log().VonIdx, 4625); // once, not once per parent
    QKeyEvent links(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(form->GraphPaintbox, &links);
    EXPECT_EQ(form->Doc.Log().VonIdx, 4625 - 225);
    // the tree swallows keys: the selection does not move
    form->ChannelTree->setFocus();
    QApplication::processEvents();
    QTreeWidgetItem *vorher = form->ChannelTree->currentItem();
    QKeyEvent runter(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(form->ChannelTree, &runter);
    EXPECT_EQ(form->ChannelTree->currentItem(), vorher);
    EXPECT_GT(form->Doc.Log().BisIdx - form->Doc.Log().VonIdx, 750); // but the preview still zoomed out
}

TEST_F(Viewer, ThresholdDragInTheEdgeStripChangesTheLog)
{
    form->Oeffnen(Log("a.txt", 3, 5000));
    form->A_Edge->setChecked(true);
    Zeichnen();
    form->GraphPaintBoxMouseDown(Qt::LeftButton, 300, 5);
    form->GraphPaintBoxMouseMove(300, 200);
    const TKanal &k = form->Doc.Kanal(0);
    EXPECT_EQ(k.Params.SchwellenArt, fs_schwelle);
    const int ht = form->GraphPaintbox->height();
    EXPECT_NEAR(k.Params.Schwelle, double(ht - 200) / (ht - 21) * form->LetztesBild.YMax, 1e-9);
    EXPECT_TRUE(form->Doc.Log().Geaendert);
    form->GraphPaintBoxMouseUp(Qt::LeftButton, 300, 200);
    Zeichnen();
}

TEST_F(Viewer, ScrollDragMovesTheView)
{
    form->Oeffnen(Log("a.txt", 1, 20000));
    form->Doc.SetzeBereich(5000, 6000);
    Zeichnen();
    const int w = form->GraphPaintbox->width();
    form->GraphPaintBoxMouseDown(Qt::LeftButton, w / 2, 300);
    form->GraphPaintBoxMouseMove(w / 2 - w / 10, 300);
    form->GraphPaintBoxMouseUp(Qt::LeftButton, w / 2 - w / 10, 300);
    const int verschiebung = int(std::nearbyint(double(w / 10) / w * 1000)); // the view follows the hand
    EXPECT_EQ(form->Doc.Log().VonIdx, 5000 + verschiebung);
    EXPECT_EQ(form->Doc.Log().BisIdx, 6000 + verschiebung);
}

} // namespace

TEST_F(Viewer, ValueTableWindowIsKeptAndFollowsItsSettings)
{
    Language = l_en;
    form->Oeffnen(KommentarLog("walk.txt", {10, 15, 20, 25}));
    form->Doc.ZeigeKanal(1, true);
    ASSERT_TRUE(form->A_Wertetabelle->isEnabled());
    form->A_Wertetabelle->trigger();
    TWerttabF *w = form->WerttabF;
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    // The defaults of a first showing.
    EXPECT_EQ(w->WertArtRG->ItemIndex(), int(viewer::wt_maximum));
    EXPECT_EQ(w->Zeitpunkt->ItemIndex(), int(viewer::zp_kommentar));
    EXPECT_EQ(w->TrennerGB->ItemIndex(), int(viewer::st_tab));
    EXPECT_EQ(w->WertArtRG->Anzahl(), 4);
    EXPECT_EQ(w->Zeitpunkt->Anzahl(), 4);
    EXPECT_DOUBLE_EQ(w->OffsetEdit->value(), -3.0);
    EXPECT_DOUBLE_EQ(w->DauerE->value(), 2.9);
    EXPECT_FALSE(w->DauerBox->isHidden());
    EXPECT_EQ(w->windowTitle().toStdString(), "Create value table");

    // The memo holds the model's table for the controls' settings.
    const auto tabelle = [&] {
        return viewer::SchreibeWerte(form->Doc.Log(), form->Doc.Audio(), w->Einstellungen()).Text;
    };
    EXPECT_EQ(w->WerteMemo->toPlainText().toStdString(), tabelle());
    EXPECT_EQ(w->WerteGB->title().toStdString(), "4 Values");
    EXPECT_FALSE(w->MPMButton->isHidden());
    ASSERT_EQ(w->Tabelle.Zeilen.size(), 4u);
    EXPECT_DOUBLE_EQ(w->Tabelle.Werte[1][0], 100); // Y's maximum over rows 7..10

    // Every control recomputes the table.
    w->WertArtRG->Klick(int(viewer::wt_moment));
    EXPECT_TRUE(w->DauerBox->isHidden());
    EXPECT_DOUBLE_EQ(w->Tabelle.Werte[1][0], 70); // the sample 3 s before the comment
    w->OffsetEdit->setValue(0);
    EXPECT_DOUBLE_EQ(w->Tabelle.Werte[1][0], 100);
    w->TrennerGB->Klick(int(viewer::st_strichpunkt));
    w->DecSeparator->Klick(1);
    EXPECT_EQ(w->WerteMemo->toPlainText().toStdString(), tabelle());
    EXPECT_NE(w->WerteMemo->toPlainText().indexOf(";10.00;100.0;"), -1) << w->WerteMemo->toPlainText().toStdString();

    // Closed and asked for again: the same window; the delay stays, value
    // kind and separator return to their defaults.
    w->close();
    form->A_Wertetabelle->trigger();
    EXPECT_EQ(form->WerttabF, w);
    EXPECT_DOUBLE_EQ(w->OffsetEdit->value(), 0);
    EXPECT_EQ(w->WertArtRG->ItemIndex(), int(viewer::wt_maximum));
    EXPECT_EQ(w->TrennerGB->ItemIndex(), int(viewer::st_tab));

    // Four rows go to a new multipoint window, one dataset per shown channel.
    w->MPMButton->click();
    ASSERT_TRUE(w->MehrpunktFenster);
    const TKivoMPForm &mp = *w->MehrpunktFenster;
    ASSERT_EQ(mp.DataSets.size(), 2u);
    EXPECT_EQ(mp.DataSets[1]->Name, "Y");
    EXPECT_EQ(mp.DataSets[1]->Anzahl, 4);
    for (int p = 0; p < 4; ++p)
        EXPECT_DOUBLE_EQ(mp.DataSets[1]->Punkt(p), w->Tabelle.Werte[1][std::size_t(p)]);
    delete w->MehrpunktFenster.data();
}

TEST_F(Viewer, ValueTableRowsFollowTheView)
{
    Language = l_en;
    form->Oeffnen(KommentarLog("walk.txt", {10, 15, 20, 25, 30}));
    form->A_Wertetabelle->trigger();
    TWerttabF *w = form->WerttabF;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Tabelle.Zeilen.size(), 5u);
    EXPECT_TRUE(w->MPMButton->isHidden());
    // The table does not follow the view by itself; the command recomputes it.
    form->Doc.SetzeBereich(0, 5);
    EXPECT_EQ(w->Tabelle.Zeilen.size(), 5u);
    form->A_Wertetabelle->trigger();
    EXPECT_TRUE(w->Tabelle.Zeilen.empty());
    EXPECT_EQ(w->WerteGB->title().toStdString(), "Values");
    EXPECT_EQ(w->WerteMemo->toPlainText().toStdString(), "\"Datum Uhrzeit\"\tX");
    EXPECT_TRUE(w->MPMButton->isHidden());
}

TEST_F(Viewer, KMLExportWritesTheDocumentOfTheDialogsChoices)
{
    const std::string log = KommentarLog("walk.txt", {10, 20});
    form->Oeffnen(log);
    form->Doc.ZeigeKanal(1, true);
    // Six fixes on the GPS clock, an hour behind the meter.
    std::string gpx = "<gpx><trk><trkseg>";
    for (int i = 0; i < 6; ++i)
        gpx += "<trkpt lat=\"" + std::to_string(48 + 0.001 * i) + "\" lon=\"" + std::to_string(11 + 0.002 * i) +
               "\"><time>2024-02-01T09:00:" + std::to_string(i) + "0Z</time></trkpt>";
    gpx += "</trkseg></trk></gpx>";
    std::ofstream(dir / "walk.GPX", std::ios::binary) << gpx;
    std::ofstream(dir / "one.gpx", std::ios::binary)
        << "<gpx><trk><trkseg><trkpt lat=\"1\" lon=\"2\"><time>2024-02-01T09:00:00Z</time></trkpt>"
           "</trkseg></trk></gpx>";
    ASSERT_TRUE(form->A_KMLerzeugen2->isEnabled());

    // No GPX file chosen, or a track of one fix: no dialog, nothing written.
    form->A_KMLerzeugen2->trigger();
    fragen->datei = (dir / "one.gpx").string();
    form->A_KMLerzeugen2->trigger();
    EXPECT_EQ(fragen->kmlGefragt, 0);

    // The dialog gets the proposed name, the track and the log's times;
    // cancelled, it writes nothing.
    fragen->datei = (dir / "walk.GPX").string();
    form->A_KMLerzeugen2->trigger();
    ASSERT_EQ(fragen->kmlGefragt, 1);
    EXPECT_EQ(fragen->kmlDaten.Dateiname, (dir / "walk.kml").string());
    EXPECT_EQ(fragen->kmlFixe, 6u);
    EXPECT_EQ(fragen->kmlDaten.ErsteZeit, form->Doc.Log().Zeiten.front());
    EXPECT_EQ(fragen->kmlDaten.LetzteZeit, form->Doc.Log().Zeiten.back());
    EXPECT_TRUE(fragen->kmlDaten.AudioAnfaenge.empty());
    EXPECT_FALSE(fs::exists(dir / "walk.kml"));

    // Confirmed: the document of the choices, written where the dialog says.
    fragen->kmlOk = true;
    fragen->kmlOptionen.Zeitverschiebung = 3600 / rtl::SecsPerDay;
    fragen->kmlOptionen.Zeitschritt = 10 / rtl::SecsPerDay;
    fragen->kmlOptionen.AlleKanaele = false;
    fragen->kmlDatei = (dir / "out.kml").string();
    form->A_KMLerzeugen2->trigger();
    TPosDaten erwartet("walk.txt");
    erwartet.ReadFromGPX((dir / "walk.GPX").string());
    KMLAusLog(erwartet, form->Doc.Log(), fragen->kmlOptionen);
    std::ifstream f(dir / "out.kml", std::ios::binary);
    const std::string geschrieben((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(geschrieben, erwartet.KMLText());
    EXPECT_NE(geschrieben.find("<name>Y</name>"), std::string::npos);
    EXPECT_NE(geschrieben.find("<name>point 20</name>"), std::string::npos);
    EXPECT_FALSE(form->Doc.Log().Geaendert);

    // A GPX file that does not read ends the command with its error.
    std::ofstream(dir / "bad.gpx", std::ios::binary) << "<gpx><trk>";
    fragen->datei = (dir / "bad.gpx").string();
    EXPECT_THROW(form->A_KMLerzeugen2->trigger(), rtl::EInOutError);
}
