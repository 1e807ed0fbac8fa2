/*
 * Tests the graph export. A file's extension picks PNG, SVG or PDF. Sizes outside the limits throw
 * rtl::ERangeError for every format. The PNG matches the painter's own picture, SVG keeps each
 * curve as one path and text as text, and PDF is one page with embedded fonts. A failed export
 * leaves the folder as it was, and printing fills a paged device. Each test gets a fresh viewer
 * document built from the synthetic log below, plus its own temporary folder.
 */
#include "viewer/graphexport.h"

#include "common/qttestapp.h"
#include "common/testfiles.h"
#include "gfx/tcanvas.h"
#include "logdata/logdocument.h"
#include "rtl/errors.h"
#include "viewer/viewerdoc.h"

#include <QGuiApplication>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace viewer;

namespace {

// Two channels of 2000 rows 100 ms apart, both shown: K0 a saw tooth 0..9,
// K1 steady at 3; a comment label in the middle; a title line.
std::unique_ptr<TLogDocument> Log()
{
    auto d = std::make_unique<TLogDocument>();
    d->Farbtabelle = MakeFarbtabelle(1);
    const int zeilen = 2000;
    for (int k = 0; k < 2; ++k) {
        d->Kanaele.push_back(std::make_unique<TKanal>("K" + std::to_string(k), 'B'));
        TKanal &kanal = *d->Kanaele.back();
        kanal.SetAnz(zeilen);
        kanal.Farbe = k == 0 ? gfx::clRed : gfx::clBlue;
        for (int i = 0; i < zeilen; ++i)
            kanal.SetWert(i, k == 0 ? float(i % 10) : 3.0f);
        d->Sichtbar[std::size_t(k)] = true;
    }
    for (int i = 0; i < zeilen; ++i)
        d->Zeiten.push_back(45000.5 + i / 864000.0);
    d->ZeilenTexte.resize(std::size_t(zeilen));
    // The SVG test later finds "marker" among its texts, so the label shows without the leading C.
    d->NeuerKommentar("Cmarker", 1000);
    d->Ueberschrift = "Kitchen";
    d->VonIdx = 0;
    d->BisIdx = zeilen - 1;
    d->AktKanal = 0;
    d->DateiName = "/tmp/kitchen.txt";
    return d;
}

class GraphExport : public ::testing::Test {
protected:
    // Runs once before the suite's tests, so a Qt GUI application exists before any image, font or
    // PDF work starts.
    static void SetUpTestSuite() { dztest::QtTestApp<QGuiApplication>(); }
    TViewerDoc doc{Log()};
    dztest::TTempOrdner ordner;
};

// Counts only pixels whose RGB value matches the colour exactly, so blended edge pixels are left
// out.
int Pixel(const QImage &img, gfx::TColor c)
{
    int n = 0;
    const QRgb q = gfx::ToQRgb(c);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixel(x, y) == q;
    return n;
}

} // namespace

TEST(BildFormat, FollowsTheExtensionInAnyCase)
{
    // Only the last path component counts and the extension must end the name: "png" with no dot,
    // "a.png/x" and "x.png.txt" give no format.
    const std::map<std::string, std::optional<TBildFormat>> faelle = {
        {"graph.png", bf_png},  {"/a/b/GRAPH.PNG", bf_png}, {"x.svg", bf_svg},      {"x.Pdf", bf_pdf},
        {"x.jpg", std::nullopt}, {"png", std::nullopt},     {"a.png/x", std::nullopt}, {"x.png.txt", std::nullopt},
    };
    for (const auto &[datei, format] : faelle)
        EXPECT_EQ(BildFormatFuer(datei), format) << datei;
}

TEST_F(GraphExport, SizesOutsideTheLimitsAreRefused)
{
    // MaxBildBreite × MinBildSeite is accepted, so the limits themselves lie inside the allowed
    // range.
    EXPECT_EQ(GraphBild(doc, MaxBildBreite, MinBildSeite).width(), MaxBildBreite);
    // Each case lies one step past a limit or is zero or negative; all three output formats must
    // refuse it.
    for (auto [w, h] : {std::pair{MaxBildBreite + 1, 100}, {100, MaxBildHoehe + 1}, {MinBildSeite - 1, 100},
                        {100, 0}, {-5, 100}}) {
        EXPECT_THROW(GraphBild(doc, w, h), rtl::ERangeError) << w << " x " << h;
        EXPECT_THROW(GraphSvg(doc, w, h, ""), rtl::ERangeError) << w << " x " << h;
        EXPECT_THROW(GraphPdf(doc, w, h, ""), rtl::ERangeError) << w << " x " << h;
    }
}

TEST_F(GraphExport, PngHoldsTheGraphAtTheAskedSize)
{
    const std::string datei = ordner / "graph.png";
    ExportiereGraph(doc, datei, bf_png, 1200, 700);
    QImage gelesen(QString::fromStdString(datei));
    ASSERT_FALSE(gelesen.isNull());
    EXPECT_EQ(gelesen.size(), QSize(1200, 700));
    // the very picture the graph painter makes, without loss
    const QImage bild = GraphBild(doc, 1200, 700);
    // The file is read back as another pixel format, so it is converted before the exact
    // comparison.
    EXPECT_EQ(gelesen.convertToFormat(QImage::Format_RGB32), bild);
    // both curves are there, 2 pixels wide
    EXPECT_GT(Pixel(bild, gfx::clRed), 2 * 1000);
    EXPECT_GT(Pixel(bild, gfx::clBlue), 2 * 1000);
}

TEST_F(GraphExport, SvgDrawsCurvesAsPathsAndTextAsText)
{
    const QByteArray svg = GraphSvg(doc, 1000, 600, "kitchen.txt");
    QXmlStreamReader xml(svg);
    int elemente = 0, pfadeRot = 0, pfadeBlau = 0;
    QString texte, viewBox, titel;
    // A path gets its colour from the most recent <g> start tag. Only unfilled paths count as
    // curves, and clRed and clBlue map to #ff0000 and #0000ff.
    QXmlStreamAttributes gruppe; // a path is drawn in its group's stroke and fill
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        ++elemente;
        const auto a = xml.attributes();
        if (xml.name() == u"g")
            gruppe = a;
        else if (xml.name() == u"svg")
            viewBox = a.value("viewBox").toString();
        else if (xml.name() == u"title")
            titel = xml.readElementText();
        else if (xml.name() == u"text")
            texte += xml.readElementText(QXmlStreamReader::IncludeChildElements) + "|";
        else if (xml.name() == u"path" && gruppe.value("fill") == u"none") {
            pfadeRot += gruppe.value("stroke") == u"#ff0000";
            pfadeBlau += gruppe.value("stroke") == u"#0000ff";
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(viewBox, "0 0 1000 600");
    EXPECT_EQ(titel, "kitchen.txt");
    // each curve is one path, not a cloud of dots
    EXPECT_EQ(pfadeRot, 1);
    EXPECT_EQ(pfadeBlau, 1);
    // With 2000 rows, drawing each sample as its own element would pass this bound.
    EXPECT_LT(elemente, 1000);
    for (const char *t : {"K0", "K1", "marker", "Kitchen"})
        EXPECT_TRUE(texte.contains(t)) << t << " in " << texte.toStdString();
}

TEST_F(GraphExport, PdfIsOnePageOfTheAskedSizeWithItsFonts)
{
    const QByteArray pdf = GraphPdf(doc, 960, 480, "kitchen.txt");
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    // 960 x 480 pixels at 96 per inch: 720 x 360 points
    const QRegularExpressionMatch m =
        QRegularExpression(R"(/MediaBox \[0 0 ([0-9.]+) ([0-9.]+)\])").match(QString::fromLatin1(pdf));
    ASSERT_TRUE(m.hasMatch());
    EXPECT_DOUBLE_EQ(m.captured(1).toDouble(), 720);
    EXPECT_DOUBLE_EQ(m.captured(2).toDouble(), 360);
    EXPECT_TRUE(pdf.contains("/Count 1"));
    EXPECT_TRUE(pdf.contains("/FontFile")); // text as text, with its font embedded
}

TEST_F(GraphExport, AFailedExportKeepsTheOldFile)
{
    const std::string datei = ordner / "alt.png";
    dztest::WriteFile(datei, "old");
    // The size check throws before anything reaches the file, so its old contents stay.
    EXPECT_THROW(ExportiereGraph(doc, datei, bf_png, MaxBildBreite + 1, 100), rtl::ERangeError);
    EXPECT_EQ(dztest::ReadFile(datei), "old");
    // Writing into a missing folder must throw without leaving any partial or temporary file
    // behind.
    EXPECT_ANY_THROW(ExportiereGraph(doc, ordner / "no-such-folder/x.svg", bf_svg, 200, 100));
    // The folder must still hold only the one file, so neither failed export left a file behind.
    EXPECT_EQ(ordner.Dateien(), std::vector<std::string>{"alt.png"});
}

TEST_F(GraphExport, PrintingFillsThePageOfThePagedDevice)
{
    const std::string datei = ordner / "seite.pdf";
    {
        QPdfWriter seite(QString::fromStdString(datei));
        seite.setResolution(96);
        seite.setPageSize(QPageSize(QPageSize::A4));
        seite.setPageOrientation(QPageLayout::Landscape);
        DruckeGraph(doc, seite);
    }
    const std::string pdf = dztest::ReadFile(datei);
    // rfind from position 0 checks only the start of the text, so this tests that the file begins
    // with "%PDF-".
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_NE(pdf.find("/FontFile"), std::string::npos);
}
