// Every window and dialog on a screen of 1024 x 600 (kleinerbildschirmmain):
// its frame lies inside the screen's available area, title bar and buttons
// included, in each of the four languages.
#include "app/aboutu.h"
#include "app/bildschirmu.h"
#include "app/dozevuzu.h"
#include "app/inputu.h"
#include "app/meldungu.h"
#include "app/multiinputu.h"
#include "app/progressu.h"
#include "app/safeformu.h"
#include "app/translateu.h"
#include "configurator/mainu.h"
#include "configurator/voreinstu.h"
#include "gps/gps_exportu.h"
#include "multipoint/hfeinheitf.h"
#include "multipoint/kivo_mpu.h"
#include "viewer/berichtu.h"
#include "viewer/bildgroesseu.h"
#include "viewer/einheiten.h"
#include "viewer/flkritu.h"
#include "viewer/kivoform.h"
#include "viewer/viewerfragen.h"
#include "viewer/vonbisu.h"
#include "viewer/werttabu.h"
#include "viewer/xlsxumfangu.h"

#include <QApplication>
#include <QButtonGroup>
#include <QColorDialog>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace {

QRect Flaeche() { return QGuiApplication::primaryScreen()->availableGeometry(); }

std::string Text(const QRect &r)
{
    std::ostringstream s;
    s << r.width() << "x" << r.height() << "+" << r.x() << "+" << r.y();
    return s.str();
}

// The frame of a shown window; where the platform draws none, as large as
// the fitting rule reckons it.
QRect AussenRahmen(const QWidget &w)
{
    QRect r = w.frameGeometry();
    if (r.size() == w.size())
        r.setSize(r.size() + RahmenGroesse(&w));
    return r;
}

// Shows the window as the program does and checks where its frame and the
// widgets named lie.
void PruefeImBildschirm(const char *Name, QWidget &w, const std::vector<QWidget *> &Teile = {})
{
    w.show();
    QApplication::processEvents();
    const QRect rahmen = AussenRahmen(w);
    EXPECT_TRUE(Flaeche().contains(rahmen)) << Name << ": frame " << Text(rahmen) << " in language " << int(Language);
    for (QWidget *t : Teile) {
        const QRect r(t->mapToGlobal(QPoint(0, 0)), t->size());
        EXPECT_TRUE(t->isVisible()) << Name << ": " << t->metaObject()->className();
        EXPECT_TRUE(Flaeche().contains(r)) << Name << ": " << t->metaObject()->className() << " at " << Text(r);
    }
    w.close();
}

struct TSprachen : ::testing::Test {
    TLanguage gemerkt = Language;
    void TearDown() override { Language = gemerkt; }
};

TEST_F(TSprachen, EveryWindowAndDialogFitsA1024x600Screen)
{
    static TVoreinstSpeicher voreinst;
    ASSERT_EQ(voreinst.VoreinstStart(), "");
    for (const TLanguage l : {l_de, l_en, l_fr, l_es}) {
        Language = l;
        {
            TDOZevuzF f;
            f.FormCreate({});
            PruefeImBildschirm("launcher", f, {f.BitBtn1});
        }
        {
            TKIVOForm f;
            PruefeImBildschirm("viewer", f);
            // with the example survey open: panels, legend and status line
            f.Oeffnen(DZ_EXAMPLES "/survey-2024-03-15.txt");
            ASSERT_GT(f.Doc.Log().Zeilen(), 0);
            PruefeImBildschirm("viewer with a log", f);
        }
        {
            // all its parts in view: the duration and the multipoint button
            // (shown for a table of 4, 6 or 9 rows) and the Close button
            TWerttabF f;
            f.show();
            f.MPMButton->setVisible(true);
            f.DauerBox->setVisible(true);
            PruefeImBildschirm("value table", f, {f.MPMButton, f.SchliessenButton});
            // the settings scroll down to their last group
            f.show();
            for (int i = 0; i < 3; ++i) // the layout settles in more than one round
                QApplication::processEvents();
            QScrollBar *rollen = f.EinstellungenBox->verticalScrollBar();
            rollen->setValue(rollen->maximum());
            QApplication::processEvents();
            const QWidget *sicht = f.EinstellungenBox->viewport();
            const QRect r(f.DecSeparator->mapTo(sicht, QPoint(0, 0)), f.DecSeparator->size());
            EXPECT_TRUE(sicht->rect().contains(r)) << Text(r) << " in " << Text(sicht->rect());
            // scrolled up and down only: no item cut off at the side
            for (const QRadioButton *b : f.EinstellungenBox->findChildren<QRadioButton *>()) {
                EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
                EXPECT_LE(b->mapTo(sicht, QPoint(b->sizeHint().width(), 0)).x(), sicht->width())
                    << b->text().toStdString();
            }
            f.close();
        }
        {
            TKivoMPForm f;
            PruefeImBildschirm("multipoint window", f);
        }
        {
            TBerichtF f(nullptr, "Survey");
            PruefeImBildschirm("report dialog", f, {f.PdfButton, f.DruckButton, f.CancelButton});
        }
        for (const bool intern : {false, true}) {
            TVUVIreF f(voreinst, intern);
            PruefeImBildschirm("configurator", f, {f.BitBtn1, f.BitBtn2, f.BitBtn3});
        }
        const std::pair<const char *, std::function<std::unique_ptr<QWidget>()>> dialoge[] = {
            {"about", [] { return std::make_unique<TAboutForm>(); }},
            {"save question", [] { return std::make_unique<Tsafeform>(); }},
            {"input", [] { return std::make_unique<TInputForm>(); }},
            {"multi-line input", [] { return std::make_unique<TMultiinputForm>(); }},
            {"progress", [] { return std::make_unique<TProgressForm>(); }},
            {"HF unit", [] { return std::make_unique<THFEinheitF>(); }},
            {"edge criterion", [] { return std::make_unique<TFlKritForm>(); }},
            {"unit conversion", [] { return std::make_unique<TEinheitenform>(); }},
            {"spreadsheet range", [] { return std::make_unique<TXlsxUmfangF>(); }},
            {"time range", [] { return std::make_unique<TvonbisF>(); }},
            {"picture size", [] { return std::make_unique<TBildGroesseF>(); }},
            {"KML export", [] { return std::make_unique<TGPS_ExportF>(); }},
            {"alignment of a compared log", [] {
                 QButtonGroup *wahl = nullptr;
                 return AusrichtungsFrage(nullptr, au_start, wahl);
             }},
            {"saving over a partly read log", [] {
                 return TeilgelesenFrage(nullptr, TR(wTeilgelesenUeberschreiben) +
                                                      " /a/rather/long/folder/name/of/a/log/file.txt");
             }},
            {"yes or no", [] { return JaNeinFrage(nullptr, TR(wfrage), TR(wfrkanalloeschen) + std::string(300, 'K')); }},
            // the toolkit's own dialogs, as the offscreen and plain X11 desktops show them
            {"file dialog", [] {
                 auto d = std::make_unique<QFileDialog>();
                 d->setOption(QFileDialog::DontUseNativeDialog);
                 return d;
             }},
            {"colour dialog", [] {
                 auto d = std::make_unique<QColorDialog>();
                 d->setOption(QColorDialog::DontUseNativeDialog);
                 return d;
             }},
        };
        for (const auto &[name, bauen] : dialoge) {
            const std::unique_ptr<QWidget> d = bauen();
            PruefeImBildschirm(name, *d);
        }
        {
            static QPrinter drucker;
            QPrintDialog d(&drucker);
            PruefeImBildschirm("print dialog", d);
        }
    }
}

// A message of any length fits the screen with its OK button; a text too
// long for it scrolls, and every part of it can be scrolled into view.
TEST(Meldung, AnyTextFitsTheScreen)
{
    std::string dateien = TR(wAudioDateienFehlen), zeile = "the date \"31.02.2024\" is not a valid date\r\n";
    for (int i = 0; i < 60; ++i)
        dateien += "\ncomment-" + std::to_string(i) + ".wav";
    for (int i = 0; i < 150; ++i)
        zeile += "01.02.2024 10:00:00,0;1,0; ";
    const struct {
        const char *Fall;
        std::string Text;
        bool Passt; // fits as the box shows it
    } faelle[] = {
        {"short", "Invalid file", true},
        {"twelve long lines", [] {
             std::string t(40, 'x');
             for (int i = 0; i < 12; ++i)
                 t += "\n" + TR(wungueltigedatei) + " /a/rather/long/folder/name/of/a/log/file.txt";
             return t;
         }(), true},
        {"sixty missing files", dateien, false},
        {"a line of 4096 bytes without a blank", "line 3\r\n" + std::string(4096, 'x') + "...", false},
        {"a quoted line of many words", zeile, false},
    };
    for (const auto &f : faelle) {
        const auto box = NeueMeldung(nullptr, QMessageBox::Warning, "VIReru", QString::fromStdString(f.Text));
        box->show();
        QApplication::processEvents();
        const QRect rahmen = AussenRahmen(*box);
        EXPECT_TRUE(Flaeche().contains(rahmen)) << f.Fall << ": frame " << Text(rahmen);
        QAbstractButton *ok = box->button(QMessageBox::Ok);
        ASSERT_NE(ok, nullptr) << f.Fall;
        EXPECT_TRUE(box->rect().contains(QRect(ok->mapTo(box.get(), QPoint(0, 0)), ok->size()))) << f.Fall;
        // the whole text is there: in the box's own place when it fits, else
        // in a text field that scrolls to its end and cuts no line at the side
        const auto *eigen = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(eigen, nullptr) << f.Fall;
        auto *feld = box->findChild<QPlainTextEdit *>(MeldungsTextName);
        if (f.Passt) {
            EXPECT_EQ(feld, nullptr) << f.Fall;
            EXPECT_EQ(eigen->text().toStdString(), f.Text) << f.Fall;
            EXPECT_TRUE(box->rect().contains(QRect(eigen->mapTo(box.get(), QPoint(0, 0)), eigen->size()))) << f.Fall;
        } else {
            ASSERT_NE(feld, nullptr) << f.Fall;
            EXPECT_FALSE(eigen->isVisible()) << f.Fall;
            EXPECT_EQ(feld->toPlainText().toStdString(), QString::fromStdString(f.Text).replace("\r\n", "\n").toStdString())
                << f.Fall;
            EXPECT_TRUE(box->rect().contains(QRect(feld->mapTo(box.get(), QPoint(0, 0)), feld->size()))) << f.Fall;
            EXPECT_GT(feld->verticalScrollBar()->maximum(), 0) << f.Fall;
            EXPECT_EQ(feld->horizontalScrollBar()->maximum(), 0) << f.Fall;
            feld->moveCursor(QTextCursor::End);
            feld->ensureCursorVisible();
            QApplication::processEvents();
            EXPECT_TRUE(feld->viewport()->rect().contains(feld->cursorRect())) << f.Fall;
        }
        box->close();
    }
}

// The rule itself, for an area that does not begin at the screen's corner
// (a second screen, a panel at the top).
TEST(PasseInFlaeche, SizeAndPlaceInAnArea)
{
    const QRect flaeche(1600, 30, 1024, 570);
    const struct {
        QSize Gewuenscht;
        QSize Groesse;
        bool NachObenLinks;
    } faelle[] = {
        {{500, 300}, {500, 300}, false},   // fits: as wanted, where the window system puts it
        {{1432, 767}, {1008, 530}, true},  // both sides too large
        {{900, 560}, {900, 530}, true},    // too high only
        {{1100, 400}, {1008, 400}, true},  // too wide only
    };
    for (const auto &f : faelle) {
        QWidget w;
        w.move(QPoint(1700, 100));
        PasseInFlaeche(&w, f.Gewuenscht, flaeche);
        EXPECT_EQ(w.size(), f.Groesse) << f.Gewuenscht.width() << "x" << f.Gewuenscht.height();
        EXPECT_EQ(w.pos(), f.NachObenLinks ? flaeche.topLeft() : QPoint(1700, 100));
    }
}

TEST(ZentriereImBildschirm, TheFrameInTheMiddleOrAtTheCorner)
{
    const QRect a = Flaeche();
    QWidget klein;
    klein.resize(400, 200);
    ZentriereImBildschirm(&klein);
    // the frame not yet known: estimated as 16 x 40
    EXPECT_EQ(klein.pos(), QPoint((a.width() - 416) / 2, (a.height() - 240) / 2));
    QWidget gross;
    gross.resize(1008, 580);
    ZentriereImBildschirm(&gross);
    EXPECT_EQ(gross.pos(), a.topLeft());
}

} // namespace
