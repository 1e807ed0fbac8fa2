// The viewer's comforts in the window: keys, wheel, box zoom, fitted value
// axis, scroll bar page, the caption's change mark, the status line's time,
// dropped files, the recent files and the window on a small screen.
#include "viewerfixture.h"

#include "app/translateu.h"
#include "app/zuletztu.h"
#include "viewer/neupaintboxu.h"
#include "viewer/statusbox.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QRubberBand>
#include <QScreen>
#include <QScrollBar>
#include <QUrl>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

void Taste(QWidget *w, int key)
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void Rad(QWidget *w, QPoint winkel, QPoint pixel, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QWheelEvent e(QPointF(100, 100), QPointF(100, 100), pixel, winkel, Qt::NoButton, m, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// Drops the files onto w as the window system does: enter, then drop.
bool Ablegen(QWidget *w, const std::vector<std::string> &dateien)
{
    QMimeData daten;
    QList<QUrl> urls;
    for (const std::string &d : dateien)
        urls.push_back(QUrl::fromLocalFile(QString::fromStdString(d)));
    daten.setUrls(urls);
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &daten, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &daten, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &drop);
    QApplication::processEvents();
    return drop.isAccepted();
}

std::vector<QWidget *> MehrpunktFenster()
{
    std::vector<QWidget *> w;
    for (QWidget *t : QApplication::topLevelWidgets())
        if (t->isVisible() && t->inherits("TKivoMPForm"))
            w.push_back(t);
    return w;
}

fs::path Beispiel(const char *name) { return fs::path(DZ_TEST_DATA).parent_path().parent_path() / "examples" / name; }

TEST_F(Viewer, HomeEndAndTheHorizontalWheelMoveTheViewKeepingItsSpan)
{
    form->Oeffnen(Log("a.txt", 1, 20000));
    form->Doc.SetzeBereich(4000, 5000);
    form->activateWindow();
    form->GraphPaintbox->setFocus();
    QApplication::processEvents();
    const auto bereich = [&] { return std::pair(form->Doc.Log().VonIdx, form->Doc.Log().BisIdx); };
    Taste(form->GraphPaintbox, Qt::Key_End);
    EXPECT_EQ(bereich(), std::pair(18999, 19999));
    Taste(form->GraphPaintbox, Qt::Key_Home);
    EXPECT_EQ(bereich(), std::pair(0, 1000));
    // the tree takes no keys, but the window sees them first
    form->ChannelTree->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), form->ChannelTree);
    Taste(form->ChannelTree, Qt::Key_End);
    EXPECT_EQ(bereich(), std::pair(18999, 19999));

    form->Doc.SetzeBereich(4000, 5000);
    struct Fall {
        const char *name;
        QPoint winkel, pixel;
        Qt::KeyboardModifiers m;
        std::pair<int, int> danach;
    };
    const int w = form->GraphPaintbox->width();
    const Fall faelle[] = {
        // a notch tilted left: a tenth of the span to the start
        {"wheel left", {120, 0}, {}, Qt::NoModifier, {3900, 4900}},
        {"wheel right", {-120, 0}, {}, Qt::NoModifier, {4000, 5000}},
        // Shift with the wheel turned down scrolls towards the end
        {"shift wheel", {0, -120}, {}, Qt::ShiftModifier, {4100, 5100}},
        // a touchpad: the view follows the fingers by pixels
        {"swipe", {-60, 0}, {-w / 10, 0}, Qt::NoModifier,
         {4100 + int(std::nearbyint(double(w / 10) / w * 1000)), 5100 + int(std::nearbyint(double(w / 10) / w * 1000))}},
        // without Shift the vertical wheel still zooms
        {"plain wheel", {0, 120}, {}, Qt::NoModifier, {0, 0}},
    };
    for (const Fall &f : faelle) {
        Rad(form->GraphPaintbox, f.winkel, f.pixel, f.m);
        if (f.danach.second > 0)
            EXPECT_EQ(bereich(), f.danach) << f.name;
        else
            EXPECT_LT(form->Doc.Log().BisIdx - form->Doc.Log().VonIdx, 1000) << f.name;
    }
}

TEST_F(Viewer, CtrlDragZoomsToTheDraggedSpan)
{
    form->Oeffnen(Log("a.txt", 1, 20000));
    form->Doc.SetzeBereich(0, 10000);
    Zeichnen();
    const int w = form->GraphPaintbox->width();
    const int x0 = w / 4, x1 = w / 2;
    // pressed with Ctrl on the graph itself: the event carries the modifier
    QMouseEvent druck(QEvent::MouseButtonPress, QPointF(x1, 200), QPointF(x1, 200), Qt::LeftButton, Qt::LeftButton,
                      Qt::ControlModifier);
    QApplication::sendEvent(form->GraphPaintbox, &druck);
    form->GraphPaintBoxMouseMove(x1 - 40, 210);
    form->GraphPaintBoxMouseMove(x0, 220); // a drag to the left: either order
    EXPECT_TRUE(form->Kasten->isVisible());
    EXPECT_EQ(form->Kasten->geometry().left(), x0);
    EXPECT_EQ(form->Kasten->geometry().width(), x1 - x0 + 1);
    EXPECT_EQ(form->Doc.Log().BisIdx, 10000); // the view waits for the release
    form->GraphPaintBoxMouseUp(Qt::LeftButton, x0, 220);
    EXPECT_FALSE(form->Kasten->isVisible());
    EXPECT_EQ(form->Doc.Log().VonIdx, int(std::nearbyint(double(x0) / w * 10000)));
    EXPECT_EQ(form->Doc.Log().BisIdx, int(std::nearbyint(double(x1) / w * 10000)));
    EXPECT_TRUE(fragen->mehrzeiligTitel.empty()); // no gesture ran: no comment editor

    // a click with Ctrl and no drag leaves the view as it was
    const auto vorher = std::pair(form->Doc.Log().VonIdx, form->Doc.Log().BisIdx);
    form->GraphPaintBoxMouseDown(Qt::LeftButton, 100, 100, true);
    form->GraphPaintBoxMouseUp(Qt::LeftButton, 100, 100);
    EXPECT_EQ(std::pair(form->Doc.Log().VonIdx, form->Doc.Log().BisIdx), vorher);
}

TEST_F(Viewer, FitValuesScalesTheAxisToTheValuesInViewAndBack)
{
    // values k * 10 + i % 7 + 0.5: channel 0 reaches 6.5
    form->Oeffnen(Log("a.txt", 1, 2000));
    Zeichnen();
    EXPECT_EQ(form->LetztesBild.YMax, 10);
    form->A_SK_Fit->trigger();
    Zeichnen();
    EXPECT_TRUE(form->A_SK_Fit->isChecked());
    EXPECT_DOUBLE_EQ(form->LetztesBild.YMax, 7); // 6.5 with headroom, up to a whole step of 1
    form->A_SK_Auto->trigger();
    Zeichnen();
    EXPECT_EQ(form->LetztesBild.YMax, 10);
    EXPECT_FALSE(form->Doc.YAnpassen());
    form->A_SK_Fit->trigger();
    fragen->eingabe = "40";
    form->A_SK_Manu->trigger();
    Zeichnen();
    EXPECT_EQ(form->LetztesBild.YMax, 40);
}

TEST_F(Viewer, AClickBesideTheScrollThumbMovesOnePage)
{
    form->Oeffnen(Log("a.txt", 1, 20000));
    form->Doc.SetzeBereich(1000, 4000);
    form->ScrollbarUpdate();
    EXPECT_EQ(form->GraphScrollbar->pageStep(), 3000);
    form->GraphScrollbar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(form->Doc.Log().VonIdx, 4000);
    EXPECT_EQ(form->Doc.Log().BisIdx, 7000);
    form->GraphScrollbar->triggerAction(QAbstractSlider::SliderPageStepSub);
    form->GraphScrollbar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(form->Doc.Log().VonIdx, 0);
    EXPECT_EQ(form->Doc.Log().BisIdx, 3000);
}

TEST_F(Viewer, CaptionMarksAChangedLogUntilUndoneOrSaved)
{
    const std::string f = Log("a.txt", 2, 100);
    form->Oeffnen(f);
    EXPECT_EQ(Titel(), "VOK: " + f);
    form->Doc.SetzeSchwelle(0, 5);
    EXPECT_EQ(Titel(), "VOK: " + f + "*");
    form->A_UndoExecute();
    EXPECT_EQ(Titel(), "VOK: " + f);
    form->A_RedoExecute();
    EXPECT_EQ(Titel(), "VOK: " + f + "*");
    form->A_SaveExecute();
    EXPECT_EQ(Titel(), "VOK: " + f);
    // a "[*]" in the file name is part of the name
    const std::string g = Log("x[*].txt", 2, 100);
    form->Oeffnen(g);
    form->Doc.SetzeSchwelle(0, 5);
    QString gezeigt = form->windowTitle();
    gezeigt.replace(QStringLiteral("[*][*]"), QStringLiteral("[*]"));
    EXPECT_EQ(gezeigt.toStdString(), "VOK: " + g + "[*]");
}

TEST_F(Viewer, StatusLineShowsTenthsOnlyForLogsFasterThanASecond)
{
    // Log() writes ten rows a second
    form->Oeffnen(Log("schnell.txt", 1, 100));
    const auto &z = form->Doc.Log().Zeiten;
    const QString t = StatusZeit(z, 15); // 10:00:01.5
    EXPECT_TRUE(t.endsWith(QStringLiteral("10:00:01") + QLocale::system().decimalPoint() + "5")) << t.toStdString();
    form->Oeffnen(KommentarLog("langsam.txt", {}));
    const QString s = StatusZeit(form->Doc.Log().Zeiten, 15);
    EXPECT_FALSE(s.contains(QStringLiteral("01") + QLocale::system().decimalPoint())) << s.toStdString();
}

TEST_F(Viewer, DroppedFilesOpenLogsHereAndMultipointFilesInTheirOwnWindows)
{
    const std::string a = Log("a.txt", 2, 100), b = Log("b.txt", 3, 100);
    const fs::path mp = Beispiel("office-chair.6PM");
    ASSERT_TRUE(fs::exists(mp));
    // something that is no file is refused at the door
    QMimeData text;
    text.setText("hallo");
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &enter);
    EXPECT_FALSE(enter.isAccepted());

    const std::size_t vorher = MehrpunktFenster().size();
    ASSERT_TRUE(Ablegen(form.get(), {(dir / "fehlt.txt").string(), a, mp.string(), b}));
    EXPECT_EQ(form->Doc.Log().DateiName, a); // the first log
    const std::vector<QWidget *> neu = MehrpunktFenster();
    ASSERT_EQ(neu.size(), vorher + 1);
    for (QWidget *w : neu)
        w->close();
    QApplication::processEvents();

    // a changed log asks first; cancel keeps it
    form->Doc.SetzeSchwelle(0, 5);
    fragen->speichern = sf_cancel;
    Ablegen(form.get(), {b});
    EXPECT_EQ(form->Doc.Log().DateiName, a);
    EXPECT_EQ(fragen->speichernGefragt, 1);
    fragen->speichern = sf_no;
    Ablegen(form.get(), {b});
    EXPECT_EQ(form->Doc.Log().DateiName, b);
}

TEST_F(Viewer, OpenRecentListsTheLastFilesGreysMissingOnesAndClears)
{
    const std::string a = Log("a.txt", 2, 100), b = Log("b.txt", 2, 100), c = Log("c.txt", 2, 100);
    form->Oeffnen(a);
    form->Oeffnen(b);
    form->Oeffnen(c);
    form->Oeffnen(a);
    fs::remove(b);
    form->ZuletztMenueAufbauen();
    const QList<QAction *> eintraege = form->M_Zuletzt->actions();
    ASSERT_EQ(eintraege.size(), 5); // a, c, b, separator, clear
    EXPECT_EQ(eintraege[0]->text().toStdString(), a);
    EXPECT_EQ(eintraege[1]->text().toStdString(), c);
    EXPECT_EQ(eintraege[2]->text().toStdString(), b);
    EXPECT_TRUE(eintraege[0]->isEnabled());
    EXPECT_FALSE(eintraege[2]->isEnabled()); // gone: greyed out
    EXPECT_TRUE(eintraege[3]->isSeparator());
    EXPECT_EQ(eintraege[4]->text().toStdString(), TR(wListeLeeren));

    eintraege[1]->trigger(); // c
    EXPECT_EQ(form->Doc.Log().DateiName, c);
    form->ZuletztMenueAufbauen();
    EXPECT_EQ(form->M_Zuletzt->actions()[0]->text().toStdString(), c);

    form->M_Zuletzt->actions().back()->trigger(); // clear
    ASSERT_EQ(form->M_Zuletzt->actions().size(), 2);
    EXPECT_FALSE(form->M_Zuletzt->actions().back()->isEnabled());
    EXPECT_TRUE(ZuletztLesen(ZuletztDatei(false)).empty());
}

TEST_F(Viewer, OpenDialogsOfferAllFiles)
{
    struct Filter : TAntworten {
        std::vector<std::string> filter;
        bool DateiOeffnen(QWidget *, const std::string &, const std::string &f, std::string &) override
        {
            filter.push_back(f);
            return false;
        }
    };
    auto eigene = std::make_unique<Filter>();
    Filter *f = eigene.get();
    form = std::make_unique<TKIVOForm>(nullptr, std::move(eigene));
    form->File_OpenClick();
    ASSERT_EQ(f->filter.size(), 1u);
    EXPECT_NE(f->filter[0].find("*.txt"), std::string::npos);
    EXPECT_NE(f->filter[0].find(";;" + TR(wAlleDateien) + " (*)"), std::string::npos);
}

// A window larger than its screen opens fitted to the screen's free area
// (the offscreen screen is smaller than the viewer's 1432 x 767).
TEST_F(Viewer, OpensFittedToASmallScreen)
{
    TKIVOForm neu(nullptr, std::make_unique<TAntworten>());
    const QRect frei = neu.screen()->availableGeometry();
    if (frei.width() >= 1500 && frei.height() >= 850)
        GTEST_SKIP() << "the screen holds the full size";
    EXPECT_LE(neu.width(), frei.width());
    EXPECT_LE(neu.height(), frei.height());
    EXPECT_TRUE(frei.contains(neu.geometry().topLeft()));
}

} // namespace
