/*
 * Tests the multipoint window TKivoMPForm through its public handlers and actions. It covers
 * opening measurement files into datasets and copy-menu entries, laying out 350-pixel tiles with
 * their scroll range, and finding the hot tile under the pointer. It also covers drag and wheel
 * scrolling paced by the idle timer, relative modes, unit conversions, clipboard copies and tile
 * painting. The fixture gives each test a fresh shown window, and fill adds synthetic datasets and
 * then calls KanaeleGeaendert so the window rebuilds everything that depends on them.
 */
#include "multipoint/kivo_mpu.h"

#include "multipoint/hfeinheitf.h"

#include "gfx/tcanvas.h"
#include "multipoint/mpdatasetpaint.h"
#include "rtl/errors.h"

#include "common/qttestapp.h"
#include "common/testfiles.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QScrollBar>
#include <QTimer>

#include <fstream>

namespace {

// The "mpui_" prefix keeps these files apart from other tests' files in the shared temp directory.
std::string tempFile(const std::string &name, const std::string &content)
{
    const std::string path = testing::TempDir() + "mpui_" + name;
    dztest::WriteFile(path, content);
    return path;
}

std::string dataFile(const char *name) { return std::string(DZ_TEST_DATA) + "/multipoint/" + name; }

// Four points 100, 200, 300, 400 with the limits 20, 100, 500; the bracketed unit in the name is
// what the magnetic switch rewrites.
std::unique_ptr<TMPDataSet> dataset(char typ, const std::string &name)
{
    auto d = std::make_unique<TMPDataSet>();
    d->Typ = typ;
    d->Name = name;
    d->Anzahl = 4;
    for (int i = 0; i < 4; ++i)
        d->SetPoints(i, 100.0 * (i + 1));
    d->SetGrenzwert(1, 20);
    d->SetGrenzwert(2, 100);
    d->SetGrenzwert(3, 500);
    return d;
}

// Counts live windows, so the tests can see windows made by OpenMultipointFile and windows freed
// after closing.
int formCount()
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<TKivoMPForm *>(w))
            ++n;
    return n;
}

class KivoMP : public testing::Test {
protected:
    static void SetUpTestSuite() { dztest::QtTestApp<QApplication>(); }
    void SetUp() override
    {
        form = new TKivoMPForm;
        // Windows free themselves on close, as the OpenMultipointFile test shows; switching that
        // off leaves TearDown's delete as the only release of this one.
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        // This size gives a PaintBox 841 pixels wide, room for two 350-pixel tile columns.
        form->resize(856, 582);
        form->show();
        QApplication::processEvents();
    }
    void TearDown() override { delete form; }
    // Every dataset gets the nT unit unless typ says otherwise; KanaeleGeaendert must follow the
    // AddKanal calls, or the menus and scroll range would not match the datasets.
    void fill(int n, char typ = 'B')
    {
        for (int k = 0; k < n; ++k)
            form->AddKanal(dataset(typ, "d" + std::to_string(k) + " [nT]"));
        form->KanaeleGeaendert();
    }
    TKivoMPForm *form = nullptr;
};

TEST_F(KivoMP, OpenFileFillsTheWindow)
{
    const std::string path = dataFile("bedroom.4PM");
    form->OpenFile(path);
    EXPECT_EQ(form->windowTitle().toStdString(), "VOK Soft MPM: " + path);
    // bedroom.4PM holds three channels; each becomes a dataset and a copy-menu entry whose data is
    // the dataset's index.
    ASSERT_EQ(form->DataSets.size(), 3u);
    const QList<QAction *> eintraege = form->einzgrkopieren->actions();
    ASSERT_EQ(eintraege.size(), 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(eintraege[k]->text().toStdString(), form->DataSets[std::size_t(k)]->Name);
        EXPECT_EQ(eintraege[k]->data().toInt(), k);
    }
    EXPECT_TRUE(form->AHFEinheit->isVisible()); // the file has an mV channel

    // opening another file replaces the datasets and the entries
    form->OpenFile(dataFile("living-room.9PM"));
    EXPECT_EQ(form->DataSets.size(), 2u);
    EXPECT_EQ(form->einzgrkopieren->actions().size(), 2);
    EXPECT_FALSE(form->AHFEinheit->isVisible());

    // another extension leaves the window alone
    form->OpenFile(dataFile("bedroom.txt"));
    EXPECT_EQ(form->DataSets.size(), 2u);
}

TEST_F(KivoMP, FailedReadKeepsTheDatasetsMadeSoFarAndRebuilds)
{
    // The header names three channels, the second line fills them and the third is short, so
    // reading throws after three datasets exist, and the window is still rebuilt with them.
    const std::string path = tempFile("late.4PM", "BEU Date;a;b;c;User\nd t;1;2;3;\nd t;1;\n");
    EXPECT_THROW(form->OpenFile(path), rtl::EInOutError);
    EXPECT_EQ(form->DataSets.size(), 3u);
    EXPECT_EQ(form->einzgrkopieren->actions().size(), 3);
    EXPECT_TRUE(form->AHFEinheit->isVisible());
}

TEST(OpenMultipointFile, NewWindowEachTimeAndNoneLeftAfterAFailure)
{
    dztest::QtTestApp<QApplication>();
    const int vorher = formCount();
    OpenMultipointFile(dataFile("bedroom.4PM"));
    OpenMultipointFile(dataFile("bedroom.4PM"));
    EXPECT_EQ(formCount(), vorher + 2);

    std::string elf;
    for (int k = 0; k < 11; ++k)
        elf += "d t;1;\n";
    // The message, then the file and the line at fault.
    struct Case {
        std::string name, content, message, ort;
    } cases[] = {
        {"empty.4PM", "", "Bad Header ", ", line 1"},
        {"nopoints.6PM", "BE Date;a;b;User\n", "Not enough points: the file has no value line after its header", ""},
        {"eleven.9PM", "B Date;a;User\n" + elf, "Too many points: more than 10 value lines", ", line 12"},
    };
    for (const auto &c : cases) {
        const std::string pfad = tempFile(c.name, c.content);
        try {
            OpenMultipointFile(pfad);
            ADD_FAILURE() << c.name << " opened";
        } catch (const rtl::Exception &e) {
            // The message is the text, CR LF, the quoted path, and then the place, which is empty
            // when no single line is at fault.
            EXPECT_EQ(e.Message(), c.message + "\r\n\"" + pfad + "\"" + c.ort) << c.name;
        }
        QApplication::processEvents();
        EXPECT_EQ(formCount(), vorher + 2) << c.name;
    }
    EXPECT_THROW(OpenMultipointFile(testing::TempDir() + "mpui_missing.4PM"), rtl::EInOutError);
    EXPECT_EQ(formCount(), vorher + 2);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<TKivoMPForm *>(w))
            w->close(); // closing frees the window
    // Closing queues each window's deletion; delivering the deferred deletes now lets the count
    // drop back at once.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(formCount(), vorher);
}

TEST_F(KivoMP, LayoutColumnsAndScrollRange)
{
    ASSERT_EQ(form->PaintBox->width(), 841);
    fill(5);
    // Five tiles in two columns make three rows: 3 * 350 = 1050.
    EXPECT_EQ(form->ScrollMaximum(), 1050); // two columns, three rows
    EXPECT_EQ(form->ScrollBar->pageStep(), form->PaintBox->height());
    // The bar's maximum leaves one page, so the last page ends at the bottom of the last row.
    EXPECT_EQ(form->ScrollBar->maximum(), 1050 - form->PaintBox->height());

    // narrower than one tile: one column, and no tile is ever hot
    form->resize(300, 582);
    QApplication::processEvents();
    ASSERT_LT(form->PaintBox->width(), 350);
    // One column stacks all five tiles: 5 * 350 = 1750.
    EXPECT_EQ(form->ScrollMaximum(), 5 * 350);
    for (int y : {10, 200, 400})
        form->PaintBoxMouseMove(50, y);
    EXPECT_EQ(form->HotIndex, -1);
}

TEST_F(KivoMP, HotTileFollowsThePointer)
{
    fill(5);
    struct Case {
        // The index is row * 2 + column, with column x div 350 and row y div 350: (690, 360) is
        // row 1, column 1, giving index 3, and (360, 710) would be index 5, past the five
        // datasets.
        int x, y, hot;
    } cases[] = {
        {10, 10, 0}, {360, 10, 1}, {10, 360, 2}, {690, 360, 3}, {10, 710, 4},
        {360, 710, -1},  // beyond the last dataset
        {800, 10, -1},   // the gap right of the last full column
        {-5, 10, -1},
    };
    for (const auto &c : cases) {
        form->PaintBoxMouseMove(c.x, c.y);
        EXPECT_EQ(form->HotIndex, c.hot) << c.x << "," << c.y;
    }
    // the scroll position counts
    form->ScrollBar->setValue(100);
    // The pointer y is taken in content coordinates: 260 + 100 = 360 is row 1, column 0, giving
    // index 2.
    form->PaintBoxMouseMove(10, 260);
    EXPECT_EQ(form->HotIndex, 2);
}

TEST_F(KivoMP, DragScrollsAtThePaceOfTheIdleTimer)
{
    fill(12); // 6 rows, 2100 pixels
    form->ScrollBar->setValue(200);
    form->PaintBoxMouseDown(10, 100);
    // Ten 3-pixel moves from y = 100 add up to 30 in Pending; the view moves against the pointer,
    // so 200 becomes 170 once the timer runs.
    for (int y = 103; y <= 130; y += 3)
        form->PaintBoxMouseMove(10, y);
    EXPECT_EQ(form->Pending, 30);
    EXPECT_TRUE(form->IdleTimer1->isActive());
    EXPECT_EQ(form->ScrollPosition(), 200); // not yet: the timer scrolls
    form->IdleTimer1Timer();
    EXPECT_EQ(form->ScrollPosition(), 170);
    EXPECT_EQ(form->Pending, 0);
    EXPECT_FALSE(form->IdleTimer1->isActive());
    form->PaintBoxMouseUp(10, 130);
    form->PaintBoxMouseMove(10, 200);
    EXPECT_EQ(form->Pending, 0); // no drag after the button went up

    // dragging up far scrolls down, never beyond maximum - page
    form->PaintBoxMouseDown(10, 500);
    // Moving up by 5500 asks for a position far past the end, and that request is clamped to
    // ScrollMaximum minus the page.
    form->PaintBoxMouseMove(10, -5000);
    form->IdleTimer1Timer();
    EXPECT_EQ(form->ScrollPosition(), form->ScrollMaximum() - form->ScrollBar->pageStep());
    form->PaintBoxMouseUp(10, -5000);

    // the wheel
    form->ScrollBar->setValue(0);
    // A wheel delta of -120 scrolls down 120 pixels; +240 would reach -120 and is clamped at 0.
    form->PaintBoxMouseWheel(-120);
    EXPECT_EQ(form->ScrollPosition(), 120);
    form->PaintBoxMouseWheel(240);
    EXPECT_EQ(form->ScrollPosition(), 0);
}

TEST_F(KivoMP, PointerAndWheelEventsReachTheHandlers)
{
    fill(12);
    QWidget *box = form->PaintBox;
    // The events go through the PaintBox's own event handling rather than straight to the handler
    // methods, so this checks the wiring to them.
    auto maus = [box](QEvent::Type typ, int x, int y, Qt::MouseButton b, Qt::MouseButtons bs) {
        QMouseEvent e(typ, QPointF(x, y), box->mapToGlobal(QPointF(x, y)), b, bs, Qt::NoModifier);
        QApplication::sendEvent(box, &e);
    };
    maus(QEvent::MouseButtonPress, 10, 100, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(form->MouseState, ms_drag);
    maus(QEvent::MouseMove, 10, 120, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(form->Pending, 20);
    form->IdleTimer1Timer();
    // a move without a pressed button (the release went to a pop-up menu) ends the drag
    maus(QEvent::MouseMove, 10, 150, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(form->MouseState, ms_none);
    EXPECT_EQ(form->Pending, 0);
    // The same move recomputes the hot tile: with the view at 0, (10, 150) lies in tile 0.
    EXPECT_EQ(form->HotIndex, 0);

    form->ScrollBar->setValue(0);
    // One notch down, angle delta (0, -120), gives the same 120 pixels as
    // PaintBoxMouseWheel(-120).
    QWheelEvent rad(QPointF(10, 10), box->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &rad);
    EXPECT_EQ(form->ScrollPosition(), 120);
}

TEST_F(KivoMP, RelativeModesActOnTheHotTile)
{
    fill(3);
    // (360, 10) is tile 1, so the mode actions change DataSets[1] and leave the others alone.
    form->PaintBoxMouseMove(360, 10);
    ASSERT_EQ(form->HotIndex, 1);
    struct Case {
        QAction *a;
        TMPDSRelMode m;
    } cases[] = {{form->rel_maxA, mpdsr_max}, {form->rel_avgA, mpdsr_avg}, {form->rel_minA, mpdsr_min},
                 {form->rel_absA, mpdsr_abs}};
    for (const auto &c : cases) {
        c.a->trigger();
        EXPECT_EQ(form->DataSets[1]->RelMode(), c.m);
        EXPECT_EQ(form->DataSets[0]->RelMode(), mpdsr_abs);
    }
    form->DataSets[1]->SetRelMode(mpdsr_min);
    // Opening the menu sets the check marks from the hot dataset's mode.
    form->GraphPopupPopup();
    EXPECT_TRUE(form->rel_minA->isChecked());
    EXPECT_FALSE(form->rel_absA->isChecked());
    // with no hot tile nothing changes
    form->PaintBoxMouseMove(800, 10);
    ASSERT_EQ(form->HotIndex, -1);
    form->rel_maxA->trigger();
    for (const auto &d : form->DataSets)
        EXPECT_NE(d->RelMode(), mpdsr_max);
}

TEST_F(KivoMP, MagneticSwitchTurnsCaptionAndValues)
{
    form->AddKanal(dataset('B', "x [nT]"));
    form->AddKanal(dataset('E', "e [V/m]"));
    form->KanaeleGeaendert();
    // nT to mG divides by 100, so 100 nT becomes 1 mG; the unit in the name and in the copy menu
    // changes with it, and the caption then offers the way back.
    form->Amgnt->trigger();
    EXPECT_EQ(form->Amgnt->text(), "mG -> nT");
    EXPECT_EQ(form->DataSets[0]->Name, "x [mG]");
    EXPECT_DOUBLE_EQ(form->DataSets[0]->Punkt(0), 1);
    EXPECT_EQ(form->einzgrkopieren->actions()[0]->text(), "x [mG]");
    form->Amgnt->trigger();
    EXPECT_EQ(form->Amgnt->text(), "nT -> mG");
    EXPECT_EQ(form->DataSets[0]->Name, "x [nT]");
    EXPECT_DOUBLE_EQ(form->DataSets[0]->Punkt(0), 100);
}

TEST_F(KivoMP, HFConversionThroughTheDialog)
{
    form->AddKanal(dataset('U', "u [mV]"));
    form->AddKanal(dataset('B', "b [nT]"));
    form->KanaeleGeaendert();
    EXPECT_TRUE(form->AHFEinheit->isVisible());
    // The action asks HFDialog for the factor; a false result leaves every channel as it was.
    form->HFDialog = [](double &) { return false; }; // cancelled
    form->AHFEinheit->trigger();
    EXPECT_EQ(form->DataSets[0]->Typ, 'U');
    // With 0.8, the 'U' channel's 100 mV becomes 80 uW/m^2, its type becomes 'P' and its name is
    // replaced; the 'B' channel is untouched, and with no 'U' channel left the action hides.
    form->HFDialog = [](double &f) {
        f = 0.8;
        return true;
    };
    form->AHFEinheit->trigger();
    EXPECT_EQ(form->DataSets[0]->Typ, 'P');
    EXPECT_EQ(form->DataSets[0]->Name, "HF uW/m^2");
    EXPECT_DOUBLE_EQ(form->DataSets[0]->Punkt(0), 80);
    EXPECT_EQ(form->DataSets[1]->Typ, 'B');
    EXPECT_FALSE(form->AHFEinheit->isVisible());
}

TEST_F(KivoMP, HFDialogChoicesGiveTheFactor)
{
    THFEinheitF dlg;
    // The combo sizes match HFFaktor's tables: 2 set-ups, 7 ranges and 2 voltages.
    ASSERT_EQ(dlg.HFSCombo->count(), 2);
    ASSERT_EQ(dlg.HFCombo->count(), 7);
    ASSERT_EQ(dlg.ASCombo->count(), 2);
    EXPECT_EQ(dlg.ASCombo->itemText(0), "2 V");
    EXPECT_EQ(dlg.ASCombo->itemText(1), "1 V");
    EXPECT_FALSE(dlg.HFCombo->itemText(6).isEmpty());
    EXPECT_DOUBLE_EQ(dlg.Faktor(), 0.01); // initial choices 0, 1, 0
    dlg.HFSCombo->setCurrentIndex(1);
    dlg.HFCombo->setCurrentIndex(2);
    dlg.ASCombo->setCurrentIndex(1);
    EXPECT_DOUBLE_EQ(dlg.Faktor(), 0.8);
}

TEST_F(KivoMP, CopiesToTheClipboard)
{
    QClipboard *cb = QApplication::clipboard();
    cb->setText("before");
    form->GraphenKopierenAExecute(); // nothing to copy
    EXPECT_EQ(cb->text(), "before");
    form->EinzelKopierenClick(-2);   // no hot tile
    EXPECT_EQ(cb->text(), "before");

    fill(5);
    form->EinzelKopierenClick(3);
    // A single copy is 500 x 500; the full copy puts tiles in two columns of 500, and three rows,
    // each taller than 500 because of the name line.
    EXPECT_EQ(cb->image().size(), QSize(500, 500));
    form->GraphenKopierenAExecute();
    const QSize alle = cb->image().size();
    EXPECT_EQ(alle.width(), 1000);
    EXPECT_GT(alle.height(), 1500);
    cb->setText("again");
    form->PaintBoxMouseMove(360, 10);
    // The pop-up entry copies the hot tile, tile 1, while the menu entries copy the dataset named
    // by their index.
    form->einzGrKopierenPU->trigger();
    EXPECT_EQ(cb->image().size(), QSize(500, 500));
    form->einzgrkopieren->actions()[4]->trigger();
    EXPECT_EQ(cb->image().size(), QSize(500, 500));
}

TEST_F(KivoMP, PaintPlacesTilesAndSetsTheTimer)
{
    fill(3);
    QImage img = gfx::NewBitmap(841, 500, gfx::clBtnFace);
    int h = 0;
    {
        gfx::TCanvas c(img);
        // Each picture starts h pixels into its tile and measures (350 - 2h) x (350 - 3h), which
        // leaves room for the name line.
        h = c.TextHeight("tg");
        form->PaintToCanvas(c, 350, 350, 0);
    }
    // each picture's white corner at (x + h, y + h) of its tile
    EXPECT_EQ(gfx::FromQRgb(img.pixel(h, h)), gfx::clWhite);
    EXPECT_EQ(gfx::FromQRgb(img.pixel(350 + h, h)), gfx::clWhite);
    EXPECT_EQ(gfx::FromQRgb(img.pixel(350 + h - 1, 200)), gfx::clBtnFace);
    EXPECT_EQ(gfx::FromQRgb(img.pixel(h, 350 + h)), gfx::clWhite);
    ASSERT_NE(MPBildImage(*form->DataSets[0]), nullptr);
    EXPECT_EQ(MPBildImage(*form->DataSets[0])->size(), QSize(350 - 2 * h, 350 - 3 * h));
    // Painting sets the idle timer's interval, which here lies between 15 and 250 ms.
    EXPECT_GE(form->IdleTimer1->interval(), 15);
    EXPECT_LE(form->IdleTimer1->interval(), 250);

    // scrolled by 100: the third tile's picture moves up
    QImage img2 = gfx::NewBitmap(841, 500, gfx::clBtnFace);
    {
        gfx::TCanvas c(img2);
        form->PaintToCanvas(c, 350, 350, 100);
    }
    // Scrolling by 100 lifts the third tile, at row 1, from y = 350 + h to 250 + h, and the pixel
    // just above it matches what lay above it before.
    EXPECT_EQ(gfx::FromQRgb(img2.pixel(h, 250 + h)), gfx::clWhite);
    EXPECT_EQ(gfx::FromQRgb(img2.pixel(h, 250 + h - 1)), gfx::FromQRgb(img.pixel(h, 350 + h - 1)));
}

} // namespace
