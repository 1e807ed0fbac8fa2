// The viewer window's edge criterion, unit conversion and clipboard
// commands, driven with answered dialogs.
#include "viewer/kivoform.h"

#include "app/translateu.h"
#include "multipoint/hfeinheitf.h"
#include "viewer/channeltree.h"
#include "viewer/einheiten.h"
#include "viewer/flkritu.h"
#include "viewer/histotext.h"
#include "viewer/neupaintboxu.h"
#include "viewerfixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Answers the window's questions as TAntworten does; every prepared dialog
// goes to `dialog`, which may show it, work its controls and answers OK
// (true) or Cancel.
struct TDialogAntworten : TAntworten {
    // Called once for each dialog the window prepares. While it is empty, every dialog is answered
    // with Cancel.
    std::function<bool(QDialog &)> dialog;
    // Counts every dialog that is handed over, cancelled ones included. The tests use a count of 0
    // to show that a command stopped before it reached any dialog.
    int dialoge = 0;
    bool Dialog(QDialog &d) override
    {
        ++dialoge;
        const bool ok = dialog ? dialog(d) : false;
        // The dialog is hidden after each answer, so one that the callback showed does not stay on
        // screen once the command goes on.
        d.hide();
        return ok;
    }
};

class Befehle : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The QApplication is made only once for the whole suite. argc and argv are static because
        // Qt keeps references to them for as long as the application lives.
        if (!QApplication::instance()) {
            static int argc = 1;
            static char name[] = "kivoumrechnen_test";
            static char *argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
    }
    void SetUp() override
    {
        // The later checks compare against English texts such as "mG -> nT" and "V/m/s", so the
        // language is set before the window is built.
        Language = l_en;
        auto a = std::make_unique<TDialogAntworten>();
        // The raw pointer is taken before the answers move into the form. It stays valid only
        // while form lives, and TearDown ends both together.
        fragen = a.get();
        form = std::make_unique<TKIVOForm>(nullptr, std::move(a));
        // A fixed size that is shown on screen gives the graph and panels real widths, which the
        // pixel checks in the copy tests depend on.
        form->resize(1000, 600);
        form->show();
        QApplication::processEvents();
    }
    void TearDown() override { form.reset(); }

    // A log of `kanaele` channels in unit `einheit` with `zeilen` rows 100 ms
    // apart, sample i of channel k = wert(k, i); channel 0 shown and selected.
    void Oeffne(int kanaele, int zeilen, char einheit, const std::function<double(int, int)> &wert,
                int kommentarZeile = -1)
    {
        auto d = std::make_unique<TLogDocument>();
        d->Farbtabelle = MakeFarbtabelle(7);
        for (int k = 0; k < kanaele; ++k) {
            d->Kanaele.push_back(std::make_unique<TKanal>("K" + std::to_string(k), einheit));
            TKanal &K = *d->Kanaele.back();
            K.Farbe = d->Farbtabelle[std::size_t(k)];
            K.SetAnz(zeilen);
            for (int i = 0; i < zeilen; ++i)
                K.SetWert(i, wert(k, i));
        }
        // Times are in days, and a day holds 864000 tenths of a second, so the rows are 100 ms
        // apart.
        for (int i = 0; i < zeilen; ++i)
            d->Zeiten.push_back(45000.5 + i / 864000.0);
        d->ZeilenTexte.resize(std::size_t(zeilen));
        // BisIdx is the last row, so the whole log is in view.
        d->BisIdx = zeilen - 1;
        d->Sichtbar[0] = true;
        d->AktKanal = 0;
        if (kommentarZeile >= 0)
            d->NeuerKommentar("Hallo", kommentarZeile);
        // The document takes over d, then the tree is rebuilt from it and a paint follows, so each
        // test starts from a drawn window.
        form->Doc.Uebernimm(std::move(d));
        form->ToChannelTree();
        Zeichnen();
    }
    void Zeichnen()
    {
        form->RepaintGraph_();
        QApplication::processEvents();
    }
    QTreeWidgetItem *Knoten(const std::string &name)
    {
        // Returns the first item in tree order whose first column matches the name, or null if no
        // item does.
        for (QTreeWidgetItemIterator i(form->ChannelTree); *i; ++i)
            if ((*i)->text(0) == QString::fromStdString(name))
                return *i;
        return nullptr;
    }
    std::pair<int, double> Kriterium(int k)
    {
        // The kind is given as an int so that a pair can be compared with EXPECT_EQ against fs_
        // constants.
        return {int(form->Doc.Kanal(k).Params.SchwellenArt), form->Doc.Kanal(k).Params.Schwelle};
    }

    TDialogAntworten *fragen = nullptr;
    std::unique_ptr<TKIVOForm> form;
};

// A saw wave: channel k starts at 100 * (k + 1) and climbs by 5 per row for ten rows before it
// drops back. Channel 0, for example, runs 100, 105 … 145, 100.
double Saege(int k, int i) { return 100 * (k + 1) + (i % 10) * 5; }

TEST_F(Befehle, EdgeCriterionNeedsTheEdgeDisplay)
{
    Oeffne(2, 200, 'B', Saege);
    EXPECT_FALSE(form->A_Flankenkrit->isEnabled());
    form->A_Edge->trigger();
    EXPECT_TRUE(form->Doc.FlankenAnzeige());
    EXPECT_TRUE(form->A_Flankenkrit->isEnabled());
    form->A_Edge->trigger();
    EXPECT_FALSE(form->A_Flankenkrit->isEnabled());
    form->A_Flankenkrit->trigger();
    // While the edge display is off, the command reaches no dialog.
    EXPECT_EQ(fragen->dialoge, 0);
}

// Cancel after a preview for every channel puts every criterion back; the
// preview reaches the statistics while the dialog is open.
TEST_F(Befehle, EdgeCriterionPreviewsLiveAndCancelRestoresEveryChannel)
{
    Oeffne(3, 200, 'B', Saege);
    form->A_Edge->setChecked(true);
    Zeichnen();
    const auto vorher = std::vector{Kriterium(0), Kriterium(1), Kriterium(2)};
    ASSERT_EQ(vorher[0].first, fs_schwelle); // the default the first statistics chose
    double rateImDialog = -1;
    fragen->dialog = [&](QDialog &d) {
        auto &f = dynamic_cast<TFlKritForm &>(d);
        f.show();
        EXPECT_EQ(f.windowTitle(), "K0");
        EXPECT_EQ(f.ELabel->text(), "nT");
        EXPECT_EQ(f.Wert->decimals(), 0);
        // The field shows the stored threshold rounded, since it has no decimals for a flux unit.
        EXPECT_EQ(f.Wert->value(), std::nearbyint(vorher[0].second));
        f.KritKnoepfe[fs_absAnst]->click();
        f.Wert->setValue(1);         // every step of the saw is an edge
        f.AlleBox->setChecked(true); // shown on every channel at once
        // A live preview: channel 2 already holds the new kind and value while the dialog is still
        // open, before OK or Cancel.
        EXPECT_EQ(Kriterium(2), (std::pair{int(fs_absAnst), 1.0}));
        Zeichnen();
        // The rate is read from a paint made inside the dialog, so it reflects the preview
        // criterion.
        rateImDialog = form->Doc.Kanal(0).Stats.FlankenRate;
        return false;
    };
    form->A_Flankenkrit->trigger();
    EXPECT_EQ(fragen->dialoge, 1);
    EXPECT_GT(rateImDialog, 0);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(Kriterium(k), vorher[std::size_t(k)]) << k;
    // Because the callback answers Cancel, the log is not marked as changed.
    EXPECT_FALSE(form->Doc.Log().Geaendert);
}

TEST_F(Befehle, EdgeCriterionOKAppliesKindAndValue)
{
    Oeffne(3, 200, 'E', Saege);
    form->A_Edge->setChecked(true);
    const auto k1 = Kriterium(1);
    fragen->dialog = [&](QDialog &d) {
        auto &f = dynamic_cast<TFlKritForm &>(d);
        f.show();
        f.KritKnoepfe[fs_relAnst]->click();
        // A relative rise is a factor, so it has no unit label.
        EXPECT_EQ(f.Wert->value(), 2.0); // no remembered factor: the default
        EXPECT_EQ(f.ELabel->text(), "");
        f.Wert->setValue(3.5);
        f.KritKnoepfe[fs_steigung]->click();
        EXPECT_EQ(f.ELabel->text(), "V/m/s");
        f.KritKnoepfe[fs_relAnst]->click();
        // Each kind keeps the value typed for it while the dialog is open. Going back to relAnst
        // brings back 3.5.
        EXPECT_EQ(f.Wert->value(), 3.5);
        return true;
    };
    form->A_Flankenkrit->trigger();
    EXPECT_EQ(Kriterium(0), (std::pair{int(fs_relAnst), 3.5}));
    // Without "all channels", OK changes only the current channel 0.
    EXPECT_EQ(Kriterium(1), k1);
    EXPECT_TRUE(form->Doc.Log().Geaendert);

    // the same with "apply to all channels", and the Vorgabe button
    fragen->dialog = [&](QDialog &d) {
        auto &f = dynamic_cast<TFlKritForm &>(d);
        f.show();
        f.KritKnoepfe[fs_steigung]->click();
        f.Wert->setValue(7);
        f.Vorgabe->click();
        f.AlleBox->setChecked(true);
        return true;
    };
    form->A_Flankenkrit->trigger();
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(Kriterium(k), (std::pair{int(fs_steigung), 5000.0})) << k;
}

TEST_F(Befehle, ClickOnAStatisticsPanelOpensTheCriterionOfItsChannel)
{
    Oeffne(3, 200, 'B', Saege);
    form->A_Edge->setChecked(true);
    Knoten("K2")->setExpanded(true);
    int kanal = -1;
    fragen->dialog = [&](QDialog &d) {
        kanal = dynamic_cast<TFlKritForm &>(d).GetKanalnummer();
        return false;
    };
    // The statistics panel is the first child of its channel's node.
    QTreeWidgetItem *stat = Knoten("K2")->child(0);
    ASSERT_TRUE(TChannelTree::IstStatistik(stat));
    form->ChannelTree->setCurrentItem(stat);
    // The signal is emitted directly, the same way a real click on the item would emit it.
    emit form->ChannelTree->itemClicked(stat, 0);
    EXPECT_EQ(kanal, 2);
    // Opening the criterion this way also makes that channel the current one.
    EXPECT_EQ(form->Doc.Log().AktKanal, 2);
}

TEST_F(Befehle, TeslaGaussTurnsEveryFluxChannelAndItsCaptionOver)
{
    Oeffne(2, 50, 'B', [](int, int) { return 250; });
    // The popup sets which unit commands are visible, based on the unit of the current channel.
    form->PopupMenu2Popup();
    EXPECT_TRUE(form->A_TeslaGaus->isVisible());
    form->A_TeslaGaus->trigger();
    EXPECT_EQ(form->A_TeslaGaus->text(), "mG -> nT");
    // Since 1 mG is 100 nT, a sample of 250 nT becomes 2.5 mG. The menu text now names the way
    // back.
    EXPECT_FLOAT_EQ(float(form->Doc.Kanal(1).Wert(3)), 2.5f);
    EXPECT_EQ(form->Doc.Kanal(1).EinheitName(), "mG");
    EXPECT_TRUE(form->Doc.Log().Geaendert);
    form->A_TeslaGaus->trigger();
    EXPECT_EQ(form->A_TeslaGaus->text(), "nT -> mG");
    EXPECT_FLOAT_EQ(float(form->Doc.Kanal(1).Wert(3)), 250.f);
}

TEST_F(Befehle, HFChannelFromTheAnalysersVoltage)
{
    Oeffne(1, 50, 'U', [](int, int i) { return i % 2 ? 1500 : -1500; });
    form->PopupMenu2Popup();
    EXPECT_TRUE(form->A_HFumrechnen->isVisible());
    EXPECT_FALSE(form->A_KEinheit->isVisible());
    EXPECT_FALSE(form->ChangeUnitEntry->isEnabled());
    // No callback is set, so the dialog is answered with Cancel and no channel is added.
    form->A_HFumrechnen->trigger(); // cancelled
    EXPECT_EQ(form->Doc.KanalZahl(), 1);
    fragen->dialog = [](QDialog &d) {
        auto &f = dynamic_cast<THFEinheitF &>(d);
        f.HFSCombo->setCurrentIndex(1); // torvinmaxel
        f.HFCombo->setCurrentIndex(2);  // 200 uW/m^2
        f.ASCombo->setCurrentIndex(1);  // 1 V
        return true;
    };
    form->A_HFumrechnen->trigger();
    ASSERT_EQ(form->Doc.KanalZahl(), 2);
    const TKanal &hf = form->Doc.Kanal(1);
    EXPECT_EQ(hf.Name(), "HF");
    EXPECT_EQ(hf.Einheit(), 'P');
    // The samples alternate between +1500 and −1500, but both become 1200, so the sign does not
    // change the result.
    EXPECT_FLOAT_EQ(float(hf.Wert(0)), 1200.f);
    EXPECT_FLOAT_EQ(float(hf.Wert(1)), 1200.f);
    EXPECT_TRUE(form->Doc.Log().Sichtbar[1]);
    EXPECT_TRUE(form->Doc.Log().Geaendert);
    ASSERT_NE(Knoten("HF"), nullptr);
    EXPECT_TRUE(Knoten("HF")->isExpanded());
}

TEST_F(Befehle, PlaneWaveEntryForPowerDensityOnly)
{
    Oeffne(1, 50, 'P', [](int, int) { return 100; });
    form->PopupMenu2Popup();
    EXPECT_TRUE(form->ChangeUnitEntry->isEnabled());
    EXPECT_TRUE(form->A_KEinheit->isVisible());
    EXPECT_FALSE(form->A_TeslaGaus->isVisible());
    form->ChangeUnitEntry->trigger();
    ASSERT_EQ(form->Doc.KanalZahl(), 2);
    EXPECT_EQ(form->Doc.Kanal(1).Name(), "K0 in mV/m");
    EXPECT_EQ(form->Doc.Kanal(1).EinheitName(), "mV/m");
    // The plane-wave result is the root term times √P. With the 19.4164 shown in the formula
    // dialog, 19.4164 × √100 = 194.164.
    EXPECT_NEAR(form->Doc.Kanal(1).Wert(0), 194.16, 0.005);
    ASSERT_NE(Knoten("K0 in mV/m"), nullptr);
}

TEST_F(Befehle, FormulaDialogOpensOnThePlaneWaveAndFitsAParabola)
{
    Oeffne(1, 50, 'P', [](int, int i) { return i % 5; });
    fragen->dialog = [&](QDialog &d) {
        auto &f = dynamic_cast<TEinheitenform &>(d);
        f.show();
        // examples: minimum, mean and maximum of the channel
        EXPECT_EQ(f.BspwX[0]->value(), 0);
        EXPECT_EQ(f.BspwX[1]->value(), 2);
        EXPECT_EQ(f.BspwX[2]->value(), 4);
        EXPECT_EQ(f.sqrtEdit->value(), 19.4164);
        // For input 4: 19.4164 × √4 = 38.8328.
        EXPECT_NEAR(f.BspwY[2]->value(), 38.8328, 1e-4);
        EXPECT_FALSE(f.BspwY[0]->isEnabled()); // outputs follow the root term
        EXPECT_EQ(f.EinheitenCombo->currentText(), "mV/m");
        // an output typed while d != 0 cannot be: the outputs stay the formula's
        f.Bspw0xChange(21, 99);
        // The typed output is overwritten. For input 2 the formula gives 19.4164 × √2.
        EXPECT_NEAR(f.BspwY[1]->value(), 19.4164 * std::sqrt(2.0), 1e-4);
        f.sqrtEdit->setValue(0);
        // Once the root term is 0, the outputs can be typed and the parabola is fitted from them.
        EXPECT_TRUE(f.BspwY[0]->isEnabled());
        // (0, 1), (1, 3), (2, 7): a = b = c = 1
        f.BspwX[1]->setValue(1);
        f.BspwX[2]->setValue(2);
        f.BspwY[0]->setValue(1);
        f.BspwY[1]->setValue(3);
        f.BspwY[2]->setValue(7);
        // From (0, 1) c = 1. From (1, 3) a + b = 2. From (2, 7) 4a + 2b = 6. Together these give a
        // = b = 1.
        EXPECT_NEAR(f.QuadratEdit->value(), 1, 1e-4);
        EXPECT_NEAR(f.LinearEdit->value(), 1, 1e-4);
        EXPECT_NEAR(f.OffsetEdit->value(), 1, 1e-4);
        // inputs 1, 1, 5 give no parabola: the coefficients stay
        f.BspwX[0]->setValue(1);
        f.BspwX[1]->setValue(1);
        f.BspwX[2]->setValue(5);
        f.BspwY[2]->setValue(50);
        EXPECT_NEAR(f.QuadratEdit->value(), 1, 1e-4);
        f.EinheitenCombo->setEditText("kA/m");
        return true;
    };
    form->A_KEinheitExecute();
    ASSERT_EQ(form->Doc.KanalZahl(), 2);
    const TKanal &k = form->Doc.Kanal(1);
    EXPECT_EQ(k.Name(), "K0 in kA/m");
    EXPECT_EQ(k.EinheitName(), "kA/m");
    // With x² + x + 1 and no root term, sample 3 becomes 9 + 3 + 1 = 13.
    EXPECT_NEAR(k.Wert(3), 13, 1e-3); // 9 + 3 + 1
    EXPECT_TRUE(form->Doc.Log().Sichtbar[1]);
}

TEST_F(Befehle, NoDerivedChannelBeyondTheLastSlot)
{
    Oeffne(int(MaxKanaele), 20, 'P', Saege);
    // This callback would accept any dialog, so a dialog count of 0 proves the refusal came before
    // any dialog.
    fragen->dialog = [](QDialog &) { return true; };
    form->ChangeUnitExecute();
    form->A_HFumrechnenExecute();
    form->A_KEinheitExecute();
    EXPECT_EQ(form->Doc.KanalZahl(), int(MaxKanaele));
    EXPECT_EQ(fragen->dialoge, 0); // told before any dialog
    // Each of the three commands gives its own message.
    ASSERT_EQ(fragen->meldungen.size(), 3u);
    EXPECT_EQ(fragen->meldungen[0], TR(wHoechstensKanaele));
    EXPECT_FALSE(form->Doc.Log().Geaendert);
}

TEST_F(Befehle, GraphCopyIsTheScreenBitmap)
{
    Oeffne(2, 300, 'B', Saege);
    form->A_CopyImage->trigger();
    const QImage bild = QApplication::clipboard()->image();
    ASSERT_FALSE(bild.isNull());
    EXPECT_EQ(bild.size(), form->GraphPaintbox->Bitmap.size());
    // Both images are converted to RGB32 because the clipboard image may come back in a different
    // format from the bitmap.
    EXPECT_EQ(bild.convertToFormat(QImage::Format_RGB32), form->GraphPaintbox->Bitmap.convertToFormat(QImage::Format_RGB32));
}

TEST_F(Befehle, CopyAllStacksOnePanelPerShownChannelBesideTheGraph)
{
    // A comment is placed at row 150, so the copy must also keep the comment rectangles of the
    // on-screen paint.
    Oeffne(5, 300, 'B', Saege, 150);
    for (int k : {1, 2, 3})
        form->Doc.ZeigeKanal(k, true);
    form->ToChannelTree();
    Zeichnen();
    ASSERT_EQ(form->LetztesBild.KommentarRechtecke.size(), 1u);
    const auto rechtecke = form->LetztesBild.KommentarRechtecke;
    QApplication::clipboard()->clear();
    form->A_CopyAll->trigger();
    const QImage bild = QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(bild.size(), QSize(1500, 1000));
    const int w1 = form->Panel1->width(), w2 = form->RightPanel->width();
    // The split column scales the window's panel widths to the 1500-pixel copy.
    const int s = int(std::nearbyint(1500.0 * w1 / (w1 + w2)));
    // four shown channels (0..3): panels of 250 pixels, each with its colour bar
    for (int i = 0; i < 4; ++i) {
        // With 1000 pixels shared among four panels, each is 250 high. The pixel 10 rows above a
        // panel's lower edge lies in its colour bar.
        const QRgb c = bild.pixel(10, (i + 1) * 250 - 10);
        const std::uint32_t farbe = form->Doc.Kanal(i).Farbe;
        // Farbe keeps red in its low byte and blue in its third byte, so it is taken apart before
        // comparing with qRgb.
        EXPECT_EQ(c & 0xFFFFFF, std::uint32_t(qRgb(farbe & 0xFF, (farbe >> 8) & 0xFF, farbe >> 16)) & 0xFFFFFF) << i;
    }
    // the panels end at the split column: white margin, histogram left of it
    EXPECT_EQ(bild.pixel(s - 2, 240), qRgb(255, 255, 255));
    EXPECT_NE(bild.pixel(s - 4, 240), qRgb(255, 255, 255));
    // the graph's white frame follows, then its bands for nT
    EXPECT_NE(bild.pixel(s + 100, 500), qRgb(255, 255, 255));
    // Copying paints off screen without touching the rectangles of the last on-screen paint.
    EXPECT_EQ(form->LetztesBild.KommentarRechtecke, rechtecke);
}

TEST_F(Befehle, HistogramCopyHasAPanelOfTheTreesWidthPerShownChannel)
{
    Oeffne(3, 300, 'B', Saege);
    form->Doc.ZeigeKanal(2, true);
    form->A_CopyHisto->trigger();
    const QImage bild = QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    // Each shown channel gets a panel 192 pixels high.
    ASSERT_EQ(bild.size(), QSize(form->Panel1->width(), 2 * 192));
    for (int i : {0, 1}) {
        // Panel 0 belongs to channel 0 and panel 1 to channel 2, since channel 1 is hidden.
        const std::uint32_t farbe = form->Doc.Kanal(i == 0 ? 0 : 2).Farbe;
        EXPECT_EQ(bild.pixel(10, (i + 1) * 192 - 10), qRgb(farbe & 0xFF, (farbe >> 8) & 0xFF, farbe >> 16)) << i;
    }
    // nothing shown: the clipboard keeps what it had
    form->Doc.ZeigeKanal(0, false);
    form->Doc.ZeigeKanal(2, false);
    QApplication::clipboard()->setText("vorher");
    form->A_CopyHisto->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "vorher");
    // With no channel shown, no image is put on the clipboard.
    EXPECT_TRUE(QApplication::clipboard()->image().isNull());
}

TEST_F(Befehle, HistogramDataGoesToTheClipboardAsText)
{
    // The 22 samples of i % 11 hold each value from 0 to 10 twice.
    Oeffne(2, 22, 'B', [](int, int i) { return i % 11; });
    form->A_CopyHistoDate->trigger();
    const QStringList zeilen = QApplication::clipboard()->text().split('\n');
    ASSERT_EQ(zeilen.size(), 1 + 10 + 1); // name, ten bins, and after the last line feed nothing
    EXPECT_EQ(zeilen[0], "K0");
    EXPECT_EQ(zeilen[1], "      0.00       1.00          2          2");
    // The columns are lower bound, upper bound, count and running total. The last bin, 9 to 10,
    // counts both 9s and both 10s, giving 4, and the total reaches all 22 samples.
    EXPECT_EQ(zeilen[10], "      9.00      10.00          4         22");
    EXPECT_EQ(zeilen[11], "");
}

} // namespace
