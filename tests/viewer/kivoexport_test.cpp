// The viewer window's export and print commands, with the questions
// answered by the test.
#include "viewerfixture.h"

#include "app/translateu.h"
#include "common/testfiles.h"
#include "common/editortasten.h"
#include "common/xlsxlesen.h"
#include "rtl/errors.h"
#include "viewer/berichtu.h"
#include "viewer/bildgroesseu.h"
#include "viewer/neupaintboxu.h"
#include "viewer/xlsxumfangu.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <regex>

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

// The words of every page of a PDF with where they stand (points from the
// page's top left), as poppler's pdftotext reads them; empty when it is not
// installed.
struct TWort {
    double X = 0, Y = 0;
    std::string Text;
};
std::vector<std::vector<TWort>> Woerter(const fs::path &Pdf)
{
    const std::string aus = Pdf.string() + ".html";
    if (std::system(("pdftotext -bbox '" + Pdf.string() + "' '" + aus + "' 2>/dev/null").c_str()) != 0)
        return {};
    const std::string html = dztest::ReadFile(aus);
    std::vector<std::vector<TWort>> seiten;
    const std::regex wort(R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)"[^>]*>([^<]*)</word>)re");
    std::size_t pos = 0;
    for (std::size_t p; (p = html.find("<page ", pos)) != std::string::npos; pos = p + 1) {
        const std::size_t ende = html.find("</page>", p);
        seiten.emplace_back();
        const std::string seite = html.substr(p, ende - p);
        for (std::sregex_iterator it(seite.begin(), seite.end(), wort), e; it != e; ++it)
            seiten.back().push_back({std::stod((*it)[1]), std::stod((*it)[2]), (*it)[3]});
    }
    return seiten;
}

// A GPX track of fixes every 5 s from 09:59:50 to 10:00:40 on the day of the
// fixture's log, walking north.
void SchreibeGpx(const fs::path &Datei, int StundeVon = 9)
{
    std::string s = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"test\"><trk><trkseg>\n";
    for (int t = 0; t <= 50; t += 5) {
        const int sek = StundeVon * 3600 + 59 * 60 + 50 + t;
        char b[160];
        std::snprintf(b, sizeof b, "<trkpt lat=\"%.6f\" lon=\"13.4\"><time>2024-02-01T%02d:%02d:%02dZ</time></trkpt>\n",
                      52.5 + t * 0.00002, sek / 3600, sek / 60 % 60, sek % 60);
        s += b;
    }
    std::ofstream(Datei, std::ios::binary) << s << "</trkseg></trk></gpx>\n";
}

// SOURCE_DATE_EPOCH set for as long as it lives: reports dated alike.
class TQuellDatum {
public:
    TQuellDatum() { setenv("SOURCE_DATE_EPOCH", "1700000000", 1); }
    ~TQuellDatum() { unsetenv("SOURCE_DATE_EPOCH"); }
    TQuellDatum(const TQuellDatum &) = delete;
    TQuellDatum &operator=(const TQuellDatum &) = delete;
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

TEST_F(Export, SpreadsheetOfTheVisibleRangeOrTheWholeLog)
{
    // File -> Export -> "Spreadsheet (.xlsx)…", after Print…
    const QList<QAction *> liste = form->M_Datei->actions();
    const auto druck = std::find(liste.begin(), liste.end(), form->A_Print);
    ASSERT_NE(druck, liste.end());
    ASSERT_NE(druck + 1, liste.end());
    EXPECT_EQ(*(druck + 1), form->M_Export->menuAction());
    EXPECT_EQ(form->M_Export->title(), "Export");
    EXPECT_EQ(form->M_Export->actions(), QList<QAction *>{form->A_ExportXlsx});
    EXPECT_EQ(form->A_ExportXlsx->text(), "Spreadsheet (.xlsx)…");
    EXPECT_TRUE(form->A_ExportXlsx->isEnabled());

    form->Doc.SetzeBereich(10, 99);
    form->Doc.ZeigeKanal(1, true);
    form->Doc.ZeigeKanal(0, false);
    Zeichnen();
    const bool geaendert = form->Doc.Log().Geaendert;
    const std::string python = dztest::PythonMitOpenpyxl(dir);
    struct Fall {
        bool Ganz;
        const char *Datei;
        int Zeilen;
        std::vector<std::string> Koepfe; // of the columns after the time
        const char *ErsteZeit;
    } faelle[] = {
        {false, "sicht.xlsx", 90, {"K1 [nT]", "comment"}, "2024-02-01T10:00:01.000"},
        {true, "ganz.xlsx", 300, {"K0 [nT]", "K1 [nT]", "comment"}, "2024-02-01T10:00:00.000"},
    };
    for (const Fall &f : faelle) {
        antworten->dialog = [&](QDialog &d) {
            auto &u = dynamic_cast<TXlsxUmfangF &>(d);
            EXPECT_TRUE(u.SichtbarRadio->isChecked()); // the visible range comes first
            u.GanzRadio->setChecked(f.Ganz);
            return true;
        };
        fragen->datei = (dir / f.Datei).string();
        form->A_ExportXlsx->trigger();
        ASSERT_TRUE(fs::exists(fragen->datei)) << f.Datei;
        if (python.empty())
            continue;
        const dztest::TMappeGelesen m = dztest::LiesMappe(python, fragen->datei, dir);
        ASSERT_EQ(m.Rc, 0) << m.Fehler;
        const std::map<std::string, std::string> &z = m.Zellen.at("Data");
        for (std::size_t s = 0; s < f.Koepfe.size(); ++s)
            EXPECT_EQ(z.at(std::string(1, char('B' + s)) + "1"), "s\t" + f.Koepfe[s]) << f.Datei;
        EXPECT_EQ(z.at("A2"), std::string("d\t") + f.ErsteZeit + "\tdd.mm.yyyy hh:mm:ss.000") << f.Datei;
        EXPECT_EQ(z.count("A" + std::to_string(f.Zeilen + 1)), 1u) << f.Datei;
        EXPECT_EQ(z.count("A" + std::to_string(f.Zeilen + 2)), 0u) << f.Datei;
    }
    // the export changed nothing of the log and its view
    EXPECT_EQ(form->Doc.Log().VonIdx, 10);
    EXPECT_EQ(form->Doc.Log().BisIdx, 99);
    EXPECT_EQ(form->Doc.Log().Geaendert, geaendert);

    // Cancel in the dialog writes nothing
    antworten->dialog = [](QDialog &) { return false; };
    fragen->datei = (dir / "nein.xlsx").string();
    form->A_ExportXlsx->trigger();
    EXPECT_FALSE(fs::exists(fragen->datei));
    if (python.empty())
        GTEST_SKIP() << dztest::OhneOpenpyxl;
}

// The report of the visible range with the shown channels: saved as a PDF or
// printed, with the dialog's title and site lines; the window's view is as
// before afterwards; nothing to report gives a message and no dialog.
TEST_F(Export, ReportSavedOrPrintedFromTheDialog)
{
    const auto texte = [](const std::string &pdf) {
        const std::string aus = pdf + ".txt";
        if (std::system(("pdftotext '" + pdf + "' '" + aus + "' 2>/dev/null").c_str()) != 0)
            return std::string();
        return dztest::ReadFile(aus);
    };
    ASSERT_TRUE(form->A_Report->isEnabled());
    EXPECT_EQ(form->A_Report->text(), "Report…");
    EXPECT_TRUE(form->M_Datei->actions().contains(form->A_Report));
    form->Doc.SetzeBereich(20, 250);
    Zeichnen();
    const auto von = form->Doc.Log().VonIdx, bis = form->Doc.Log().BisIdx;

    const fs::path pdf = dir / "bericht.pdf", druck = dir / "druck.pdf";
    antworten->datei = pdf.string();
    antworten->dialog = [&](QDialog &d) {
        auto &b = dynamic_cast<TBerichtF &>(d);
        b.TitelEdit->setText("Bedroom survey");
        b.OrtMemo->setPlainText("Client: Jane Roe\n\nFlat 3");
        b.PdfButton->click();
        return true;
    };
    form->A_Report->trigger();
    EXPECT_EQ(dztest::ReadFile(pdf).rfind("%PDF-", 0), 0u);
    EXPECT_EQ(form->Doc.Log().VonIdx, von);
    EXPECT_EQ(form->Doc.Log().BisIdx, bis);

    antworten->dialog = [&](QDialog &d) {
        if (auto *b = dynamic_cast<TBerichtF *>(&d)) {
            b->AbschnittBoxen[report::ab_deckblatt]->setChecked(false);
            b->DruckButton->click();
            return true;
        }
        auto *p = dynamic_cast<QPrintDialog &>(d).printer();
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(QString::fromStdString(druck.string()));
        return true;
    };
    form->A_Report->trigger();
    EXPECT_EQ(dztest::ReadFile(druck).rfind("%PDF-", 0), 0u);
    const std::string t = texte(pdf.string());
    if (!t.empty()) {
        EXPECT_NE(t.find("Bedroom survey"), std::string::npos);
        EXPECT_NE(t.find("Client: Jane Roe"), std::string::npos);
        EXPECT_NE(t.find("Measured period"), std::string::npos);
        // printed without its cover, starting with the graph
        const std::string g = texte(druck.string());
        EXPECT_EQ(g.find("Measured period"), std::string::npos);
        EXPECT_NE(g.find("Overview graph"), std::string::npos);
    }

    // a range of one row: a message, no dialog
    form->Doc.SetzeBereich(5, 5);
    bool gefragt = false;
    antworten->dialog = [&](QDialog &) { return gefragt = true; };
    form->A_Report->trigger();
    EXPECT_FALSE(gefragt);
    ASSERT_FALSE(antworten->meldungen.empty());
    EXPECT_EQ(antworten->meldungen.back(), "The range holds fewer than two rows.");
}

// Printed pages are the pages of the PDF: a printer's page area lies inside
// its margins, and the report keeps its margin from the paper's edge on both,
// so every word stands where it stands in the saved file.
TEST_F(Export, ReportPrintedOnTheSamePagesAsSaved)
{
    const TQuellDatum datum;
    const fs::path pdf = dir / "bericht.pdf", druck = dir / "druck.pdf";
    antworten->dialog = [&](QDialog &d) {
        if (auto *b = dynamic_cast<TBerichtF *>(&d)) {
            b->OrtMemo->setPlainText("Client: Jane Roe");
            (fs::exists(pdf) ? b->DruckButton : b->PdfButton)->click();
            return true;
        }
        auto *p = dynamic_cast<QPrintDialog &>(d).printer();
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(QString::fromStdString(druck.string()));
        return true;
    };
    antworten->datei = pdf.string();
    form->A_Report->trigger();
    ASSERT_TRUE(fs::exists(pdf));
    form->A_Report->trigger();
    ASSERT_TRUE(fs::exists(druck));

    const auto gespeichert = Woerter(pdf), gedruckt = Woerter(druck);
    if (gespeichert.empty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    ASSERT_EQ(gedruckt.size(), gespeichert.size());
    ASSERT_GE(gespeichert.size(), 5u);
    for (std::size_t s = 0; s < gespeichert.size(); ++s) {
        ASSERT_EQ(gedruckt[s].size(), gespeichert[s].size()) << "page " << s + 1;
        for (std::size_t w = 0; w < gespeichert[s].size(); ++w) {
            const TWort &a = gespeichert[s][w], &b = gedruckt[s][w];
            EXPECT_EQ(b.Text, a.Text) << "page " << s + 1;
            EXPECT_NEAR(b.X, a.X, 0.8) << "page " << s + 1 << ": " << a.Text;
            EXPECT_NEAR(b.Y, a.Y, 0.8) << "page " << s + 1 << ": " << a.Text;
        }
    }
}

// The dialog's GPX track adds the route page, with the KML export's shift;
// a track beside the log's period ends the command with a message naming
// the file, before any file is chosen.
TEST_F(Export, ReportWithTheRouteOfAGpxTrackChosenInTheDialog)
{
    const fs::path gpx = dir / "walk.gpx", spaet = dir / "spaet.gpx", pdf = dir / "route.pdf";
    SchreibeGpx(gpx);
    SchreibeGpx(spaet, 14);
    bool routeWaehlbar = true;
    antworten->dialog = [&](QDialog &d) {
        auto &b = dynamic_cast<TBerichtF &>(d);
        routeWaehlbar = b.AbschnittBoxen[report::ab_route]->isEnabled();
        antworten->datei = gpx.string();
        b.GpxButton->click();
        EXPECT_TRUE(b.AbschnittBoxen[report::ab_route]->isEnabled());
        EXPECT_TRUE(b.AbschnittBoxen[report::ab_route]->isChecked());
        antworten->datei = pdf.string();
        b.PdfButton->click();
        return true;
    };
    form->A_Report->trigger();
    EXPECT_FALSE(routeWaehlbar); // without a track
    ASSERT_TRUE(fs::exists(pdf));
    if (std::system(("pdftotext '" + pdf.string() + "' '" + pdf.string() + ".txt' 2>/dev/null").c_str()) == 0) {
        const std::string t = dztest::ReadFile(pdf.string() + ".txt");
        EXPECT_NE(t.find("Route"), std::string::npos);
        EXPECT_NE(t.find("GPS: 0.0 s; the track covers 100.0 %"), std::string::npos);
    }

    // four hours later, its name typed: nothing covers the log with the
    // shift given as 0 s
    fs::remove(pdf);
    antworten->dialog = [&](QDialog &d) {
        auto &b = dynamic_cast<TBerichtF &>(d);
        b.GpxEdit->setText(QString::fromStdString(spaet.string()));
        EXPECT_TRUE(b.AbschnittBoxen[report::ab_route]->isChecked());
        b.VorschlagBox->setChecked(false);
        b.VerschiebungEdit->setValue(0);
        antworten->datei = pdf.string();
        b.PdfButton->click();
        return true;
    };
    try {
        form->A_ReportExecute();
        ADD_FAILURE() << "no error";
    } catch (const rtl::EInOutError &e) {
        EXPECT_EQ(std::string(e.what()), spaet.string() + ": the track does not cover the log's period");
    }
    EXPECT_FALSE(fs::exists(pdf));
}

// Beside a compared log the report's dialog offers the before/after page,
// and the PDF has it; without one the choice is off. A report whose shown
// channels have no partner says so and writes nothing.
TEST_F(Export, ReportBesideAComparisonHasItsBeforeAfterPage)
{
    const auto texte = [](const fs::path &pdf) {
        const std::string aus = pdf.string() + ".txt";
        if (std::system(("pdftotext '" + pdf.string() + "' '" + aus + "' 2>/dev/null").c_str()) != 0)
            return std::string();
        return dztest::ReadFile(aus);
    };
    std::optional<std::pair<bool, bool>> angeboten; // enabled, checked
    const auto pruefe = [&](bool speichern) {
        return [&, speichern](QDialog &d) {
            auto &b = dynamic_cast<TBerichtF &>(d);
            const QCheckBox *box = b.AbschnittBoxen[report::ab_vorherNachher];
            angeboten = std::pair{box->isEnabled(), box->isChecked()};
            if (speichern)
                b.PdfButton->click();
            return speichern;
        };
    };
    antworten->dialog = pruefe(false);
    form->A_Report->trigger();
    EXPECT_EQ(angeboten, (std::pair{false, false}));

    form->Vergleichen(Log("b.txt", 1, 300), au_uhr);
    ASSERT_NE(form->Doc.Vergleich(), nullptr);
    const fs::path pdf = dir / "vergleich.pdf";
    antworten->datei = pdf.string();
    antworten->dialog = pruefe(true);
    form->A_Report->trigger();
    EXPECT_EQ(angeboten, (std::pair{true, true}));
    ASSERT_EQ(dztest::ReadFile(pdf).rfind("%PDF-", 0), 0u);
    EXPECT_NE(form->Doc.Vergleich(), nullptr) << "the comparison stays";
    if (const std::string t = texte(pdf); !t.empty()) {
        EXPECT_NE(t.find("Before/after"), std::string::npos);
        EXPECT_NE(t.find("Ratio of means"), std::string::npos);
        EXPECT_NE(t.find("| b.txt"), std::string::npos) << "the graph of both";
    }

    // K1 alone has no partner in b.txt
    form->Doc.ZeigeKanal(0, false);
    form->Doc.ZeigeKanal(1, true);
    const fs::path ohne = dir / "ohne.pdf";
    antworten->datei = ohne.string();
    antworten->meldungen.clear();
    form->A_Report->trigger();
    ASSERT_EQ(antworten->meldungen.size(), 1u);
    EXPECT_EQ(antworten->meldungen[0], TR(wBerichtVergleichKeinPartner));
    EXPECT_FALSE(fs::exists(ohne));
}

// The keyboard in the report's client and site lines: Return makes a new
// line, Tab goes on to the next field, Ctrl+Return and Ctrl with the keypad's
// Enter save the PDF; Escape cancels. None of them prints.
TEST_F(Export, ReportDialogKeysOfTheClientAndSiteLines)
{
    dztest::PruefeEditorTasten<TBerichtF>(
        [] {
            auto d = std::make_unique<TBerichtF>(nullptr, "Survey");
            d->OrtMemo->setPlainText("ab");
            return d;
        },
        [](TBerichtF &d) { return d.OrtMemo; },
        [](TBerichtF &d, const char *Fall) { EXPECT_FALSE(d.Drucken()) << Fall; });
}
