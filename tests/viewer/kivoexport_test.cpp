// The viewer window's export and print commands, with the questions
// answered by the test.
#include "viewerfixture.h"

#include "app/translateu.h"
#include "common/testfiles.h"
#include "viewer/bildgroesseu.h"
#include "viewer/neupaintboxu.h"

#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>

#include <functional>

namespace {

// Every prepared dialog goes to `dialog`, which may work its controls and
// answers OK (true) or Cancel.
struct TExportAntworten : TAntworten {
    std::function<bool(QDialog &)> dialog;
    bool Dialog(QDialog &d) override { return dialog ? dialog(d) : false; }
};

class Export : public Viewer {
protected:
    void SetUp() override
    {
        Viewer::SetUp();
        Language = l_en;
        auto a = std::make_unique<TExportAntworten>();
        antworten = a.get();
        fragen = a.get();
        form = std::make_unique<TKIVOForm>(nullptr, std::move(a));
        form->resize(1000, 600);
        form->show();
        form->Oeffnen(Log("log.txt", 2, 300));
        Zeichnen();
    }
    TExportAntworten *antworten = nullptr;
};

} // namespace

TEST_F(Export, FileMenuOffersExportAndPrintAfterSaveAs)
{
    QStringList texte;
    for (QAction *a : form->M_Datei->actions())
        if (a->isVisible() && !a->isSeparator())
            texte << a->text();
    const int saveAs = int(texte.indexOf(form->A_SaveAs->text()));
    ASSERT_GE(saveAs, 0);
    ASSERT_GE(texte.size(), saveAs + 3);
    EXPECT_EQ(texte[saveAs + 1], "Export graph…");
    EXPECT_EQ(texte[saveAs + 2], "Print…");
    EXPECT_TRUE(form->A_ExportGraph->isEnabled());
}

TEST_F(Export, WritesTheChosenFormatAtTheChosenSize)
{
    // the size dialog offers the graph's size on the screen
    QSize angeboten;
    antworten->dialog = [&](QDialog &d) {
        auto &g = dynamic_cast<TBildGroesseF &>(d);
        angeboten = QSize(g.Breite(), g.Hoehe());
        return true;
    };
    fragen->datei = (dir / "bild.png").string();
    form->A_ExportGraph->trigger();
    const QImage png(QString::fromStdString(fragen->datei));
    EXPECT_EQ(angeboten, form->GraphPaintbox->size());
    EXPECT_EQ(png.size(), angeboten);

    antworten->dialog = [&](QDialog &d) {
        auto &g = dynamic_cast<TBildGroesseF &>(d);
        g.BreiteEdit->setValue(640);
        g.HoeheEdit->setValue(480);
        return true;
    };
    fragen->datei = (dir / "bild.SVG").string();
    form->A_ExportGraph->trigger();
    const std::string svg = dztest::ReadFile(fragen->datei);
    EXPECT_NE(svg.find("viewBox=\"0 0 640 480\""), std::string::npos);
    EXPECT_EQ(form->ExportDialogFileName, fragen->datei);
}

TEST_F(Export, UnknownExtensionOrCancelWritesNothing)
{
    int groesseGefragt = 0;
    antworten->dialog = [&](QDialog &) {
        ++groesseGefragt;
        return false;
    };
    fragen->datei = (dir / "bild.jpg").string();
    form->A_ExportGraph->trigger();
    ASSERT_EQ(fragen->meldungen.size(), 1u);
    EXPECT_EQ(fragen->meldungen[0], TR(wBildformate));
    EXPECT_EQ(groesseGefragt, 0);
    fragen->datei = (dir / "bild.pdf").string();
    form->A_ExportGraph->trigger();
    EXPECT_EQ(groesseGefragt, 1);
    EXPECT_FALSE(fs::exists(dir / "bild.jpg"));
    EXPECT_FALSE(fs::exists(dir / "bild.pdf"));
}

TEST_F(Export, PrintsThroughThePrintDialog)
{
    const fs::path ziel = dir / "druck.pdf";
    antworten->dialog = [&](QDialog &d) {
        auto *p = dynamic_cast<QPrintDialog &>(d).printer();
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(QString::fromStdString(ziel.string()));
        return true;
    };
    form->A_Print->trigger();
    const std::string pdf = dztest::ReadFile(ziel);
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_NE(pdf.find("/FontFile"), std::string::npos); // the graph's labels
}

TEST_F(Export, NothingToExportWithoutALog)
{
    form = std::make_unique<TKIVOForm>(nullptr, std::make_unique<TExportAntworten>());
    EXPECT_FALSE(form->A_ExportGraph->isEnabled());
    EXPECT_FALSE(form->A_Print->isEnabled());
}
