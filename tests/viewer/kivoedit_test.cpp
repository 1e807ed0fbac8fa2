/*
 * Tests the viewer window's editing commands: comments, the title, summing, renaming, colouring
 * and deleting channels, the time range, the clock correction, undo and redo, and threshold drags.
 * Each test opens a generated log in the fixture's `form` and presets the answers of its dialogs
 * in `fragen`, which also records what each dialog was shown. It then triggers the actions and
 * checks `form->Doc` and its history. In the tests a reset optional answer acts as Cancel.
 * Pointer-based commands need `ZeigerAuf` first, so the pointer stands on a known sample.
 */
#include "viewerfixture.h"

#include "app/tastaturu.h"
#include "app/translateu.h"
#include "logdata/hexescape.h"
#include "rtl/commatext.h"
#include "rtl/datetime.h"
#include "rtl/errors.h"
#include "viewer/channeltree.h"
#include "viewer/neupaintboxu.h"
#include "viewer/statusbox.h"
#include "viewer/vonbiszeit.h"

#include <QAction>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>

namespace {

using Bearbeiten = Viewer;

// The pointer over sample p of the view (the status line and the comment
// commands follow it).
void ZeigerAuf(TKIVOForm &f, int p)
{
    const TLogDocument &d = f.Doc.Log();
    const int w = f.GraphPaintbox->width();
    // Maps sample p linearly from the view's VonIdx..BisIdx onto the paintbox width and rounds it.
    // For example, a view of 0..500 that is 1000 px wide puts p = 100 at x = 200. The view must
    // span more than one index, or the division is by zero.
    const int x = int(std::lround(double(p - d.VonIdx) / (d.BisIdx - d.VonIdx) * w));
    f.GraphPaintBoxMouseMove(x, 200);
    // The mouse move must land the pointer exactly on p, or every later position check would
    // measure something else.
    ASSERT_EQ(f.Doc.Log().ZeigerPos, p);
}

TEST_F(Bearbeiten, CommentCommandCreatesEditsAndIsUndone)
{
    form->Oeffnen(Log("a.txt", 1, 1000));
    form->Doc.SetzeBereich(0, 500);
    ZeigerAuf(*form, 100);
    // A freshly opened log starts with an empty history.
    EXPECT_FALSE(form->A_Undo->isEnabled());

    // a new comment at the pointer
    fragen->mehrzeilig = std::vector<std::string>{"first line", "second"};
    ASSERT_TRUE(form->A_Comment->isEnabled());
    form->A_Comment->trigger();
    EXPECT_EQ(fragen->mehrzeiligTitel, TR(wbittekommentar));
    // Nothing was shown because no comment stood at sample 100 yet, so the editor opened empty.
    EXPECT_TRUE(fragen->gezeigt.empty());
    ASSERT_EQ(form->Doc.Log().Kommentare.size(), 1u);
    EXPECT_EQ(form->Doc.Log().Kommentare[0].Zeilen, (std::vector<std::string>{"first line", "second"}));
    // The comment takes the pointer's sample that `ZeigerAuf` set.
    EXPECT_EQ(form->Doc.Log().Kommentare[0].Position, 100);
    EXPECT_TRUE(form->Doc.Log().Geaendert);
    EXPECT_TRUE(form->A_Undo->isEnabled());

    // the editor shows it again; Cancel changes nothing
    fragen->mehrzeilig.reset();
    // With no answer preset the editor returns Cancel; it still shows the existing lines because
    // the pointer stays on sample 100.
    form->A_Comment->trigger();
    EXPECT_EQ(fragen->gezeigt, (std::vector<std::string>{"first line", "second"}));
    EXPECT_EQ(form->Doc.Log().Kommentare[0].Zeilen, (std::vector<std::string>{"first line", "second"}));

    // undo and redo from the Edit menu
    form->A_Undo->trigger();
    // A single undo empties the list, which proves the cancelled edit above added no history step.
    EXPECT_TRUE(form->Doc.Log().Kommentare.empty());
    // Undoing back to the state as read clears the changed flag.
    EXPECT_FALSE(form->Doc.Log().Geaendert);
    EXPECT_FALSE(form->A_Undo->isEnabled());
    EXPECT_TRUE(form->A_Redo->isEnabled());
    form->A_Redo->trigger();
    EXPECT_EQ(form->Doc.Log().Kommentare.size(), 1u);
    EXPECT_TRUE(form->Doc.Log().Geaendert);
}

TEST_F(Bearbeiten, HookStrokeAndLabelClickOpenTheEditor)
{
    form->Oeffnen(Log("a.txt", 1, 1000,
                      "01.02.2024 10:01:40,000;0,5;Cfirst,second\r\n01.02.2024 10:01:40,100;0,5;\r\n"));
    // The view must contain the comment read from the file, because the label click below needs
    // its drawn rectangle.
    form->Doc.SetzeBereich(500, 1001);
    // Draws once so the graph's size and layout are current before the stroke.
    Zeichnen();
    const int w = form->GraphPaintbox->width();
    // the hook: left, left, down-left, down-left, down, down, released down-right
    fragen->mehrzeilig = std::vector<std::string>{"hook"};
    const int x0 = w / 2, y0 = 100;
    form->GraphPaintBoxMouseDown(Qt::LeftButton, x0, y0);
    // Each pair is an offset from the press point, tracing the hook listed above; the last point
    // is (-34, 34).
    for (auto [dx, dy] : {std::pair{-10, 0}, {-20, 0}, {-27, 7}, {-34, 14}, {-34, 24}, {-34, 34}})
        form->GraphPaintBoxMouseMove(x0 + dx, y0 + dy);
    // Release at (-24, 44), which is +10/+10 from the last point: the final down-right leg of the
    // hook.
    form->GraphPaintBoxMouseUp(Qt::LeftButton, x0 - 24, y0 + 44);
    const int p = form->Doc.Log().ZeigerPos;
    // The comment at the pointer is the last in the list, so the stroke appended a new comment.
    EXPECT_EQ(form->Doc.KommentarAn(p).Index, int(form->Doc.Log().Kommentare.size()) - 1);
    EXPECT_EQ(form->Doc.Log().Kommentare.back().Zeilen, std::vector<std::string>{"hook"});

    // a click on the label of the comment read from the file edits that comment
    Zeichnen();
    // Redraws so `KommentarRechtecke` holds the label rectangles of the current picture.
    ASSERT_FALSE(form->LetztesBild.KommentarRechtecke.empty());
    const rtl::TRect r = form->LetztesBild.KommentarRechtecke[0];
    ASSERT_GE(r.Left, 0);
    // Counted first, so the check at the end shows that editing by label adds no comment.
    const int kommentare = int(form->Doc.Log().Kommentare.size());
    fragen->mehrzeilig = std::vector<std::string>{"edited"};
    // Press and release at the same point make a click inside the label, not a stroke.
    form->GraphPaintBoxMouseDown(Qt::LeftButton, r.Left + 1, r.Top + 1);
    form->GraphPaintBoxMouseUp(Qt::LeftButton, r.Left + 1, r.Top + 1);
    EXPECT_EQ(fragen->gezeigt, (std::vector<std::string>{"first", "second"}));
    // The click moves the pointer onto the labelled comment before the editor opens.
    EXPECT_EQ(form->Doc.Log().ZeigerPos, form->Doc.Log().Kommentare[0].Position);
    EXPECT_EQ(form->Doc.Log().Kommentare[0].Zeilen, std::vector<std::string>{"edited"});
    EXPECT_EQ(int(form->Doc.Log().Kommentare.size()), kommentare);
}

TEST_F(Bearbeiten, GraphMenuNamesTheNearestCommentAndDeletesIt)
{
    form->Oeffnen(Log("a.txt", 1, 1000));
    form->Doc.SetzeBereich(0, 999);
    // With no comments the delete entry is hidden and carries -1 as its comment position.
    form->PopupMenuPPopup();
    EXPECT_FALSE(form->K_loesch->isVisible());
    EXPECT_EQ(form->K_loesch->data().toInt(), -1);

    // The ampersand checks how the name is escaped in the menu text at 124.
    fragen->mehrzeilig = std::vector<std::string>{"R&D"};
    ZeigerAuf(*form, 300);
    form->A_Comment->trigger();
    fragen->mehrzeilig = std::vector<std::string>{"other"};
    ZeigerAuf(*form, 500);
    form->A_Comment->trigger();

    // 400 is 100 samples from both 300 and 500; the tie goes to the comment that comes first in
    // the list.
    ZeigerAuf(*form, 400); // halfway: the first in the list
    // The menu's `aboutToShow` signal prepares the entry just as the direct call does.
    emit form->PopupMenuP->aboutToShow();
    EXPECT_TRUE(form->K_loesch->isVisible());
    EXPECT_EQ(form->K_loesch->data().toInt(), 300);
    // shown, the entry carries its mnemonic as well
    EXPECT_EQ(OhneMnemonik(form->K_loesch->text()).toStdString(), "R&&D " + TR(wloeschen));
    EXPECT_FALSE(form->A_Play->isVisible());
    // 420 is 80 samples from 500 and 120 from 300, so the later comment is nearest.
    ZeigerAuf(*form, 420);
    form->PopupMenuPPopup();
    EXPECT_EQ(form->K_loesch->data().toInt(), 500);

    form->K_loesch->trigger();
    // Deleting moves the pointer to the deleted comment's sample.
    EXPECT_EQ(form->Doc.Log().ZeigerPos, 500);
    // The deleted comment stays in the list, marked as deleted, so the indices of the others do
    // not shift.
    EXPECT_TRUE(form->Doc.Log().Kommentare[1].Geloescht());
    EXPECT_EQ(form->Doc.Log().Kommentare[0].Zeilen, std::vector<std::string>{"R&D"});

    // delete the visible comments: no question, the view's ends included
    form->Doc.SetzeBereich(300, 400);
    // Comment 0 at 300 lies on the view's start and still counts as visible; deletion sets its
    // position to -1.
    form->A_DeleteVisibleComments->trigger();
    EXPECT_EQ(form->Doc.Log().Kommentare[0].Position, -1);
    EXPECT_TRUE(fragen->fragen.empty());
    form->A_Undo->trigger();
    // A single undo restores the whole batch deletion.
    EXPECT_EQ(form->Doc.Log().Kommentare[0].Position, 300);
}

TEST_F(Bearbeiten, TitleIsEditedAsLines)
{
    // The "#T" line carries the title as comma text; the quoted field keeps its space.
    form->Oeffnen(Log("a.txt", 1, 100, "#TGarden,\"North side\"\r\n"));
    // The inner quotes check that the comma-text encoding round-trips them.
    fragen->mehrzeilig = std::vector<std::string>{"Park", "the \"old\" oak"};
    form->A_Ueberschrift->trigger();
    EXPECT_EQ(fragen->gezeigt, (std::vector<std::string>{"Garden", "North side"}));
    EXPECT_EQ(fragen->mehrzeiligTitel, TR(wbittekommentar));
    EXPECT_EQ(rtl::CommaTextToList(form->Doc.Log().Ueberschrift), *fragen->mehrzeilig);
    EXPECT_TRUE(form->Doc.Log().Geaendert);
    // Cancel leaves the stored title unchanged.
    fragen->mehrzeilig.reset();
    form->A_Ueberschrift->trigger();
    EXPECT_EQ(rtl::CommaTextToList(form->Doc.Log().Ueberschrift), (std::vector<std::string>{"Park", "the \"old\" oak"}));
}

TEST_F(Bearbeiten, SumDeleteRenameAndColourOfChannels)
{
    form->Oeffnen(Log("a.txt", 3, 500));
    Knoten(1)->setExpanded(true); // channels 0 and 1 shown
    // Only the shown channels 0 and 1 are summed; the sum is appended as channel 3 and named after
    // its parts.
    form->A_Kanaelesummieren->trigger();
    ASSERT_EQ(form->Doc.KanalZahl(), 4);
    EXPECT_EQ(form->Doc.Kanal(3).Name(), "K0 K1");
    // the sum comes first in the tree, its parts below its statistics panel
    QTreeWidgetItem *summe = form->ChannelTree->topLevelItem(0);
    EXPECT_EQ(summe->text(0), "K0 K1");
    // Channel 0's item now hangs below the sum's item.
    EXPECT_EQ(form->ChannelTree->Kanal(Knoten(0)->parent()), 3);

    // rename: Cancel still stores the pre-filled name and marks the log
    form->ChannelTree->setCurrentItem(Knoten(2));
    ASSERT_EQ(form->Doc.Log().AktKanal, 2);
    // An empty answer stands for Cancel here.
    fragen->eingabe.clear();
    form->A_KRename->trigger();
    EXPECT_EQ(form->Doc.Kanal(2).RawName(), "K2");
    // Even a cancelled rename counts as a change, because the pre-filled name is stored.
    EXPECT_TRUE(form->Doc.Log().Geaendert);
    fragen->eingabe = "Z axis";
    form->A_KRename->trigger();
    EXPECT_EQ(form->Doc.Kanal(2).RawName(), "Z axis");
    bool gefunden = false;
    for (QTreeWidgetItemIterator i(form->ChannelTree); *i; ++i)
        gefunden |= (*i)->text(0) == "Z axis";
    EXPECT_TRUE(gefunden);

    // the colour: until the log is read again; not an edit of the log
    fragen->farbe = 0x00FF00u;
    // Records the history position, so the colour change can be shown to add no step.
    const int undoSchritte = int(form->Doc.Historie().Position());
    form->A_KFarbeaendern->trigger();
    // The colour dialog opens with the channel's entry from the log's colour table.
    EXPECT_EQ(fragen->farbeGezeigt, form->Doc.Log().Farbtabelle[2]);
    EXPECT_EQ(form->Doc.Kanal(2).Farbe, 0x00FF00u);
    EXPECT_EQ(int(form->Doc.Historie().Position()), undoSchritte);

    // delete after the question: No keeps, Yes deletes; the name is in the question
    form->A_KDelete->trigger();
    // `ja` is still unset, so the first answer is No and only the question is recorded.
    ASSERT_EQ(fragen->fragen.size(), 1u);
    std::string frage = TR(wfrkanalloeschen);
    // The "%0" placeholder takes the channel's current name.
    frage.replace(frage.find("%0"), 2, "Z axis");
    EXPECT_EQ(fragen->fragen[0], TR(wfrage) + ": " + frage);
    EXPECT_EQ(form->Doc.KanalZahl(), 4);
    fragen->ja = true;
    form->A_KDelete->trigger();
    EXPECT_EQ(form->Doc.KanalZahl(), 3);
    EXPECT_EQ(form->Doc.Kanal(2).Name(), "K0 K1"); // the last channel took its place
    // After the delete only the sum remains at top level, with K0 and K1 below it.
    EXPECT_EQ(form->ChannelTree->topLevelItemCount(), 1);

    // undo all the way back: the tree follows, the log is as read
    while (form->A_Undo->isEnabled())
        form->A_Undo->trigger();
    // The loop undoes the delete, the colour-free rename and the sum, in reverse order.
    EXPECT_EQ(form->Doc.KanalZahl(), 3);
    EXPECT_EQ(form->Doc.Kanal(2).RawName(), "K2");
    EXPECT_FALSE(form->Doc.Log().Geaendert);
    EXPECT_EQ(form->ChannelTree->topLevelItemCount(), 3);
}

TEST_F(Bearbeiten, SummingDifferentUnitsOrAHundredTwentyNinthChannelShowsAMessage)
{
    // The two channels carry different units, so summing them has to be refused.
    const fs::path p = dir / "units.txt";
    std::ofstream(p, std::ios::binary) << "BEr Date;\"X\";\"E\";User\r\n"
                                          "01.02.2024 10:00:00,000;1,0;2,0;\r\n"
                                          "01.02.2024 10:00:00,100;1,0;2,0;\r\n";
    form->Oeffnen(p.string());
    // Building the tree first lets `ZeigeKanal` act on existing items.
    Knoten(1); // the tree is built
    form->Doc.ZeigeKanal(1, true);
    form->A_Kanaelesummieren->trigger();
    ASSERT_EQ(fragen->meldungen.size(), 1u);
    EXPECT_EQ(fragen->meldungen[0], TR(wnurgleicheEinheitenaddieren));
    // The refused sum adds no channel.
    EXPECT_EQ(form->Doc.KanalZahl(), 2);
    // no channel shown: nothing at all
    form->Doc.ZeigeKanal(0, false);
    form->Doc.ZeigeKanal(1, false);
    form->A_Kanaelesummieren->trigger();
    // With no channel shown the command does nothing and shows no second message.
    EXPECT_EQ(fragen->meldungen.size(), 1u);
    EXPECT_FALSE(form->Doc.Log().Geaendert);

    // A log already at `MaxKanaele` has no room for a sum channel.
    form->Oeffnen(Log("voll.txt", int(MaxKanaele), 3));
    form->A_Kanaelesummieren->trigger();
    ASSERT_EQ(fragen->meldungen.size(), 2u);
    EXPECT_EQ(fragen->meldungen[1], TR(wHoechstensKanaele));
    EXPECT_EQ(form->Doc.KanalZahl(), int(MaxKanaele));
}

TEST_F(Bearbeiten, TimeRangeFromTheStatusLine)
{
    form->Oeffnen(Log("a.txt", 1, 10000));
    form->Doc.SetzeBereich(0, 9999);
    const auto &z = form->Doc.Log().Zeiten;
    // a click on the status line opens the dialog with the view's ends
    fragen->zeitraum = std::pair{viewer::DTtoMes(z[5000]), viewer::DTtoMes(z[5010])};
    QMouseEvent klick(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(form->StatusBox, &klick);
    // The dialog opens with the current view's first and last row times.
    EXPECT_EQ(fragen->zeitraumGezeigt.first, "2024-02-01 10:00:00");
    EXPECT_EQ(fragen->zeitraumGezeigt.second, viewer::DTtoMes(z[9999]));
    EXPECT_EQ(form->Doc.Log().VonIdx, 4960); // whole seconds: 5000..5010, widened around the end
    EXPECT_EQ(form->Doc.Log().BisIdx, 5060);
    EXPECT_FALSE(form->Doc.Log().Geaendert);
    EXPECT_FALSE(form->A_Undo->isEnabled()); // a view change is not undone

    // a text that is no date ends the command with the conversion error, the view stays
    fragen->zeitraum = std::pair{std::string("2024-02-3_ 10:00:00"), viewer::DTtoMes(z[10])};
    // Calling the handler directly, not through the action, lets the test catch the conversion
    // error.
    EXPECT_THROW(form->A_vonbisExecute(), rtl::EConvertError);
    EXPECT_EQ(form->Doc.Log().VonIdx, 4960);
    // Cancel: nothing
    fragen->zeitraum.reset();
    // A reset answer is Cancel and leaves the view as it was.
    form->A_vonbis->trigger();
    EXPECT_EQ(form->Doc.Log().BisIdx, 5060);
    // end before start, both beyond the log
    fragen->zeitraum = std::pair{std::string("2030-01-01 00:00:00"), std::string("2000-01-01 00:00:00")};
    form->A_vonbis->trigger();
    // An end before the start, both outside the log, falls back to the whole log, 0..9999.
    EXPECT_EQ(form->Doc.Log().VonIdx, 0);
    EXPECT_EQ(form->Doc.Log().BisIdx, 9999);
}

TEST_F(Bearbeiten, ClockCorrectionReadsTheFirstLocaleDateComment)
{
    // The previous default locale is restored at 303.
    const QLocale vorher;
    // The German locale fixes the accepted format dd.MM.yy HH:mm.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // the log starts at 01.02.2024 10:00:00; at row 600 (10:01:00) the true time was 12:31
    form->Oeffnen(Log("a.txt", 1, 1000));
    form->Doc.SetzeBereich(0, 999);
    fragen->mehrzeilig = std::vector<std::string>{"not a date"};
    ZeigerAuf(*form, 100);
    form->A_Comment->trigger();
    form->ZeitSetzenEntry->trigger();
    ASSERT_EQ(fragen->meldungen.size(), 1u);
    // No comment parses as a date, so a single message names the expected format.
    EXPECT_EQ(fragen->meldungen[0], "Bitte Datum/Uhrzeit im Format dd.MM.yy HH:mm eingeben.");

    fragen->mehrzeilig = std::vector<std::string>{"01.02.24 12:31"};
    ZeigerAuf(*form, 600);
    form->A_Comment->trigger();
    // This later date comment is ignored, because only the first date comment counts.
    fragen->mehrzeilig = std::vector<std::string>{"01.02.24 08:00:30"};
    ZeigerAuf(*form, 700);
    form->A_Comment->trigger();
    const double t0 = form->Doc.Log().Zeiten[0];
    form->ZeitSetzenEntry->trigger();
    // No new message means the correction succeeded.
    EXPECT_EQ(fragen->meldungen.size(), 1u);
    EXPECT_EQ(form->Doc.Log().Zeiten[600], rtl::EncodeDateTime(2024, 2, 1, 12, 31, 0, 0));
    // From 10:01 to 12:31 is 2.5 h, which is 2.5/24 in day units, and every row shifts by it.
    EXPECT_NEAR(form->Doc.Log().Zeiten[0] - t0, 2.5 / 24, 1e-9);
    // the caption stays the log's, marked changed
    EXPECT_EQ(Titel(), "VOK: " + (dir / "a.txt").string() + "*");
    form->A_Undo->trigger();
    // One undo step reverses the whole correction.
    EXPECT_EQ(form->Doc.Log().Zeiten[0], t0);
    QLocale::setDefault(vorher);
}

TEST_F(Bearbeiten, UndoAndRedoEntriesFollowTheSavedState)
{
    EXPECT_EQ(form->A_Undo->shortcut(), QKeySequence(QKeySequence::Undo));
    EXPECT_EQ(form->A_Redo->shortcut(), QKeySequence(QKeySequence::Redo));
    EXPECT_EQ(form->M_Edit->actions().at(0), form->A_Undo);
    EXPECT_EQ(form->M_Edit->actions().at(1), form->A_Redo);
    EXPECT_EQ(form->A_Undo->text().toStdString(), TR(wRueckgaengig));

    form->Oeffnen(Log("a.txt", 2, 100));
    fragen->mehrzeilig = std::vector<std::string>{"one"};
    ZeigerAuf(*form, 10);
    form->A_Comment->trigger();
    fragen->datei = (dir / "saved.txt").string();
    // Called directly so the preset file name is used without going through the action.
    form->A_SaveAsExecute();
    EXPECT_FALSE(form->Doc.Log().Geaendert);
    EXPECT_TRUE(form->A_Undo->isEnabled()); // the steps before the save stay
    form->A_Undo->trigger();
    EXPECT_TRUE(form->Doc.Log().Geaendert); // away from the saved state
    form->A_Redo->trigger();
    EXPECT_FALSE(form->Doc.Log().Geaendert); // back at it
    // closing without changes asks nothing
    form->close();
    // `speichernGefragt` counts the save-before-close questions.
    EXPECT_EQ(fragen->speichernGefragt, 0);
    // opening another log starts a new history
    form->Oeffnen(Log("b.txt", 1, 50));
    EXPECT_FALSE(form->A_Undo->isEnabled());
    EXPECT_FALSE(form->A_Redo->isEnabled());
}

TEST_F(Bearbeiten, AThresholdDragIsOneUndoStep)
{
    form->Oeffnen(Log("a.txt", 2, 5000));
    // The threshold drags below depend on this checked action.
    form->A_Edge->setChecked(true);
    Zeichnen();
    const TKanalStatParams vorher = form->Doc.Kanal(0).Params;
    form->GraphPaintBoxMouseDown(Qt::LeftButton, 300, 5);
    for (int y = 100; y <= 300; y += 50)
        form->GraphPaintBoxMouseMove(300, y);
    form->GraphPaintBoxMouseUp(Qt::LeftButton, 300, 300);
    // The press, four moves and the release are all recorded as one history step.
    EXPECT_EQ(form->Doc.Historie().Schritte(), 1u);
    EXPECT_EQ(form->Doc.Kanal(0).Params.SchwellenArt, fs_schwelle);
    // a second drag is a step of its own
    form->GraphPaintBoxMouseDown(Qt::LeftButton, 300, 5);
    form->GraphPaintBoxMouseMove(300, 150);
    form->GraphPaintBoxMouseUp(Qt::LeftButton, 300, 150);
    EXPECT_EQ(form->Doc.Historie().Schritte(), 2u);
    form->A_Undo->trigger();
    form->A_Undo->trigger();
    // Two undos bring the channel's parameters back to the values saved before the first drag.
    EXPECT_TRUE(ParmEqu(form->Doc.Kanal(0).Params, vorher));
    EXPECT_FALSE(form->Doc.Log().Geaendert);
}

TEST(UndoCaptions, InAllFourLanguages)
{
    // `Language` is global and is restored after the loop.
    const TLanguage vorher = Language;
    const struct { TLanguage l; const char *undo, *redo; } faelle[] = {
        {l_de, "Rückgängig", "Wiederherstellen"}, {l_en, "Undo", "Redo"},
        {l_fr, "Annuler", "Rétablir"},            {l_es, "Deshacer", "Rehacer"},
    };
    for (const auto &f : faelle) {
        Language = f.l;
        EXPECT_EQ(TR(wRueckgaengig), f.undo);
        EXPECT_EQ(TR(wWiederherstellen), f.redo);
        // Only its presence is checked in each language, not its wording.
        EXPECT_FALSE(TR(wHoechstensKanaele).empty());
    }
    Language = vorher;
}

} // namespace
