#include "viewer/graphpaint.h"

#include "logdata/logdocument.h"
#include "logdata/voklogreader.h"
#include "viewer/histopaint.h"
#include "viewer/viewerdoc.h"
#include "app/translateu.h"
#include "rtl/commatext.h"
#include "rtl/datetime.h"
#include "rtl/numfmt.h"
#include "rtl/strutils.h"
#include "viewer/viewmath.h"

#include <gtest/gtest.h>

#include "audio/wavbytes.h"
#include "viewer/graphpointer.h"
#include "viewer/guiapp.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>

using namespace viewer;

static ::testing::Environment *const gui = ::testing::AddGlobalTestEnvironment(new GuiAppEnvironment);

namespace {

std::unique_ptr<TLogDocument> Doc(int kanaele, int zeilen, char einheit = 'B')
{
    auto d = std::make_unique<TLogDocument>();
    d->Farbtabelle = MakeFarbtabelle(1);
    for (int k = 0; k < kanaele; ++k) {
        d->Kanaele.push_back(std::make_unique<TKanal>("K" + std::to_string(k), einheit));
        d->Kanaele.back()->SetAnz(zeilen);
        d->Kanaele.back()->Farbe = d->Farbtabelle[std::size_t(k) % MaxKanaele];
        for (int i = 0; i < zeilen; ++i)
            d->Kanaele.back()->SetWert(i, 5 + (i % 7));
    }
    for (int i = 0; i < zeilen; ++i)
        d->Zeiten.push_back(45000.5 + i / 36000.0); // 100 ms apart
    d->ZeilenTexte.resize(std::size_t(zeilen));
    d->VonIdx = 0;
    d->BisIdx = zeilen - 1;
    if (kanaele > 0) {
        d->Sichtbar[0] = true;
        d->AktKanal = 0;
    }
    return d;
}

QImage Malen(TLogDocument &d, const TGraphOptionen &opt, TGraphErgebnis *erg = nullptr, int w = 800, int h = 500)
{
    QImage img = gfx::NewBitmap(w, h);
    gfx::TCanvas c(img);
    MakeStats(d, opt.ShowEdges, w);
    const TGraphErgebnis e = PaintGraph(d, nullptr, c, {0, 0, w, h}, opt);
    if (erg)
        *erg = e;
    c.End();
    return img;
}

gfx::TColor Px(const QImage &img, int x, int y) { return gfx::FromQRgb(img.pixel(x, y)); }

TEST(PaintGraph, EmptyViewGivesTheCrossedDisplay)
{
    auto d = Doc(2, 100);
    d->VonIdx = 50;
    d->BisIdx = 50;
    const QImage img = Malen(*d, {});
    EXPECT_EQ(Px(img, 0, 0), gfx::clBlack);
    EXPECT_EQ(Px(img, 400, 250), gfx::clBlack);
    EXPECT_EQ(Px(img, 400, 100), gfx::clWhite);
    auto leer = Doc(0, 0);
    const QImage img2 = Malen(*leer, {});
    EXPECT_EQ(Px(img2, 400, 250), gfx::clBlack);
}

TEST(PaintGraph, LimitBandsOfTheSelectedUnitOrWhite)
{
    // unit B: limits 20, 100, 500; values up to 11 give the top 20
    auto d = Doc(1, 1000, 'B');
    TGraphErgebnis e;
    TGraphOptionen opt;
    QImage img = Malen(*d, opt, &e);
    EXPECT_DOUBLE_EQ(e.YMax, 20);
    // the first limit is the top of the area: all pale green; sample a spot
    // between grid lines and away from the curve and labels
    EXPECT_EQ(Px(img, 401, 5), GWFARBEN[0]);
    d->YManuell = 200; // now 20 lies at 1/10, 100 at 1/2 of the height
    img = Malen(*d, opt, &e);
    EXPECT_DOUBLE_EQ(e.YMax, 200);
    EXPECT_EQ(Px(img, 401, 500 - 45), GWFARBEN[0]);
    EXPECT_EQ(Px(img, 401, 500 - 55), GWFARBEN[1]);
    EXPECT_EQ(Px(img, 401, 500 - 245), GWFARBEN[1]);
    EXPECT_EQ(Px(img, 401, 500 - 255), GWFARBEN[2]);
    opt.Schraffierung = true;
    img = Malen(*d, opt, &e);
    EXPECT_EQ(Px(img, 401, 500 - 255), gfx::clWhite);
    // a unit without limits
    auto f = Doc(1, 1000, 'f');
    f->YManuell = 200;
    img = Malen(*f, {});
    EXPECT_EQ(Px(img, 401, 500 - 255), gfx::clWhite);
}

TEST(PaintGraph, CommentLabelsInsideTheView)
{
    auto d = Doc(1, 1000);
    d->VonIdx = 100;
    d->BisIdx = 900;
    d->NeuerKommentar("Cerste,zweite", 100);    // at VonIdx
    d->NeuerKommentar(EncodeComment("Mitte"), 500);
    d->NeuerKommentar("Cam Ende", 900);         // at BisIdx
    d->NeuerKommentar("plain text", 400);       // a plain text from a log: no label
    d->NeuerKommentar("c4C696E6B73", 300);      // "Links"
    TGraphErgebnis e;
    const QImage bild = Malen(*d, {}, &e);
    ASSERT_EQ(e.KommentarRechtecke.size(), 5u);
    EXPECT_EQ(e.KommentarRechtecke[0], NichtGezeichnet);
    EXPECT_EQ(e.KommentarRechtecke[2], NichtGezeichnet);
    EXPECT_EQ(e.KommentarRechtecke[3], NichtGezeichnet);
    const rtl::TRect r = e.KommentarRechtecke[1];
    EXPECT_EQ(r.Top, 6);
    EXPECT_LT(r.Left, 400); // centred on x = 400
    EXPECT_GT(r.Right, 400);
    EXPECT_EQ(r.Left + r.Right, 800);
    const rtl::TRect p = e.KommentarRechtecke[4];
    EXPECT_EQ(p.Top, 6);
    EXPECT_LE(std::abs(p.Left + p.Right - 400), 1); // centred on x = 200 (maybe an odd text width)
    EXPECT_EQ(p.Bottom, r.Bottom);    // one line, as "Mitte"
    {
        // the plain text leaves the picture as it is without it
        auto o = Doc(1, 1000);
        o->VonIdx = 100;
        o->BisIdx = 900;
        o->Kommentare = d->Kommentare;
        o->Kommentare[3].Zeilen.clear();
        EXPECT_EQ(Malen(*o, {}), bild);
    }
    // a copy lays the labels out as the screen does
    TGraphOptionen kopie;
    kopie.OnScreen = false;
    TGraphErgebnis k;
    Malen(*d, kopie, &k);
    EXPECT_EQ(k.KommentarRechtecke, e.KommentarRechtecke);
    // scrolled away, the label is not drawn
    d->VonIdx = 0;
    d->BisIdx = 200;
    Malen(*d, {}, &e);
    EXPECT_EQ(e.KommentarRechtecke[1], NichtGezeichnet);
}

TEST(PaintGraph, AudioStripsAnswerWhereTheyWereDrawn)
{
    using namespace wavbytes;
    auto d = Doc(1, 1000); // 100 ms apart from 45000.5
    TWaveFileList audio;
    const std::string stille(8000, char(128)); // one second at 8 kHz
    for (double anfang : {d->Zeiten[500], d->Zeiten[999] + 1.0}) // in the view / a day after it
        audio.push_back(std::make_unique<TWaveFile>(
            anfang, "/x/a.wav", TRIFFchunk::FromBytes(Wav({Fmt(1, 8000, 8), Chunk("data", stille)}))));
    for (bool bildschirm : {true, false}) {
        TGraphOptionen opt;
        opt.OnScreen = bildschirm;
        QImage img = gfx::NewBitmap(800, 500);
        gfx::TCanvas c(img);
        MakeStats(*d, false, 800);
        const TGraphErgebnis e = PaintGraph(*d, &audio, c, {0, 0, 800, 500}, opt);
        ASSERT_EQ(e.AudioRechtecke.size(), 2u);
        const rtl::TRect r = e.AudioRechtecke[0];
        EXPECT_EQ(r.Top, 50) << bildschirm;
        EXPECT_EQ(r.Bottom, 70) << bildschirm;
        // at sample 500 of 0..999: x = 400; on screen the play button lies left of it
        if (bildschirm)
            EXPECT_LT(r.Left, 400);
        else
            EXPECT_EQ(r.Left, 400);
        EXPECT_GT(r.Right, 400);
        EXPECT_EQ(e.AudioRechtecke[1], NichtGezeichnet);
    }
}

TEST(ZeichneGraph, PreparesTheStatisticsAndFollowsTheViewOptions)
{
    TViewerDoc v(Doc(1, 1000)); // values 5..11, no statistics computed yet
    QImage img = gfx::NewBitmap(800, 500, 0x123456);
    auto zeichne = [&] {
        gfx::TCanvas c(img);
        return ZeichneGraph(v, c, {0, 0, 800, 500}, true);
    };
    std::optional<TGraphErgebnis> e = zeichne();
    ASSERT_TRUE(e.has_value());
    EXPECT_DOUBLE_EQ(e->YMax, 20); // from the statistics of the visible range
    EXPECT_EQ(Px(img, 401, 5), GWFARBEN[0]);
    EXPECT_EQ(v.Kanal(0).Params.Spalten, 800);

    v.SetzeFlankenAnzeige(true);
    zeichne();
    EXPECT_NE(Px(img, 401, 3), GWFARBEN[0]); // the edge strip of the one channel
    EXPECT_EQ(Px(img, 401, 10), GWFARBEN[0]);
    v.SetzeSchraffierung(true);
    zeichne();
    EXPECT_EQ(Px(img, 401, 10), gfx::clWhite); // no limit bands

    v.SetzeBereich(500, 500); // an empty view: the crossed display and nothing laid out
    EXPECT_FALSE(zeichne().has_value());
    EXPECT_EQ(Px(img, 400, 250), gfx::clBlack);
    EXPECT_EQ(Px(img, 400, 100), gfx::clWhite);
}

// The screen's path paints while the statistics other than the extremes are
// made: the picture and every figure are those of the statistics made first
// and the picture after them, for the first statistics (default criteria),
// after zooms, with fitted or automatic scales and with the edge strip.
TEST(ZeichneGraph, PaintsBesideTheStatisticsAsAfterThem)
{
    auto machDoc = [] {
        auto d = std::make_unique<TLogDocument>();
        d->Farbtabelle = MakeFarbtabelle(1);
        const int n = 30000;
        for (int k = 0; k < 4; ++k) {
            auto kanal = std::make_unique<TKanal>("K" + std::to_string(k), 'B');
            kanal->SetAnz(n);
            kanal->Farbe = d->Farbtabelle[std::size_t(k)];
            for (int i = 0; i < n; ++i)
                kanal->Messwerte[std::size_t(i)] =
                    float(3 + k + 2 * std::sin(i * (0.001 + 0.0007 * k)) + ((i * 7919 + k * 31) % 101) * 0.01);
            for (int i = 1000 * k; i < 1000 * k + 50; ++i)
                kanal->GueltigFlags[std::size_t(i)] = 2;
            // a peak at the end, which a zoom leaves out: the scale changes
            for (int i = n - 500; i < n; ++i)
                kanal->Messwerte[std::size_t(i)] += float(150 + k);
            kanal->SetStatsOK(false);
            d->Kanaele.push_back(std::move(kanal));
        }
        for (int i = 0; i < n; ++i)
            d->Zeiten.push_back(45000.5 + i / 36000.0);
        d->ZeilenTexte.resize(std::size_t(n));
        d->VonIdx = 0;
        d->BisIdx = n - 1;
        for (int k : {0, 1, 3})
            d->Sichtbar[std::size_t(k)] = true;
        d->AktKanal = 1;
        return d;
    };
    TViewerDoc neben(machDoc()), nach(machDoc());
    auto gleicheStatistik = [&](const char *schritt) {
        for (int k = 0; k < 4; ++k) {
            const TKanal &a = neben.Kanal(k), &b = nach.Kanal(k);
            const TKanalstats &s = a.Stats, &t = b.Stats;
            EXPECT_EQ(a.StatsOK(), b.StatsOK()) << schritt << k;
            EXPECT_TRUE(ParmEqu(a.Params, b.Params)) << schritt << k;
            EXPECT_TRUE(ParmEqu(s.StatParams, t.StatParams)) << schritt << k;
            EXPECT_EQ(s.Anzahl, t.Anzahl) << schritt << k;
            EXPECT_EQ(s.Histogramm, t.Histogramm) << schritt << k;
            EXPECT_EQ(s.Flanken, t.Flanken) << schritt << k;
            for (auto f : {&TKanalstats::MinWert, &TKanalstats::MaxWert, &TKanalstats::Mittelwert,
                           &TKanalstats::SAbweichung, &TKanalstats::Perzentil95, &TKanalstats::FlankenRate,
                           &TKanalstats::FlankenHoehe})
                EXPECT_EQ(s.*f, t.*f) << schritt << k;
        }
    };
    const int W = 900, H = 600;
    auto vergleiche = [&](const char *schritt) {
        QImage a = gfx::NewBitmap(W, H), b = gfx::NewBitmap(W, H);
        std::optional<TGraphErgebnis> ea;
        {
            gfx::TCanvas c(a);
            ea = ZeichneGraph(neben, c, {0, 0, W, H}, true);
        }
        TGraphErgebnis eb;
        {
            gfx::TCanvas c(b);
            c.Brush.Color = gfx::clWhite;
            c.FillRect(rtl::TRect{0, 0, W, H});
            nach.MakeStats(nach.FlankenAnzeige(), W);
            TGraphOptionen opt;
            opt.OnScreen = true;
            opt.ShowEdges = nach.FlankenAnzeige();
            opt.Schraffierung = nach.Schraffierung();
            opt.WerteAnpassen = nach.YAnpassen();
            eb = PaintGraph(nach.Log(), &nach.Audio(), c, {0, 0, W, H}, opt);
        }
        ASSERT_TRUE(ea.has_value()) << schritt;
        EXPECT_EQ(ea->YMax, eb.YMax) << schritt;
        EXPECT_TRUE(a == b) << schritt;
        gleicheStatistik(schritt);
    };
    vergleiche("first ");
    for (TViewerDoc *v : {&neben, &nach}) {
        v->RelZoom(0.6);
        v->SetzeYAnpassen();
    }
    vergleiche("zoomed, fitted ");
    for (TViewerDoc *v : {&neben, &nach}) {
        v->Scroll(0.3);
        v->SetzeFlankenAnzeige(true);
    }
    vergleiche("edges ");
    for (TViewerDoc *v : {&neben, &nach}) {
        v->SetzeFlankenAnzeige(false);
        v->ZeigeKanal(2, true);
        v->RelZoom(1 / 0.6);
    }
    vergleiche("all shown ");
}

TEST(PaintGraph, TitleLinesShortenTheGraphArea)
{
    auto d = Doc(1, 1000);
    d->YManuell = 200;
    const QImage ohne = Malen(*d, {});
    d->Ueberschrift = "\"Line one\",\"Line two\"";
    const QImage mit = Malen(*d, {});
    // the bottom rows now belong to the white title block
    EXPECT_EQ(Px(ohne, 5, 497), GWFARBEN[0]);
    EXPECT_EQ(Px(mit, 5, 497), gfx::clWhite);
}

TEST(PaintGraph, EdgeStripMarksSitAtTheirColumns)
{
    auto d = Doc(3, 1000);
    TGraphOptionen opt;
    opt.ShowEdges = true;
    MakeStats(*d, true, 800);
    // set marks by hand after the statistics: flag 401 of 801 lies at x = 400
    QImage img = gfx::NewBitmap(800, 500);
    for (auto &k : d->Kanaele) {
        k->Stats.Flanken.assign(801, 0);
        k->Stats.Flanken[401] = 1;
    }
    {
        gfx::TCanvas c(img);
        PaintGraph(*d, nullptr, c, {0, 0, 800, 500}, opt);
    }
    EXPECT_EQ(Px(img, 400, 10), d->Kanaele[1]->Farbe); // row of channel 1: 7..13
    EXPECT_EQ(Px(img, 402, 3), d->Kanaele[0]->Farbe);  // the selected channel's mark is 5 px wide
    EXPECT_EQ(Px(img, 402, 10), gfx::clWhite);
    EXPECT_EQ(Px(img, 300, 10), gfx::clWhite);
}

// Bad logs must open and draw: read through the reader, statistics, graph and panels.
TEST(PaintGraph, AwkwardLogsOpenAndDraw)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "viewer_paint_test";
    fs::create_directories(dir);
    auto zeile = [](int tag, int sek, const std::string &werte, const std::string &text = "") {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%02d.01.2024 %02d:%02d:%02d,000;", tag, sek / 3600 % 24, sek / 60 % 60,
                      sek % 60);
        return std::string(buf) + werte + text + "\r\n";
    };
    struct Fall { const char *name; std::string inhalt; };
    std::vector<Fall> faelle;
    faelle.push_back({"one row", "BBr Date;\"X\";\"Y\";User\r\n" + zeile(1, 0, "1,0;2,0;")});
    faelle.push_back({"two rows", "BBr Date;\"X\";\"Y\";User\r\n" + zeile(1, 0, "1,0;2,0;") + zeile(1, 1, "3,0;4,0;")});
    {
        std::string s = "BBr Date;\"X\";\"Y\";User\r\n";
        for (int i = 0; i < 50; ++i)
            s += zeile(1, i, "1,0;2,0;", "E1");
        faelle.push_back({"all rows invalid", s});
    }
    {
        std::string s = std::string(128, 'B') + "r Date;";
        for (int k = 0; k < 128; ++k)
            s += "\"C" + std::to_string(k) + "\";";
        s += "User\r\n";
        for (int i = 0; i < 200; ++i) {
            std::string w;
            for (int k = 0; k < 128; ++k)
                w += std::to_string((i * k) % 90) + ",5;";
            s += zeile(1, i, w);
        }
        faelle.push_back({"128 channels", s});
    }
    {
        std::string s = "BBr Date;\"X\";\"Y\";User\r\n";
        for (int i = 0; i < 100; ++i)
            s += zeile(1, 3600 - i * 5, "1,0;2,0;"); // runs backwards (within the reader's 0.01 days)
        faelle.push_back({"time runs backwards", s});
    }
    {
        std::string s = "BBr Date;\"X\";\"Y\";User\r\n" + zeile(1, 0, "1,0;2,0;");
        s += "01.01.2025 00:00:00,000;5,0;6,0;\r\n";
        s += "01.01.2025 00:00:01,000;5,0;6,0;\r\n";
        faelle.push_back({"a year apart", s});
    }
    for (const Fall &f : faelle) {
        const fs::path p = dir / "log.txt";
        {
            std::ofstream o(p, std::ios::binary);
            o << f.inhalt;
        }
        std::unique_ptr<TLogDocument> d;
        ASSERT_NO_THROW(d = ReadVOKLog(p.string(), nullptr, {})) << f.name;
        ASSERT_TRUE(d) << f.name;
        TViewerDoc v(std::move(d));
        for (bool edges : {false, true}) {
            v.SetzeFlankenAnzeige(edges);
            QImage img = gfx::NewBitmap(1432, 767);
            gfx::TCanvas c(img);
            EXPECT_NO_THROW({
                ZeichneGraph(v, c, {0, 0, 1432, 767}, true);
                for (int k = 0; k < v.KanalZahl(); ++k) {
                    if (PanelMitStatistik(v.Log(), k))
                        v.SichereStatistik(k);
                    PaintHisto(v.Log(), k, c, {0, 0, 250, 280});
                }
                StatusBoxPaint(v.Log(), c, {0, 0, 1432, 21}, "now");
                v.RelZoom(0.75);
                v.RelZoom(1.5);
                v.Scroll(0.3);
                ZeichneGraph(v, c, {0, 0, 1432, 767}, true);
            }) << f.name;
        }
    }
    fs::remove_all(dir);
}

TEST(PaintHisto, CrossedDashAndLimitColouredBars)
{
    // one sample: crossed out
    auto eins = Doc(1, 1);
    QImage img = gfx::NewBitmap(250, 280);
    {
        gfx::TCanvas c(img);
        PaintHisto(*eins, 0, c, {0, 0, 250, 280});
        PaintHisto(*eins, 5, c, {0, 0, 250, 280});
    }
    EXPECT_EQ(Px(img, 0, 0), gfx::clBlack);
    EXPECT_EQ(Px(img, 125, 140), gfx::clBlack);

    // no valid sample in the range: the "-" panel in the window colour
    auto ungueltig = Doc(1, 100);
    for (int i = 0; i < 100; ++i)
        ungueltig->Kanaele[0]->SetGueltig(i, 1);
    MakeStats(*ungueltig, false, 250);
    img = gfx::NewBitmap(250, 280, 0x123456);
    {
        gfx::TCanvas c(img);
        PaintHisto(*ungueltig, 0, c, {0, 0, 250, 280});
    }
    EXPECT_EQ(Px(img, 200, 200), gfx::clWindow);

    // values 0..599 nT: bars green below 20, yellow below 100, red below 500, magenta above
    auto d = Doc(1, 600);
    for (int i = 0; i < 600; ++i)
        d->Kanaele[0]->SetWert(i, i);
    MakeStats(*d, false, 250);
    img = gfx::NewBitmap(250, 280);
    {
        gfx::TCanvas c(img);
        PaintHisto(*d, 0, c, {0, 0, 250, 280});
    }
    const int hl = 30, hr = 246, hb = 276; // histogram area: L + 30 .. Rt - 4, bottom B - 4
    const int w = hr - hl + 1;
    auto spalte = [&](double v) { return hl + int((v / 600.0) * w) + 1; };
    EXPECT_EQ(Px(img, spalte(10), hb - 1), gfx::clLime);
    EXPECT_EQ(Px(img, spalte(60), hb - 1), gfx::clYellow);
    EXPECT_EQ(Px(img, spalte(300), hb - 1), gfx::clRed);
    EXPECT_EQ(Px(img, spalte(560), hb - 1), gfx::clFuchsia);
    EXPECT_EQ(Px(img, 10, 100), d->Kanaele[0]->Farbe); // the colour bar
}

TEST(StatusBox, ShowsOnlyTheFrameOutsideTheSamples)
{
    auto d = Doc(1, 100);
    d->ZeigerPos = -1;
    QImage img = gfx::NewBitmap(600, 21);
    {
        gfx::TCanvas c(img);
        StatusBoxPaint(*d, c, {0, 0, 600, 21}, "12:00:00");
    }
    for (int x = 0; x < 600; x += 7)
        ASSERT_EQ(Px(img, x, 10), gfx::clBtnFace);
    d->ZeigerPos = 50;
    {
        gfx::TCanvas c(img);
        StatusBoxPaint(*d, c, {0, 0, 600, 21}, "12:00:00");
    }
    bool kanalFarbe = false;
    for (int x = 0; x < 600; ++x)
        kanalFarbe |= Px(img, x, 1) == d->Kanaele[0]->Farbe;
    EXPECT_TRUE(kanalFarbe);
}

// A channel's box in the status line holds its name and value; an invalid
// sample shows a dash instead of the stored value.
TEST(StatusBox, AnInvalidSampleShowsADash)
{
    auto d = Doc(1, 100);
    d->Kanaele[0]->SetGueltig(51, 3);
    QImage img = gfx::NewBitmap(600, 21);
    auto boxBreite = [&](int p) {
        d->ZeigerPos = p;
        {
            gfx::TCanvas c(img);
            StatusBoxPaint(*d, c, {0, 0, 600, 21}, "12:00:00");
        }
        int n = 0;
        for (int x = 0; x < 600; ++x)
            n += Px(img, x, 0) == d->Kanaele[0]->Farbe;
        return n;
    };
    QImage probe = gfx::NewBitmap(1, 1);
    gfx::TCanvas m(probe);
    const TKanal &k = *d->Kanaele[0];
    EXPECT_EQ(boxBreite(50), m.TextWidth("K0: " + NiceFloat(k.Messwerte[50]) + k.EinheitName()) + 4);
    EXPECT_EQ(boxBreite(51), m.TextWidth("K0: \u2014") + 4);
}

// Fitting the value axis: the top is the largest magnitude in view with a
// twentieth of headroom; small tops get the decimals that tell the labels
// apart; the unit of the axis channel stands at its top left.
TEST(PaintGraph, FittedValueAxisAndItsUnit)
{
    auto d = Doc(2, 1000); // values 5..11
    d->Kanaele[1]->SetEinheit('b'); // mG
    for (int i = 0; i < 1000; ++i)
        d->Kanaele[1]->SetWert(i, 0.02); // a flat curve near the top
    TGraphOptionen opt;
    opt.Schraffierung = true;
    TGraphErgebnis e;
    Malen(*d, opt, &e);
    EXPECT_DOUBLE_EQ(e.YMax, 20);
    opt.WerteAnpassen = true;
    Malen(*d, opt, &e);
    EXPECT_DOUBLE_EQ(e.YMax, 12); // 11 with headroom, up to a step of 2
    d->YManuell = 50; // fitting comes first
    Malen(*d, opt, &e);
    EXPECT_DOUBLE_EQ(e.YMax, 12);

    // the mG channel alone: 0.021 goes up to 0.025, five steps of 0.005,
    // labels in thousandths
    d->Sichtbar[0] = false;
    d->Sichtbar[1] = true;
    d->AktKanal = 1;
    QImage bild = Malen(*d, opt, &e);
    EXPECT_NEAR(e.YMax, 0.025, 1e-12);
    QImage probe = gfx::NewBitmap(1, 1);
    gfx::TCanvas m(probe);
    const int H = 500, th = m.TextHeight("0.99");
    auto schwarzIn = [&](const QImage &img, rtl::TRect r) {
        int n = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                n += Px(img, x, y) == gfx::clBlack;
        return n;
    };
    // each label is its value, drawn alone on white at the step's height
    // (the fourth lies under the flat curve at 0.02)
    for (int i = 1; i <= 3; ++i) {
        const std::string text = rtl::Format("%0:5.3f", {0.005 * i});
        const int y = H - (i * H) / 5 - th / 2;
        const int w = m.TextWidth(text);
        QImage soll = gfx::NewBitmap(w, th);
        {
            gfx::TCanvas c(soll);
            c.TextOut(0, 0, text);
        }
        EXPECT_EQ(bild.copy(0, y, w, th), soll) << text;
    }
    // the unit: "mG" at the top left, on white
    const rtl::TRect einheit{0, 1, m.TextWidth("mG"), 1 + m.TextHeight("mG")};
    EXPECT_GT(schwarzIn(bild, einheit), 0);
    d->Sichtbar[1] = false; // nothing shown: no unit
    d->Sichtbar[0] = true;
    d->AktKanal = -1;
    d->Kanaele[0]->SetEinheitName("");
    bild = Malen(*d, opt, &e);
    EXPECT_EQ(schwarzIn(bild, {0, 1, m.TextWidth("mG"), 1 + th / 2}), 0);
}

// On a high-density picture the graph is drawn in device pixels: the fills
// cover their device pixels, a grid line is one device pixel thin.
TEST(ZeichneGraph, HighDensityPictureHasThinGridLines)
{
    TViewerDoc v(Doc(1, 1000));
    v.SetzeSchraffierung(true);
    QImage img = gfx::NewBitmap(1600, 1000);
    img.setDevicePixelRatio(2);
    {
        gfx::TCanvas c(img);
        ASSERT_TRUE(ZeichneGraph(v, c, {0, 0, 800, 500}, true).has_value());
    }
    img.setDevicePixelRatio(1);
    // the solid value line i = 9 lies at y = 500 - 450 = 50 (above the
    // curves, whose values reach 11 of 20): device row 100
    const int x = 2 * 401;
    EXPECT_EQ(Px(img, x, 100), gfx::clBlack);
    EXPECT_EQ(Px(img, x, 101), gfx::clWhite);
    EXPECT_EQ(Px(img, x, 99), gfx::clWhite);
}

} // namespace

namespace {

TEST(PaintHisto, PanelRowsFollowTheUnitAndTheFigures)
{
    TKanal k("X", 'b'); // mG: three decimals
    k.Stats.Anzahl = 10;
    k.Stats.MinWert = 0.1234;
    k.Stats.MaxWert = 2;
    k.Stats.Perzentil95 = -0.5; // negative: the uncertainty 0 is shown
    k.Stats.FlankenRate = 3.24;
    k.Stats.FlankenHoehe = -1;
    k.Params.SchwellenArt = fs_steigung;
    k.Params.Schwelle = 1.5;
    auto z = PanelZeilen(k);
    ASSERT_EQ(z.size(), 7u);
    EXPECT_EQ(z[0].second, "0.123 mG");
    EXPECT_EQ(z[4].second, "-0.500 mG (+-0.0)");
    EXPECT_EQ(z[5].second, "3.2 /h");
    EXPECT_EQ(z[6].first, TR(wsteigung) + ":");
    EXPECT_EQ(z[6].second, "1.500 mG/s");
    TKanal e("E", 'E');
    e.Stats = k.Stats;
    e.Stats.Perzentil95 = 0.5;
    e.Stats.FlankenHoehe = 12.345;
    e.Params.SchwellenArt = fs_relAnst;
    e.Params.Schwelle = 20;
    z = PanelZeilen(e);
    ASSERT_EQ(z.size(), 8u);
    EXPECT_EQ(z[0].second, "0.12 V/m");
    EXPECT_EQ(z[4].second, "0.50 V/m");
    EXPECT_EQ(z[6].second, "20.0");
    EXPECT_EQ(z[7].first, TR(wSpitzenmittelwert) + ":");
    EXPECT_EQ(z[7].second, "12.35 V/m");
}

TEST(PaintHisto, HistogramStartsBelowTheTextRows)
{
    auto d = Doc(1, 600);
    for (int i = 0; i < 600; ++i)
        d->Kanaele[0]->SetWert(i, i);
    MakeStats(*d, false, 250);
    int lh = 0;
    {
        QImage probe = gfx::NewBitmap(10, 10);
        gfx::TCanvas c(probe);
        lh = c.TextHeight("Tg");
    }
    for (double hoehe : {-1.0, 50.0}) {
        d->Kanaele[0]->Stats.FlankenHoehe = hoehe;
        QImage img = gfx::NewBitmap(250, 400);
        {
            gfx::TCanvas c(img);
            PaintHisto(*d, 0, c, {0, 0, 250, 400});
        }
        const int n = hoehe > 0 ? 8 : 7;
        // the pale cyan frame of the histogram lies one pixel above its area
        EXPECT_EQ(Px(img, 240, n * lh + 3), gfx::TColor(0xFFFFAA)) << n;
        EXPECT_NE(Px(img, 240, n * lh + 1), gfx::TColor(0xFFFFAA)) << n;
    }
}

} // namespace

namespace {

// The labels of comments never cover each other: a table of positions, each
// set painted at once; a label that overlaps nothing stays at its own place.
TEST(PaintGraph, CommentLabelsKeepClearOfEachOther)
{
    const struct {
        const char *name;
        std::vector<std::pair<int, std::string>> kommentare;
        bool eigenerPlatz; // the first label stays at its own place
    } faelle[] = {
        {"lone", {{500, "living room"}}, true},
        {"two at one place", {{500, "WLAN router"}, {505, "Test one"}}, true},
        {"three in a heap", {{400, "Kitchen\nhob switched on"}, {410, "one"}, {405, "two\nlines"}}, true},
        {"near the left edge, by the value labels", {{3, "early"}, {8, "earlier still"}}, false},
        {"at the very start and end of the view", {{1, "the first measurement point"}, {998, "the last point of the walk"}},
         false},
        {"under the legend", {{985, "the end of the walk"}}, false},
        {"twenty across the view", {}, true},
    };
    QImage probe = gfx::NewBitmap(1, 1);
    gfx::TCanvas m(probe);
    for (const auto &f : faelle) {
        auto d = Doc(1, 1000);
        auto liste = f.kommentare;
        if (liste.empty())
            for (int i = 0; i < 20; ++i)
                liste.push_back({150 + 42 * i, "Kommentar " + std::to_string(i + 1)});
        for (const auto &[pos, text] : liste)
            d->NeuerKommentar(EncodeComment(text), pos);
        TGraphErgebnis e;
        TGraphOptionen opt;
        opt.Schraffierung = true;
        Malen(*d, opt, &e);
        ASSERT_EQ(e.KommentarRechtecke.size(), liste.size()) << f.name;
        for (std::size_t i = 0; i < liste.size(); ++i) {
            const rtl::TRect a = e.KommentarRechtecke[i];
            ASSERT_NE(a, NichtGezeichnet) << f.name << " " << i;
            EXPECT_LE(a.Bottom + 4, 500) << f.name << " " << i;
            EXPECT_GE(a.Left, 0) << f.name << " " << i; // inside the area
            EXPECT_LE(a.Right, 800) << f.name << " " << i;
            for (std::size_t j = 0; j < i; ++j) {
                const rtl::TRect b = e.KommentarRechtecke[j];
                // neither the boxes nor a box and the other's pointer meet
                EXPECT_FALSE(Ueberlappen({a.Left, a.Top, a.Right, a.Bottom + 4}, {b.Left, b.Top, b.Right, b.Bottom + 4}))
                    << f.name << " " << i << " " << j;
            }
        }
        // the first label, alone where it is: at its own place under the
        // top edge, centred on its position (x = 800 * pos / 999)
        if (!f.eigenerPlatz)
            continue;
        const auto &[pos, text] = liste.front();
        const int x = RndInt(double(pos) / 999 * 800);
        const rtl::TRect r = e.KommentarRechtecke[0];
        int tw = 0;
        for (std::size_t a = 0; a <= text.size();) {
            const std::size_t e = std::min(text.find('\n', a), text.size());
            tw = std::max(tw, m.TextWidth(text.substr(a, e - a)));
            a = e + 1;
        }
        EXPECT_EQ(r.Top, 6) << f.name;
        EXPECT_LE(std::abs(r.Left + r.Right - 2 * x), 1) << f.name;
        EXPECT_GE(r.Width(), tw + 8) << f.name;
    }
}

// A label that would cover the axis's unit at the top left ("mixed units" is
// wide) goes below it, as below an earlier label, and its box stays over its
// own place (right of the column of value labels), in each language.
TEST(PaintGraph, CommentLabelsGoBelowTheAxisUnit)
{
    const TLanguage vorher = Language;
    QImage probe = gfx::NewBitmap(1, 1);
    gfx::TCanvas m(probe);
    for (const TLanguage l : {l_en, l_de})
        for (const char zweite : {'B', 'U'})
            for (const int pos : {45, 60, 90, 120}) {
                Language = l;
                auto d = Doc(2, 1000);
                d->Kanaele[1]->SetEinheit(zweite);
                d->Sichtbar[1] = true;
                d->NeuerKommentar(EncodeComment("Kitchen\nhob switched on"), pos);
                TGraphErgebnis e;
                TGraphOptionen opt;
                opt.Schraffierung = true;
                Malen(*d, opt, &e);
                const std::string einheit = AchsenEinheit(*d);
                const rtl::TRect unit{0, 1, m.TextWidth(einheit), 1 + m.TextHeight(einheit)};
                const rtl::TRect r = e.KommentarRechtecke.at(0);
                const int x = RndInt(double(pos) / 999 * 800);
                const std::string fall = einheit + " at " + std::to_string(pos);
                EXPECT_FALSE(Ueberlappen(r, unit)) << fall;
                EXPECT_LE(r.Left, x) << fall;
                EXPECT_GE(r.Right, x) << fall;
            }
    Language = vorher;
}

// A lone label is drawn exactly as before: the picture with it differs from
// the one without it only inside its box and its pointer.
TEST(PaintGraph, LoneCommentLabelKeepsItsPixels)
{
    auto ohne = Doc(1, 1000);
    auto mit = Doc(1, 1000);
    mit->NeuerKommentar(EncodeComment("living room"), 500);
    TGraphOptionen opt;
    opt.Schraffierung = true;
    TGraphErgebnis e;
    const QImage a = Malen(*ohne, opt), b = Malen(*mit, opt, &e);
    const rtl::TRect box = e.KommentarRechtecke[0];
    QImage probe = gfx::NewBitmap(1, 1);
    gfx::TCanvas m(probe);
    const int tw = m.TextWidth("living room"), x = RndInt(500.0 / 999 * 800);
    EXPECT_EQ(box, (rtl::TRect{x - tw / 2 - 4, 6, x - tw / 2 + tw + 4, 10 + m.TextHeight("living room") + 4}));
    int anders = 0;
    for (int y = 0; y < 500; ++y)
        for (int xx = 0; xx < 800; ++xx)
            if (a.pixel(xx, y) != b.pixel(xx, y)) {
                ++anders;
                const bool inBox = box.Contains(xx, y);
                const bool zeiger = y >= box.Bottom && y <= box.Bottom + 4 && std::abs(xx - x) <= 4;
                EXPECT_TRUE(inBox || zeiger) << xx << "," << y;
            }
    EXPECT_GT(anders, 0);
}

// Over two days the label of midnight (weekday and date) and the hour labels
// share no pixel: the day's label goes a row up; in every language, with the
// longest weekday names too.
TEST(TimeAxis, DayLabelOverlapsNoHourLabel)
{
    const TLanguage vorher = Language;
    QImage probe = gfx::NewBitmap(1, 1);
    gfx::TCanvas m(probe);
    for (const TLanguage l : {l_en, l_de, l_fr, l_es})
        for (const double t0 : {rtl::EncodeDate(2024, 2, 1) + 0.5,   // Thursday noon: Friday, Saturday
                                rtl::EncodeDate(2024, 1, 30) + 0.5}) { // Tuesday noon: Wednesday, Thursday
            Language = l;
            for (int breite : {1000, 1200, 1600, 2400}) {
                const rtl::TRect R{0, 0, breite, 600};
                const std::vector<TZeitLabel> labels = ZeitLabels(m, t0, t0 + 2, R);
                int tage = 0, unten = 0;
                for (std::size_t i = 0; i < labels.size(); ++i) {
                    const bool tag = labels[i].Text.find(' ') != std::string::npos; // weekday and date
                    tage += tag;
                    unten += labels[i].Box.Bottom == 600;
                    for (std::size_t j = 0; j < i; ++j)
                        EXPECT_FALSE(Ueberlappen(labels[i].Box, labels[j].Box))
                            << breite << ": " << labels[i].Text << " / " << labels[j].Text;
                }
                EXPECT_EQ(tage, 2) << breite;   // the two midnights
                EXPECT_GT(unten, 10) << breite; // the hours stay on the bottom row
            }
            // in a view of hours the time labels stay on the bottom row, and
            // the weekday alone at midnight keeps clear of them
            const std::vector<TZeitLabel> tag = ZeitLabels(m, t0 + 0.3, t0 + 0.7, {0, 0, 1200, 600});
            for (std::size_t i = 0; i < tag.size(); ++i) {
                if (std::isdigit(static_cast<unsigned char>(tag[i].Text[0]))) {
                    EXPECT_EQ(tag[i].Box.Bottom, 600) << tag[i].Text;
                }
                for (std::size_t j = 0; j < i; ++j)
                    EXPECT_FALSE(Ueberlappen(tag[i].Box, tag[j].Box)) << tag[i].Text << " / " << tag[j].Text;
            }
        }
    Language = vorher;
}

// The value axis names the unit of the shown channels, or says they differ;
// the legend gives each channel's unit beside its name.
TEST(PaintGraph, AxisUnitAndLegendWithMixedAndEqualUnits)
{
    const TLanguage vorher = Language;
    QImage probe = gfx::NewBitmap(1, 1);
    gfx::TCanvas m(probe);
    const struct {
        char e0, e1;
        bool zweiGezeigt;
        std::string en, de;
    } faelle[] = {
        {'B', 'B', true, "nT", "nT"},
        {'B', 'U', true, "mixed units", "gemischte Einheiten"},
        {'E', 'e', true, "V/m", "V/m"}, // two letters, one unit
        {'B', 'U', false, "nT", "nT"},  // the mV channel hidden
    };
    for (const auto &f : faelle)
        for (TLanguage l : {l_en, l_de}) {
            Language = l;
            auto d = Doc(2, 1000, f.e0);
            d->Kanaele[1]->SetEinheit(f.e1);
            d->Sichtbar[1] = f.zweiGezeigt;
            const std::string soll = l == l_en ? f.en : f.de;
            EXPECT_EQ(AchsenEinheit(*d), soll);
            TGraphOptionen opt;
            opt.Schraffierung = true;
            const QImage bild = Malen(*d, opt);
            // the axis label at the top left, as the text alone on white
            const int w = m.TextWidth(soll), h = m.TextHeight(soll);
            QImage text = gfx::NewBitmap(w, h);
            {
                gfx::TCanvas c(text);
                c.TextOut(0, 0, soll);
            }
            EXPECT_EQ(bild.copy(0, 1, w, h), text) << soll;
            // the legend: as wide as its widest line, the selected one in bold
            EXPECT_EQ(LegendenText(*d->Kanaele[0]), "K0 [" + d->Kanaele[0]->EinheitName() + "]");
            m.Font.Bold = true;
            int breit = m.TextWidth(LegendenText(*d->Kanaele[0]));
            m.Font.Bold = false;
            if (f.zweiGezeigt)
                breit = std::max(breit, m.TextWidth(LegendenText(*d->Kanaele[1])));
            EXPECT_EQ(Px(bild, 800 - breit - 12, 13), gfx::clBlack) << soll; // its left frame
            EXPECT_NE(Px(bild, 800 - breit - 13, 13), gfx::clBlack) << soll;
        }
    auto leer = Doc(1, 10);
    leer->Sichtbar[0] = false;
    EXPECT_EQ(AchsenEinheit(*leer), "");
    TKanal ohne("N", 'B');
    ohne.SetEinheitName("");
    EXPECT_EQ(LegendenText(ohne), "N");
    Language = vorher;
}

// In every language and down to the narrowest panel a label ends before its
// figure: shortened with "…" where it would reach it, whole where it fits;
// in the tree's font, in bold (the selected channel), in the larger font of
// the "Copy all" picture, and beside the figures of a compared channel.
TEST(PaintHisto, LabelsNeverReachTheirFigures)
{
    const TLanguage vorher = Language;
    auto d = Doc(2, 600);
    for (int i = 0; i < 600; ++i) {
        d->Kanaele[0]->SetWert(i, 100 + i * 0.37);
        d->Kanaele[1]->SetWert(i, 80 + i * 0.21);
    }
    MakeStats(*d, false, 250);
    TKanal &k = *d->Kanaele[0];
    const TKanal &v = *d->Kanaele[1];
    k.Stats.FlankenHoehe = 129.89; // the eighth row, the longest label in French
    k.Stats.SpitzenAnzahl = 3;
    const struct {
        int Punkte;
        bool Fett;
    } schriften[] = {{9, false}, {9, true}, {15, false}};
    for (TLanguage l : {l_de, l_en, l_fr, l_es})
        for (TFlankenSchwellenArt art : {fs_absAnst, fs_relAnst, fs_steigung, fs_schwelle})
            for (const auto &schrift : schriften)
                for (const TKanal *partner : {static_cast<const TKanal *>(nullptr), &v})
                    // 94: the panel of the narrowest tree, beside its scroll bar
                    for (int breite : {80, 94, 100, 120, 160, 200, 250, 2000}) {
                        Language = l;
                        k.Params.SchwellenArt = art;
                        QImage img = gfx::NewBitmap(breite, 400);
                        gfx::TCanvas c(img);
                        c.Font.SetSize(schrift.Punkte);
                        c.Font.Bold = schrift.Fett;
                        const std::string fall = std::to_string(int(l)) + "/" + std::to_string(schrift.Punkte) +
                                                 (schrift.Fett ? " bold" : "") + (partner ? " compared" : "") + "/" +
                                                 std::to_string(breite);
                        const auto zeilen = PanelLage(c, k, {0, 0, breite, 400}, partner);
                        ASSERT_GE(zeilen.size(), 8u) << fall;
                        for (const TPanelZeile &z : zeilen) {
                            const std::string wo = fall + ": " + z.Voll;
                            if (!z.Label.empty()) {
                                EXPECT_LE(z.LabelBox.Right + LabelAbstand, z.WertBox.Left) << wo;
                            }
                            if (z.Gekuerzt() && !z.Label.empty()) {
                                const std::string punkte = "\u2026";
                                ASSERT_GE(z.Label.size(), punkte.size()) << wo;
                                const std::string anfang = z.Label.substr(0, z.Label.size() - punkte.size());
                                EXPECT_EQ(z.Label.substr(anfang.size()), punkte) << wo;
                                EXPECT_EQ(z.Voll.compare(0, anfang.size(), anfang), 0) << wo;
                            }
                            if (breite == 2000) {
                                EXPECT_FALSE(z.Gekuerzt()) << wo;
                            }
                        }
                        // and the panel draws nothing in the gap before each figure
                        PaintHisto(*d, 0, c, {0, 0, breite, 400}, partner);
                        c.End();
                        for (const TPanelZeile &z : zeilen)
                            for (int y = z.WertBox.Top; y < z.WertBox.Bottom; ++y)
                                for (int x = std::max(z.WertBox.Left - LabelAbstand, 30); x < z.WertBox.Left; ++x)
                                    EXPECT_EQ(Px(img, x, y), gfx::clWhite) << fall << " " << z.Voll;
                    }
    // shortened at every width, a label keeps whole characters ("ê" is
    // two bytes) and its width
    QImage probe = gfx::NewBitmap(1, 1);
    gfx::TCanvas c(probe);
    const std::string voll = "moyenne des crêtes:";
    EXPECT_EQ(Gekuerzt(c, voll, c.TextWidth(voll)), voll);
    EXPECT_EQ(Gekuerzt(c, voll, 0), "");
    for (int w = 0; w < c.TextWidth(voll); ++w) {
        const std::string kurz = Gekuerzt(c, voll, w);
        EXPECT_LE(c.TextWidth(kurz), w);
        for (std::size_t i = 0; i < kurz.size();) {
            const std::size_t n = rtl::Utf8Length(kurz, i);
            ASSERT_GT(n, 0u) << w << ": " << kurz;
            i += n;
        }
    }
    Language = vorher;
}

} // namespace
